// Culling an Animation by the visibility of the renderers below it: invisible it is not
// advanced, and a renderer that comes into view brings it up to date in the same frame; a
// renderer that goes away is forgotten.
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/tests/AnimationTestClock.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Renderers/tests/RendererTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

namespace {
/// A key whose two slopes are `slope`.
Keyframe SlopedKey(float time, float value, float slope)
{
    Keyframe key(time, value);
    key.inSlope = key.outSlope = slope;
    return key;
}

// Fixture for an Animation that is culled by renderers. SetUp adds the animation classes, the
// manager and a hand-driven clock to the base fixture. AnimateMoving plays a clip whose x position
// equals the play time in seconds, so a position read back tells which moment was last sampled.
class AnimationCullingTest : public RendererTest {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        // The renderer classes are up; the animation classes and their manager join them.
        AddClassRegistrationHook(Motion::kClassID, RegisterClass_Motion, nullptr, nullptr, nullptr);
        AddClassRegistrationHook(AnimationClip::kClassID, RegisterClass_AnimationClip, nullptr, nullptr, nullptr);
        AddClassRegistrationHook(Animation::kClassID, RegisterClass_Animation, nullptr, nullptr, nullptr);
        // Comes after the three hooks, because they have to be in place when the classes are
        // initialized.
        Object::InitializeAllClasses();
        CreateAnimationManager();
        SetAnimationClipChangedCallback(OnAnimationClipChanged);
        // The clock is a member of this fixture, so TearDown has to take the pointer back before
        // the fixture dies.
        SetTimeManagerInterface(&m_Clock);
    }
    void TearDown() override
    {
        // The base teardown goes first, while the clock, the clip callback and the manager are
        // still in place; the manager goes last.
        RendererTest::TearDown();
        SetTimeManagerInterface(nullptr);
        SetAnimationClipChangedCallback(nullptr);
        DestroyAnimationManager();
    }
    // Both keys have slope 1 and lie on the line from (0, 0) to (10, 10), so the curve is
    // straight: at 2 seconds x is 2. The culling type is set before the clip is added and played,
    // so play starts under culling.
    Animation& AnimateMoving(GameObject& gameObject)
    {
        AnimationClip* clip = static_cast<AnimationClip*>(
            Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Objects.push_back(clip->GetInstanceID());
        clip->SetName("move");
        AnimationCurve curve;
        curve.AddKey(SlopedKey(0.0f, 0.0f, 1.0f));
        curve.AddKey(SlopedKey(10.0f, 10.0f, 1.0f));
        clip->SetCurve("", 4, 0, "localPosition.x", &curve);
        Animation& animation = Add<Animation>(gameObject);
        animation.AwakeAfterLoad(kDefaultAwakeFromLoad);
        animation.SetCullingType(Animation::kCullingBasedOnRenderers);
        animation.AddClip(*clip, "move", INT_MIN, INT_MAX, false);
        animation.Play("move", 0);
        return animation;
    }
    // Time moves before the manager updates, so the update samples the new moment. A test that
    // wants time to pass without an update moves m_Clock directly.
    void Frame(double seconds)
    {
        m_Clock.now += seconds;
        GetAnimationManager()->Update();
    }

    AnimationTestClock m_Clock;
};
}

TEST_F(AnimationCullingTest, AnInvisibleAnimationWaitsAndComesUpToDateWhenARendererBecomesVisible)
{
    MeshRenderer& renderer = NewMeshRenderer(nullptr);
    GameObject& root = *renderer.GetGameObject();
    Animation& animation = AnimateMoving(root);
    ASSERT_EQ(Animation::CullingRenderers({&renderer}), animation.GetCullingRenderers());
    EXPECT_FALSE(animation.IsVisible());
    EXPECT_FALSE(animation.IsRegistered());
    Frame(1.0);
    EXPECT_EQ(0.0f, root.QueryComponent<Transform>()->GetLocalPosition().x) << "not advanced while invisible";

    // The clock moves but the manager does not update, so the position checked next can come only
    // from BecameVisible: 1 second of the culled frame plus 1 makes x 2.
    m_Clock.now += 1.0;
    renderer.BecameVisible();
    EXPECT_TRUE(animation.IsRegistered());
    EXPECT_NEAR(2.0f, root.QueryComponent<Transform>()->GetLocalPosition().x, 1e-4) << "updated at once";

    renderer.BecameInvisible();
    EXPECT_FALSE(animation.IsRegistered());
    // Made visible again so that the destruction below meets a registered animation.
    renderer.BecameVisible();
    DestroyWithComponents(root);
}

TEST_F(AnimationCullingTest, TheComponentsListsAreChargedToTheAnimationLabel)
{
    MeshRenderer& renderer = NewMeshRenderer(nullptr);
    GameObject& root = *renderer.GetGameObject();
    Animation& animation = AnimateMoving(root);
    // A queued play gives the queue an element, and with it a block whose allocator can be looked
    // up below.
    ASSERT_NE(nullptr, animation.PlayQueued("move", Animation::kCompleteOthers, Animation::kStopSameLayer));
    MemoryManager& memory = GetMemoryManager();
    BaseAllocator* animationHeap = memory.GetAllocator(kMemAnimation);
    // If both labels shared one allocator, the comparisons below would hold even for lists charged
    // to the wrong label.
    ASSERT_NE(animationHeap, memory.GetAllocator(kMemNewDelete)) << "the labels must be told apart";
    EXPECT_EQ(animationHeap, memory.FindAllocator(animation.GetStates().data())) << "states";
    EXPECT_EQ(animationHeap, memory.FindAllocator(animation.GetClips().data())) << "clips";
    EXPECT_EQ(animationHeap, memory.FindAllocator(animation.GetCullingRenderers().data())) << "culling renderers";
    EXPECT_EQ(animationHeap, memory.FindAllocator(animation.GetQueue().data())) << "queue";
    // The synced layers are a set of nodes: a new layer is one more block of the label, a layer
    // synced again none.
    const size_t before = animationHeap->GetNumberOfAllocations();
    animation.SyncLayer(3);
    EXPECT_EQ(before + 1, animationHeap->GetNumberOfAllocations()) << "synced layers";
    animation.SyncLayer(3);
    EXPECT_EQ(before + 1, animationHeap->GetNumberOfAllocations()) << "a layer is synced once";
    DestroyWithComponents(root);
}

TEST_F(AnimationCullingTest, ARendererThatGoesAwayIsForgotten)
{
    GameObject& root = NewObject();
    MeshRenderer& child = NewMeshRenderer(nullptr);
    // The child is attached before the animation is set up, so the search for culling renderers
    // finds it below the root.
    child.GetGameObject()->QueryComponent<Transform>()->SetParent(root.QueryComponent<Transform>(), 0);
    Animation& animation = AnimateMoving(root);
    ASSERT_EQ(1u, animation.GetCullingRenderers().size()) << "the first renderer of each object below";
    child.BecameVisible();
    EXPECT_TRUE(animation.IsRegistered());
    // Only the child goes; the animation on the root lives on. The test never calls
    // BecameInvisible, so the unregistering checked below follows from losing the last visible
    // renderer.
    DestroyWithComponents(*child.GetGameObject());
    EXPECT_TRUE(animation.GetCullingRenderers().empty());
    EXPECT_FALSE(animation.IsRegistered());
}
