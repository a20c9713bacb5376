// What the scripting manager needs of the object model, the preload thread and the script
// assets, reached through one narrow interface so the bridge builds before those subsystems.
// The default answers from the object model; tests install their own.
#pragma once

#include <vector>

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Mono/ScriptingTypes.h"

/// What a script asset (MonoScript) tells the scripting manager's lookups.
struct ScriptAssetInfo {
    /// Its class name, without namespace.
    EngineString className;
    /// The managed class its script cache gives; null without a cache.
    ScriptingClassPtr scriptClass = nullptr;
};

class IScriptingEngineInterface {
public:
    virtual ~IScriptingEngineInterface() {}

    // Class registry.
    /// Class IDs of every registered class derived from Object (class 0), abstract ones
    /// included, ascending.
    virtual void GetClassIDsDerivedFromObject(std::vector<int>& classIDs) = 0;
    /// Empty when unknown.
    virtual EngineString GetClassName(int classID) = 0;
    /// 0 for a class without a base.
    virtual int GetBaseClassID(int classID) = 0;

    // Live objects.
    /// Instance IDs of the live objects of the class or a derived class.
    virtual void FindLiveObjectsDerivedFrom(int classID, std::vector<int>& instanceIDs) = 0;
    /// The execution order of a script component's script; 0 when it cannot be resolved.
    virtual int GetScriptExecutionOrder(int scriptComponentInstanceID) = 0;
    /// Lets the script component drop its managed instance and its script cache.
    virtual void ReleaseScriptComponentInstance(int scriptComponentInstanceID) = 0;
    /// Detaches the managed wrapper of every live engine object that has one.
    virtual void DetachAllScriptingWrappers() = 0;

    // Player services.
    /// Waits until every queued asynchronous operation has finished and stops the preload thread.
    virtual void StopPreloadingForReload() = 0;
    /// The runtime's socket-security flag that the core library reports.
    virtual void SetSocketSecurityEnabled(bool enabled) = 0;

    // Script assets.
    /// False when the script asset cannot be obtained (no object, also after trying to load it).
    virtual bool GetScriptAssetInfo(int instanceID, ScriptAssetInfo& info) = 0;
};

/// The installed interface (the object-model default unless another was installed).
IScriptingEngineInterface& GetScriptingEngineInterface();
/// Null restores the default.
void SetScriptingEngineInterface(IScriptingEngineInterface* engineInterface);
