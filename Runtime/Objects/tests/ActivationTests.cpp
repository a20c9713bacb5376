// Activation of game objects: the order in which components are deactivated and woken, the
// cached state along the parent chain, nested passes and reparenting during a pass; the
// consistency repairs of loaded game objects and components; component queries through the
// hierarchy.
#include <algorithm>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "Runtime/Objects/tests/TransformTestSupport.h"
#include "Runtime/Objects/TransferUtility.h"

namespace {

// The serialized form of a game object: component entries, then the plain fields.
class GameObjectBytes {
public:
    // Writes the fields in the order the game object reads them. One entry and the name "Loaded"
    // take 4 bytes for the count, 12 for the entry, 4 for the zero field, 4 for the length and 6
    // for the characters. That makes 30, padded to 32, and the last two fields bring the total to
    // 35.
    GameObjectBytes(const std::vector<std::pair<int32_t, int32_t>>& entries, const char* name)
    {
        Put(int32_t(entries.size()));
        for (const std::pair<int32_t, int32_t>& entry : entries)
        {
            Put(entry.first);
            Put(entry.second);
            Put(int32_t(0));
        }
        Put(uint32_t(0));
        Put(int32_t(std::strlen(name)));
        for (const char* c = name; *c != '\0'; ++c)
            bytes.push_back(uint8_t(*c));
        // The padding is measured from the start of the buffer. Everything before the name is a
        // whole number of 4-byte values, so this aligns the end of the name itself.
        while (bytes.size() % 4 != 0)
            bytes.push_back(0);
        Put(uint16_t(0));
        bytes.push_back(0);
    }

    dynamic_array<uint8_t> bytes;

private:
    template <class T>
    void Put(T value)
    {
        // The old size is the write offset, so it has to be read before the array grows. The copy
        // goes through memcpy because the offset need not suit the alignment of T.
        const size_t at = bytes.size();
        bytes.resize_initialized(at + sizeof(T));
        std::memcpy(&bytes[at], &value, sizeof(T));
    }
};

class ActivationTest : public TransformTest {
protected:
    /// An active object with a Transform and a recording component A.
    RecordingComponent* NewActiveListener(const char* name, Transform* parent = nullptr)
    {
        Transform* transform = NewActiveObjectWithTransform(name, parent);
        return AddRecording<kRecordingComponentA>(*transform->GetGameObject());
    }
    // Goes through the game object, so the component must be attached to one that has a Transform.
    static Transform* TransformOf(Component* component)
    {
        return component->GetGameObject()->QueryTransform();
    }
    // This log is shared by the recording components, so a test clears it after its setup to see
    // just the calls of the step it examines.
    std::vector<std::string>& Calls() { return RecordingComponent::ComponentCalls(); }
};

// Both directions visit an object's children before its own components, and siblings in child
// order. Grandchild therefore precedes Child, Sibling follows that whole branch, and Root comes
// last. The number after each name is the mode passed to the call.
TEST_F(ActivationTest, DeactivationReachesTheDeepestComponentsFirstAndActivationWakesInTheSameOrder)
{
    RecordingComponent* root = NewActiveListener("Root");
    RecordingComponent* child = NewActiveListener("Child", TransformOf(root));
    NewActiveListener("Grandchild", TransformOf(child));
    NewActiveListener("Sibling", TransformOf(root));
    Calls().clear();

    root->GetGameObject()->SetActive(false);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"deactivate Grandchild 0", "deactivate Child 0", "deactivate Sibling 0",
                                                 "deactivate Root 0"}));
    // The cached state follows the parent, while the object's own flag stays set. That flag is
    // what brings the child back when only the root is activated again.
    EXPECT_FALSE(child->GetGameObject()->IsActive());
    EXPECT_TRUE(child->GetGameObject()->IsSelfActive());

    Calls().clear();
    root->GetGameObject()->SetActive(true);
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"awake Grandchild 8", "awake Child 8", "awake Sibling 8", "awake Root 8"}));
    EXPECT_TRUE(child->GetGameObject()->IsActive());

    // Already active in the hierarchy: nothing is woken and the active lists keep their order.
    const std::vector<GameObject*> order = ListContents(GetActiveGameObjectLists()->untagged);
    Calls().clear();
    root->GetGameObject()->SetActive(true);
    child->GetGameObject()->Activate();
    EXPECT_TRUE(Calls().empty());
    // Compared with the order saved before the two calls: an object that was removed and added
    // again would have moved in the list.
    EXPECT_EQ(ListContents(GetActiveGameObjectLists()->untagged), order);
}

// The child sits below the root, so walking object by object would wake both of its components
// before the root's. The snapshot taken inside the root's wake call shows that the pass groups
// components by kind first and applies the hierarchy order within a group.
TEST_F(ActivationTest, WakingGoesBucketByBucket)
{
    RecordingComponent* root = NewActiveListener("Root");
    Transform* child = NewActiveObjectWithTransform("Child", TransformOf(root));
    AddNewComponent(*child->GetGameObject(), kRigidbodyClassID);
    AddNewComponent(*child->GetGameObject(), kMonoBehaviourClassID);
    root->GetGameObject()->SetActive(false);
    StandInClassCalls().clear();

    // Captured by reference, so it has to outlive the pass that calls the handler.
    std::vector<std::string> seenAtRootWake;
    root->onAwake = [&](RecordingComponent&, int) { seenAtRootWake = StandInClassCalls(); };
    root->GetGameObject()->SetActive(true);
    // Rigid bodies wake before other components, scripts after them.
    EXPECT_EQ(seenAtRootWake, std::vector<std::string>{"AwakeAfterLoad 54 8"});
    EXPECT_EQ(StandInClassCalls(), (std::vector<std::string>{"AwakeAfterLoad 54 8", "AwakeAfterLoad 114 8"}));
}

// Being active in the hierarchy needs both the object's own flag and an active parent. The test
// changes one condition at a time: the parent by reparenting, persistence on a separate asset, and
// the own flags through the recursive call.
TEST_F(ActivationTest, ActivityFollowsTheParentChain)
{
    Transform* parent = NewObjectWithTransform("Parent");
    RecordingComponent* child = NewActiveListener("Child", parent);
    EXPECT_TRUE(child->GetGameObject()->IsSelfActive());
    EXPECT_FALSE(child->GetGameObject()->IsActive());
    // Attached to an object that is not active in the hierarchy: woken with mode 0 only.
    EXPECT_EQ(Calls(), std::vector<std::string>{"awake Child 0"});
    Calls().clear();

    // Moving under an active parent wakes, moving back deactivates.
    Transform* active = NewActiveObjectWithTransform("Active");
    // The child's own flag was set all along, so the change of parent alone is enough to wake it,
    // this time with mode 8.
    EXPECT_TRUE(TransformOf(child)->SetParent(active));
    EXPECT_TRUE(child->GetGameObject()->IsActive());
    EXPECT_EQ(Calls(), std::vector<std::string>{"awake Child 8"});
    EXPECT_TRUE(TransformOf(child)->SetParent(parent));
    EXPECT_FALSE(child->GetGameObject()->IsActive());
    EXPECT_EQ(Calls().back(), "deactivate Child 0");
    // Only the object named Active remains listed. The child has to leave the list when it moves
    // back, although its own flag is still set.
    EXPECT_EQ(ListContents(GetActiveGameObjectLists()->untagged), std::vector<GameObject*>{active->GetGameObject()});

    // An asset is never active in the hierarchy.
    GameObject* asset = NewGameObject("Asset");
    asset->SetIsPersistent(true);
    asset->SetActive(true);
    EXPECT_TRUE(asset->IsSelfActive());
    EXPECT_FALSE(asset->IsActive());

    // Recursive activation sets every own flag, then runs one pass.
    parent->GetGameObject()->SetActiveRecursively(true);
    EXPECT_TRUE(parent->GetGameObject()->IsActive());
    EXPECT_TRUE(child->GetGameObject()->IsActive());
    parent->GetGameObject()->SetActiveRecursively(false);
    // Checks the child's own flag, not the cached state. Deactivating only the parent would have
    // left it set, as the first test of this file shows.
    EXPECT_FALSE(child->GetGameObject()->IsSelfActive());
}

// An activation pass normally skips a child that does not become active. The unknown state is the
// exception: the child gets one deactivate call, which settles its state, and later passes leave
// it alone.
TEST_F(ActivationTest, AChildWhoseStateWasUnknownIsDeactivatedByTheParentsPass)
{
    Transform* parent = NewObjectWithTransform("Parent");
    // Attached without waking: the child's cached state stays unknown.
    GameObject* child = NewGameObject("Child");
    Transform* childTransform =
        static_cast<Transform*>(Object::Produce(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // The transform is attached before the listener and the parenting, and by the variant that
    // does not wake. The usual attachment would wake the component and settle the state this test
    // needs unknown.
    child->AppendComponentNoAwake(childTransform);
    childTransform->Reset();
    auto* listener = static_cast<RecordingComponent*>(
        Object::Produce(kRecordingComponentA, 0, kMemBaseObject, kCreateObjectDefault));
    child->AppendComponentNoAwake(listener);
    EXPECT_TRUE(childTransform->SetParent(parent));

    parent->GetGameObject()->Activate();
    EXPECT_EQ(Calls(), std::vector<std::string>{"deactivate Child 0"});

    // Once known, the child's components are left alone.
    Calls().clear();
    parent->GetGameObject()->Deactivate(0);
    parent->GetGameObject()->Activate();
    // A whole deactivate and activate cycle of the parent gives the child no further call, because
    // its state was already inactive.
    EXPECT_TRUE(Calls().empty());
}

// Handlers run in the middle of a pass, so a change to the hierarchy or to the activation state
// made there would alter what the pass is walking. Both attempts are refused with a report, and
// the pass still reaches the remaining components.
TEST_F(ActivationTest, NestedPassesAndReparentingDuringAPassAreRefused)
{
    RecordingComponent* root = NewActiveListener("Root");
    GameObject* rootObject = root->GetGameObject();
    RecordingComponent* second = AddRecording<kRecordingComponentA>(*rootObject);
    RecordingComponent* child = NewActiveListener("Child", TransformOf(root));
    // Starts as true so that the later false can only come from the handler having run and
    // SetParent having refused.
    bool reparented = true;
    child->onDeactivate = [&](RecordingComponent& component, int) {
        reparented = TransformOf(&component)->SetParent(nullptr);
    };
    root->onDeactivate = [&](RecordingComponent&, int) { rootObject->SetActive(true); };
    Calls().clear();
    log.Clear();

    rootObject->SetActive(false);
    EXPECT_FALSE(reparented);
    EXPECT_EQ(TransformOf(child)->GetParent(), TransformOf(root));
    // The reports follow the pass: the child's handler tries to reparent first, and the root's
    // handler tries to activate afterwards.
    EXPECT_EQ(log.Reports(), (std::vector<std::string>{"Cannot change GameObject hierarchy while activating or "
                                                       "deactivating the parent.",
                                                       "GameObject is already being activated or deactivated."}));
    // The outer pass completes.
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"deactivate Child 0", "deactivate Root 0", "deactivate Root 0"}));
    EXPECT_EQ(second->deactivateModes, std::vector<int>{0});
    EXPECT_FALSE(rootObject->IsActivating());

    // A deactivation handler that removes a later component: the loop follows the list.
    root->onDeactivate = [&](RecordingComponent&, int) {
        // The index is looked up at the moment of removal. The removed component follows the one
        // being called, so the loop has to take the current length of the list and not one read
        // beforehand.
        rootObject->RemoveComponentAtIndex(rootObject->GetComponentIndex(second));
    };
    // The next part deactivates again, which makes calls only on an active object.
    rootObject->SetActive(true);
    Calls().clear();
    second->deactivateModes.clear();
    // Mode 3 is handed to the components unchanged and shows up as the number in the recorded
    // calls.
    rootObject->Deactivate(3);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"deactivate Child 3", "deactivate Root 3"}));
    EXPECT_TRUE(second->deactivateModes.empty());
    // Removing the component only took it off the game object. It still exists and no longer has
    // an owner to destroy it, so the test does.
    DestroySingleObject(second);
}

// The data holds five entries. Three cannot be used: an ID without a component behind it, a
// component that belongs to another object, and the ID of a game object. The last one repeats the
// fourth. One entry survives, and the added Transform makes the final count 2.
TEST_F(ActivationTest, LoadedGameObjectsDropEntriesTheyCannotUseAndGetATransform)
{
    GameObject* owner = NewGameObject("Owner");
    Component* foreign = AddNewComponent(*owner, kMeshFilterClassID);
    auto* unlinked = static_cast<Component*>(Object::Produce(kMeshFilterClassID, 0, kMemBaseObject, kCreateObjectDefault));
    GameObject* loaded = NewGameObject("Loaded");
    // The last entry lists a component a second time: destroyed with the game object, it would
    // be freed twice.
    GameObjectBytes data({{kMeshFilterClassID, 1000002},
                          {kMeshFilterClassID, foreign->GetInstanceID()},
                          {kMeshFilterClassID, owner->GetInstanceID()},
                          {kMeshFilterClassID, unlinked->GetInstanceID()},
                          {kMeshFilterClassID, unlinked->GetInstanceID()}},
                         "Loaded");
    ReadObjectFromVector(*loaded, data.bytes);
    log.Clear();

    loaded->CheckConsistency();
    // The comparison is exact, so it also fixes the order of the repairs: unusable and repeated
    // entries go first, then the back reference is mended, and the missing Transform is added
    // last.
    EXPECT_EQ(log.Reports(), (std::vector<std::string>{
                                 "Component MeshFilter could not be loaded when loading game object. Cleaning up!",
                                 "Component MeshFilter is listed twice on the game object. Removing the second entry!",
                                 "Failed to load component (MeshFilter)! Removing it!",
                                 "Failed to load component (MeshFilter)! Removing it!",
                                 "Component (MeshFilter) has a broken GameObject reference. Fixing!",
                                 "Transform component could not be found on game object. Adding one!"}));
    ASSERT_EQ(loaded->GetComponentCount(), 2);
    // The surviving component was created without a game object. The repair makes the loaded
    // object its owner.
    EXPECT_EQ(loaded->GetComponentPtrAtIndex(0), unlinked);
    EXPECT_EQ(unlinked->GetGameObject(), loaded);
    Transform* transform = loaded->QueryTransform();
    ASSERT_NE(transform, nullptr);
    // The unit scale shows that the added Transform was given default values and not left
    // uninitialised.
    EXPECT_EQ(transform->GetLocalScale(), Vector3f::one);
    // Dropping the entry must not take the component away from the object that really owns it.
    EXPECT_EQ(foreign->GetGameObject(), owner);
    EXPECT_EQ(foreign->GetHideFlags(), 13);

    // A component its game object does not list is attached again; a detached one is left alone.
    log.Clear();
    auto* stray = static_cast<Component*>(Object::Produce(kMeshFilterClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // Sets only the component's link to the game object. The object's own list does not know the
    // component yet, which is the mismatch under test.
    stray->SetGameObjectInternal(loaded);
    stray->CheckConsistency();
    EXPECT_EQ(log.Reports(),
              std::vector<std::string>{"CheckConsistency: GameObject does not reference component MeshFilter. Fixing."});
    // The object already held two components, so the repaired one is appended at index 2.
    EXPECT_EQ(loaded->GetComponentIndex(stray), 2);
    log.Clear();
    // A second check finds both directions of the link in place and reports nothing.
    stray->CheckConsistency();
    auto* detached = static_cast<Component*>(Object::Produce(kMeshFilterClassID, 0, kMemBaseObject, kCreateObjectDefault));
    detached->CheckConsistency();
    EXPECT_TRUE(log.Reports().empty());
}

// With the parent at x = 5 and scale 2, the local position 1 lies at 5 + 2 * 1 = 7 in the world.
// After the move the transform has no parent, so its local values must themselves be 7 and 2 to
// keep the pose.
TEST_F(ActivationTest, SurplusTransformsMoveToOrphanObjectsKeepingTheirWorldPose)
{
    Transform* parent = NewObjectWithTransform("Parent");
    parent->SetLocalPosition(Vector3f(5, 0, 0));
    parent->SetLocalScale(Vector3f(2, 2, 2));
    Transform* first = NewObjectWithTransform("Doubled");
    GameObject* doubled = first->GetGameObject();
    Transform* surplus = NewDetachedTransform();
    EXPECT_TRUE(surplus->SetParent(parent, 0));
    surplus->SetLocalPosition(Vector3f(1, 0, 0));
    // Gives the surplus transform a child of its own, to show that the subtree moves along with
    // it.
    NewDetachedTransform()->SetParent(surplus, 0);
    // This is the second Transform on the same object. Appending without waking leaves the double
    // entry for CheckConsistency to find.
    doubled->AppendComponentNoAwake(surplus);
    log.Clear();

    doubled->CheckConsistency();
    EXPECT_EQ(log.Reports(), std::vector<std::string>{"Object has multiple transform components. Created dummy "
                                                      "GameObject and added transform to it!"});
    ASSERT_EQ(doubled->GetComponentCount(), 1);
    // The transform attached first is the one that stays on the object.
    EXPECT_EQ(doubled->QueryTransform(), first);
    GameObject* orphan = surplus->GetGameObject();
    ASSERT_NE(orphan, nullptr);
    EXPECT_STREQ(orphan->GetName(), "!! ORPHAN TRANSFORM !!");
    EXPECT_FALSE(orphan->IsSelfActive());
    EXPECT_EQ(orphan->GetComponentCount(), 1);
    EXPECT_EQ(surplus->GetParent(), nullptr);
    // The link is cut on both sides: the transform has no parent, and the old parent no longer
    // counts it as a child.
    EXPECT_EQ(parent->GetChildCount(), 0);
    EXPECT_EQ(surplus->GetChildCount(), 1);
    ExpectNear(surplus->GetPosition(), Vector3f(7, 0, 0));
    ExpectNear(surplus->GetLocalScale(), Vector3f(2, 2, 2));

    // An asset only reports it.
    log.Clear();
    GameObject* asset = NewGameObject("Asset");
    AddNewComponent(*asset, Transform::kClassID);
    AddNewComponent(*asset, Transform::kClassID);
    asset->SetIsPersistent(true);
    asset->CheckConsistency();
    EXPECT_EQ(log.Reports(), std::vector<std::string>{"Object has multiple transform components!"});
    // Both transforms are still there, so nothing was moved off the asset.
    EXPECT_EQ(asset->GetComponentCount(), 2);
}

// The expectations rely on class B counting as an A: a query for A also returns the root's B. The
// exact variant compares the class itself. Grandchild stays inactive, which separates the queries
// that skip inactive objects from those that include them.
TEST_F(ActivationTest, ComponentQueriesThroughTheHierarchy)
{
    Transform* root = NewActiveObjectWithTransform("Root");
    Component* rootB = AddNewComponent(*root->GetGameObject(), kRecordingComponentB);
    Transform* child = NewActiveObjectWithTransform("Child", root);
    Component* childA = AddNewComponent(*child->GetGameObject(), kRecordingComponentA);
    Transform* grandchild = NewObjectWithTransform("Grandchild", child);
    Component* grandchildA = AddNewComponent(*grandchild->GetGameObject(), kRecordingComponentA);
    Component* grandchildC = AddNewComponent(*grandchild->GetGameObject(), kRecordingComponentC);
    GameObject* grandchildObject = grandchild->GetGameObject();

    // The search begins with the object it is given, so a match there wins over one further up.
    EXPECT_EQ(FindComponentInParentsExact(*grandchildObject, kRecordingComponentA), grandchildA);
    EXPECT_EQ(FindComponentInParentsExact(*child->GetGameObject(), kRecordingComponentB), rootB);
    EXPECT_EQ(FindComponentInParents(*child->GetGameObject(), kRecordingComponentA), childA);
    EXPECT_EQ(FindComponentInParents(*grandchildObject, kRecordingComponentB), rootB);
    // The only C sits on the grandchild, and the search goes up from the child, never down.
    EXPECT_EQ(FindComponentInParents(*child->GetGameObject(), kRecordingComponentC), nullptr);
    // Asking for the base class would accept a component of any kind. This object has none and
    // also no Transform to climb by, so the result is null.
    EXPECT_EQ(FindComponentInParents(*NewGameObject("Bare"), Component::kClassID), nullptr);

    dynamic_array<Component*> found;
    CollectComponentsInChildren(*root->GetGameObject(), false, kRecordingComponentA, found);
    // Results list a parent before its children, the reverse of the order used by activation
    // passes.
    EXPECT_EQ(std::vector<Component*>(found.begin(), found.end()), (std::vector<Component*>{rootB, childA}));
    found.clear();
    CollectComponentsInChildren(*root->GetGameObject(), true, kRecordingComponentA, found);
    EXPECT_EQ(std::vector<Component*>(found.begin(), found.end()),
              (std::vector<Component*>{rootB, childA, grandchildA}));
    found.clear();
    // Takes no flag for inactive objects and still finds the component on the inactive grandchild.
    CollectComponentsInHierarchy(*root->GetGameObject(), kRecordingComponentC, found);
    EXPECT_EQ(std::vector<Component*>(found.begin(), found.end()), std::vector<Component*>{grandchildC});
}
}
