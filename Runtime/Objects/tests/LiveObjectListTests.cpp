// The list of the live objects of a class shared by several passes: each pass visits what a fresh
// sorted search would find, whatever the passes before it, or the visits of the pass itself,
// destroyed or made.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/LiveObjectList.h"
#include "Runtime/Objects/tests/ObjectTestSupport.h"

namespace {
class LiveObjectListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterProgramClassesForTests();
        ResetRunTimeInstanceIDCounterForTests();
    }
    void TearDown() override { DestroyAllRegisteredObjects(); }

    /// A registered object under the name: a run-time ID for `instanceID` 0, else that loaded ID.
    Object* Make(const std::string& name, int classID = GameObject::kClassID, int32_t instanceID = 0)
    {
        Object* object = Object::Produce(classID, instanceID, kMemBaseObject, kCreateObjectDefault);
        m_Names[object->GetInstanceID()] = name;
        m_Objects[name] = object;
        return object;
    }
    Object* Named(const std::string& name) { return m_Objects.at(name); }

    /// The names one pass visits, with `during` run at each visit.
    template <class During>
    std::vector<std::string> Pass(LiveObjectList& list, During during)
    {
        std::vector<std::string> visited;
        list.ForEach([&](Object* object) {
            visited.push_back(m_Names.at(object->GetInstanceID()));
            during(visited.back());
        });
        return visited;
    }
    std::vector<std::string> Pass(LiveObjectList& list)
    {
        return Pass(list, [](const std::string&) {});
    }

    /// The names of the registered objects of the class in ascending instance ID, as a search of
    /// the map gives them.
    std::vector<std::string> Search(int classID = GameObject::kClassID)
    {
        dynamic_array<int32_t> ids;
        Object::FindAllDerivedObjects(classID, &ids, true);
        std::vector<std::string> names;
        for (int32_t id : ids)
            names.push_back(m_Names.at(id));
        return names;
    }

private:
    std::map<int32_t, std::string> m_Names;
    std::map<std::string, Object*> m_Objects;
};

TEST_F(LiveObjectListTest, APassVisitsTheObjectsOfItsClassInAscendingInstanceID)
{
    // Run-time IDs count down from the first one made; loaded IDs are positive.
    Make("made first");
    Make("loaded 40", GameObject::kClassID, 40);
    Make("a mesh", kMeshClassID);
    Make("made second");
    Make("loaded 6", GameObject::kClassID, 6);
    LiveObjectList gameObjects(GameObject::kClassID);
    const std::vector<std::string> order = {"made second", "made first", "loaded 6", "loaded 40"};
    EXPECT_EQ(Pass(gameObjects), order);
    EXPECT_EQ(Pass(gameObjects), order);
    LiveObjectList all(Object::kClassID);
    EXPECT_EQ(Pass(all), (std::vector<std::string>{"made second", "a mesh", "made first", "loaded 6", "loaded 40"}));
    LiveObjectList meshes(kMeshClassID);
    EXPECT_EQ(Pass(meshes), std::vector<std::string>{"a mesh"});
    // A mesh registered under an ID a game object gave back is not one of the game objects.
    DestroySingleObject(Named("loaded 6"));
    Make("mesh loaded 6", kMeshClassID, 6);
    EXPECT_EQ(Pass(gameObjects), (std::vector<std::string>{"made second", "made first", "loaded 40"}));
    EXPECT_EQ(Pass(meshes), (std::vector<std::string>{"a mesh", "mesh loaded 6"}));
}

// Four game objects and, at the visit of the second of them in ascending ID, one change; the pass
// and the one after it against a search made at each pass's start.
TEST_F(LiveObjectListTest, EachPassSeesWhatASearchAtItsStartFindsStillAliveAtItsTurn)
{
    struct Case {
        const char* change;
        std::vector<std::string> destroyed;
        bool makesOne;
        std::vector<std::string> firstPass;
        std::vector<std::string> secondPass;
    };
    const Case cases[] = {
        {"nothing", {}, false, {"d", "c", "b", "a"}, {"d", "c", "b", "a"}},
        {"destroys itself", {"c"}, false, {"d", "c", "b", "a"}, {"d", "b", "a"}},
        {"destroys one visited before", {"d"}, false, {"d", "c", "b", "a"}, {"c", "b", "a"}},
        {"destroys the two after it", {"b", "a"}, false, {"d", "c"}, {"d", "c"}},
        // The new object has the lowest ID: a search made at the pass's start had not found it.
        {"makes one", {}, true, {"d", "c", "b", "a"}, {"new", "d", "c", "b", "a"}},
        {"makes one and destroys the next", {"b"}, true, {"d", "c", "a"}, {"new", "d", "c", "a"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.change);
        DestroyAllRegisteredObjects();
        for (const char* name : {"a", "b", "c", "d"})
            Make(name);
        LiveObjectList list(GameObject::kClassID);
        ASSERT_EQ(Search(), (std::vector<std::string>{"d", "c", "b", "a"}));
        const std::vector<std::string> first = Pass(list, [&](const std::string& name) {
            if (name != "c")
                return;
            if (c.makesOne)
                Make("new");
            for (const std::string& doomed : c.destroyed)
                DestroySingleObject(Named(doomed));
        });
        EXPECT_EQ(first, c.firstPass);
        EXPECT_EQ(Search(), c.secondPass);
        EXPECT_EQ(Pass(list), c.secondPass);
    }
}

// Between passes: what is destroyed is not visited again, what is made is.
TEST_F(LiveObjectListTest, ObjectsDestroyedOrMadeBetweenPassesAreLeftOutOrVisited)
{
    Make("a");
    Make("b");
    LiveObjectList list(GameObject::kClassID);
    EXPECT_EQ(Pass(list), (std::vector<std::string>{"b", "a"}));
    DestroySingleObject(Named("b"));
    EXPECT_EQ(Pass(list), std::vector<std::string>{"a"});
    Make("c");
    Make("loaded 8", GameObject::kClassID, 8);
    EXPECT_EQ(Pass(list), (std::vector<std::string>{"c", "a", "loaded 8"}));
    DestroySingleObject(Named("a"));
    DestroySingleObject(Named("c"));
    DestroySingleObject(Named("loaded 8"));
    EXPECT_EQ(Pass(list), std::vector<std::string>{});
    // An ID given back and registered again names a new object: the next pass visits that one.
    Make("loaded 8 again", GameObject::kClassID, 8);
    EXPECT_EQ(Pass(list), std::vector<std::string>{"loaded 8 again"});
}
// A pass asks for the map's buckets of entries ahead of its turn: objects destroyed, or IDs given
// back and taken by another class, within that reach are still judged at their own turn.
TEST_F(LiveObjectListTest, ObjectsChangedAheadOfTheirTurnAreJudgedAtTheirTurn)
{
    // Loaded IDs 2, 4 .. 40 in ascending order, so the names follow the pass.
    std::vector<std::string> all;
    for (int i = 1; i <= 20; ++i)
    {
        all.push_back("loaded " + std::to_string(2 * i));
        Make(all.back(), GameObject::kClassID, 2 * i);
    }
    LiveObjectList list(GameObject::kClassID);
    const std::vector<std::string> visited = Pass(list, [&](const std::string& name) {
        if (name != "loaded 4")
            return;
        // The next one, one at the edge of the reach and one past it; one ID taken by a mesh.
        for (const char* doomed : {"loaded 6", "loaded 20", "loaded 22", "loaded 36"})
            DestroySingleObject(Named(doomed));
        Make("mesh loaded 20", kMeshClassID, 20);
    });
    std::vector<std::string> expected;
    for (const std::string& name : all)
        if (name != "loaded 6" && name != "loaded 20" && name != "loaded 22" && name != "loaded 36")
            expected.push_back(name);
    EXPECT_EQ(visited, expected);
    EXPECT_EQ(Search(), expected);
    EXPECT_EQ(Pass(list), expected);
}
}  // namespace
