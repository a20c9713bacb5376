// First levels whose hierarchy links disagree in the ways a damaged file's can: loops of parents
// and of children of every length, children listed twice or by two parents, component lists and
// game-object links that disagree, a transform on no game object. Each is built with the data
// builder and taken in through the level loader, where the repairs must leave a forest (each
// transform on the one game object that lists it as its only Transform, listed once, by its
// parent, no loop) before anything walks it, with each repair logged once; the level switch
// after it destroys the whole level. In every case some game object does not list its
// Transform, so that attaching it wakes it: repaired one object at a time, that wake-up walked
// the rest of the level before it was repaired.
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/tests/SettingsTestSupport.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

const char kOwnAncestor[] = "CheckConsistency: Transform is its own ancestor; removed the link to its parent";
const char kAnotherParent[] = "CheckConsistency: Transform child has another parent";
const char kListedTwice[] =
    "CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links from parent";
const char kNotListed[] = "CheckConsistency: GameObject does not reference component Transform. Fixing.";
const char kOwnedElsewhere[] = "Failed to load component (Transform)! Removing it!";
const char kNoTransform[] = "Transform component could not be found on game object. Adding one!";
const char kSurplusTransform[] =
    "Object has multiple transform components. Created dummy GameObject and added transform to it!";
const char kOnNoGameObject[] =
    "CheckConsistency: Transform is on no game object. Created dummy GameObject and added transform to it!";
const char kOrphanName[] = "!! ORPHAN TRANSFORM !!";

/// One game object of a damaged level and the Transform written with it. Node i's game object
/// is called "N<i>" and its Transform sits at local x = i + 1, which tells it apart wherever the
/// repairs move it.
struct Node {
    int father = -1;
    std::vector<int> children;
    /// Its game object lists its own Transform.
    bool listed = true;
    /// The node whose game object the Transform names; -1 its own, -2 none.
    int owner = -1;
    /// Further nodes whose Transforms its game object lists.
    std::vector<int> alsoLists;
};

struct Case {
    const char* name;
    std::vector<Node> nodes;
    std::vector<std::string> messages;
    /// Per node: the node index of its Transform's parent, -1 for a root.
    std::vector<int> parents;
    /// Per node: the name of the game object its Transform ends on.
    std::vector<std::string> holders;
};

std::string GameObjectName(int node)
{
    return "N" + std::to_string(node);
}

int GameObjectPathID(int node)
{
    return 100 + 2 * node;
}

int TransformPathID(int node)
{
    return GameObjectPathID(node) + 1;
}

std::string DescribeLevel(const std::vector<Node>& nodes)
{
    std::string level;
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        const Node& node = nodes[i];
        const int index = int(i);
        std::vector<int> listed;
        if (node.listed)
            listed.push_back(index);
        listed.insert(listed.end(), node.alsoLists.begin(), node.alsoLists.end());
        level += "object " + std::to_string(GameObjectPathID(index)) + " GameObject\n  m_Name = \"" +
                 GameObjectName(index) + "\"\n  m_IsActive = true\n  m_Component = [";
        for (size_t j = 0; j < listed.size(); ++j)
            level += (j ? ", " : "") + std::string("{first: 4, second: ref(") +
                     std::to_string(TransformPathID(listed[j])) + ")}";
        level += "]\nobject " + std::to_string(TransformPathID(index)) + " Transform\n";
        if (node.owner != -2)
            level += "  m_GameObject = ref(" + std::to_string(GameObjectPathID(node.owner == -1 ? index : node.owner)) +
                     ")\n";
        level += "  m_LocalPosition = {x: " + std::to_string(index + 1) + ", y: 0, z: 0}\n";
        if (node.father >= 0)
            level += "  m_Father = ref(" + std::to_string(TransformPathID(node.father)) + ")\n";
        if (!node.children.empty())
        {
            level += "  m_Children = [";
            for (size_t j = 0; j < node.children.size(); ++j)
                level += (j ? ", ref(" : "ref(") + std::to_string(TransformPathID(node.children[j])) + ")";
            level += "]\n";
        }
    }
    return level;
}

const char* const kBundle = R"(
  object 1 PlayerSettings
  object 2 BuildSettings
    levels = ["Scenes/Damaged", "Scenes/Next"]
  object 3 TimeManager
)";
const char* const kNextLevel = R"(file "level0"
  object 1 GameObject
    m_Name = "Next Board"
    m_IsActive = true
    m_Component = [{first: 4, second: ref(2)}]
  object 2 Transform
    m_GameObject = ref(1)
)";

template <class T>
std::vector<T*> LiveObjects()
{
    dynamic_array<Object*> objects(kMemTempAlloc);
    Object::FindObjectsOfClass(T::kClassID, &objects, false);
    std::vector<T*> out;
    for (Object* object : objects)
        out.push_back(static_cast<T*>(object));
    return out;
}

/// Every live game object and Transform form a forest: each Transform is on the one game object
/// that lists it, once, as its only Transform; each is listed once, by its parent and no other;
/// no chain of parents closes a loop.
void ExpectForest(const char* name)
{
    const std::vector<Transform*> transforms = LiveObjects<Transform>();
    std::map<const Transform*, int> listings;
    for (Transform* transform : transforms)
    {
        GameObject* gameObject = transform->GetGameObject();
        ASSERT_NE(nullptr, gameObject) << name;
        EXPECT_EQ(transform, gameObject->QueryTransform()) << name << ": " << gameObject->GetName();
        EXPECT_EQ(1, gameObject->CountComponentsOfClass(Transform::kClassID)) << name << ": " << gameObject->GetName();
        for (int i = 0; i < transform->GetChildCount(); ++i)
        {
            Transform* child = transform->GetChild(i);
            ASSERT_NE(nullptr, child) << name;
            EXPECT_EQ(transform, child->GetParent()) << name;
            ++listings[child];
        }
        int steps = 0;
        for (const Transform* up = transform->GetParent(); up != nullptr && steps <= int(transforms.size());
             up = up->GetParent())
            ++steps;
        EXPECT_LE(steps, int(transforms.size())) << name << ": a loop of parents";
    }
    for (Transform* transform : transforms)
        EXPECT_EQ(transform->GetParent() != nullptr ? 1 : 0, listings[transform]) << name;
    for (GameObject* gameObject : LiveObjects<GameObject>())
        for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        {
            Component* component = gameObject->GetComponentPtrAtIndex(i);
            ASSERT_NE(nullptr, component) << name;
            EXPECT_EQ(gameObject, component->GetGameObject()) << name << ": " << gameObject->GetName();
            EXPECT_EQ(i, gameObject->GetComponentIndex(component)) << name << ": listed twice";
        }
}

/// The node whose Transform this is (by its local x), or -1 for one the repairs made.
int NodeOf(const Transform* transform)
{
    return transform != nullptr ? int(std::lround(transform->GetLocalPosition().x)) - 1 : -1;
}

/// A loop of `length` nodes, each the parent of the next and the last of the first, by parent
/// links, by child lists, or by both.
std::vector<Node> Loop(int length, bool byParents, bool byChildren)
{
    std::vector<Node> nodes(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
    {
        if (byParents)
            nodes[size_t((i + 1) % length)].father = i;
        if (byChildren)
            nodes[size_t(i)].children.push_back((i + 1) % length);
    }
    nodes[0].listed = false;
    return nodes;
}

std::vector<std::string> Repeat(const char* message, int count)
{
    return std::vector<std::string>(size_t(count), message);
}

std::vector<std::string> Plus(std::vector<std::string> messages, const std::vector<std::string>& more)
{
    messages.insert(messages.end(), more.begin(), more.end());
    return messages;
}

/// A parent loop broken at its first node: node i's parent is i - 1, node 0 is a root.
std::vector<int> ChainParents(int length)
{
    std::vector<int> parents(static_cast<size_t>(length), 0);
    for (int i = 0; i < length; ++i)
        parents[size_t(i)] = i - 1;
    return parents;
}

std::vector<std::string> OwnHolders(int length)
{
    std::vector<std::string> holders;
    for (int i = 0; i < length; ++i)
        holders.push_back(GameObjectName(i));
    return holders;
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (int length : {1, 2, 3})
    {
        const std::string suffix = std::to_string(length);
        // The first node's parent link is cut; the parents that did not list their children do.
        cases.push_back(Case{"parent loop", Loop(length, true, false),
                             {kNotListed, kOwnAncestor}, ChainParents(length), OwnHolders(length)});
        // Every child entry names a transform that does not name the list's owner back.
        cases.push_back(Case{"child loop", Loop(length, false, true), Plus({kNotListed}, Repeat(kAnotherParent, length)),
                             std::vector<int>(size_t(length), -1), OwnHolders(length)});
        cases.push_back(Case{"parent and child loop", Loop(length, true, true), {kNotListed, kOwnAncestor},
                             ChainParents(length), OwnHolders(length)});
    }

    // A chain a thousand deep whose first node names the last as its parent.
    const int kLongChain = 1000;
    cases.push_back(Case{"long chain closing on itself", Loop(kLongChain, true, true), {kNotListed, kOwnAncestor},
                         ChainParents(kLongChain), OwnHolders(kLongChain)});

    // Forty levels that each list the next one twice: a walk of the lists unrepaired visits the
    // last one 2^40 times.
    const int kDoubled = 41;
    std::vector<Node> doubled(kDoubled);
    for (int i = 0; i + 1 < kDoubled; ++i)
    {
        doubled[size_t(i)].children = {i + 1, i + 1};
        doubled[size_t(i + 1)].father = i;
    }
    doubled[0].listed = false;
    cases.push_back(Case{"children listed twice", doubled, Plus({kNotListed}, Repeat(kListedTwice, kDoubled - 1)),
                         ChainParents(kDoubled), OwnHolders(kDoubled)});

    // Forty levels of two nodes, each level listing both of the next: the second node of every
    // level is also listed by the parent it does not name.
    const int kLevels = 41;
    std::vector<Node> lattice(size_t(2 * kLevels));
    std::vector<int> latticeParents(lattice.size(), -1);
    for (int level = 0; level + 1 < kLevels; ++level)
        for (int side = 0; side < 2; ++side)
        {
            const int node = 2 * level + side;
            lattice[size_t(node)].children = {2 * level + 2, 2 * level + 3};
            lattice[size_t(2 * level + 2 + side)].father = node;
            latticeParents[size_t(2 * level + 2 + side)] = node;
        }
    lattice[0].listed = false;
    cases.push_back(Case{"children listed by two parents", lattice,
                         Plus({kNotListed}, Repeat(kAnotherParent, 2 * (kLevels - 1))), latticeParents,
                         OwnHolders(2 * kLevels)});

    // Both Transforms name N0's game object, which lists neither: it takes the first, the second
    // moves to a game object of its own, and N1, which listed it, gets a new one.
    {
        std::vector<Node> nodes(2);
        nodes[0].listed = false;
        nodes[1].owner = 0;
        cases.push_back(Case{"two Transforms on a game object that lists neither", nodes,
                             {kOwnedElsewhere, kNotListed, kNotListed, kSurplusTransform, kNoTransform}, {-1, -1},
                             {"N0", kOrphanName}});
    }
    // N1's Transform names N0, which lists its own: the second one moves to a game object of its
    // own, with the child that named it its parent.
    {
        std::vector<Node> nodes(3);
        nodes[1].owner = 0;
        nodes[1].children = {2};
        nodes[2].father = 1;
        nodes[2].listed = false;
        cases.push_back(Case{"a second Transform on a game object", nodes,
                             {kOwnedElsewhere, kNoTransform, kNotListed, kNotListed, kSurplusTransform},
                             {-1, -1, 1}, {"N0", kOrphanName, "N2"}});
    }
    // Two game objects list N1's Transform: the one it does not name drops it.
    {
        std::vector<Node> nodes(2);
        nodes[0].listed = false;
        nodes[0].alsoLists = {1};
        cases.push_back(Case{"a Transform listed by two game objects", nodes, {kOwnedElsewhere, kNotListed},
                             {-1, -1}, {"N0", "N1"}});
    }
    // A Transform in the middle of a chain names no game object.
    {
        std::vector<Node> nodes(3);
        nodes[0].listed = false;
        nodes[0].children = {1};
        nodes[1].father = 0;
        nodes[1].owner = -2;
        nodes[1].listed = false;
        nodes[1].children = {2};
        nodes[2].father = 1;
        cases.push_back(Case{"a Transform on no game object", nodes, {kNotListed, kNoTransform, kOnNoGameObject},
                             {-1, 0, 1}, {"N0", kOrphanName, "N2"}});
    }
    return cases;
}

class DamagedHierarchyLevelTest : public SettingsTest {
public:
    void TearDown() override
    {
        DestroyPreloadManager();
        ResetLoadedLevel(-1);
        SettingsTest::TearDown();
    }
};

TEST_F(DamagedHierarchyLevelTest, EachDamagedHierarchyLoadsAsAForestWithEachRepairLogged)
{
    for (const Case& c : Cases())
    {
        SCOPED_TRACE(c.name + std::string(" of ") + std::to_string(c.nodes.size()));
        ASSERT_EQ("", BuildAndLoad(kBundle + DescribeLevel(c.nodes) + kNextLevel));
        std::vector<std::string> messages;
        {
            LogCapture log;
            PlayerLoadFirstLevel();
            messages = log.GetMessages();
        }
        std::vector<std::string> expected = c.messages;
        std::sort(messages.begin(), messages.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, messages);
        ExpectForest(c.name);

        std::vector<int> parents(c.nodes.size(), -2);
        std::vector<std::string> holders(c.nodes.size());
        for (Transform* transform : LiveObjects<Transform>())
        {
            const int node = NodeOf(transform);
            if (node < 0 || node >= int(c.nodes.size()))
                continue;
            parents[size_t(node)] = NodeOf(transform->GetParent());
            holders[size_t(node)] = transform->GetGameObject() != nullptr ? transform->GetGameObject()->GetName() : "";
        }
        EXPECT_EQ(c.parents, parents);
        EXPECT_EQ(c.holders, holders);

        // The switch destroys the damaged level whole, the game objects the repairs made too.
        ASSERT_TRUE(LoadLevel("", 1, false));
        GetPreloadManager().UpdatePreloading();
        EXPECT_EQ(1, GetLoadedLevelIndex());
        std::set<std::string> names;
        for (GameObject* gameObject : LiveObjects<GameObject>())
            names.insert(gameObject->GetName());
        EXPECT_EQ(std::set<std::string>({"Next Board"}), names);
        EXPECT_EQ(1u, LiveObjects<Transform>().size());
        DestroyPreloadManager();
        ResetLoadedLevel(-1);
    }
}

}  // namespace
