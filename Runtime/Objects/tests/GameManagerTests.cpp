// The manager context and the loading rules of global and level managers, over a fake first
// data file.
#include <algorithm>

#include <gtest/gtest.h>

#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameManagerLoading.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/tests/ObjectTestSupport.h"
#include "Runtime/Objects/AwakeQueue.h"

namespace {
// The global managers of the program (slot 13's class is not registered).
const int kGlobalManagerClassIDs[] = {129, 13, 78, 11, 94, 116, 30, 5, 98, 55, 141, 47, 147, 155, 126, 19};

// Path IDs count up from 1 without gaps, whichever classes are left out, so an object's path ID
// depends on the list passed in.
std::vector<SerializedObjectEntry> FileWithGlobalManagersExcept(std::vector<int> missing)
{
    std::vector<SerializedObjectEntry> objects;
    int32_t pathID = 1;
    for (int classID : kGlobalManagerClassIDs)
        if (std::find(missing.begin(), missing.end(), classID) == missing.end())
            objects.push_back(SerializedObjectEntry{pathID++, classID});
    // Objects that are not global managers are not in the manager list.
    objects.push_back(SerializedObjectEntry{pathID++, 1});
    // Class 104 is a manager, but one that belongs to a level, so loading the global managers has
    // to pass over it.
    objects.push_back(SerializedObjectEntry{pathID++, 104});
    return objects;
}

class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The classes are registered first, because the context finds the class of each slot by
        // name.
        RegisterProgramClassesForTests();
        InitializeManagerContext();
        // The context is shared by all tests of the program. Emptying the slots keeps pointers to
        // objects destroyed by an earlier test out of this one.
        for (int i = 0; i < ManagerContext::kManagerCount; ++i)
            SetManagerInContext(i, nullptr);
        StandInClassCalls().clear();
        // Makes the IDs of objects created at run time repeatable; one test compares such an ID
        // exactly.
        ResetRunTimeInstanceIDCounterForTests();
    }
    void TearDown() override { DestroyAllRegisteredObjects(); }

    // Makes an object as running code would, with a run-time ID. It is not entered in a context
    // slot.
    Object* NewManager(int classID) { return Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault); }

    FakePersistentManager persistentManager;
    LogRecorder log;
};
}

TEST_F(GameManagerTest, ContextSlotsHoldTheClassesLookedUpByName)
{
    const ManagerContext& context = GetManagerContext();
    // The position in the list is the slot: 0 to 16 are the global managers and 17 to 21 those of
    // a level. The -1 in slot 13 marks a class that was not found.
    const int expected[ManagerContext::kManagerCount] = {129, 13, 78, 11, 94, 116, 30, 5,  98,  55,  141,
                                                         47,  147, -1, 155, 126, 19, 29, 104, 127, 157, 196};
    for (int i = 0; i < ManagerContext::kManagerCount; ++i)
        EXPECT_EQ(context.classIDs[i], expected[i]) << GetManagerContextSlotClassName(i);
    EXPECT_TRUE(IsPlayMode());
    // 22 is one past the last slot. An index outside the range gives null.
    EXPECT_EQ(GetManagerFromContext(22), nullptr);
    EXPECT_EQ(GetManagerFromContext(-1), nullptr);
}

TEST_F(GameManagerTest, AMissingTimeManagerIsCreatedFromCode)
{
    persistentManager.AddFile("mainData", FileWithGlobalManagersExcept({5}));
    EXPECT_EQ(PlayerLoadGlobalManagers("mainData"), "");

    EXPECT_EQ(log.ConsoleText(), std::vector<std::string>{"Loading manager failed, creating from code 5\n"});
    Object* timeManager = GetManagerFromContext(ManagerContext::kTimeManager);
    ASSERT_NE(timeManager, nullptr);
    EXPECT_EQ(timeManager->GetCachedClassID(), 5);
    // A negative ID shows that the object was made by code; the managers loaded from the file have
    // positive ones.
    EXPECT_LT(timeManager->GetInstanceID(), 0);
    EXPECT_STREQ(timeManager->GetName(), "TimeManager");
    std::vector<std::string> timeManagerCalls;
    // Picks out the calls for class 5, whose number stands either in the middle, as in
    // "AwakeAfterLoad 5 0", or at the end, as in "Reset 5". The spaces keep class 55 out.
    for (const std::string& call : StandInClassCalls())
        if (call.find(" 5 ") != std::string::npos || call.substr(call.size() - 2) == " 5")
            timeManagerCalls.push_back(call);
    EXPECT_EQ(timeManagerCalls, (std::vector<std::string>{"Reset 5", "AwakeAfterLoad 5 0", "SetName 5 TimeManager"}));

    // The loaded ones came from the file; slot 13 stays empty; the ID ranges moved on.
    EXPECT_GT(GetManagerFromContext(ManagerContext::kTagManager)->GetInstanceID(), 0);
    EXPECT_EQ(GetManagerPtrFromContext(ManagerContext::kNetworkManager), nullptr);
    EXPECT_EQ(persistentManager.reserveCalls, 1);
    // Back at zero: each lock taken during loading was released again.
    EXPECT_EQ(persistentManager.lockDepth, 0);
    EXPECT_EQ(NewManager(1)->GetInstanceID(), -10002);
}

TEST_F(GameManagerTest, PreloadNamesTheFirstMissingSlot)
{
    struct Case {
        std::vector<int> missing;
        std::string error;
    };
    // The first number in the error is the context slot, the second the position in the preload
    // list. Class 141 sits in slot 10 but is the third to be preloaded, hence #10 and i=2.
    const Case cases[] = {
        {{129}, "Could..... not preload global game manager #0   i=0"},
        {{141}, "Could..... not preload global game manager #10   i=2"},
        {{}, ""},
    };
    int fileIndex = 0;
    for (const Case& c : cases)
    {
        // Each case gets a file of its own, so the object lists do not mix.
        std::string path = "mainData" + std::to_string(fileIndex++);
        persistentManager.AddFile(path, FileWithGlobalManagersExcept(c.missing));
        EXPECT_EQ(PreloadGlobalManagers(path), c.error);
    }
    // The last (complete) preload filled exactly its five slots.
    const int preloaded[] = {ManagerContext::kPlayerSettings, ManagerContext::kInputManager,
                             ManagerContext::kBuildSettings, ManagerContext::kGraphicsSettings,
                             ManagerContext::kQualitySettings};
    for (int slot : preloaded)
        EXPECT_NE(GetManagerFromContext(slot), nullptr) << slot;
    // Preloading stops at its five slots; the time manager comes only with the full load.
    EXPECT_EQ(GetManagerFromContext(ManagerContext::kTimeManager), nullptr);
    // Slot 0 is still filled from the case before, so this error shows that the result depends on
    // the named file and not on what the slot holds.
    EXPECT_EQ(PreloadGlobalManagers("notOpen"), "Could..... not preload global game manager #0   i=0");
}

TEST_F(GameManagerTest, TwoTagManagersFailTheCheck)
{
    persistentManager.AddFile("mainData", FileWithGlobalManagersExcept({}));
    // Class 78 is also in the file, so after loading there are two tag managers.
    NewManager(78);
    EXPECT_EQ(PlayerLoadGlobalManagers("mainData"), "PlayerLoadGlobalManagers:  Too many instances of TagManager\n");
    // The check fails before the slot is filled and before the ID range is reserved.
    EXPECT_EQ(GetManagerFromContext(ManagerContext::kTagManager), nullptr);
    EXPECT_EQ(persistentManager.reserveCalls, 0);
}

TEST_F(GameManagerTest, ClassIDsFromTheFileAreCheckedBeforeUse)
{
    std::vector<SerializedObjectEntry> objects = FileWithGlobalManagersExcept({});
    // Damaged entries: out of the table's range, negative, and a class this program lacks.
    objects.push_back(SerializedObjectEntry{900, 4095});
    objects.push_back(SerializedObjectEntry{901, 236});
    objects.push_back(SerializedObjectEntry{902, -7});
    objects.push_back(SerializedObjectEntry{903, 57});
    persistentManager.AddFile("mainData", objects);
    // The bad entries are skipped without an error or a console line, and the managers in the file
    // still load.
    EXPECT_EQ(PlayerLoadGlobalManagers("mainData"), "");
    EXPECT_TRUE(log.ConsoleText().empty());
}

TEST_F(GameManagerTest, LevelManagersAreAwokenCreatedOrChosen)
{
    persistentManager.AddFile("mainData", FileWithGlobalManagersExcept({}));
    ASSERT_EQ(PlayerLoadGlobalManagers("mainData"), "");
    // Class 104 is left out, so one of the five level managers has to be made from code.
    persistentManager.AddFile("level0", {{1, 29}, {2, 127}, {3, 157}, {4, 196}});
    AwakeQueue queue;
    queue.Init(kMemSerialization);
    // The expected wake order, classes 196, 127, 29 and 157, is the order of this list. It matches
    // neither the path IDs nor the slots, so waking by either of those would show.
    for (int32_t pathID : {4, 2, 1, 3})
    {
        Object* manager = LoadObjectByInstanceID(persistentManager.InstanceIDForPathAndLocalID("level0", pathID));
        ASSERT_NE(manager, nullptr);
        queue.Add(*manager);
    }
    // Drops the calls made while loading, so the list below holds only what collecting causes.
    StandInClassCalls().clear();

    CollectLevelGameManagers(queue);

    // Collecting takes the managers out of the queue, so a later pass over it cannot wake them
    // again.
    EXPECT_EQ(queue.GetBucketSize(AwakeQueue::kManagerBucket), 0u);
    // Woken in instance-ID order with mode 3; the missing RenderSettings made silently.
    EXPECT_EQ(StandInClassCalls(),
              (std::vector<std::string>{"AwakeAfterLoad 196 3", "AwakeAfterLoad 127 3", "AwakeAfterLoad 29 3",
                                        "AwakeAfterLoad 157 3", "Reset 104", "AwakeAfterLoad 104 0",
                                        "SetName 104 RenderSettings"}));
    // Unlike a missing global manager, a missing level manager is made without a console line.
    EXPECT_TRUE(log.Reports().empty());
    EXPECT_TRUE(log.ConsoleText().empty());
    ASSERT_NE(GetManagerFromContext(ManagerContext::kRenderSettings), nullptr);
    EXPECT_EQ(GetManagerFromContext(ManagerContext::kRenderSettings)->GetCachedClassID(), 104);
    EXPECT_EQ(GetManagerFromContext(ManagerContext::kSceneSettings)->GetInstanceID(),
              persistentManager.InstanceIDForPathAndLocalID("level0", 1));
}

TEST_F(GameManagerTest, DuplicateLevelManagersAreReportedAndTheLowestAddressIsUsed)
{
    persistentManager.AddFile("mainData", FileWithGlobalManagersExcept({}));
    ASSERT_EQ(PlayerLoadGlobalManagers("mainData"), "");
    Object* a = NewManager(104);
    Object* b = NewManager(104);
    // The bucket is empty, so nothing waits to be woken. The two managers are found by their class
    // among the existing objects.
    dynamic_array<int32_t> bucket;
    CollectLevelGameManagers(bucket);
    EXPECT_EQ(log.Reports(), std::vector<std::string>{"Multiple managers are loaded of type: RenderSettings"});
    // Compares the two addresses, because which object lies lower is up to the allocator and not
    // to the order of creation.
    EXPECT_EQ(GetManagerFromContext(ManagerContext::kRenderSettings), std::min(a, b));
}

TEST_F(GameManagerTest, DestroyingLevelManagersClearsOnlyTheirSlots)
{
    persistentManager.AddFile("mainData", FileWithGlobalManagersExcept({}));
    ASSERT_EQ(PlayerLoadGlobalManagers("mainData"), "");
    dynamic_array<int32_t> bucket;
    // No level file is loaded in this test, so all five level managers are made from code here.
    CollectLevelGameManagers(bucket);

    dynamic_array<int32_t> levelIDs;
    CollectLevelManagerIDs(levelIDs);
    // One ID for each of the slots 17 to 21, in slot order, as the first and last entries confirm.
    ASSERT_EQ(levelIDs.size(), 5u);
    EXPECT_EQ(levelIDs[0], GetManagerFromContext(ManagerContext::kSceneSettings)->GetInstanceID());
    EXPECT_EQ(levelIDs[4], GetManagerFromContext(ManagerContext::kNavMeshSettings)->GetInstanceID());

    DestroyLevelManagers();
    for (int slot = ManagerContext::kSceneSettings; slot < ManagerContext::kManagerCount; ++slot)
        EXPECT_EQ(GetManagerFromContext(slot), nullptr) << slot;
    // The IDs were collected beforehand, since the pointers are gone from the slots by now. Each
    // object must be destroyed, not merely taken out of its slot.
    for (int32_t instanceID : levelIDs)
        EXPECT_EQ(InstanceIDMap::Lookup(instanceID), nullptr);
    EXPECT_NE(GetManagerFromContext(ManagerContext::kTimeManager), nullptr);

    // A manager's own destruction empties its slot.
    DestroySingleObject(GetManagerFromContext(ManagerContext::kTimeManager));
    EXPECT_EQ(GetManagerFromContext(ManagerContext::kTimeManager), nullptr);
}
