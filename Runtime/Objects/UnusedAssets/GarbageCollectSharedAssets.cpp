// Mark-and-sweep of unused assets: the entry list and its classification, the ID-to-entry
// mapping, the marking walk, the managed-heap hits and the deletion with its timing report.
#include "Runtime/Objects/UnusedAssets/GarbageCollectSharedAssets.h"

#include <functional>
#include <vector>

#include <sparsehash/dense_hash_map>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Time/MonotonicClock.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/HideFlags.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/PersistentManagerInterface.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/UnusedAssets/UnusedAssetScripting.h"
#include "Runtime/Transfer/GenerateIDFunctor.h"
#include "Runtime/Transfer/PPtrRemapTransfer.h"

namespace {

// Not owned: SetUnusedAssetScripting only stores the pointer. While it is null, the collector's
// constructor forces m_IncludeManaged to false, which is why code behind that flag dereferences it
// unchecked.
UnusedAssetScripting* s_Scripting = nullptr;


// An object of a listed class is marked but never pushed on the mark stack, so whatever it
// references is not kept alive through it. Adding a class whose instances hold references would
// let assets reachable only through them be deleted.
bool IsNoTraverseClass(int classID)
{
    switch (classID) {
    case 27: case 28: case 43: case 78: case 84: case 89: case 94: case 115:
    case 117: case 142: case 147: case 149: case 150: case 158: case 171:
        return true;
    default:
        return false;
    }
}

float Milliseconds(uint64_t nanoseconds)
{
    return float(double(nanoseconds) * 1e-9 * 1000.0);
}

// Packs the class ID into the low 29 bits with two flags above it. A persistent object of class 28
// starts as 0x4000001C and becomes 0x6000001C once marked; GetClassID returns 28 for both.
struct ObjectInfoEntry {
    Object* object;
    uint32_t info;

    enum : uint32_t { kClassIDMask = 0x1FFFFFFF, kMarkedBit = 1u << 29, kPersistentBit = 1u << 30 };
    int GetClassID() const { return int(info & kClassIDMask); }
    bool IsMarked() const { return (info & kMarkedBit) != 0; }
    void Mark() { info |= kMarkedBit; }
    bool IsPersistent() const { return (info & kPersistentBit) != 0; }
};

struct IDHash {
    size_t operator()(int32_t instanceID) const { return HashInstanceID(instanceID); }
};

class GenericSlowGarbageCollector : public GenerateIDFunctor {
public:
    explicit GenericSlowGarbageCollector(bool includeManaged)
        : m_IncludeManaged(includeManaged && s_Scripting != nullptr),
          m_Transfer(kTransferDependencyTracking | kTransferUnusedAssetScan, false)
    {
        // dense_hash_map needs its empty key set before the first insert, and neither reserved key
        // may be used as a real instance ID.
        m_Map.set_empty_key(kInstanceIDMapEmptyKey);
        m_Map.set_deleted_key(kInstanceIDMapDeletedKey);
        m_Transfer.SetGenerateIDFunctor(this);
    }

    // The transfer hands over each reference it visits. Returning the ID unchanged turns the remap
    // into a pure visit: the reference is marked and the object keeps its value.
    int32_t GenerateInstanceID(int32_t oldInstanceID, uint32_t) override
    {
        MarkInstanceID(oldInstanceID);
        return oldInstanceID;
    }

    void BuildEntries();
    void CreateObjectMapping();
    void MarkObjects();
    std::vector<ObjectInfoEntry>& Entries() { return m_Entries; }
    bool UsesDirectArray() const { return !m_Direct.empty(); }

    void MarkInstanceID(int32_t instanceID);
    void MarkObject(Object* object)
    {
        if (object != nullptr)
            MarkInstanceID(object->GetInstanceID());
    }

private:
    int Lookup(int32_t instanceID) const;
    void MarkEntry(int index);
    void MarkDependencies(int index);
    static void ReportFound(void** found, int count, void* userData);
    static void MarkByID(int32_t instanceID, void* userData);

    google::dense_hash_map<int32_t, int, IDHash> m_Map;
    // Entry index by positive instance ID, -1 where no entry is mapped. Left empty when the hash
    // map serves the positive IDs as well.
    std::vector<int> m_Direct;
    // m_Map, m_Direct and m_Stack all store positions in this vector, so its order must not change
    // once BuildEntries is done.
    std::vector<ObjectInfoEntry> m_Entries;
    // Marked entries whose references are still to be followed. An entry is pushed only as it
    // turns from unmarked to marked, so it gets here at most once.
    std::vector<int> m_Stack;
    bool m_IncludeManaged;
    PPtrRemapTransfer m_Transfer;
};

void GenericSlowGarbageCollector::BuildEntries()
{
    m_Entries.reserve(InstanceIDMap::Size());
    for (InstanceIDMap::const_iterator i = InstanceIDMap::Begin(); i != InstanceIDMap::End(); ++i)
    {
        Object* object = i->second;
        uint32_t info = uint32_t(object->GetClassID()) & ObjectInfoEntry::kClassIDMask;
        if (object->IsPersistent())
            info |= ObjectInfoEntry::kPersistentBit;
        m_Entries.push_back(ObjectInfoEntry{object, info});
    }

    // Classifies in place. Indices already pushed on m_Stack are below i and removal only takes
    // from the back, so they stay valid.
    size_t i = 0;
    while (i < m_Entries.size())
    {
        ObjectInfoEntry& entry = m_Entries[i];
        const int classID = entry.GetClassID();
        Object* object = entry.object;
        bool root;
        // Non-persistent game objects and transforms leave the list, so they can neither be
        // deleted nor looked up; their components become roots by themselves below. The last entry
        // takes the free place and i stays put, because that entry has not been classified yet.
        if (!entry.IsPersistent() && (classID == kGameObjectClassID || classID == kTransformClassID))
        {
            entry = m_Entries.back();
            m_Entries.pop_back();
            continue;
        }
        // A non-persistent script component without a game object is no root unless its hide flag
        // says so; otherwise it survives only if something reaches it.
        if (!entry.IsPersistent() && classID == kMonoBehaviourClassID)
            root = static_cast<Component*>(object)->GetGameObject() != nullptr ||
                   (object->GetHideFlags() & kDontSaveHideFlag) != 0;
        else if (!entry.IsPersistent() && Object::IsDerivedFromClassID(classID, kComponentClassID))
            root = true;
        else if (classID == kAssetBundleClassID)
            root = true;
        else
            root = (object->GetHideFlags() & kDontSaveHideFlag) != 0;
        if (root)
        {
            entry.Mark();
            if (!IsNoTraverseClass(classID))
                m_Stack.push_back(int(i));
        }
        ++i;
    }
}

// Maps only unmarked entries. A reference to a root then looks up as -1, which loses nothing: the
// root is already marked and, if its class is traversed, already on the stack.
void GenericSlowGarbageCollector::CreateObjectMapping()
{
    int32_t maximum = 0;
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        if (m_Entries[i].IsMarked())
            continue;
        const int32_t id = m_Entries[i].object->GetInstanceID();
        if (id < 1)
            m_Map[id] = int(i);
        else if (id > maximum)
            maximum = id;
    }
    // A maximum of 500 gives an array of 501 slots, so ID 500 is a valid index. A maximum of 63999
    // still uses the array, while 64000 sends every positive ID to the hash map. IDs below 1 went
    // to the map in the first pass.
    const bool direct = maximum < kDirectIndexArrayLimit;
    if (direct && maximum > 0)
        m_Direct.assign(size_t(maximum) + 1, -1);
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        if (m_Entries[i].IsMarked())
            continue;
        const int32_t id = m_Entries[i].object->GetInstanceID();
        if (id < 1)
            continue;
        if (direct)
            m_Direct[size_t(id)] = int(i);
        else
            m_Map[id] = int(i);
    }
}

int GenericSlowGarbageCollector::Lookup(int32_t instanceID) const
{
    if (instanceID == 0)
        return -1;
    // A filled array holds every mapped positive ID, so a miss here is final and the map need not
    // be asked. -1 covers roots, dropped scene objects and IDs that are not loaded; nothing is
    // loaded to resolve them.
    if (instanceID > 0 && !m_Direct.empty())
        return size_t(instanceID) < m_Direct.size() ? m_Direct[size_t(instanceID)] : -1;
    auto found = m_Map.find(instanceID);
    return found != m_Map.end() ? found->second : -1;
}

void GenericSlowGarbageCollector::MarkInstanceID(int32_t instanceID)
{
    const int index = Lookup(instanceID);
    if (index >= 0)
        MarkEntry(index);
}

void GenericSlowGarbageCollector::MarkEntry(int index)
{
    ObjectInfoEntry& entry = m_Entries[size_t(index)];
    if (entry.IsMarked())
        return;
    // Marking before the push is what ends reference cycles: when A and B refer to each other, the
    // second visit to A returns above.
    entry.Mark();
    if (!IsNoTraverseClass(entry.GetClassID()))
        m_Stack.push_back(index);
}

void GenericSlowGarbageCollector::MarkDependencies(int index)
{
    const ObjectInfoEntry entry = m_Entries[size_t(index)];
    Object* object = entry.object;
    switch (entry.GetClassID()) {
    case kGameObjectClassID: {
        GameObject& gameObject = *static_cast<GameObject*>(object);
        const GameObject::Container& components = gameObject.GetComponentContainer();
        for (size_t i = 0; i < components.size(); ++i)
            MarkInstanceID(components[i].component.GetInstanceID());
        return;
    }
    case kTransformClassID: {
        Transform& transform = *static_cast<Transform*>(object);
        MarkInstanceID(transform.GetGameObjectInstanceID());
        const Transform::TransformList& children = transform.GetChildrenInternal();
        for (size_t i = 0; i < children.size(); ++i)
            MarkInstanceID(children[i].GetInstanceID());
        // Going up as well as down means that reaching one transform keeps its whole hierarchy, as
        // far as it is in the entry list, along with the game objects and their components.
        MarkObject(transform.GetParent());
        return;
    }
    case kMonoBehaviourClassID:
        // With the managed heap included, the references of a script component come from scanning
        // its managed instance and coroutines, and the transfer is skipped. Without it, the
        // component falls through to the transfer like other objects.
        if (m_IncludeManaged)
        {
            Component& component = *static_cast<Component*>(object);
            MarkInstanceID(component.GetGameObjectInstanceID());
            MarkInstanceID(s_Scripting->GetScriptAssetInstanceID(component));
            if (void* wrapper = s_Scripting->GetScriptingWrapper(component))
                s_Scripting->ScanFromObject(wrapper);
            std::vector<void*> coroutines;
            s_Scripting->GetCoroutineObjects(component, coroutines);
            for (void* coroutine : coroutines)
                if (coroutine != nullptr)
                    s_Scripting->ScanFromObject(coroutine);
            return;
        }
        break;
    default:
        break;
    }
    object->TransferRemapPPtrs(m_Transfer);
}

void GenericSlowGarbageCollector::MarkByID(int32_t instanceID, void* userData)
{
    static_cast<GenericSlowGarbageCollector*>(userData)->MarkInstanceID(instanceID);
}

void GenericSlowGarbageCollector::ReportFound(void** found, int count, void* userData)
{
    GenericSlowGarbageCollector& collector = *static_cast<GenericSlowGarbageCollector*>(userData);
    for (int i = 0; i < count; ++i)
    {
        const uintptr_t word = reinterpret_cast<uintptr_t>(found[i]);
        // Bit 0 is a tag and must be cleared before the address is used: 0x1001 stands for the
        // always-reported object at 0x1000. Both branches end in MarkInstanceID, which only pushes
        // indices, so a hit does not follow references from inside the scan callback.
        if ((word & 1) != 0)
            s_Scripting->MarkAlwaysReportedObject(reinterpret_cast<void*>(word & ~uintptr_t(1)), MarkByID, &collector);
        else
            collector.MarkInstanceID(s_Scripting->GetInstanceIDFromWrapper(found[i]));
    }
}

void GenericSlowGarbageCollector::MarkObjects()
{
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
        MarkObject(GetManagerPtrFromContext(slot));
    if (m_IncludeManaged)
    {
        // Must come before the stack is drained, since MarkDependencies calls ScanFromObject on
        // this scan state, and the state may end only once the stack is empty. Sharing one state
        // keeps later scans from reporting the same objects again.
        s_Scripting->BeginLivenessScan(int(m_Entries.size()), ReportFound, this);
        s_Scripting->ScanStatics();
    }
    while (!m_Stack.empty())
    {
        const int index = m_Stack.back();
        m_Stack.pop_back();
        MarkDependencies(index);
    }
    if (m_IncludeManaged)
        s_Scripting->EndLivenessScan();
}

} // namespace

UnusedAssetScripting* GetUnusedAssetScripting()
{
    return s_Scripting;
}

void SetUnusedAssetScripting(UnusedAssetScripting* scripting)
{
    s_Scripting = scripting;
}

void RegisterAlwaysReportedClass(void* managedObject, AlwaysReportedReferences references)
{
    if (s_Scripting != nullptr && managedObject != nullptr)
        s_Scripting->RegisterAlwaysReportedClass(managedObject, references);
}

Object** AllocateObjectArray(int count)
{
    // A count of zero still allocates one slot, so DeleteObjectArray has a block to free.
    return static_cast<Object**>(ORVEL_MALLOC(kMemTempAlloc, sizeof(Object*) * size_t(count > 0 ? count : 1)));
}

void DeleteObjectArray(Object** objects, int count)
{
    LockObjectMap();
    for (int i = 0; i < count; ++i)
    {
        if (objects[i] == nullptr)
            continue;
        Object::PrepareForDelete(objects[i]);
        Object::DestroyAndFree(objects[i]);
    }
    UnlockObjectMap();
    ORVEL_FREE(kMemTempAlloc, objects);
}

void DeleteObjectsByID(const int32_t* instanceIDs, int count)
{
    // Every ID is resolved before the first deletion; unknown ones become null and are skipped
    // later. The IDs must be distinct, as a repeated one would put the same pointer into the array
    // twice.
    Object** objects = AllocateObjectArray(count);
    for (int i = 0; i < count; ++i)
        objects[i] = InstanceIDMap::Lookup(instanceIDs[i]);
    DeleteObjectArray(objects, count);
}

void CollectUnusedAssetsAndDelete(bool includeManaged)
{
    const uint64_t start = GetMonotonicNanoseconds();
    GenericSlowGarbageCollector collector(includeManaged);

    const int count = int(InstanceIDMap::Size());
    collector.BuildEntries();
    const uint64_t afterFind = GetMonotonicNanoseconds();

    collector.CreateObjectMapping();
    const uint64_t afterMapping = GetMonotonicNanoseconds();

    collector.MarkObjects();
    const uint64_t afterMark = GetMonotonicNanoseconds();

    // Compares only the number of registered objects before and after marking. A difference is
    // logged and the collection goes on; an object registered in between has no entry and is not
    // deleted by this run.
    if (int(InstanceIDMap::Size()) != count)
        ErrorString("UnloadUnusedAssets incorrect caused some assets to load. This can easily cause deadlocks or crashes.");

    // IDs are collected instead of pointers because the shut-down methods run before deletion and
    // may destroy objects. The later lookups then find nothing for those and skip them.
    std::vector<int32_t> unmarked;
    std::vector<int32_t> scriptComponents;
    for (const ObjectInfoEntry& entry : collector.Entries())
    {
        if (entry.IsMarked())
            continue;
        unmarked.push_back(entry.object->GetInstanceID());
        if (entry.GetClassID() == kMonoBehaviourClassID)
            scriptComponents.push_back(entry.object->GetInstanceID());
    }
    // Depends on the installed scripting side and not on includeManaged, so unreached script
    // components are shut down in both modes. The whole loop finishes before the first deletion.
    if (UnusedAssetScripting* scripting = s_Scripting)
    {
        for (int32_t id : scriptComponents)
            if (Object* object = InstanceIDMap::Lookup(id))
                scripting->PrepareForUnload(*static_cast<Component*>(object));
    }
    DeleteObjectsByID(unmarked.data(), int(unmarked.size()));
    const uint64_t afterDelete = GetMonotonicNanoseconds();

    // Falls after afterDelete, so its time is part of the total but of none of the four phases
    // printed below.
    if (PersistentManagerInterface* persistentManager = GetPersistentManagerInterface())
        persistentManager->UnloadUnusedFiles();
    const uint64_t end = GetMonotonicNanoseconds();

    PrintToConsole("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n", int(unmarked.size()),
                   int(InstanceIDMap::Size()));
    PrintToConsole("Total: %f ms (FindLiveObjects: %f ms CreateObjectMapping: %f ms MarkObjects: %f ms  DeleteObjects: %f ms)\n\n",
                   Milliseconds(end - start), Milliseconds(afterFind - start), Milliseconds(afterMapping - afterFind),
                   Milliseconds(afterMark - afterMapping), Milliseconds(afterDelete - afterMark));
}
