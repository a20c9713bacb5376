// The manager list of a serialized file and the loading rules of the manager context.
#include "Runtime/Objects/GameManagerLoading.h"

#include <algorithm>
#include <map>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/PersistentManagerInterface.h"
#include "Runtime/Objects/AwakeQueue.h"

namespace {
// Holds an instance ID instead of a pointer, so listing a file's managers loads none of them; the
// load happens when FindManagerInList resolves the one entry it needs.
struct ManagerListEntry {
    int classID;
    int32_t instanceID;
};
typedef dynamic_array<ManagerListEntry> ManagerList;

// Compares an entry with a bare class ID, element first, as std::lower_bound calls it. It must
// agree with the order CollectGlobalManagersInFile sorts by.
bool ByClassID(const ManagerListEntry& entry, int classID)
{
    return entry.classID < classID;
}

// The global managers of the file, sorted by class ID.
void CollectGlobalManagersInFile(const EngineString& path, ManagerList& list)
{
    PersistentManagerInterface* manager = GetPersistentManagerInterface();
    // The list then stays empty: PreloadGlobalManagers fails on its first slot, while
    // PlayerLoadGlobalManagers turns to creation from code.
    if (manager == nullptr)
        return;
    // Held across both the listing and the ID lookups. The loop below leaves entries only by
    // continue, so Unlock is reached whatever the file holds; an early return added here would
    // have to unlock first.
    manager->Lock();
    dynamic_array<SerializedObjectEntry> objects;
    if (manager->GetObjectsOfFile(path, objects))
    {
        for (const SerializedObjectEntry& object : objects)
        {
            // A class ID read from the file indexes the derived table only once it is known.
            if (!Object::IsClassIDRegistered(object.classID) ||
                !Object::IsDerivedFromClassID(object.classID, GlobalGameManager::kClassID))
                continue;
            list.push_back(ManagerListEntry{object.classID, manager->InstanceIDForPathAndLocalID(path, object.pathID)});
        }
        // The binary search in FindManagerInList needs this order. Entries of equal class ID have
        // no defined order among themselves.
        std::sort(list.begin(), list.end(),
                  [](const ManagerListEntry& a, const ManagerListEntry& b) { return a.classID < b.classID; });
    }
    manager->Unlock();
}

// Resolving the entry loads the manager from its file.
Object* FindManagerInList(const ManagerList& list, int classID)
{
    // The search stops at the first class ID not below the wanted one, so the equality test is
    // needed too: with 5, 13 and 30 in the list, a search for 11 stops at 13 and must give null.
    ManagerList::const_iterator found = std::lower_bound(list.begin(), list.end(), classID, ByClassID);
    if (found == list.end() || found->classID != classID)
        return nullptr;
    // The conversion from PPtr resolves the reference. The test after it is against Object, not
    // against classID, so a caller that depends on the exact slot class checks that itself, as
    // PreloadGlobalManagers does.
    Object* object = PPtr<Object>(found->instanceID);
    return object != nullptr && object->IsDerivedFrom(Object::kClassID) ? object : nullptr;
}

// Reset runs before the wake, so the manager wakes with its default values instead of loaded ones.
// Null when the class cannot be produced; callers store that null in the slot.
Object* CreateManagerFromCode(int classID)
{
    Object* manager = Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (manager == nullptr)
        return nullptr;
    manager->Reset();
    manager->AwakeAfterLoad(kDefaultAwakeFromLoad);
    manager->SetName(Object::ClassIDToString(classID).c_str());
    return manager;
}

// Refills every slot from the live objects as well as checking them, so it replaces what the
// loading loop stored. Errors are gathered over all slots before returning, but only global slots
// report; a level slot without exactly one candidate just stays null.
EngineString ValidateGlobalManagers()
{
    dynamic_array<Object*> managers;
    Object::FindObjectsOfClass(GameManager::kClassID, &managers, false);
    const ManagerContext& context = GetManagerContext();
    EngineString error;
    for (int i = 0; i < ManagerContext::kManagerCount; ++i)
    {
        // Cleared before any test, so a slot with no class, no candidate or several candidates
        // ends up null.
        SetManagerInContext(i, nullptr);
        int classID = context.classIDs[i];
        if (classID == -1)
            continue;
        Object* candidate = nullptr;
        int count = 0;
        // Derived classes count as candidates too. With two matches, candidate holds the later one
        // but is not used, because count is 2.
        for (Object* manager : managers)
            if (manager->IsDerivedFrom(classID))
            {
                candidate = manager;
                ++count;
            }
        if (count == 1)
            SetManagerInContext(i, candidate);
        else if (i < ManagerContext::kGlobalManagerCount)
            error += (count == 0 ? " Missing " : " Too many instances of ") + Object::ClassIDToString(classID);
    }
    return error;
}
}

EngineString PreloadGlobalManagers(const EngineString& path)
{
    ManagerList list;
    CollectGlobalManagersInFile(path, list);
    // The array order is also the load order, since each lookup resolves its manager. The first
    // failure ends the loop: slots before it keep their managers and slots after it are not
    // touched.
    const int slots[] = {ManagerContext::kPlayerSettings, ManagerContext::kInputManager, ManagerContext::kBuildSettings,
                         ManagerContext::kGraphicsSettings, ManagerContext::kQualitySettings};
    const ManagerContext& context = GetManagerContext();
    for (int i = 0; i < int(sizeof(slots) / sizeof(slots[0])); ++i)
    {
        int slot = slots[i];
        Object* manager = FindManagerInList(list, context.classIDs[slot]);
        // The list goes by the class ID the file's listing gives; the second test checks the class
        // of the object that was really loaded before it enters the slot.
        if (manager == nullptr || !manager->IsDerivedFrom(context.classIDs[slot]))
        {
            SetManagerInContext(slot, nullptr);
            // The first number is the slot in the context, i the position in slots: a failure on
            // the build settings gives i=2.
            return FormatString("Could..... not preload global game manager #%i   i=%i", slot, i);
        }
        SetManagerInContext(slot, manager);
    }
    return EngineString();
}

EngineString PlayerLoadGlobalManagers(const EngineString& path)
{
    ManagerList list;
    CollectGlobalManagersInFile(path, list);
    const ManagerContext& context = GetManagerContext();
    // Slots are stored one at a time in ascending order, so a manager being loaded finds those of
    // lower slots already in the context.
    for (int i = 0; i < ManagerContext::kGlobalManagerCount; ++i)
    {
        int classID = context.classIDs[i];
        if (classID == -1)
        {
            SetManagerInContext(i, nullptr);
            continue;
        }
        Object* manager = FindManagerInList(list, classID);
        // Covers a class absent from the file as well as an entry that did not resolve.
        if (manager == nullptr)
        {
            manager = CreateManagerFromCode(classID);
            if (manager != nullptr)
                PrintToConsole("Loading manager failed, creating from code %d\n", classID);
        }
        SetManagerInContext(i, manager);
    }

    // Must follow the loop, since it counts live objects, including managers just created from
    // code. On an error the function returns before the instance ID step below.
    EngineString error = ValidateGlobalManagers();
    if (!error.empty())
        return FormatString("PlayerLoadGlobalManagers: %s\n", error.c_str());
    if (PersistentManagerInterface* manager = GetPersistentManagerInterface())
        manager->ReserveInstanceIDRanges();
    else
        AdvanceRunTimeInstanceIDCounter();
    return EngineString();
}

void CollectLevelGameManagers(dynamic_array<int32_t>& levelManagerIDs)
{
    // Makes the wake order follow ascending instance IDs, whatever order the caller gathered them
    // in. IDs without a live object are skipped.
    std::sort(levelManagerIDs.begin(), levelManagerIDs.end());
    for (int32_t instanceID : levelManagerIDs)
        if (Object* manager = InstanceIDMap::Lookup(instanceID))
            manager->AwakeAfterLoad(kDidLoadFromDisk);
    levelManagerIDs.clear();

    // Gathered after the wakes, so managers created or destroyed by a wake are accounted for.
    dynamic_array<Object*> managers;
    Object::FindObjectsOfClass(GameManager::kClassID, &managers, false);
    // Groups by exact class, unlike ValidateGlobalManagers: a manager of a derived class does not
    // fill its base class's slot here.
    std::map<int, std::vector<Object*>> byClass;
    for (Object* manager : managers)
        byClass[manager->GetCachedClassID()].push_back(manager);
    // Orders duplicates by address, so the one chosen below is that at the lowest address.
    // std::less gives pointers to unrelated objects a total order, which a plain < does not
    // promise.
    for (auto& group : byClass)
        std::sort(group.second.begin(), group.second.end(), std::less<Object*>());

    const ManagerContext& context = GetManagerContext();
    for (int i = 0; i < ManagerContext::kManagerCount; ++i)
    {
        SetManagerInContext(i, nullptr);
        int classID = context.classIDs[i];
        if (classID == -1)
            continue;
        std::map<int, std::vector<Object*>>::const_iterator group = byClass.find(classID);
        if (group == byClass.end())
        {
            SetManagerInContext(i, CreateManagerFromCode(classID));
            continue;
        }
        // Duplicates are reported but left alive; the slot takes the first of the group.
        if (group->second.size() > 1)
            ErrorString(("Multiple managers are loaded of type: " + Object::ClassIDToString(classID)).c_str());
        SetManagerInContext(i, group->second.front());
    }
}

void CollectLevelGameManagers(AwakeQueue& levelQueue)
{
    dynamic_array<int32_t> managerIDs(kMemDynamicArray);
    for (size_t i = 0; i < levelQueue.GetBucketSize(AwakeQueue::kManagerBucket); ++i)
        managerIDs.push_back(levelQueue.GetItem(AwakeQueue::kManagerBucket, i).instanceID);
    // The IDs are copied out and the bucket emptied before any manager wakes, so the queue no
    // longer lists them while wake code runs.
    levelQueue.ClearBucket(AwakeQueue::kManagerBucket);
    CollectLevelGameManagers(managerIDs);
}

void CollectLevelManagerIDs(dynamic_array<int32_t>& out)
{
    for (int i = 0; i < ManagerContext::kManagerCount; ++i)
    {
        Object* manager = GetManagerFromContext(i);
        if (manager != nullptr && manager->IsDerivedFrom(LevelGameManager::kClassID))
            out.push_back(manager->GetInstanceID());
    }
}

void DestroyLevelManagers()
{
    // IDs are collected before the first destruction and each is looked up at its own turn, so no
    // pointer is kept across the destruction of another manager.
    dynamic_array<int32_t> instanceIDs(kMemDynamicArray);
    CollectLevelManagerIDs(instanceIDs);
    for (int32_t instanceID : instanceIDs)
        DestroyObjectImmediateChecked(InstanceIDMap::Lookup(instanceID));
}
