// Transform local state and hierarchy: scale kinds, rotation normalisation, change
// notification and the move a worker thread makes, reparenting with its refusals and world-pose
// restore, sibling order, lookups by path, the serialized fields, and the repairs of loaded links
// including parent cycles.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/tests/TransformTestSupport.h"
#include "Runtime/Transfer/GenerateIDFunctor.h"
#include "Runtime/Transfer/PPtrRemapTransfer.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Transfer/TypeTree.h"

namespace {
// Exercises Transform from single values up to damaged hierarchies. Most tests build a small tree
// with the fixture, clear the recorded deliveries, make a change and then compare local values,
// world pose, child order and the flags each listener received. TransformBytes writes the
// serialized layout by hand, so it serves both as the expected output of a write and as a way to
// load states that the setters would refuse. LoadLinks uses it for one-sided and cyclic links,
// which CheckConsistency must then repair.
std::vector<std::string> ChildNames(const Transform& transform)
{
    std::vector<std::string> names;
    for (int i = 0; i < transform.GetChildCount(); ++i)
        names.push_back(transform.GetChild(i)->GetName());
    return names;
}

// The serialized form of a detached Transform, written field by field.
class TransformBytes {
public:
    TransformBytes& Values(const Quaternionf& rotation, const Vector3f& position, const Vector3f& scale)
    {
        // The reference to the game object, null here: an instance ID followed by a second integer
        // that is zero. References in Links have the same eight-byte shape.
        Put(int32_t(0));
        Put(int32_t(0));
        // Written in the order x, y, z, w.
        for (int i = 0; i < 4; ++i)
            Put(rotation[i]);
        for (int i = 0; i < 3; ++i)
            Put(position[i]);
        for (int i = 0; i < 3; ++i)
            Put(scale[i]);
        return *this;
    }
    TransformBytes& Links(const std::vector<int32_t>& children, int32_t father)
    {
        // The child count comes first, then one reference per child, then the father. A father of
        // 0 means a root.
        Put(int32_t(children.size()));
        for (int32_t child : children)
        {
            Put(child);
            Put(int32_t(0));
        }
        Put(father);
        Put(int32_t(0));
        return *this;
    }

    dynamic_array<uint8_t> bytes;

private:
    template <class T>
    void Put(T value)
    {
        // The old size is where the value goes, so it is read before the array grows. The address
        // for the copy is taken after the resize, which may move the storage.
        const size_t at = bytes.size();
        bytes.resize_initialized(at + sizeof(T));
        std::memcpy(&bytes[at], &value, sizeof(T));
    }
};

/// Gives a transform loaded links: unit values, the children's and father's instance IDs.
void LoadLinks(Transform& transform, const std::vector<const Transform*>& children, const Transform* father)
{
    std::vector<int32_t> childIDs;
    for (const Transform* child : children)
        childIDs.push_back(child->GetInstanceID());
    TransformBytes data;
    data.Values(Quaternionf::identity, Vector3f::zero, Vector3f::one)
        .Links(childIDs, father != nullptr ? father->GetInstanceID() : 0);
    // Changes the links of this transform alone. The others named in the data are untouched, so
    // the two sides can disagree or form a loop that SetParent would refuse.
    ReadObjectFromVector(transform, data.bytes);
}

// Records the references in the order they are visited, null ones included, and gives back an ID
// that can be told from the old one.
class CountingFunctor : public GenerateIDFunctor {
public:
    int32_t GenerateInstanceID(int32_t instanceID, uint32_t metaFlags) override
    {
        seen.push_back(instanceID);
        flags.push_back(metaFlags);
        // Null stays null; any other ID moves up by 1000, so 5 would become 1005.
        return instanceID == 0 ? 0 : instanceID + 1000;
    }
    std::vector<int32_t> seen;
    std::vector<uint32_t> flags;
};

TEST(TransformScaleKindTest, ScalesAreClassifiedWithATolerance)
{
    struct Case {
        Vector3f scale;
        int kind;
    };
    // A component off by 0.00005 still counts as 1. The negative bit follows the sign of the
    // product: three negatives or one set it, while in (-1, -2, 1) the two cancel out. A uniform
    // negative scale is classed as non-uniform.
    const Case cases[] = {
        {{1, 1, 1}, NoScale},
        {{1, 1.00005f, 1}, NoScale},
        {{2, 2, 2}, UniformScale},
        {{-2, -2, -2}, NonUniformScale | NegativeScaleBit},
        {{1, 2, 3}, NonUniformScale},
        {{1, 2, -1}, NonUniformScale | NegativeScaleBit},
        {{-1, -2, 1}, NonUniformScale},
        {{0, 1, 1}, NonUniformScale},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Transform::ClassifyScale(c.scale), c.kind) << c.scale.x << ", " << c.scale.y << ", " << c.scale.z;
}

TEST_F(TransformTest, LocalSettersNormaliseRotationsAndClassifyScales)
{
    Transform* transform = NewDetachedTransform();
    EXPECT_EQ(transform->GetLocalRotation(), Quaternionf::identity);
    EXPECT_EQ(transform->GetLocalScale(), Vector3f::one);

    // A quaternion of length zero has no direction to normalise, so the identity takes its place.
    transform->SetLocalRotation(Quaternionf(0, 0, 0, 0));
    EXPECT_EQ(transform->GetLocalRotation(), Quaternionf::identity);
    // The length is 5, so 3 and 4 become 0.6 and 0.8.
    transform->SetLocalRotation(Quaternionf(0, 0, 3, 4));
    EXPECT_FLOAT_EQ(transform->GetLocalRotation().z, 0.6f);
    EXPECT_FLOAT_EQ(transform->GetLocalRotation().w, 0.8f);

    // The angles are degrees. The product below applies z first, then x, then y, with 45, 30 and
    // 60 degrees written in radians.
    transform->SetLocalEulerAngles(Vector3f(30, 45, 60));
    ExpectNear(transform->GetLocalEulerAngles(), Vector3f(30, 45, 60), 1e-3f);
    ExpectSameRotation(transform->GetLocalRotation(),
                       AxisAngle(Vector3f(0, 1, 0), 0.7853982f) * AxisAngle(Vector3f(1, 0, 0), 0.5235988f) *
                           AxisAngle(Vector3f(0, 0, 1), 1.0471976f));

    // One negative component sets the negative bit; the uniform scale set afterwards must clear it
    // again.
    transform->SetLocalScale(Vector3f(1, 2, -1));
    EXPECT_EQ(transform->GetLocalTransformType(), NonUniformScale | NegativeScaleBit);
    transform->SetLocalScale(Vector3f(2, 2, 2));
    EXPECT_EQ(transform->GetLocalTransformType(), UniformScale);
}

TEST_F(TransformTest, ChangesReachTheHandlersOfTheSubtreeWithPositionAddedBelow)
{
    Transform* parent = NewObjectWithTransform("Parent");
    Transform* child = NewObjectWithTransform("Child", parent);
    Transform* quiet = NewObjectWithTransform("Quiet", child);
    auto* parentListener = AddRecording<kRecordingComponentA>(*parent->GetGameObject());
    auto* childListener = AddRecording<kRecordingComponentA>(*child->GetGameObject());
    EXPECT_EQ(parent->GetGameObject()->GetSupportedMessages(), Transform::kSupportsTransformChanged);
    // Building the tree and adding components can send messages too, so the list starts empty
    // here.
    Deliveries().clear();

    // Cleared so that the flag found set below can come only from the changes that follow.
    quiet->SetHasChanged(false);
    parent->SetLocalRotation(AxisAngle(Vector3f(0, 1, 0), 1.0f));
    parent->SetLocalScale(Vector3f(2, 2, 2));
    child->SetLocalPosition(Vector3f(1, 0, 0));
    // The parent hears its own two changes. The third setter is called on the child, and changes
    // do not travel upward.
    EXPECT_EQ(ChangeFlagsSeenBy(parentListener), (std::vector<int>{ChangeRotation, 0x0b}));
    // A turned parent also moves what hangs below it, so the child hears position along with
    // rotation. Its own move comes last and carries position alone.
    EXPECT_EQ(ChangeFlagsSeenBy(childListener), (std::vector<int>{ChangeRotation | ChangePosition, 0x0b, ChangePosition}));
    // Quiet has no listener, yet its changed flag is set and its matrix dropped: invalidation
    // reaches the whole subtree whether or not anything is listening.
    EXPECT_TRUE(quiet->GetHasChanged());
    EXPECT_FALSE(quiet->HasCachedMatrix());

    // Without a handler on the game object nothing is sent.
    GameObject* childObject = child->GetGameObject();
    // Removing the component takes it off the object without destroying it, so the test destroys
    // it itself at the end.
    childObject->RemoveComponentAtIndex(childObject->GetComponentIndex(childListener));
    EXPECT_EQ(childObject->GetSupportedMessages(), 0);
    Deliveries().clear();
    child->SetLocalPosition(Vector3f(2, 0, 0));
    EXPECT_TRUE(Deliveries().empty());
    DestroySingleObject(childListener);
}

TEST_F(TransformTest, AMoveOffTheMainThreadInvalidatesTheSubtreeOrLeavesTheTransformUnmoved)
{
    // Below a turned parent: root, child, grandchild. The move sends nothing; it is refused,
    // the root unmoved, where a descendant hears the change or holds a component of the owner class.
    enum Below { kNothing, kHearingGrandchild, kOwnedChild };
    for (const Below below : {kNothing, kHearingGrandchild, kOwnedChild})
    {
        SCOPED_TRACE(int(below));
        Transform* parent = NewObjectWithTransform("Parent");
        // The parent is turned and shifted so that world and local values differ and the move has
        // a real conversion to make.
        parent->SetLocalRotation(AxisAngle(Vector3f(0, 1, 0), kHalfPi));
        parent->SetLocalPosition(Vector3f(1, 0, 0));
        Transform* root = NewObjectWithTransform("Root", parent);
        Transform* child = NewObjectWithTransform("Child", root);
        Transform* grandchild = NewObjectWithTransform("Grandchild", child);
        if (below == kHearingGrandchild)
            AddRecording<kRecordingComponentA>(*grandchild->GetGameObject());
        if (below == kOwnedChild)
            AddRecording<kRecordingComponentB>(*child->GetGameObject());
        grandchild->SetLocalPosition(Vector3f(0, 0, 1));
        // Computing the world matrix fills the cache; otherwise finding no cached matrix after the
        // move would prove nothing.
        grandchild->GetLocalToWorldMatrix();
        for (Transform* transform : {root, child, grandchild})
            transform->SetHasChanged(false);
        // Taken before the move so that a refusal can be shown to have left the root where it was.
        const Vector3f before = root->GetLocalPosition();
        Deliveries().clear();

        const Vector3f position(2, 3, 4);
        const Quaternionf rotation = AxisAngle(Vector3f(1, 0, 0), 0.5f);
        // The last argument is the owner class. Component B on the child makes this call refuse,
        // and so does the grandchild that listens for the change.
        const bool moved = root->SetPositionAndRotationOffMainThread(position, rotation, kRecordingComponentB);
        EXPECT_TRUE(Deliveries().empty());
        EXPECT_EQ(below == kNothing, moved);
        if (!moved)
        {
            // The move is all or nothing: the descendants are examined before the root's values
            // are written.
            EXPECT_EQ(before, root->GetLocalPosition());
            continue;
        }
        for (Transform* transform : {root, child, grandchild})
        {
            EXPECT_FALSE(transform->HasCachedMatrix()) << transform->GetName();
            EXPECT_TRUE(transform->GetHasChanged()) << transform->GetName();
        }
        ExpectNear(root->GetPosition(), position);
        ExpectSameRotation(root->GetRotation(), rotation);
        // Root's child sits at the origin unturned, so the grandchild's offset (0, 0, 1) can be
        // read as a point in root's space.
        ExpectNear(grandchild->GetLocalToWorldMatrix().GetPosition(), root->TransformPoint(Vector3f(0, 0, 1)));
        // The local values are those of the move on the main thread.
        const Vector3f local = root->GetLocalPosition();
        const Quaternionf localRotation = root->GetLocalRotation();
        root->SetPositionAndRotation(position, rotation);
        // Compared byte by byte, without a tolerance: both ways of moving must arrive at identical
        // floats.
        EXPECT_EQ(0, std::memcmp(&local, &root->GetLocalPosition(), sizeof(local)));
        EXPECT_EQ(0, std::memcmp(&localRotation, &root->GetLocalRotation(), sizeof(localRotation)));
    }
}

TEST_F(TransformTest, ResetRestoresTheDefaultsAndNotifiesEverything)
{
    Transform* transform = NewObjectWithTransform("Object");
    auto* listener = AddRecording<kRecordingComponentA>(*transform->GetGameObject());
    transform->SetLocalPosition(Vector3f(1, 2, 3));
    transform->SetLocalScale(Vector3f(3, 3, 3));
    Deliveries().clear();
    transform->Reset();
    EXPECT_EQ(transform->GetLocalPosition(), Vector3f::zero);
    EXPECT_EQ(transform->GetLocalScale(), Vector3f::one);
    EXPECT_EQ(transform->GetLocalTransformType(), NoScale);
    // Reset sends one message for everything it changes, not one per value.
    EXPECT_EQ(ChangeFlagsSeenBy(listener), std::vector<int>{0x2b});

    // After loading from disk the scale is classified already and nothing is sent.
    Deliveries().clear();
    // The way of loading decides: kDidLoadFromDisk stays silent, while the default mode below
    // notifies the listener although no value has changed.
    transform->AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_TRUE(ChangeFlagsSeenBy(listener).empty());
    transform->AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(ChangeFlagsSeenBy(listener), std::vector<int>{0x0b});
}

TEST_F(TransformTest, ReparentingRefusesLoopsAndChangesNothing)
{
    Transform* root = NewObjectWithTransform("Root");
    Transform* child = NewObjectWithTransform("Child", root);
    Transform* grandchild = NewObjectWithTransform("Grandchild", child);

    // Grandchild hangs below child, so this link would close a loop. Taking itself as parent is
    // the shortest such loop.
    EXPECT_FALSE(child->SetParent(grandchild));
    EXPECT_FALSE(child->SetParent(child));
    EXPECT_EQ(child->GetParent(), root);
    EXPECT_EQ(ChildNames(*root), std::vector<std::string>{"Child"});
    EXPECT_EQ(grandchild->GetChildCount(), 0);
    // A refusal is reported through the return value alone, without a log entry.
    EXPECT_TRUE(log.Reports().empty());

    // Children detached from their parent keep their world pose.
    Transform* second = NewObjectWithTransform("Second", root);
    root->SetLocalPosition(Vector3f(0, 3, 0));
    // With root at (0, 3, 0) this gives the world position (1, 3, 0), which becomes the local
    // position once second is detached.
    second->SetLocalPosition(Vector3f(1, 0, 0));
    Transform* third = NewObjectWithTransform("Third", root);
    root->DetachChildren();
    EXPECT_EQ(root->GetChildCount(), 0);
    EXPECT_EQ(second->GetParent(), nullptr);
    EXPECT_EQ(third->GetParent(), nullptr);
    ExpectNear(second->GetPosition(), Vector3f(1, 3, 0));
    // DetachChildren released child as well, so it goes back under root for the checks below.
    // Grandchild never left child.
    EXPECT_TRUE(child->SetParent(root, 0));

    EXPECT_EQ(grandchild->GetRoot(), root);
    // Depth counts the steps up to the root: grandchild to child to root is 2.
    EXPECT_EQ(grandchild->GetDepth(), 2);
    EXPECT_TRUE(grandchild->IsChildOf(root));
    // A transform counts as a child of itself, which is why the loop check above also covers the
    // self case.
    EXPECT_TRUE(grandchild->IsChildOf(grandchild));
    EXPECT_FALSE(root->IsChildOf(child));
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseWhenAskedAndNotifiesInOrder)
{
    Transform* oldParent = NewObjectWithTransform("Old");
    oldParent->SetLocalPosition(Vector3f(1, 2, 3));
    oldParent->SetLocalRotation(AxisAngle(Vector3f(0, 0, 1), kHalfPi));
    oldParent->SetLocalScale(Vector3f(2, 2, 2));
    Transform* newParent = NewObjectWithTransform("New");
    newParent->SetLocalPosition(Vector3f(-4, 0, 1));
    newParent->SetLocalRotation(AxisAngle(Vector3f(1, 0, 0), 0.3f));
    newParent->SetLocalScale(Vector3f(0.5f, 0.5f, 0.5f));
    Transform* moved = NewObjectWithTransform("Moved", oldParent);
    moved->SetLocalPosition(Vector3f(0, 1, 0));
    moved->SetLocalRotation(AxisAngle(Vector3f(0, 1, 0), 0.4f));
    Transform* below = NewObjectWithTransform("Below", moved);
    auto* movedListener = AddRecording<kRecordingComponentA>(*moved->GetGameObject());
    auto* belowListener = AddRecording<kRecordingComponentA>(*below->GetGameObject());

    // The world pose is copied while the old parent is in place, to compare with after the move.
    const Vector3f position = moved->GetPosition();
    const Quaternionf rotation = moved->GetRotation();
    const Vector3f scale = moved->GetWorldScaleLossy();
    Deliveries().clear();
    EXPECT_TRUE(moved->SetParent(newParent, Transform::kWorldPositionStays));
    ExpectNear(moved->GetPosition(), position, 1e-4f);
    ExpectSameRotation(moved->GetRotation(), rotation);
    ExpectNear(moved->GetWorldScaleLossy(), scale, 1e-4f);
    // The world scale of 2 has to come out under a parent scaled by 0.5, so the local scale
    // becomes 2 / 0.5 = 4.
    ExpectNear(moved->GetLocalScale(), Vector3f(4, 4, 4), 1e-4f);
    // Keeping the pose means setting rotation, position and scale one after another, each with its
    // own message. The parent change is announced last, once the pose is restored.
    EXPECT_EQ(ChangeFlagsSeenBy(movedListener), (std::vector<int>{ChangeRotation, ChangePosition, 0x0b, ChangeParent}));
    // The same four steps one level down, where the turn arrives with position added.
    EXPECT_EQ(ChangeFlagsSeenBy(belowListener), (std::vector<int>{0x03, ChangePosition, 0x0b, 0x21}));
    EXPECT_EQ(oldParent->GetChildCount(), 0);
    EXPECT_EQ(ChildNames(*newParent), std::vector<std::string>{"Moved"});

    // Without the option the local values stay and the world pose follows the new parent.
    const Vector3f local = moved->GetLocalPosition();
    Deliveries().clear();
    EXPECT_TRUE(moved->SetParent(oldParent, 0));
    EXPECT_EQ(moved->GetLocalPosition(), local);
    // With nothing to restore, the parent change and its effect on the pose arrive together in one
    // message.
    EXPECT_EQ(ChangeFlagsSeenBy(movedListener), std::vector<int>{0x2b});

    // Option 8: neither notification nor restore.
    Deliveries().clear();
    // The disabling option wins over the pose option given with it: the local position stays as it
    // was, so the world pose jumps.
    EXPECT_TRUE(moved->SetParent(nullptr, Transform::kDisableTransformMessage | Transform::kWorldPositionStays));
    EXPECT_EQ(moved->GetLocalPosition(), local);
    EXPECT_TRUE(Deliveries().empty());
    EXPECT_EQ(moved->GetParent(), nullptr);
    // Silence does not spare the cache: a matrix computed under the old parent would now be wrong.
    EXPECT_FALSE(moved->HasCachedMatrix());
}

TEST_F(TransformTest, SiblingOrder)
{
    Transform* parent = NewObjectWithTransform("Parent");
    Transform* a = NewObjectWithTransform("a", parent);
    NewObjectWithTransform("b", parent);
    NewObjectWithTransform("c", parent);
    Transform* d = NewObjectWithTransform("d", parent);
    auto* listener = AddRecording<kRecordingComponentA>(*a->GetGameObject());
    Deliveries().clear();

    // The index is the place in the finished list, so a leaves the front and ends up at 1, after
    // b.
    a->SetSiblingIndex(1);
    EXPECT_EQ(ChildNames(*parent), (std::vector<std::string>{"b", "a", "c", "d"}));
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    // An index past the end is clamped to the last place, and the negative one below to the first.
    a->SetSiblingIndex(10);
    EXPECT_EQ(ChildNames(*parent), (std::vector<std::string>{"b", "c", "d", "a"}));
    // Already last, so nothing moves and nothing is sent.
    a->SetAsLastSibling();
    a->SetSiblingIndex(-3);
    EXPECT_EQ(ChildNames(*parent), (std::vector<std::string>{"a", "b", "c", "d"}));
    a->SetAsFirstSibling();
    // Three messages for five calls: the moves to 1, 10 and -3 changed the order, while the two
    // calls that found a already in place sent nothing.
    EXPECT_EQ(ChangeFlagsSeenBy(listener), (std::vector<int>{ChangeParent, ChangeParent, ChangeParent}));
    // Moving back from 3 to 2 pushes c to the end.
    d->SetSiblingIndex(2);
    EXPECT_EQ(ChildNames(*parent), (std::vector<std::string>{"a", "b", "d", "c"}));

    // Reparenting to the same parent moves the transform to the end and notifies again.
    Deliveries().clear();
    EXPECT_TRUE(a->SetParent(parent));
    EXPECT_EQ(ChildNames(*parent), (std::vector<std::string>{"b", "d", "c", "a"}));
    // The default option may send pose messages first, so the check looks at the last one, which
    // announces the parent.
    EXPECT_EQ(ChangeFlagsSeenBy(listener).back(), ChangeParent);

    // A root has no siblings to move among.
    EXPECT_EQ(parent->GetSiblingIndex(), 0);
    // Must return without effect, as there is no parent list to reorder.
    parent->SetAsFirstSibling();
    // Takes a out of the parent's list but leaves its own link to the parent. The two sides now
    // disagree, which shows as a sibling index of -1.
    a->RemoveFromParentList();
    EXPECT_EQ(ChildNames(*parent), (std::vector<std::string>{"b", "d", "c"}));
    EXPECT_EQ(a->GetParent(), parent);
    EXPECT_EQ(a->GetSiblingIndex(), -1);
}

TEST_F(TransformTest, FindWalksChildNamesWithBacktrackingAndParentSteps)
{
    Transform* root = NewObjectWithTransform("Root");
    Transform* firstA = NewObjectWithTransform("a", root);
    Transform* secondA = NewObjectWithTransform("a", root);
    Transform* b = NewObjectWithTransform("b", secondA);
    NewObjectWithTransform("c", firstA);

    // The first "a" has no child "b", so the walk goes back and tries the second "a".
    EXPECT_EQ(root->Find("a/b"), b);
    // Among equal names the first in sibling order wins.
    EXPECT_EQ(root->Find("a"), firstA);
    EXPECT_EQ(root->Find("a/c")->GetParent(), firstA);
    // With no steps left to take, the path ends at the transform it started from.
    EXPECT_EQ(root->Find(""), root);
    // A root has no parent to step to, so the path fails, whatever follows the "..".
    EXPECT_EQ(root->Find(".."), nullptr);
    EXPECT_EQ(root->Find("../a"), nullptr);
    EXPECT_EQ(b->Find(".."), secondA);
    // Goes up from b to the second "a", on to root, and then down to "c" through the first "a".
    EXPECT_EQ(b->Find("../../a/c"), firstA->GetChild(0));
    EXPECT_EQ(root->Find("a/x"), nullptr);
    // Names are compared with case.
    EXPECT_EQ(root->Find("A"), nullptr);
    EXPECT_EQ(root->Find(nullptr), nullptr);

    // Nested calls deeper than 2000 give null. One child per name keeps the walk linear.
    Transform* single = NewObjectWithTransform("Single");
    NewObjectWithTransform("s", single);
    std::string near, far;
    // Each "s/../" goes down one level and back up, which takes two nested calls: 990 repeats make
    // about 1980, below the limit.
    for (int i = 0; i < 990; ++i)
        near += "s/../";
    // 1010 repeats make about 2020 nested calls, past the limit, so the path gives null although
    // its names exist.
    for (int i = 0; i < 1010; ++i)
        far += "s/../";
    EXPECT_EQ(single->Find(near.c_str()), single);
    EXPECT_EQ(single->Find(far.c_str()), nullptr);
    // An ordinary search still works afterwards, so the depth count does not stay raised after a
    // refusal.
    EXPECT_EQ(root->Find("a/b"), b);
}

TEST_F(TransformTest, PathsFromTheActiveGameObjects)
{
    Transform* menu = NewActiveObjectWithTransform("Menu");
    Transform* button = NewActiveObjectWithTransform("Button", menu);
    // Never activated, so the path to it below gives null although its parent is active.
    NewObjectWithTransform("Hidden", menu);
    Transform* panel = NewActiveObjectWithTransform("Panel");
    Transform* nestedMenu = NewActiveObjectWithTransform("Menu", panel);
    Transform* nestedButton = NewActiveObjectWithTransform("Button", nestedMenu);

    EXPECT_EQ(FindTransformByPath("Menu/Button"), button);
    EXPECT_EQ(FindTransformByPath("/Menu/Button"), button);
    EXPECT_EQ(FindTransformByPath("Panel/Menu/Button"), nestedButton);
    EXPECT_EQ(FindTransformByPath("Menu/Hidden"), nullptr);
    EXPECT_EQ(FindTransformByPath(""), nullptr);
    EXPECT_EQ(FindTransformByPath("/"), nullptr);
    // A leading "/" makes Find leave its own transform aside and search from the roots.
    EXPECT_EQ(button->Find("/Panel"), panel);

    // The tagged list is tried first; with "/" only roots count.
    nestedMenu->GetGameObject()->SetTag(5);
    // The same path gave the root Menu's button before; the tag moves the nested Menu ahead of it.
    EXPECT_EQ(FindTransformByPath("Menu/Button"), nestedButton);
    // The nested Menu has a parent, so the leading "/" rules it out despite its tag.
    EXPECT_EQ(FindTransformByPath("/Menu/Button"), button);
    EXPECT_EQ(FindTransformByPath("Menu"), nestedMenu);
    menu->GetGameObject()->SetActive(false);
    // The root Menu is now inactive and the nested one is no root, so nothing is left to match.
    EXPECT_EQ(FindTransformByPath("/Menu"), nullptr);
}

TEST_F(TransformTest, MessagesToAHierarchyGoDepthFirst)
{
    Transform* root = NewObjectWithTransform("Root");
    Transform* left = NewObjectWithTransform("Left", root);
    Transform* leftChild = NewObjectWithTransform("LeftChild", left);
    Transform* right = NewObjectWithTransform("Right", root);
    std::vector<Object*> expected;
    // This list fixes the expected order: an object first, then its whole left branch, and the
    // right branch last.
    for (Transform* transform : {root, left, leftChild, right})
        expected.push_back(AddRecording<kRecordingComponentA>(*transform->GetGameObject()));
    Deliveries().clear();
    MessageData data(kMessageParameterInt, 7);
    root->SendEngineMessageToHierarchy(kOnTransformChanged, data);
    std::vector<Object*> receivers;
    for (const Delivery& delivery : Deliveries())
        receivers.push_back(delivery.receiver);
    EXPECT_EQ(receivers, expected);
}

TEST_F(TransformTest, SerializedFieldsRoundTripWithLinksReadUnresolved)
{
    Transform* parent = NewDetachedTransform();
    Transform* transform = NewDetachedTransform();
    Transform* child = NewDetachedTransform();
    transform->SetParent(parent);
    child->SetParent(transform);
    transform->SetLocalPosition(Vector3f(1, 2, 3));
    transform->SetLocalScale(Vector3f(2, 2, 2));

    dynamic_array<uint8_t> written;
    WriteObjectToVector(*transform, written);
    TransformBytes expected;
    // The default values are zero for the game object, which a detached transform does not have.
    expected.Values(transform->GetLocalRotation(), Vector3f(1, 2, 3), Vector3f(2, 2, 2))
        .Links({child->GetInstanceID()}, parent->GetInstanceID());
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()),
              std::vector<uint8_t>(expected.bytes.begin(), expected.bytes.end()));

    Transform* copy = static_cast<Transform*>(Object::Produce(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ReadObjectFromVector(*copy, written);
    EXPECT_EQ(copy->GetLocalTransformType(), UniformScale);
    ASSERT_EQ(copy->GetChildCount(), 1);
    // Must be checked before GetChild, which looks the object up and leaves the link resolved.
    EXPECT_FALSE(copy->GetChildrenInternal()[0].IsResolved());
    EXPECT_EQ(copy->GetChild(0), child);
    EXPECT_TRUE(copy->GetChildrenInternal()[0].IsResolved());
    EXPECT_EQ(copy->GetParent(), parent);

    // An instantiation copy leaves the hierarchy out.
    WriteObjectToVector(*transform, written, kTransferCopyLiveObject);
    // Rotation, position and scale take 16 + 12 + 12 = 40 bytes, with no game object and no links.
    // The exact size also shows that the earlier content of the array was replaced.
    EXPECT_EQ(written.size(), 40u);
    Transform* clone = NewDetachedTransform();
    ReadObjectFromVector(*clone, written, kTransferCopyLiveObject);
    EXPECT_EQ(clone->GetLocalPosition(), Vector3f(1, 2, 3));
    EXPECT_EQ(clone->GetParent(), nullptr);
    EXPECT_EQ(clone->GetChildCount(), 0);
}

TEST_F(TransformTest, TypeTreeAndRemappingCoverTheLinks)
{
    Transform* parent = NewDetachedTransform();
    Transform* transform = NewDetachedTransform();
    Transform* child = NewDetachedTransform();
    transform->SetParent(parent);
    child->SetParent(transform);

    TypeTree tree;
    GenerateTypeTree(*transform, tree);
    EXPECT_EQ(tree.type, "Transform");
    struct Field {
        const char* name;
        const char* type;
        uint32_t metaFlags;
    };
    const Field fields[] = {{"m_GameObject", "PPtr<GameObject>", 0x10041}, {"m_LocalRotation", "Quaternionf", 0x800},
                            {"m_LocalPosition", "Vector3f", 0x800},        {"m_LocalScale", "Vector3f", 0x800},
                            {"m_Children", "vector", 0x10041},              {"m_Father", "PPtr<Transform>", 0x10001}};
    ASSERT_EQ(tree.children.size(), 6u);
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(tree.children[i]->name, fields[i].name);
        EXPECT_EQ(tree.children[i]->type, fields[i].type);
        // Masked with the expected flags, so a field may carry further flags without failing.
        EXPECT_EQ(tree.children[i]->metaFlags & fields[i].metaFlags, fields[i].metaFlags) << fields[i].name;
    }
    const TypeTree* element = FindTypeTreeNodeByPath(tree, "m_Children.Array.data");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->type, "PPtr<Transform>");
    ASSERT_NE(FindTypeTreeNodeByPath(tree, "m_LocalRotation.w"), nullptr);
    TypeTree copyTree;
    GenerateTypeTree(*transform, copyTree, kTransferCopyLiveObject);
    // Rotation, position and scale remain, the same three fields that the 40-byte copy holds.
    EXPECT_EQ(copyTree.children.size(), 3u);

    CountingFunctor functor;
    PPtrRemapTransfer remap(kTransferNoFlags, true);
    remap.SetGenerateIDFunctor(&functor);
    transform->TransferRemapPPtrs(remap);
    // The references are visited in field order: the null game object, the child, then the father.
    EXPECT_EQ(functor.seen, (std::vector<int32_t>{0, child->GetInstanceID(), parent->GetInstanceID()}));
    EXPECT_EQ(transform->GetChildrenInternal()[0].GetInstanceID(), child->GetInstanceID() + 1000);
    // The ID has changed, so the link must be looked up again and may not keep the old pointer.
    EXPECT_FALSE(transform->GetChildrenInternal()[0].IsResolved());
}

TEST_F(TransformTest, ConsistencyRepairsValuesAndChildLinks)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    Transform* damaged = NewDetachedTransform();
    TransformBytes values;
    // Bytes are used because they bring in the bad numbers exactly as given, for CheckConsistency
    // to find.
    values.Values(Quaternionf(nan, 0, 0, 1), Vector3f(infinity, 1, 2), Vector3f(2, nan, 2)).Links({}, 0);
    ReadObjectFromVector(*damaged, values.bytes);
    damaged->CheckConsistency();
    // One bad component spoils a whole rotation, so it becomes the identity. In position and scale
    // just the bad component turns to 0.
    EXPECT_EQ(damaged->GetLocalRotation(), Quaternionf::identity);
    EXPECT_EQ(damaged->GetLocalPosition(), Vector3f(0, 1, 2));
    EXPECT_EQ(damaged->GetLocalScale(), Vector3f(2, 0, 2));
    // The scale is classified again after the repair: (2, 0, 2) is non-uniform.
    EXPECT_EQ(damaged->GetLocalTransformType(), NonUniformScale);
    EXPECT_TRUE(log.Reports().empty());

    Transform* parent = NewDetachedTransform();
    Transform* child = NewDetachedTransform();
    Transform* elsewhere = NewDetachedTransform();
    Transform* adopted = NewDetachedTransform();
    Transform* orphan = NewDetachedTransform();
    child->SetParent(parent);
    adopted->SetParent(elsewhere);
    TransformBytes links;
    // Six links: child three times, an ID without an object, adopted, which belongs to elsewhere,
    // and orphan, which has no parent. One link to child is all that may remain.
    links.Values(Quaternionf::identity, Vector3f::zero, Vector3f::one)
        .Links({child->GetInstanceID(), 1000002, child->GetInstanceID(), adopted->GetInstanceID(), orphan->GetInstanceID(),
                child->GetInstanceID()},
               0);
    ReadObjectFromVector(*parent, links.bytes);
    parent->CheckConsistency();
    ASSERT_EQ(parent->GetChildCount(), 1);
    EXPECT_EQ(parent->GetChild(0), child);
    // The two extra links to child share one report. The missing object gives the second, and
    // adopted and orphan give one each, since a null parent is not this parent either.
    EXPECT_EQ(log.Reports(),
              (std::vector<std::string>{
                  "CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links "
                  "from parent",
                  "CheckConsistency: Transform child can't be loaded",
                  "CheckConsistency: Transform child has another parent",
                  "CheckConsistency: Transform child has another parent"}));
    // The real parent of adopted is untouched by the repair of the other list.
    EXPECT_EQ(ChildNames(*elsewhere), std::vector<std::string>{"Transform"});

    // A parent that does not list its child gets it back at the end.
    log.Clear();
    child->RemoveFromParentList();
    EXPECT_EQ(parent->GetChildCount(), 0);
    // The repair starts from the child's side: its parent link is trusted, and the parent's list
    // is completed to match, without a report.
    child->CheckConsistency();
    EXPECT_EQ(parent->GetChildCount(), 1);
    EXPECT_TRUE(log.Reports().empty());
}

TEST_F(TransformTest, LoadedParentCyclesAreBrokenWithAnError)
{
    const std::string message = "CheckConsistency: Transform is its own ancestor; removed the link to its parent";

    // Two transforms that name each other as parent and child.
    Transform* a = NewDetachedTransform();
    Transform* b = NewDetachedTransform();
    // After the two loads, going up from a leads to b and back to a.
    LoadLinks(*a, {b}, b);
    LoadLinks(*b, {a}, a);
    // The transform checked first loses its parent link, so a becomes the root. By the time b is
    // checked the loop is gone, and there is one report.
    a->CheckConsistency();
    b->CheckConsistency();
    EXPECT_EQ(log.Reports(), std::vector<std::string>{message});
    EXPECT_EQ(a->GetParent(), nullptr);
    EXPECT_EQ(b->GetParent(), a);
    // b listed a as a child, and that link has to go too, or the loop would remain in the downward
    // direction.
    EXPECT_EQ(b->GetChildCount(), 0);
    // Depth and position both walk up the parents, so they would not finish if the loop were still
    // there.
    EXPECT_EQ(b->GetDepth(), 1);
    ExpectNear(b->GetPosition(), Vector3f::zero);

    // A transform that is its own parent.
    log.Clear();
    Transform* self = NewDetachedTransform();
    LoadLinks(*self, {self}, self);
    self->CheckConsistency();
    EXPECT_EQ(log.Reports(), std::vector<std::string>{message});
    EXPECT_EQ(self->GetParent(), nullptr);
    // Both halves of the self link are gone, the child entry as well as the parent.
    EXPECT_EQ(self->GetChildCount(), 0);

    // A chain that runs into a cycle above it: the cycle is broken where the chain enters it.
    log.Clear();
    Transform* x = NewDetachedTransform();
    Transform* y = NewDetachedTransform();
    Transform* z = NewDetachedTransform();
    Transform* below = NewDetachedTransform();
    // Upward the loop runs x to z to y to x. Below names x as its parent, but x does not list it.
    LoadLinks(*x, {y}, z);
    LoadLinks(*y, {z}, x);
    LoadLinks(*z, {x}, y);
    LoadLinks(*below, {}, x);
    // Going up from below enters the loop at x, so x loses its parent, although below is the one
    // being checked.
    below->CheckConsistency();
    EXPECT_EQ(log.Reports(), std::vector<std::string>{message});
    EXPECT_EQ(x->GetParent(), nullptr);
    EXPECT_EQ(below->GetRoot(), x);
    // The two children are y, which was loaded, and below, which the same check added. Detached
    // transforms share the name "Transform".
    EXPECT_EQ(ChildNames(*x), (std::vector<std::string>{"Transform", "Transform"}));
    for (Transform* transform : {x, y, z})
        transform->CheckConsistency();
    // Checking the former members of the loop adds no report, so one repair was enough.
    EXPECT_EQ(log.Reports().size(), 1u);
    // From z up to y and on to x, the new root.
    EXPECT_EQ(z->GetDepth(), 2);
    // Walks down through the children and returns only if no loop is left in the child lists.
    x->InvalidateCacheRecursively();
}
}
