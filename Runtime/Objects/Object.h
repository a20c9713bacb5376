// The root of every engine class: instance ID, flags word (memory label, hide flags, persistent
// bit, class ID), per-object event callbacks and the cached scripting object; creation by class
// ID, the one destruction path, the object lock, and the class-table queries (ClassRegistry.cpp).
#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

#include "Runtime/Core/Memory/MemoryLabel.h"
#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/HideFlags.h"

class Object;
struct RTTI;

// The four transfer kinds are defined by the serialization subsystem; the object model only
// passes them by reference.
class BinaryWriteTransfer;
class BinaryReadTransfer;
class PPtrRemapTransfer;
class TypeTreeTransfer;

/// A class's factory: allocates under the label with 16-byte alignment, constructs, and returns
/// the object unregistered. Abstract classes have a factory that returns null.
typedef Object* (*ObjectFactory)(MemoryLabel label, int creationMode);

/// (user data, the object, event code).
typedef void (*ObjectEventCallback)(void* userData, Object* object, int eventCode);

/// Third argument of Object::Produce.
enum ObjectCreationMode {
    /// Registered at once under the object lock.
    kCreateObjectDefault = 0,
    /// Not registered (ID 0 stays 0); registered later (RegisterInstanceID, or AssignNewInstanceID).
    kCreateObjectFromNonMainThread = 1,
    /// Registered without locking; the caller holds the object lock.
    kCreateObjectDefaultNoLock = 2
};

/// Event code every callback hears while the object is being deleted (still alive, still mapped).
enum { kObjectWillBeDeletedEvent = 2 };

/// Class IDs range over 0..kClassCount-1; the derived-class bit table is kClassCount squared bits.
enum { kClassCount = 236 };

class Object {
public:
    explicit Object(MemoryLabel label);
    virtual ~Object();

    // Virtual operations, in this order (subclasses override what they need).
    /// Releases resources held outside the object; true when it released something.
    virtual bool CleanupBeforeDelete();
    /// After the object was loaded, created from code or reset.
    virtual void AwakeAfterLoad(AwakeFromLoadMode mode);
    /// The same hook for objects loaded on a thread other than the main thread.
    virtual void AwakeAfterLoadThreaded();
    /// Repairs inconsistent loaded data.
    virtual void CheckConsistency();
    /// Restores the serialized fields to their defaults.
    virtual void Reset();
    virtual void ResetToDefaults();
    virtual const char* GetName() const;
    virtual void SetName(const char* name);
    virtual bool IsTexture() const;
    /// Stores (flags & 0xF) as the hide flags.
    virtual void SetHideFlags(int flags);
    virtual int GetRuntimeMemoryBytes() const;
    virtual int GetClassID() const;
    virtual bool IsScriptBehaviour() const;

    // Transfer operations: each runs the class's field list against one transfer kind (binary
    // write, binary read, reference remapping, type-tree generation). Object has no fields, so
    // its four do nothing. A class with serialized fields writes its field list once as
    //     template <class TransferFunction> void Transfer(TransferFunction& transfer);
    // which first calls its base class's Transfer and then visits its own fields, and overrides
    // all four operations through DECLARE_OBJECT_SERIALIZE / IMPLEMENT_OBJECT_SERIALIZE
    // (ObjectSerialize.h): the first three run Transfer, TransferTypeTree opens the root node
    // "Base" typed with the class name around it. A class without fields of its own inherits
    // its base's four. What a field list may call on a transfer is listed in ObjectSerialize.h.
    virtual void TransferWrite(BinaryWriteTransfer& transfer);
    virtual void TransferRead(BinaryReadTransfer& transfer);
    virtual void TransferRemapPPtrs(PPtrRemapTransfer& transfer);
    virtual void TransferTypeTree(TypeTreeTransfer& transfer);

    template <class TransferFunction>
    void Transfer(TransferFunction&)
    {
    }

    enum { kClassID = kObjectClassID };
    static int GetClassIDStatic() { return kClassID; }

    // Per-object state.
    int32_t GetInstanceID() const { return m_InstanceID; }
    /// The class ID stored in the flags word when the object was registered.
    int GetCachedClassID() const { return int(m_Flags >> kClassIDShift); }
    MemoryLabel GetMemoryLabel() const { return MemoryLabel(m_Flags & kMemoryLabelMask); }
    /// Whether the allocator of the object's label tracks the object's block.
    bool IsTrackedBlock() const { return (m_Flags & kTrackedBlockBit) != 0; }
    int GetHideFlags() const { return int((m_Flags >> kHideFlagsShift) & 0xF); }
    bool IsPersistent() const { return (m_Flags & kPersistentBit) != 0; }
    void SetIsPersistent(bool persistent);
    uint32_t GetFlagsWord() const { return m_Flags; }
    bool IsDerivedFrom(int baseClassID) const { return IsDerivedFromClassID(GetCachedClassID(), baseClassID); }
    /// The registered name of the class in the class-ID bits.
    const EngineString& GetClassName() const;

    // Event callbacks: the newest runs first.
    void AddEventCallback(ObjectEventCallback callback, void* userData);
    /// Unlinks the first node with that pair; nothing when absent.
    void RemoveEventCallback(ObjectEventCallback callback, void* userData);
    bool HasEventCallback(ObjectEventCallback callback, void* userData) const;
    /// Calls each callback from the newest; a callback may remove its own node.
    void InvokeEventCallbacks(int eventCode);

    /// Non-null: pins the managed wrapper with a GC handle and caches it. Null: clears the
    /// cached wrapper's native pointer (scripts then see a destroyed object) and frees the handle.
    void SetCachedScriptingObject(void* managedObject);
    void* GetCachedScriptingObject() const { return m_CachedScriptingObject; }
    uint32_t GetGCHandle() const { return m_GCHandle; }

    // Registration and IDs (all changes under the object lock).
    /// Takes the next run-time ID, stores the class ID bits and maps the object.
    static Object* AssignNewInstanceID(Object* object);
    static void RegisterInstanceID(Object* object);
    /// The caller holds the object lock.
    static void RegisterInstanceIDNoLock(Object* object);
    /// Sets the instance ID of an object not yet registered (loaders assign file IDs this way).
    void SetInstanceIDBeforeRegistration(int32_t instanceID) { m_InstanceID = instanceID; }

    /// Creates an object of a registered, concrete class; null for anything else.
    static Object* Produce(int classID, int32_t instanceID, MemoryLabel label, int creationMode);

    /// Caller holds the object lock: tells the listeners (code 2), unmaps the ID, sets it to 0.
    static void PrepareForDelete(Object* object);
    /// Destructs and frees an object already prepared with PrepareForDelete.
    static void DestroyAndFree(Object* object);

    // Class table (ClassRegistry.cpp). Lookups of unregistered classes give null, "" or -1.
    /// Registers a class once; later registrations of the same ID are ignored. Class IDs
    /// outside 0..kClassCount-1 are refused.
    static void RegisterClass(int classID, int baseClassID, const char* name, int objectSize,
                              ObjectFactory factory, bool isAbstract);
    static RTTI* ClassIDToRTTI(int classID);
    static const EngineString& ClassIDToString(int classID);
    static int StringToClassID(const char* name);
    static int StringToClassID(const EngineString& name);
    /// The base class's ID, 0 for a class without base (or an unregistered one).
    static int GetSuperClassID(int classID);
    /// True for a class ID that the class table holds. Class IDs that come from outside (files)
    /// are checked with it before they index any table.
    static bool IsClassIDRegistered(int classID);

    /// Whether class `classID` is registered and derives from (or is) `baseClassID`. IDs outside
    /// the table (including any before the table is built) answer false.
    static bool IsDerivedFromClassID(int classID, int baseClassID)
    {
        uint32_t count = ms_DerivedClassCount;
        if (uint32_t(classID) >= count || uint32_t(baseClassID) >= count)
            return false;
        uint32_t bit = uint32_t(baseClassID) + count * uint32_t(classID);
        return (ms_DerivedClassBits[bit >> 5] >> (bit & 31)) & 1;
    }
    /// The derived-class bit table: bit (base + count * derived) is set when derived reaches base.
    static const uint32_t* GetDerivedClassBits() { return ms_DerivedClassBits; }
    static int GetDerivedClassCount() { return int(ms_DerivedClassCount); }
    /// Changes whenever the derived-class table is built or forgotten: tables made from the class
    /// table compare it to know when to build themselves again.
    static uint32_t GetClassTableRevision();

    /// Appends, in ascending class ID, every class derived from base (base included); with
    /// onlyConcrete abstract classes are skipped.
    static void FindDerivedClasses(int baseClassID, dynamic_array<int>& out, bool onlyConcrete);
    /// Every live object derived from the class, in map order (or by ascending instance ID when
    /// sorted); out may be null to count only.
    static int FindAllDerivedObjects(int classID, dynamic_array<int32_t>* out, bool sorted);
    static int FindObjectsOfClass(int classID, dynamic_array<Object*>* out, bool sorted);

    /// Calls every hook's registration function in ascending class ID, then builds the
    /// derived-class table.
    static void InitializeAllClasses();
    /// Forgets the derived-class table (shut-down); every type test then answers false.
    static void ClearDerivedClassTable();

    enum : uint32_t {
        kMemoryLabelMask = 0x1FFF,
        kTrackedBlockBit = 1u << 13,
        kUnusedBit = 1u << 14,
        kHideFlagsShift = 15,
        kHideFlagsMask = 0xFu << 15,
        kPersistentBit = 1u << 19,
        kClassIDShift = 20,
        kClassIDMask = 0xFFFu << 20
    };

private:
    friend struct ObjectEventCallbackNode;
    void StoreClassIDBits();
    static void BuildDerivedClassTable();

    int32_t m_InstanceID;
    uint32_t m_Flags;
    struct ObjectEventCallbackNode* m_EventCallbacks;
    uint32_t m_GCHandle;
    void* m_CachedScriptingObject;

    static const uint32_t* ms_DerivedClassBits;
    static uint32_t ms_DerivedClassCount;
};

// The object lock guards the instance-ID map's changes, the run-time ID counter and deletion.
void LockObjectMap();
void UnlockObjectMap();
/// Whether the calling thread holds the object lock.
bool IsObjectMapLockedHere();

/// After the global managers are loaded: run-time IDs continue from at most -10002.
void AdvanceRunTimeInstanceIDCounter();
/// Tests only: restarts run-time IDs at -12.
void ResetRunTimeInstanceIDCounterForTests();
/// Sets to 0 every ID of the array that is already mapped.
void FilterLoadedInstanceIDs(int32_t* instanceIDs, int count);

/// The one path by which an object ends; null is ignored.
void DestroySingleObject(Object* object);

void SetDisableImmediateDestruction(bool disable);
bool GetDisableImmediateDestruction();

// Resolution of references.
/// 0 or below gives null (run-time objects are never in a file), and so does a call under the object
/// lock; else the persistent manager's load.
Object* LoadObjectByInstanceID(int32_t instanceID);
/// Main thread: lookup then load. Other threads: locked lookup, then the threaded read.
Object* FindOrLoadObjectThreadSafe(int32_t instanceID);
bool IsObjectAvailable(int32_t instanceID);
