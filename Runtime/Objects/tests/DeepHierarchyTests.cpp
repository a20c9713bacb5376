// A chain of 200,000 game objects, each the child of the last, through the native walks of a
// hierarchy: world queries, change notification, messages, reparenting, deactivation, component
// searches and destruction. None of them may use stack in proportion to the depth: one frame
// per level overflowed the machine stack here.
#include <gtest/gtest.h>

#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/tests/TransformTestSupport.h"

namespace {
const int kDepth = 200000;

class DeepHierarchyTest : public TransformTest {
protected:
    /// Each link one unit along x from its parent; the leaf carries a recording component A.
    void SetUp() override
    {
        TransformTest::SetUp();
        root = NewActiveObjectWithTransform("root");
        leaf = root;
        for (int i = 1; i < kDepth; ++i)
        {
            leaf = NewActiveObjectWithTransform("link", leaf);
            leaf->SetLocalPosition(Vector3f(1.0f, 0.0f, 0.0f));
        }
        receiver = AddRecording<kRecordingComponentA>(*leaf->GetGameObject());
        Deliveries().clear();
        RecordingComponent::ComponentCalls().clear();
    }

    Transform* root = nullptr;
    Transform* leaf = nullptr;
    RecordingComponent* receiver = nullptr;
};

TEST_F(DeepHierarchyTest, WorldQueriesAtTheBottomOfTheChain)
{
    const float far = float(kDepth - 1);
    EXPECT_EQ(kDepth - 1, leaf->GetDepth());
    ExpectNear(leaf->GetPosition(), Vector3f(far, 0.0f, 0.0f));
    ExpectNear(leaf->InverseTransformPoint(Vector3f::zero), Vector3f(-far, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(far, leaf->GetLocalToWorldMatrix()[12]);
    EXPECT_FLOAT_EQ(-far, leaf->GetWorldToLocalMatrix()[12]);
    EXPECT_FLOAT_EQ(1.0f, leaf->GetWorldRotationAndScale().Get(0, 0));

    // A change at the top reaches the bottom and empties every cache on the way.
    root->SetLocalPosition(Vector3f(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(std::vector<int>({ChangePosition}), ChangeFlagsSeenBy(receiver));
    EXPECT_FALSE(leaf->HasCachedMatrix());
    EXPECT_FLOAT_EQ(3.0f, leaf->GetLocalToWorldMatrix()[13]);

    MessageData data(kMessageParameterInt, 7);
    root->SendEngineMessageToHierarchy(kOnTransformChanged, data);
    EXPECT_EQ(std::vector<int>({ChangePosition, 7}), ChangeFlagsSeenBy(receiver));
}

TEST_F(DeepHierarchyTest, TheChainIsMovedSwitchedOffSearchedAndDestroyed)
{
    Transform* holder = NewActiveObjectWithTransform("holder");
    holder->SetLocalPosition(Vector3f(0.0f, 5.0f, 0.0f));
    ASSERT_TRUE(root->SetParent(holder));
    EXPECT_EQ(holder, leaf->GetRoot());
    ExpectNear(leaf->GetPosition(), Vector3f(float(kDepth - 1), 0.0f, 0.0f));
    EXPECT_FALSE(root->SetParent(leaf)) << "under its own descendant";

    root->GetGameObject()->SetActive(false);
    EXPECT_EQ(std::vector<std::string>({"deactivate link 0"}), RecordingComponent::ComponentCalls());
    EXPECT_FALSE(leaf->GetGameObject()->IsActive());
    // On again: every Transform wakes, and leaves the woken ones below it to their own wake-up.
    RecordingComponent::ComponentCalls().clear();
    root->GetGameObject()->SetActive(true);
    EXPECT_EQ(std::vector<std::string>({"awake link 8"}), RecordingComponent::ComponentCalls());
    EXPECT_TRUE(leaf->GetGameObject()->IsActive());

    dynamic_array<Component*> found(kMemTempAlloc);
    CollectComponentsInChildren(*holder->GetGameObject(), true, kRecordingComponentA, found);
    ASSERT_EQ(1u, found.size());
    EXPECT_EQ(receiver, found[0]);

    const int32_t leafID = leaf->GetGameObject()->GetInstanceID();
    DestroyObjectImmediateChecked(root->GetGameObject());
    EXPECT_EQ(nullptr, InstanceIDMap::Lookup(leafID));
    EXPECT_EQ(0, holder->GetChildCount());
}
TEST_F(DeepHierarchyTest, TheChainIsSwitchedOffFromTheBottomUpAndOnAgainFromTheTopDown)
{
    // Each pass leaves out the branch below it that is already off: one step per object.
    for (Transform* at = leaf; at != nullptr; at = at->GetParent())
        at->GetGameObject()->SetActive(false);
    EXPECT_EQ(std::vector<std::string>({"deactivate link 0"}), RecordingComponent::ComponentCalls());
    EXPECT_FALSE(root->GetGameObject()->IsActive());
    RecordingComponent::ComponentCalls().clear();

    std::vector<Transform*> chain;
    for (Transform* at = leaf; at != nullptr; at = at->GetParent())
        chain.push_back(at);
    for (size_t i = chain.size(); i-- > 0;)
    {
        chain[i]->GetGameObject()->SetActive(true);
        EXPECT_TRUE(chain[i]->GetGameObject()->IsActive());
        if (i > 0 && chain[i - 1]->GetGameObject()->IsActive())
        {
            ADD_FAILURE() << "active below an object that is off itself";
            break;
        }
    }
    EXPECT_EQ(std::vector<std::string>({"awake link 8"}), RecordingComponent::ComponentCalls());
    EXPECT_TRUE(leaf->GetGameObject()->IsActive());
}
}  // namespace
