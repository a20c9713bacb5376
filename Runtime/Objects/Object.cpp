// Object's header and virtual defaults, instance IDs, creation by class ID, the destruction
// sequence, event callbacks, the cached scripting object and the resolution of IDs.
#include "Runtime/Objects/Object.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/MemoryPool.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/PersistentManagerInterface.h"
#include "Runtime/Objects/ScriptingObjectHooks.h"

// A node belongs to the object whose m_EventCallbacks list it is in. The callback and userData
// pair identifies a listener, and the same pair may be linked more than once.
struct ObjectEventCallbackNode {
    ObjectEventCallback callback;
    void* userData;
    ObjectEventCallbackNode* next;
};

namespace {
// Created by this file's static initialiser and destroyed at exit: it guards the map, the
// run-time counter and deletion from the first object to the last.
Mutex s_ObjectMutex;
// How many times the calling thread holds the object lock (it is recursive).
thread_local int t_ObjectLockDepth;

// Run-time IDs: each new one is the counter minus 2, so the first is -12.
const int32_t kFirstRunTimeInstanceIDCounter = -10;
// Read and lowered under the object lock. Steps of 2 from an even start keep run-time IDs even and
// negative: -12, -14, -16.
int32_t s_RunTimeInstanceIDCounter = kFirstRunTimeInstanceIDCounter;

// Only stored and reported here: DestroySingleObject frees its object whatever this says.
int s_DisableImmediateDestruction;

// Event-callback nodes come from one fixed-block pool so listeners never touch the heap.
MemoryPool* s_EventCallbackPool;
const int kEventCallbackPoolBubbleSize = 4096;

void CreateEventCallbackPool()
{
    s_EventCallbackPool = ORVEL_NEW(MemoryPool, kMemPoolAlloc)(false, "EventManager", int(sizeof(ObjectEventCallbackNode)),
                                                               kEventCallbackPoolBubbleSize, kMemPoolAlloc);
}

void DestroyEventCallbackPool()
{
    ORVEL_DELETE(s_EventCallbackPool, kMemPoolAlloc);
    s_EventCallbackPool = nullptr;
}

ScriptingObjectHooks s_ScriptingObjectHooks;

void FreeEventCallbackNodes(ObjectEventCallbackNode* node)
{
    while (node != nullptr)
    {
        ObjectEventCallbackNode* next = node->next;
        s_EventCallbackPool->Deallocate(node);
        node = next;
    }
}

// Asks the allocator behind the label whether it has a tracking record for the block; a label
// without an allocator counts as untracked.
bool IsTrackedByLabelAllocator(const void* block, MemoryLabel label)
{
    BaseAllocator* allocator = GetMemoryManager().GetAllocator(label);
    return allocator != nullptr && allocator->GetTrackedBlock(const_cast<void*>(block)) != nullptr;
}
}

ORVEL_RUNTIME_CALLBACKS(InstanceIDMap, InstanceIDMap::Create, InstanceIDMap::Destroy, 0);
ORVEL_RUNTIME_CALLBACKS(EventCallbackPool, CreateEventCallbackPool, DestroyEventCallbackPool, 0);

const uint32_t* Object::ms_DerivedClassBits;
uint32_t Object::ms_DerivedClassCount;

// The label must be the one the block was allocated under, because DestroyAndFree later reads it
// back from the flags word to free the memory. Only its low 13 bits are kept.
Object::Object(MemoryLabel label)
    : m_InstanceID(0),
      m_Flags(uint32_t(label) & kMemoryLabelMask),
      m_EventCallbacks(nullptr),
      m_GCHandle(0),
      m_CachedScriptingObject(nullptr)
{
    // The class-ID bits stay clear until the object is registered.
    if (IsTrackedByLabelAllocator(this, label))
        m_Flags |= kTrackedBlockBit;
}

// The instance-ID map is not touched here, so a mapped object must go through PrepareForDelete
// first or its entry would point at freed memory.
Object::~Object()
{
    SetCachedScriptingObject(nullptr);
    // Objects normally lose their listeners in PrepareForDelete; one destroyed another way
    // still returns its nodes.
    if (m_EventCallbacks != nullptr && s_EventCallbackPool != nullptr)
        FreeEventCallbackNodes(m_EventCallbacks);
    m_EventCallbacks = nullptr;
}

bool Object::CleanupBeforeDelete()
{
    return false;
}

void Object::AwakeAfterLoad(AwakeFromLoadMode)
{
}

void Object::AwakeAfterLoadThreaded()
{
}

void Object::CheckConsistency()
{
}

void Object::Reset()
{
}

void Object::ResetToDefaults()
{
}

const char* Object::GetName() const
{
    return "";
}

void Object::SetName(const char*)
{
}

bool Object::IsTexture() const
{
    return false;
}

void Object::SetHideFlags(int flags)
{
    // Only the low four bits count: flags 0x15 is cut to 5, which shifted by 15 sets 0x28000. The
    // label, persistent and class-ID bits around the field are kept.
    m_Flags = (m_Flags & ~uint32_t(kHideFlagsMask)) | ((uint32_t(flags) & 0xF) << kHideFlagsShift);
}

int Object::GetRuntimeMemoryBytes() const
{
    return 0;
}

int Object::GetClassID() const
{
    return 0;
}

bool Object::IsScriptBehaviour() const
{
    return false;
}

void Object::TransferWrite(BinaryWriteTransfer&)
{
}

void Object::TransferRead(BinaryReadTransfer&)
{
}

void Object::TransferRemapPPtrs(PPtrRemapTransfer&)
{
}

void Object::TransferTypeTree(TypeTreeTransfer&)
{
}

void Object::SetIsPersistent(bool persistent)
{
    if (persistent)
        m_Flags |= kPersistentBit;
    else
        m_Flags &= ~uint32_t(kPersistentBit);
}

const EngineString& Object::GetClassName() const
{
    return ClassIDToString(GetCachedClassID());
}

void Object::StoreClassIDBits()
{
    // GetClassID is virtual, so this has to run after the whole object is constructed; during
    // Object's constructor it would give 0. A class ID of 4 is stored as 0x00400000, and the 12
    // bits have ample room for kClassCount.
    m_Flags = (m_Flags & ~uint32_t(kClassIDMask)) | ((uint32_t(GetClassID()) << kClassIDShift) & kClassIDMask);
}

void Object::AddEventCallback(ObjectEventCallback callback, void* userData)
{
    if (s_EventCallbackPool == nullptr)
    {
        ErrorString("Event callback added before the engine started");
        return;
    }
    // When the pool gives no node the listener is not added, and the caller is not told.
    ObjectEventCallbackNode* node = static_cast<ObjectEventCallbackNode*>(s_EventCallbackPool->Allocate());
    if (node == nullptr)
        return;
    node->callback = callback;
    node->userData = userData;
    node->next = m_EventCallbacks;
    m_EventCallbacks = node;
}

void Object::RemoveEventCallback(ObjectEventCallback callback, void* userData)
{
    // Walks the links rather than the nodes, so taking out the head and taking out a later node
    // are the same assignment. With duplicate pairs only the newest goes.
    for (ObjectEventCallbackNode** link = &m_EventCallbacks; *link != nullptr; link = &(*link)->next)
    {
        ObjectEventCallbackNode* node = *link;
        if (node->callback == callback && node->userData == userData)
        {
            *link = node->next;
            s_EventCallbackPool->Deallocate(node);
            return;
        }
    }
}

bool Object::HasEventCallback(ObjectEventCallback callback, void* userData) const
{
    for (const ObjectEventCallbackNode* node = m_EventCallbacks; node != nullptr; node = node->next)
        if (node->callback == callback && node->userData == userData)
            return true;
    return false;
}

void Object::InvokeEventCallbacks(int eventCode)
{
    ObjectEventCallbackNode* node = m_EventCallbacks;
    while (node != nullptr)
    {
        // Read before the call because the callback may free its own node. The node after it must
        // survive the call, so a callback must not remove that one. Listeners added meanwhile go
        // in at the head and are not called in this pass.
        ObjectEventCallbackNode* next = node->next;
        node->callback(node->userData, this, eventCode);
        node = next;
    }
}

void Object::SetCachedScriptingObject(void* managedObject)
{
    const ScriptingObjectHooks& hooks = s_ScriptingObjectHooks;
    if (managedObject != nullptr)
    {
        // A wrapper replaced by another one only loses its handle.
        if (m_GCHandle != 0 && hooks.freeHandle != nullptr)
            hooks.freeHandle(m_GCHandle);
        // Without a handle hook the wrapper is still cached, with handle 0, and the later release
        // then skips freeHandle.
        m_GCHandle = hooks.newPinnedHandle != nullptr ? hooks.newPinnedHandle(managedObject) : 0;
        m_CachedScriptingObject = managedObject;
        return;
    }
    // Makes a repeated clear harmless, such as the destructor's call on an object whose wrapper
    // was already cleared.
    if (m_CachedScriptingObject == nullptr)
        return;
    // Has to come before the handle is freed: the handle is what keeps the wrapper alive and in
    // place, and without it the cached pointer could be stale.
    if (hooks.clearNativePointer != nullptr)
        hooks.clearNativePointer(m_CachedScriptingObject);
    if (m_GCHandle != 0 && hooks.freeHandle != nullptr)
        hooks.freeHandle(m_GCHandle);
    m_GCHandle = 0;
    m_CachedScriptingObject = nullptr;
}

const ScriptingObjectHooks& GetScriptingObjectHooks()
{
    return s_ScriptingObjectHooks;
}

void SetScriptingObjectHooks(const ScriptingObjectHooks& hooks)
{
    // Handles already held are released through whichever hooks are installed at that time, so
    // replacing hooks while wrappers are cached would pass old handles to the new freeHandle.
    s_ScriptingObjectHooks = hooks;
}

Object* Object::AssignNewInstanceID(Object* object)
{
    LockObjectMap();
    s_RunTimeInstanceIDCounter -= 2;
    // Insert receives nothing but the object, so the ID has to be set before it.
    object->m_InstanceID = s_RunTimeInstanceIDCounter;
    object->StoreClassIDBits();
    InstanceIDMap::Insert(object);
    UnlockObjectMap();
    return object;
}

// Unlike the NoLock variant this does not store the class-ID bits; the caller must have done so,
// as Produce does, or type tests on the object would see class 0.
void Object::RegisterInstanceID(Object* object)
{
    LockObjectMap();
    InstanceIDMap::Insert(object);
    UnlockObjectMap();
}

void Object::RegisterInstanceIDNoLock(Object* object)
{
    object->StoreClassIDBits();
    InstanceIDMap::Insert(object);
}

Object* Object::Produce(int classID, int32_t instanceID, MemoryLabel label, int creationMode)
{
    RTTI* rtti = ClassIDToRTTI(classID);
    if (rtti == nullptr || rtti->factory == nullptr)
        return nullptr;
    Object* object = rtti->factory(label, creationMode);
    if (object == nullptr)
        return nullptr;

    // A given ID is kept in all modes, but kCreateObjectFromNonMainThread leaves the object
    // unmapped, so lookups miss it until it is registered.
    if (instanceID != 0)
    {
        object->m_InstanceID = instanceID;
        object->StoreClassIDBits();
        if (creationMode == kCreateObjectDefault)
            RegisterInstanceID(object);
        else if (creationMode == kCreateObjectDefaultNoLock)
            InstanceIDMap::Insert(object);
    }
    else if (creationMode == kCreateObjectDefaultNoLock)
    {
        // The steps of AssignNewInstanceID without its locking, since the caller already holds the
        // object lock.
        s_RunTimeInstanceIDCounter -= 2;
        object->m_InstanceID = s_RunTimeInstanceIDCounter;
        object->StoreClassIDBits();
        InstanceIDMap::Insert(object);
    }
    else if (creationMode == kCreateObjectFromNonMainThread)
    {
        // Made off the main thread, whose lookups take no lock: no other thread may change the
        // map while it reads. The object keeps ID 0 until the main thread assigns one.
        object->StoreClassIDBits();
    }
    else
    {
        AssignNewInstanceID(object);
    }
    return object;
}

void Object::PrepareForDelete(Object* object)
{
    if (object->m_EventCallbacks != nullptr)
    {
        // Runs while the ID is still mapped, so listeners can resolve the object. The list head is
        // read again afterwards, so a node added during the calls is freed too, without having
        // been called.
        object->InvokeEventCallbacks(kObjectWillBeDeletedEvent);
        FreeEventCallbackNodes(object->m_EventCallbacks);
        object->m_EventCallbacks = nullptr;
    }
    // Only this object's own entry goes: an ID that maps to another object stays mapped.
    int32_t instanceID = object->m_InstanceID;
    // If object A was given ID 40 and the map now holds B under 40, deleting A leaves B reachable.
    if (instanceID != 0 && InstanceIDMap::Lookup(instanceID) == object)
        InstanceIDMap::Erase(instanceID);
    object->m_InstanceID = 0;
}

void Object::DestroyAndFree(Object* object)
{
    // The label and the block address are both taken before the destructor runs, since the flags
    // word and the dynamic type are gone afterwards.
    MemoryLabel label = object->GetMemoryLabel();
    // Casting to void* yields the start of the most derived object, which can differ from the
    // Object pointer under multiple inheritance; the allocator needs that start.
    void* block = dynamic_cast<void*>(object);
    object->~Object();
    FreeMemory(block, label);
}

void DestroySingleObject(Object* object)
{
    if (object == nullptr)
        return;
    // The persistent manager takes its own lock, which always comes before the object lock.
    if (object->IsPersistent())
        if (PersistentManagerInterface* manager = GetPersistentManagerInterface())
            manager->MakeObjectUnpersistent(object->GetInstanceID(), 1);
    // Held until the memory is freed, so listeners and destructors run under it and
    // LoadObjectByInstanceID gives them null. They may destroy further objects, because the lock
    // is recursive. The manager is called earlier because PrepareForDelete sets the ID to 0.
    LockObjectMap();
    Object::PrepareForDelete(object);
    Object::DestroyAndFree(object);
    UnlockObjectMap();
}

void LockObjectMap()
{
    s_ObjectMutex.Lock();
    // Counted only while the mutex is held: raised after locking and lowered before unlocking.
    // Being per thread, the depth can be read without synchronisation.
    ++t_ObjectLockDepth;
}

void UnlockObjectMap()
{
    --t_ObjectLockDepth;
    s_ObjectMutex.Unlock();
}

bool IsObjectMapLockedHere()
{
    return t_ObjectLockDepth > 0;
}

void AdvanceRunTimeInstanceIDCounter()
{
    // A counter at -50 jumps to -10000, so the next ID is -10002. One already at -10000 or lower
    // stays, so a second call never hands out used IDs again.
    if (s_RunTimeInstanceIDCounter >= -9999)
        s_RunTimeInstanceIDCounter = -10000;
}

void ResetRunTimeInstanceIDCounterForTests()
{
    // Objects still mapped from earlier would share IDs with new ones, so they should be gone
    // first.
    s_RunTimeInstanceIDCounter = kFirstRunTimeInstanceIDCounter;
}

void FilterLoadedInstanceIDs(int32_t* instanceIDs, int count)
{
    // Entries keep their positions and the count is unchanged; callers have to skip the zeros.
    for (int i = 0; i < count; ++i)
        if (InstanceIDMap::Lookup(instanceIDs[i]) != nullptr)
            instanceIDs[i] = 0;
}

void SetDisableImmediateDestruction(bool disable)
{
    s_DisableImmediateDestruction = disable ? 1 : 0;
}

bool GetDisableImmediateDestruction()
{
    return s_DisableImmediateDestruction != 0;
}

Object* LoadObjectByInstanceID(int32_t instanceID)
{
    // Nothing is loaded under the object lock (a destructor telling its users, say): the load takes
    // the persistent manager's locks, which come before it, and the loading thread holds those
    // while it waits for the object lock.
    if (instanceID <= 0 || IsObjectMapLockedHere())
        return nullptr;
    PersistentManagerInterface* manager = GetPersistentManagerInterface();
    return manager != nullptr ? manager->ReadObject(instanceID) : nullptr;
}

Object* FindOrLoadObjectThreadSafe(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    if (CurrentThread::IsMainThread())
    {
        // The main thread reads the map without the lock, which relies on other threads not
        // changing it meanwhile.
        if (Object* object = InstanceIDMap::Lookup(instanceID))
            return object;
        return LoadObjectByInstanceID(instanceID);
    }
    LockObjectMap();
    Object* object = InstanceIDMap::Lookup(instanceID);
    // Released before the load, because the persistent manager's locks must be taken before the
    // object lock.
    UnlockObjectMap();
    // A negative ID such as -12 belongs to a run-time object, which no file can supply, so a miss
    // is final.
    if (object != nullptr || instanceID < 0)
        return object;
    PersistentManagerInterface* manager = GetPersistentManagerInterface();
    return manager != nullptr ? manager->LoadObjectOnLoadingThread(instanceID) : nullptr;
}

bool IsObjectAvailable(int32_t instanceID)
{
    if (instanceID == 0)
        return false;
    // A mapped object is available whether or not a file holds it; otherwise the manager decides,
    // and without one the answer is false.
    if (InstanceIDMap::Lookup(instanceID) != nullptr)
        return true;
    PersistentManagerInterface* manager = GetPersistentManagerInterface();
    return manager != nullptr && manager->IsObjectAvailable(instanceID);
}

