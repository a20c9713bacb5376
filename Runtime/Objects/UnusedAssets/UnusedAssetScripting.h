// What the unused-asset collection needs of the scripting runtime: the managed-heap liveness
// scan over statics and single managed objects, and the managed side of script components.
// The scripting bridge installs an implementation; without one the managed heap is left out.
#pragma once

#include <cstdint>
#include <vector>

class Component;
class Object;

/// A batch of found managed objects: an address with bit 0 set is an instance of an
/// always-reported class, any other a managed engine object.
typedef void (*LivenessReportCallback)(void** found, int count, void* userData);
/// Passes the instance ID of every native object an always-reported managed object holds to
/// `mark`, one at a time.
typedef void (*AlwaysReportedReferences)(void* managedObject, void (*mark)(int32_t, void*), void* userData);

class UnusedAssetScripting {
public:
    virtual ~UnusedAssetScripting() = default;

    /// Starts one scan state, filtered on the managed engine-object class; nothing else may run
    /// managed code until EndLivenessScan.
    virtual void BeginLivenessScan(int expectedCount, LivenessReportCallback callback, void* userData) = 0;
    /// Reports what the static fields of the loaded script classes reach.
    virtual void ScanStatics() = 0;
    /// Reports what the managed object reaches that no earlier scan of this state reported.
    virtual void ScanFromObject(void* managedObject) = 0;
    virtual void EndLivenessScan() = 0;

    /// The managed instance of a script component, or null.
    virtual void* GetScriptingWrapper(Object& object) = 0;
    /// The managed objects of the script component's running coroutines.
    virtual void GetCoroutineObjects(Component& scriptComponent, std::vector<void*>& out) = 0;
    /// The instance ID a managed engine object holds; 0 when none.
    virtual int32_t GetInstanceIDFromWrapper(void* managedObject) = 0;
    /// The instance ID of the script component's script asset; 0 when none.
    virtual int32_t GetScriptAssetInstanceID(Component& scriptComponent) = 0;
    /// Lets an unreached script component run its shut-down methods before anything is deleted.
    virtual void PrepareForUnload(Component& scriptComponent) = 0;
    /// Marks the native objects an always-reported managed object holds (GUI style textures and
    /// font), through the callback with one instance ID at a time.
    virtual void MarkAlwaysReportedObject(void* managedObject, void (*mark)(int32_t, void*), void* userData) = 0;
    /// Sets the wrapper-class flag on the object's class; `references` (may be null) lists what
    /// its instances hold for MarkAlwaysReportedObject.
    virtual void RegisterAlwaysReportedClass(void* managedObject, AlwaysReportedReferences references) = 0;
};

UnusedAssetScripting* GetUnusedAssetScripting();
/// Installs (null removes) the scripting side.
void SetUnusedAssetScripting(UnusedAssetScripting* scripting);
