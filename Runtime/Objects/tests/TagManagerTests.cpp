// Tags and layers: the tables before and after a TagManager is loaded, user tags written back,
// duplicate registrations, layer bounds, sorting values and the tag searches.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/tests/GameObjectTestSupport.h"
#include "Runtime/Objects/TransferUtility.h"

namespace {
// Checks the tag and layer tables and the tag searches that read them. The tables are shared by
// the whole program, so the fixture destroys them before and after each test, and a test registers
// the names it needs. RoundTrip sends those names through the manager's serialized form and
// empties the tables in between, so what is found afterwards came from loading. The manager is
// made in SetUp but is not put in the context there; tests that need it there do so themselves,
// and TearDown takes it out.
class TagManagerTest : public GameObjectTest {
protected:
    void SetUp() override
    {
        GameObjectTest::SetUp();
        DestroyTagManagerTables();
        manager = NewTagManager();
    }
    /// The program's class table holds a stand-in for class 78: the real manager is made directly.
    static TagManager* NewTagManager()
    {
        // The first label goes to the allocation and the second to the constructor.
        // Object::Produce is bypassed, so the instance ID has to be assigned by hand on the next
        // line.
        TagManager* made = ORVEL_NEW(TagManager, kMemBaseObject)(kMemBaseObject);
        Object::AssignNewInstanceID(made);
        return made;
    }
    void TearDown() override
    {
        // Cleared first so that the context does not keep this test's manager for the next one.
        SetManagerInContext(ManagerContext::kTagManager, nullptr);
        DestroyTagManagerTables();
        GameObjectTest::TearDown();
    }

    /// Writes the manager with the current tables, then loads it back.
    void RoundTrip()
    {
        dynamic_array<uint8_t> bytes;
        // The bytes must be written before the tables are destroyed, because the names are taken
        // from the tables.
        WriteObjectToVector(*manager, bytes);
        DestroyTagManagerTables();
        ReadObjectFromVector(*manager, bytes);
    }

    TagManager* manager = nullptr;
};

// Runs without the fixture because it empties the class table, once before registering its own
// class and once at the end so that later tests do not find it.
TEST(TagManagerClassTest, TheClassHookRegistersTheManager)
{
    ForgetAllClassesForTests();
    // The hook has to run before InitializeAllClasses, and both before the lookups by name and ID.
    AddClassHook_TagManager();
    Object::InitializeAllClasses();
    EXPECT_EQ(Object::StringToClassID("TagManager"), TagManager::kClassID);
    EXPECT_EQ(Object::GetSuperClassID(TagManager::kClassID), GlobalGameManager::kClassID);
    Object* made = Object::Produce(TagManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    EXPECT_NE(dynamic_cast<TagManager*>(made), nullptr);
    // Destroyed while its class is still registered.
    DestroySingleObject(made);
    ForgetAllClassesForTests();
}

TEST_F(TagManagerTest, NothingIsNamedBeforeTheManagerLoads)
{
    // An unknown tag gives -1, since 0 is the value of "Untagged" once that is registered.
    EXPECT_EQ(TagManager::StringToTag("Untagged"), -1);
    EXPECT_EQ(TagManager::LayerToName(0), "");
}

TEST_F(TagManagerTest, LoadingRegistersBuiltInAndUserNames)
{
    SetManagerInContext(ManagerContext::kTagManager, manager);
    RegisterDefaultTagsAndLayers();
    RegisterDefaultTag(20000, "Enemy");
    // The empty name closes the user tags and takes a value of its own, so looking up "" gives
    // 20001 and not -1.
    RegisterDefaultTag(20001, "");
    RegisterDefaultLayer(8, "Ground");
    RoundTrip();

    EXPECT_EQ(TagManager::StringToTag("Untagged"), 0);
    EXPECT_EQ(TagManager::StringToTag("Player"), 6);
    EXPECT_EQ(TagManager::StringToTag("Enemy"), 20000);
    EXPECT_EQ(TagManager::StringToTag(""), 20001);
    // A number without a tag gives an empty string, and so does the unnamed layer 3 below.
    EXPECT_EQ(TagManager::TagToString(4), "");
    EXPECT_EQ(TagManager::TagToString(20000), "Enemy");
    EXPECT_EQ(TagManager::LayerToName(4), "Water");
    EXPECT_EQ(TagManager::LayerToName(8), "Ground");
    EXPECT_EQ(TagManager::LayerToName(3), "");

    // Written back as the same two strings: one name and the closing empty one.
    RoundTrip();
    EXPECT_EQ(TagManager::StringToTag("Enemy"), 20000);
    // The same value as before the second trip: writing did not add another empty entry to the
    // list.
    EXPECT_EQ(TagManager::StringToTag(""), 20001);
    EXPECT_EQ(TagManager::TagToString(20002), "");
    EXPECT_EQ(TagManager::StringToTag("MainCamera"), 5);

    // A list without a userID 0 entry gains "Default" at the front.
    ASSERT_EQ(manager->GetSortingLayers().size(), 1u);
    EXPECT_EQ(manager->GetSortingLayers()[0].name, "Default");
}

TEST_F(TagManagerTest, DuplicatesKeepTheFirstValueAndLog)
{
    // Made before the first registration so that it catches the reports of the calls below.
    LogRecorder log;
    RegisterDefaultTagsAndLayers();
    // "Water" already names layer 4. Layer 8 was free, so it takes the name as well, and the
    // repeat is reported.
    RegisterDefaultLayer(8, "Water");
    EXPECT_EQ(TagManager::LayerToName(8), "Water");
    EXPECT_EQ(TagManager::LayerToName(4), "Water");
    // This time the layer itself is taken, so "Water" stays and "Other" is dropped.
    RegisterDefaultLayer(8, "Other");
    EXPECT_EQ(TagManager::LayerToName(8), "Water");
    // A repeated tag name is treated more strictly than a layer name: "Player" keeps 6 and does
    // not move to 20000.
    RegisterDefaultTag(20000, "Player");
    EXPECT_EQ(TagManager::StringToTag("Player"), 6);
    EXPECT_EQ(log.Reports(), (std::vector<std::string>{"Default GameObject BitMask: Water already registered",
                                                       "Default GameObject BitMask for name: Other already registered",
                                                       "Default GameObject Tag: Player already registered"}));
    log.Clear();
    // Layers run from 0 to 31. An index just outside either end gives an empty string and one
    // report.
    EXPECT_EQ(TagManager::LayerToName(32), "");
    EXPECT_EQ(TagManager::LayerToName(-1), "");
    EXPECT_EQ(log.Reports(), (std::vector<std::string>{"Layer index out of bounds", "Layer index out of bounds"}));
}

TEST_F(TagManagerTest, SortingValuesCountFromTheDefaultLayer)
{
    SetManagerInContext(ManagerContext::kTagManager, manager);
    RegisterDefaultTagsAndLayers();
    // Built by loading a manager whose list is: (userID 1, uniqueID 7), Default, (2, 9).
    TagManager* source = NewTagManager();
    std::vector<SortingLayerEntry> layers(3);
    layers[0].name = "Back";
    layers[0].userID = 1;
    layers[0].uniqueID = 7;
    // Entry 1 keeps userID 0 and uniqueID 0, which makes it the default layer, so no further
    // "Default" is put in front.
    layers[1].name = "Default";
    layers[2].name = "Front";
    layers[2].userID = 2;
    layers[2].uniqueID = 9;
    // The list is reached through a const getter, so the cast is what lets the test fill it in
    // place.
    const_cast<std::vector<SortingLayerEntry>&>(source->GetSortingLayers()) = layers;
    dynamic_array<uint8_t> bytes;
    WriteObjectToVector(*source, bytes);
    ReadObjectFromVector(*manager, bytes);

    EXPECT_EQ(manager->GetDefaultSortingLayerIndex(), 1);
    // The value is the position in the list minus the default's position, 1: ID 7 at 0 gives -1,
    // ID 0 at 1 gives 0, and ID 9 at 2 gives 1.
    EXPECT_EQ(GetSortingLayerValueFromUniqueID(7), -1);
    EXPECT_EQ(GetSortingLayerValueFromUniqueID(0), 0);
    EXPECT_EQ(GetSortingLayerValueFromUniqueID(9), 1);
    // An ID that is not in the list falls back to 0, the value of the default layer.
    EXPECT_EQ(GetSortingLayerValueFromUniqueID(8), 0);
}

TEST_F(TagManagerTest, TagSearchesWalkTheTaggedActiveList)
{
    GameObject* first = NewActiveGameObject("First");
    GameObject* second = NewActiveGameObject("Second");
    GameObject* inactive = NewGameObject("Inactive");
    GameObject* untagged = NewActiveGameObject("Untagged");
    // Tagged in the order inactive, second, first. The searches follow the order of tagging, not
    // of creation, and skip the inactive object, so second is found before first.
    inactive->SetTag(6);
    second->SetTag(6);
    first->SetTag(6);
    EXPECT_EQ(FindGameObjectWithTag(6), second);
    std::vector<GameObject*> found;
    FindGameObjectsWithTag(6, found);
    EXPECT_EQ(found, (std::vector<GameObject*>{second, first}));
    // An active object with tag 0 is not in the tagged list, so searching for 0 finds nothing.
    EXPECT_EQ(FindGameObjectWithTag(0), nullptr);
    (void)untagged;

    EXPECT_EQ(FindMainCamera(), nullptr);
    GameObject* camera = NewActiveGameObject("Camera");
    camera->SetTag(5);
    // Tag 5 alone is not enough: the object also needs a component of class 20, and that component
    // is what is returned.
    EXPECT_EQ(FindMainCamera(), nullptr);
    Component* component = AddNewComponent(*camera, 20);
    EXPECT_EQ(FindMainCamera(), component);
}
}
