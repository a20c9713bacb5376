// The animator component in its manager: which animators are listed and where, which frames run
// its passes, a clip played into a hierarchy, culling without renderers, root motion handed to a
// behaviour, one-shot sampling, the same results on any number of workers, a controller read again
// while animators play it, and humanoids walking by their root motion (a rigidbody's velocity, or
// its kinematic move) and hearing their IK layers.
#include "Runtime/Animation/ClipSampling.h"
#include "Runtime/Animator/AnimationSetBindings.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/MuscleClipPose.h"
#include "Runtime/Animator/tests/AnimatorTestWorld.h"
#include "Runtime/Animator/tests/EvaluationTestSupport.h"
#include "Runtime/Animator/tests/HumanoidAvatarTestSupport.h"
#include "Runtime/Animator/tests/HumanoidClipTestSupport.h"
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Platform/PhysX/NxActor.h"
#include "Platform/PhysX/NxShape.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsClassRegistration.h"
#include "Runtime/Physics/PhysicsHost.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Renderers/RendererAnimationBinding.h"
#include "Runtime/Shaders/Material.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace {
class AnimatorComponentTest : public AnimatorWorldTest {
protected:
    /// A root with the animator's game object name and a child "Child" at (5, 0, 0) whose x the
    /// clip moves from 0 to 1 in one second.
    struct Rig {
        GameObject* root;
        GameObject* child;
    };
    Rig NewRig()
    {
        Rig rig{&NewObject("Root"), nullptr};
        rig.child = &NewObject("Child", rig.root);
        TransformOf(*rig.child).SetLocalPosition(Vector3f(5.0f, 0.0f, 0.0f));
        return rig;
    }
    AnimationClip& ChildClip(float length = 1.0f)
    {
        return NewLinearClip({PositionOf("Child")}, length, {0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 0.0f});
    }
    static float ChildX(const Rig& rig) { return TransformOf(*rig.child).GetLocalPosition().x; }

    static AnimatorManager& Manager() { return *GetAnimatorManager(); }
};

TEST_F(AnimatorComponentTest, OnlyAnimatorsThatCanPlayAreListedInTheListOfTheirUpdateMode)
{
    AnimatorController& controller = NewOneClipController(ChildClip());

    GameObject& bare = NewObject("Bare");
    Animator& withoutController = AddAnimator(bare, nullptr);
    EXPECT_EQ(-1, withoutController.GetUpdateListIndex());
    EXPECT_EQ(-1, withoutController.GetPhysicsListIndex());

    GameObject& sleeping = NewObject("Sleeping");
    sleeping.SetActive(false);
    Animator& inactive = AddAnimator(sleeping, &controller);
    EXPECT_EQ(-1, inactive.GetUpdateListIndex());
    sleeping.SetActive(true);
    ASSERT_EQ(1u, Manager().GetAnimators().size());
    EXPECT_EQ(&inactive, Manager().GetAnimators()[0]);

    Animator& second = AddAnimator(NewObject("Second"), &controller);
    Animator& third = AddAnimator(NewObject("Third"), &controller);
    ASSERT_EQ(3u, Manager().GetAnimators().size());
    // Removing the middle one moves the last into its place.
    second.GetGameObject()->SetActive(false);
    ASSERT_EQ(2u, Manager().GetAnimators().size());
    EXPECT_EQ(&third, Manager().GetAnimators()[1]);
    EXPECT_EQ(1, third.GetUpdateListIndex());
    EXPECT_EQ(-1, second.GetUpdateListIndex());

    // Animating with physics moves a loaded animator to the fixed-step list.
    third.SetUpdateMode(Animator::kUpdateAnimatePhysics);
    third.AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(1u, Manager().GetAnimators().size());
    ASSERT_EQ(1u, Manager().GetFixedAnimators().size());
    EXPECT_EQ(&third, Manager().GetFixedAnimators()[0]);
    EXPECT_EQ(-1, third.GetUpdateListIndex());
    EXPECT_EQ(0, third.GetPhysicsListIndex());

    // Reset returns the settings but keeps both references.
    third.SetCullingMode(Animator::kCullingBasedOnRenderers);
    third.SetApplyRootMotion(false);
    third.Reset();
    EXPECT_EQ(Animator::kUpdateNormal, third.GetUpdateMode());
    EXPECT_EQ(Animator::kCullingAlwaysAnimate, third.GetCullingMode());
    EXPECT_TRUE(third.GetApplyRootMotion());
    EXPECT_EQ(controller.GetInstanceID(), third.GetController().GetInstanceID());
}

TEST_F(AnimatorComponentTest, PassesRunOnlyWhileTheirTimeAdvances)
{
    // The child starts at x = 5; any pass that writes puts it on the clip (x = the clip's time).
    struct Case {
        const char* name;
        int updateMode;
        float deltaTime, fixedDeltaTime, timeScale;
        double realDeltaTime;
        bool fixedPasses;
        float expectedX;
    };
    const Case cases[] = {
        {"scaled frame", Animator::kUpdateNormal, 0.25f, 0.0f, 1.0f, 0.25, false, 0.25f},
        {"paused: the frame passes still run", Animator::kUpdateNormal, 0.0f, 0.0f, 0.0f, 0.25, false, 0.0f},
        {"paused on unscaled time", Animator::kUpdateUnscaledTime, 0.0f, 0.0f, 0.0f, 0.25, false, 0.25f},
        {"no time at scale 1", Animator::kUpdateNormal, 0.0f, 0.0f, 1.0f, 0.25, false, 5.0f},
        {"fixed step", Animator::kUpdateAnimatePhysics, 0.0f, 0.125f, 1.0f, 0.0, true, 0.125f},
        {"fixed step of 0", Animator::kUpdateAnimatePhysics, 0.25f, 0.0f, 1.0f, 0.25, true, 5.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Rig rig = NewRig();
        Animator& animator = AddAnimator(*rig.root, &NewOneClipController(ChildClip()), nullptr, c.updateMode);
        TestTimes().deltaTime = c.deltaTime;
        TestTimes().fixedDeltaTime = c.fixedDeltaTime;
        TestTimes().timeScale = c.timeScale;
        TestTimes().realDeltaTime = c.realDeltaTime;
        // Both kinds of pass run every time; only those of the animator's list reach it.
        Manager().FixedUpdateFirstPass();
        Manager().FixedUpdateSecondPass();
        Manager().UpdateFirstPass();
        Manager().UpdateSecondPass();
        EXPECT_NEAR(c.expectedX, ChildX(rig), 1e-5f);
        DestroyGameObjectHierarchy(*rig.root);
        (void)animator;
    }
}

TEST_F(AnimatorComponentTest, AFirstPassAtNoTimeKeepsTheFirstEvaluationPending)
{
    Rig rig = NewRig();
    Animator& animator = AddAnimator(*rig.root, &NewOneClipController(ChildClip()));
    TestTimes().timeScale = 0.0f;
    TestTimes().realDeltaTime = 0.25;
    Manager().UpdateFirstPass();
    Manager().UpdateSecondPass();
    ASSERT_TRUE(animator.IsBound());
    EXPECT_TRUE(animator.GetEvaluationSet().m_AvatarMemory->m_FirstEval);
    RunAnimatorFrame(0.25f);
    EXPECT_FALSE(animator.GetEvaluationSet().m_AvatarMemory->m_FirstEval);
}

TEST_F(AnimatorComponentTest, TheChildFollowsTheClipFrameByFrameAcrossAnExitTimeTransition)
{
    // State 0 plays clip 0 (x from 0 to 1 in a second) and leaves for state 1 at its end through
    // an instant exit-time transition; state 1 plays clip 1, which holds y at 7.
    Rig rig = NewRig();
    AnimationClip& first = ChildClip();
    AnimationClip& second = NewLinearClip({PositionOf("Child")}, 1.0f, {3.0f, 7.0f, 0.0f}, {3.0f, 7.0f, 0.0f});
    AnimatorController& controller = NewController({&first, &second}, [](ConstantBuilder& build) {
        TransitionConstant* leave = build.Transition(1, {build.Condition(kConditionExitTime, 0, 0.0f, 1.0f)});
        leave->m_TransitionDuration = 0.0f;
        return LayeredController(build, {build.Machine({ClipState(build, 0, {leave}), ClipState(build, 1)})});
    });
    AddAnimator(*rig.root, &controller);
    for (int frame = 1; frame <= 3; ++frame)
    {
        RunAnimatorFrame(0.25f);
        const Vector3f position = TransformOf(*rig.child).GetLocalPosition();
        EXPECT_NEAR(0.25f * frame, position.x, 1e-5f) << frame;
        EXPECT_NEAR(0.5f * frame, position.y, 1e-5f) << frame;
    }
    for (int frame = 0; frame < 4; ++frame)
        RunAnimatorFrame(0.25f);
    EXPECT_NEAR(3.0f, ChildX(rig), 1e-5f);
    EXPECT_NEAR(7.0f, TransformOf(*rig.child).GetLocalPosition().y, 1e-5f);
}

// An object-reference curve swaps the child renderer's material: its sample, rising from 0 to 2 in
// the clip's second, names entry 0, 1 or 2 of the clip's table by its whole part, so each material
// holds until the sample reaches the next one.
TEST_F(AnimatorComponentTest, AnObjectReferenceCurveHoldsEachMaterialUntilTheNextEntry)
{
    Rig rig = NewRig();
    Renderer& renderer = static_cast<Renderer&>(AddComponent(*rig.child, MeshRenderer::kClassID));
    renderer.SetMaterialCount(1);
    Object* materials[3];
    for (Object*& material : materials)
        material = Object::Produce(Material::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    GenericBinding slot;
    slot.path = PathHash("Child");
    slot.attribute = 0;
    slot.classID = MeshRenderer::kClassID;
    slot.customType = kRendererMaterialSlotBindingType;
    slot.isPPtrCurve = 1;
    AnimationClip& clip = NewLinearClip({slot}, 1.0f, {0.0f}, {2.0f}, false);
    for (Object* material : materials)
        clip.GetClipBindingConstant().pptrCurveMapping.push_back(PPtr<Object>(material->GetInstanceID()));
    AddAnimator(*rig.root, &NewOneClipController(clip));

    // Samples 0.5, 1, 1.5 and 2 (the clip's end).
    const int expected[] = {0, 1, 1, 2};
    for (int frame = 0; frame < 4; ++frame)
    {
        RunAnimatorFrame(0.25f);
        EXPECT_EQ(materials[expected[frame]]->GetInstanceID(), renderer.GetMaterialPPtr(0).GetInstanceID())
            << "frame " << frame + 1;
    }
    for (Object* material : materials)
        DestroySingleObject(material);
}

TEST_F(AnimatorComponentTest, ACulledAnimatorAdvancesUnseenAndCatchesUpWhenItComesIntoView)
{
    Rig rig = NewRig();
    Animator& animator = AddAnimator(*rig.root, &NewOneClipController(ChildClip()), nullptr, Animator::kUpdateNormal,
                                     Animator::kCullingBasedOnRenderers);
    EXPECT_FALSE(animator.IsVisible());
    for (int frame = 0; frame < 2; ++frame)
        RunAnimatorFrame(0.25f);
    EXPECT_EQ(5.0f, ChildX(rig));
    // Coming into view updates it at once, at the time its state machine reached meanwhile.
    TestTimes().deltaTime = 0.125f;
    animator.SetVisible(true);
    EXPECT_NEAR(0.625f, ChildX(rig), 1e-5f);
}

TEST_F(AnimatorComponentTest, AWatchedRendererComingIntoViewUpdatesTheAnimatorAndItsDestructionHidesIt)
{
    Rig rig = NewRig();
    Renderer& renderer = static_cast<Renderer&>(AddComponent(*rig.child, kMeshRendererClassID));
    Animator& animator = AddAnimator(*rig.root, &NewOneClipController(ChildClip()), nullptr, Animator::kUpdateNormal,
                                     Animator::kCullingBasedOnRenderers);
    ASSERT_EQ(1u, animator.GetCullingRenderers().size());
    RunAnimatorFrame(0.25f);
    EXPECT_EQ(5.0f, ChildX(rig));
    // The renderer's event brings the animator up to date in the same frame.
    TestTimes().deltaTime = 0.25f;
    renderer.BecameVisible();
    EXPECT_TRUE(animator.IsVisible());
    EXPECT_NEAR(0.5f, ChildX(rig), 1e-5f);
    RunAnimatorFrame(0.25f);
    EXPECT_NEAR(0.75f, ChildX(rig), 1e-5f);

    DestroyObjectImmediateChecked(&renderer);
    EXPECT_TRUE(animator.GetCullingRenderers().empty());
    EXPECT_FALSE(animator.IsVisible());
    RunAnimatorFrame(0.25f);
    EXPECT_NEAR(0.75f, ChildX(rig), 1e-5f);
}

TEST_F(AnimatorComponentTest, ABehaviourTakingTheRootMotionHearsEachFirstPassAndTheObjectStays)
{
    Rig rig = NewRig();
    TransformOf(*rig.root).SetPosition(Vector3f(2.0f, 0.0f, 0.0f));
    AddScript(*rig.root, "MoveListener");
    AddAnimator(*rig.root, &NewOneClipController(ChildClip()));
    TakeAnimatorTrace();
    RunAnimatorFrame(0.25f);
    EXPECT_EQ("move;", TakeAnimatorTrace());
    RunAnimatorFrame(0.25f);
    EXPECT_EQ("move;", TakeAnimatorTrace());
    const Vector3f position = TransformOf(*rig.root).GetPosition();
    EXPECT_EQ(2.0f, position.x);
    EXPECT_EQ(0.0f, position.y);
    EXPECT_NEAR(0.5f, ChildX(rig), 1e-5f);
}

TEST_F(AnimatorComponentTest, ARootMotionScriptThatDestroysItsObjectLeavesThePassIntact)
{
    Rig rig = NewRig();
    AddScript(*rig.root, "MoveDestroyer");
    AddAnimator(*rig.root, &NewOneClipController(ChildClip()));
    Rig other = NewRig();
    AddAnimator(*other.root, &NewOneClipController(ChildClip()));
    TakeAnimatorTrace();
    RunAnimatorFrame(0.25f);
    EXPECT_EQ("move;still there True;", TakeAnimatorTrace());
    EXPECT_NEAR(0.25f, ChildX(rig), 1e-5f);
    EXPECT_NEAR(0.25f, ChildX(other), 1e-5f);
}

TEST_F(AnimatorComponentTest, WithoutRootBindingsAndRootMotionTheTransformStaysAndTheAvatarFollowsIt)
{
    Rig rig = NewRig();
    Animator& animator = AddAnimator(*rig.root, &NewOneClipController(ChildClip()));
    animator.SetApplyRootMotion(false);
    RunAnimatorFrame(0.25f);
    TransformOf(*rig.root).SetPosition(Vector3f(0.0f, 4.0f, 0.0f));
    RunAnimatorFrame(0.25f);
    EXPECT_EQ(4.0f, TransformOf(*rig.root).GetPosition().y);
    ASSERT_TRUE(animator.IsBound());
    EXPECT_EQ(4.0f, animator.GetEvaluationSet().m_AvatarMemory->m_AvatarX.t.y);
}

TEST_F(AnimatorComponentTest, SamplingPosesAnimatorClipsOnlyAndLeavesThePlayingStateAlone)
{
    Rig rig = NewRig();
    AnimationClip& clip = ChildClip();
    Animator& animator = AddAnimator(*rig.root, &NewOneClipController(clip));
    RunAnimatorFrame(0.25f);

    EXPECT_TRUE(animator.Sample(clip, 0.75f));
    EXPECT_NEAR(0.75f, ChildX(rig), 1e-5f);
    EXPECT_NEAR(1.5f, TransformOf(*rig.child).GetLocalPosition().y, 1e-5f);

    AnimationClip* legacy =
        static_cast<AnimationClip*>(Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    legacy->SetAnimationType(AnimationClip::kLegacy);
    EXPECT_FALSE(animator.Sample(*legacy, 0.5f));
    EXPECT_NEAR(0.75f, ChildX(rig), 1e-5f);

    // The next frame continues from where the controller was, not from the sample.
    RunAnimatorFrame(0.25f);
    EXPECT_NEAR(0.5f, ChildX(rig), 1e-5f);
}

TEST_F(AnimatorComponentTest, SamplingAnAnimatedObjectGoesThroughItsAnimator)
{
    AnimationClip& clip = ChildClip();
    Rig animated = NewRig();
    AddAnimator(*animated.root, &NewOneClipController(clip));
    SampleAnimation(*animated.root, clip, 0.5f, 0);
    EXPECT_NEAR(0.5f, ChildX(animated), 1e-5f);
    EXPECT_NEAR(1.0f, TransformOf(*animated.child).GetLocalPosition().y, 1e-5f);
}

TEST_F(AnimatorComponentTest, OneWorkerAndEightGiveTheSameBits)
{
    const int kAnimators = 12;
    auto run = [&](int workers) {
        std::unique_ptr<JobScheduler> scheduler(new JobScheduler(workers, 4, 0));
        SetAnimatorJobScheduler(scheduler.get());
        std::vector<Rig> rigs;
        AnimatorController& controller = NewOneClipController(ChildClip(0.7f));
        for (int i = 0; i < kAnimators; ++i)
        {
            rigs.push_back(NewRig());
            Animator& animator = AddAnimator(*rigs.back().root, &controller);
            animator.SetSpeed(1.0f + 0.1f * float(i));
        }
        for (int frame = 0; frame < 5; ++frame)
            RunAnimatorFrame(0.0625f + 0.01f * float(frame));
        std::vector<Vector3f> positions;
        for (const Rig& rig : rigs)
        {
            positions.push_back(TransformOf(*rig.child).GetLocalPosition());
            DestroyGameObjectHierarchy(*rig.root);
        }
        SetAnimatorJobScheduler(nullptr);
        return positions;
    };
    const std::vector<Vector3f> one = run(1);
    const std::vector<Vector3f> eight = run(8);
    ASSERT_EQ(one.size(), eight.size());
    EXPECT_EQ(0, std::memcmp(one.data(), eight.data(), one.size() * sizeof(Vector3f)));
    EXPECT_NE(one.front().x, one.back().x);
}
TEST_F(AnimatorComponentTest, WithWorkersWhatHangsBelowAnAnimatedTransformFollowsIt)
{
    // The output jobs invalidate the transforms below the animated ones; a nested animator's
    // hierarchy is left to the main thread, as its own job writes there at the same time.
    std::unique_ptr<JobScheduler> scheduler(new JobScheduler(4, 4, 0));
    SetAnimatorJobScheduler(scheduler.get());
    AnimatorController& controller = NewOneClipController(ChildClip());
    std::vector<Rig> rigs;
    std::vector<GameObject*> props;
    for (int i = 0; i < 8; ++i)
    {
        rigs.push_back(NewRig());
        AddAnimator(*rigs.back().root, &controller);
        props.push_back(&NewObject("Prop", rigs.back().child));
        TransformOf(*props.back()).SetLocalPosition(Vector3f(0.0f, 0.0f, 1.0f));
    }
    Rig nested = NewRig();
    TransformOf(*nested.root).SetParent(&TransformOf(*rigs[0].child), 0);
    AddAnimator(*nested.root, &controller);
    GameObject& nestedProp = NewObject("Prop", nested.child);
    // World matrices read before the frame are cached.
    for (GameObject* prop : props)
        EXPECT_NEAR(5.0f, TransformOf(*prop).GetLocalToWorldMatrix().GetPosition().x, 1e-5f);
    EXPECT_NEAR(10.0f, TransformOf(nestedProp).GetLocalToWorldMatrix().GetPosition().x, 1e-5f);

    RunAnimatorFrame(0.5f);
    for (GameObject* prop : props)
    {
        const Vector3f position = TransformOf(*prop).GetLocalToWorldMatrix().GetPosition();
        EXPECT_NEAR(0.5f, position.x, 1e-5f);
        EXPECT_NEAR(1.0f, position.y, 1e-5f);
        EXPECT_NEAR(1.0f, position.z, 1e-5f);
    }
    const Vector3f nestedPosition = TransformOf(nestedProp).GetLocalToWorldMatrix().GetPosition();
    EXPECT_NEAR(1.0f, nestedPosition.x, 1e-5f);
    EXPECT_NEAR(2.0f, nestedPosition.y, 1e-5f);
    DestroyGameObjectHierarchy(*nested.root);
    for (const Rig& rig : rigs)
        DestroyGameObjectHierarchy(*rig.root);
    SetAnimatorJobScheduler(nullptr);
}

TEST_F(AnimatorComponentTest, AnEventHandlerThatDeactivatesOrDestroysItsObjectEndsOnlyThatAnimatorsEvents)
{
    struct Case {
        const char* handler;
        const char* expectedTrace;
    };
    // Immediate destruction is refused (with a logged error) while the events run: the handler
    // still sees its object, and the later event of the same pass still fires.
    const Case cases[] = {
        {"Deactivate", "deactivate a;other a;other b;"},
        {"DestroyNow", "destroy a;still there True;b;other a;other b;"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.handler);
        auto clipWithEvents = [&](const char* first, const char* second, const char* prefix) -> AnimationClip& {
            AnimationClip& clip = ChildClip();
            AnimationEvent event;
            event.time = 0.1f;
            event.functionName = first;
            event.data = (std::string(prefix) + "a").c_str();
            clip.AddEvent(event);
            event.time = 0.2f;
            event.functionName = second;
            event.data = (std::string(prefix) + "b").c_str();
            clip.AddEvent(event);
            return clip;
        };
        Rig rig = NewRig();
        AddScript(*rig.root, "EventListener");
        AddAnimator(*rig.root, &NewOneClipController(clipWithEvents(c.handler, "Mark", "")));
        Rig other = NewRig();
        AddScript(*other.root, "EventListener");
        AddAnimator(*other.root, &NewOneClipController(clipWithEvents("Mark", "Mark", "other ")));
        TakeAnimatorTrace();
        RunAnimatorFrame(0.25f);
        EXPECT_EQ(c.expectedTrace, TakeAnimatorTrace());
        EXPECT_NEAR(0.25f, ChildX(other), 1e-5f);
        DestroyGameObjectHierarchy(*other.root);
    }
}

TEST_F(AnimatorComponentTest, AnimatorsSharingAnAvatarRebindWhenItIsLoadedAgain)
{
    Avatar& avatar = NewAvatar([](ConstantBuilder& build) { return build.GenericAvatar(); });
    AnimatorController& controller = NewOneClipController(ChildClip());
    Rig first = NewRig();
    Rig second = NewRig();
    Animator& one = AddAnimator(*first.root, &controller, &avatar);
    Animator& two = AddAnimator(*second.root, &controller, &avatar);
    RunAnimatorFrame(0.25f);
    ASSERT_TRUE(one.IsBound());
    ASSERT_TRUE(two.IsBound());
    avatar.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
    EXPECT_FALSE(one.IsBound());
    EXPECT_FALSE(two.IsBound());
    // The next frame binds both again and starts their state machines afresh.
    RunAnimatorFrame(0.25f);
    EXPECT_TRUE(one.IsBound());
    EXPECT_TRUE(two.IsBound());
    EXPECT_NEAR(0.25f, ChildX(first), 1e-5f);
    EXPECT_NEAR(0.25f, ChildX(second), 1e-5f);
}

TEST_F(AnimatorComponentTest, AControllerReadAgainWhileItPlaysUnbindsItsAnimatorsWhichThenPlayTheNewOne)
{
    Rig rig = NewRig();
    AnimationClip& clip = ChildClip();
    AnimatorController& controller = NewOneClipController(clip);
    Animator& animator = AddAnimator(*rig.root, &controller);
    RunAnimatorFrame(0.25f);
    EXPECT_NEAR(0.25f, ChildX(rig), 1e-5f);
    ASSERT_TRUE(animator.IsBound());

    // The stored form of a controller of three layers over two clips, read into the one playing.
    AnimationClip& slow = ChildClip(4.0f);
    AnimatorController& layered = NewController({&slow, &clip}, [](ConstantBuilder& build) {
        return LayeredController(build, {build.Machine({ClipState(build, 0)}), build.Machine({ClipState(build, 1)}),
                                         build.Machine({ClipState(build, 0)})});
    });
    dynamic_array<uint8_t> bytes(kMemDynamicArray);
    WriteObjectToVector(layered, bytes);
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().Init(source, 0, bytes.size());
    controller.TransferRead(transfer);
    controller.AwakeAfterLoad(kDidLoadFromDisk);
    EXPECT_FALSE(animator.IsBound()) << "the animator let go of the old constant before it went";
    RunAnimatorFrame(0.25f);
    EXPECT_TRUE(animator.IsBound());
    ASSERT_NE(nullptr, controller.GetAsset());
    EXPECT_EQ(3u, controller.GetAsset()->m_LayerArray.count);
    ASSERT_NE(nullptr, controller.GetAnimationSetBindings());
    EXPECT_EQ(2u, controller.GetAnimationSetBindings()->animationSet->clipCount) << "bindings of the new clips";
    EXPECT_TRUE(std::isfinite(ChildX(rig)));
}

/// Animators on the evaluation tests' humanoid, playing humanoid clips.
class AnimatorHumanoidTest : public AnimatorComponentTest {
protected:
    /// The fixture's constant stays the fixture's: the avatar only points at it.
    Avatar& NewHumanoidAvatar()
    {
        return NewAvatar([this](ConstantBuilder&) { return m_Humanoid.avatar; });
    }
    /// A looping humanoid clip of one second with the slot curves.
    static AnimationClip& NewHumanoidClip(const std::vector<SlotCurve>& curves)
    {
        AnimationClip* clip =
            static_cast<AnimationClip*>(Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ConstantBuilder build(clip->GetClipAllocator());
        ClipMuscleConstant* muscle = BuildHumanoidClip(build, 1.0f, curves);
        muscle->m_LoopTime = true;
        clip->SetMuscleClip(muscle, 4096);
        clip->SetAnimationType(AnimationClip::kHumanoid);
        return *clip;
    }

    /// One layer over the whole body playing clip 0.
    static ControllerConstant* FullBodyLayer(ConstantBuilder& build)
    {
        ControllerConstant* controller = LayeredController(build, {build.Machine({ClipState(build, 0)})});
        InitFullHumanPoseMask(controller->m_LayerArray[0]->m_BodyMask);
        return controller;
    }

    HumanoidAvatarFixture m_Humanoid;
};

/// A humanoid whose avatar binds to a hierarchy of game objects named by its node paths.
class AnimatorHumanoidHierarchyTest : public AnimatorHumanoidTest {
protected:
    /// The fixture's nodes as game objects below a new root; the transforms by avatar node.
    std::vector<Transform*> NewSkeletonHierarchy() { return m_Skeleton.MakeHierarchy(TransformOf(NewObject("Human"))); }
    Avatar& NewHierarchyAvatar()
    {
        return NewAvatar([this](ConstantBuilder&) { return m_Skeleton.avatar; });
    }
    /// The transform of human bone b.
    Transform& Bone(const std::vector<Transform*>& nodes, uint32_t bone) const
    {
        return *nodes[m_Skeleton.AvatarNode(bone)];
    }

    HumanoidAvatarFixture m_Skeleton{HumanoidAvatarFixture::kPathHashedNodes};
};

TEST_F(AnimatorHumanoidTest, BuiltInRootMotionCarriesATransformWithoutABodyUnlessTurnedOff)
{
    AnimationClip& walk = NewHumanoidClip(TransformCurves(kMotionTransformSlot, xform(), Translation(0, 0, 1)));
    AnimatorController& controller = NewController({&walk}, FullBodyLayer);
    Avatar& avatar = NewHumanoidAvatar();
    for (const bool applied : {true, false})
    {
        SCOPED_TRACE(applied ? "applied" : "turned off");
        GameObject& walker = NewObject("Walker");
        TransformOf(walker).SetPosition(Vector3f(1.0f, 0.0f, 0.0f));
        Animator& animator = AddAnimator(walker, &controller, &avatar);
        animator.SetApplyRootMotion(applied);
        ASSERT_TRUE(animator.IsHuman());
        // Six quarter-second frames of the looping one-second walk: the fifth crosses the loop.
        float travelled = 0.0f;
        for (int frame = 0; frame < 6; ++frame)
        {
            RunAnimatorFrame(0.25f);
            travelled += animator.GetDeltaPosition().z;
            const Vector3f position = TransformOf(walker).GetPosition();
            EXPECT_NEAR(applied ? travelled : 0.0f, position.z, 1e-5f) << "frame " << frame;
            EXPECT_NEAR(1.0f, position.x, 1e-5f);
            ASSERT_TRUE(animator.IsBound());
            EXPECT_EQ(position.z, animator.GetEvaluationSet().m_AvatarMemory->m_AvatarX.t.z);
        }
        EXPECT_NEAR(1.5f, travelled, 1e-4f) << "across the loop the walk goes on forwards";
        DestroyGameObjectHierarchy(walker);
    }
}

/// Humanoids on rigidbodies: the physics classes beside the animator's, the physics manager made
/// as the first data file makes it, and a physics host that answers the animator's frame times
/// (the guarded inverse 1 for a frame without time, as the time manager's).
class AnimatorOnABodyTest : public AnimatorHumanoidTest {
protected:
    void RegisterMoreClasses() override
    {
        PhysicsHost host;
        host.deltaTime = [] { return TestTimes().deltaTime; };
        host.inverseDeltaTime = [] {
            const float delta = TestTimes().deltaTime;
            return delta > 1e-5f ? 1.0f / delta : 1.0f;
        };
        SetPhysicsHost(host);
        RegisterPhysicsClasses();
    }
    void SetUp() override
    {
        AnimatorHumanoidTest::SetUp();
        m_Physics = static_cast<PhysicsManager*>(
            Object::Produce(PhysicsManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInContext(ManagerContext::kPhysicsManager, m_Physics);
        m_Physics->AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
    }
    /// The tests take their bodies away first; the manager goes before the classes clean up.
    void TearDown() override
    {
        SetManagerInContext(ManagerContext::kPhysicsManager, nullptr);
        Object::PrepareForDelete(m_Physics);
        Object::DestroyAndFree(m_Physics);
        AnimatorHumanoidTest::TearDown();
        SetPhysicsHost(PhysicsHost());
    }

    PhysicsManager* m_Physics = nullptr;
};

TEST_F(AnimatorOnABodyTest, BuiltInRootMotionDrivesADynamicBodysVelocityAndMovesAKinematicOne)
{
    AnimationClip& walk = NewHumanoidClip(TransformCurves(kMotionTransformSlot, xform(), Translation(0, 0, 1)));
    AnimatorController& controller = NewController({&walk}, FullBodyLayer);
    Avatar& avatar = NewHumanoidAvatar();
    for (const bool kinematic : {false, true})
    {
        SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
        GameObject& walker = NewObject("Walker");
        TransformOf(walker).SetPosition(Vector3f(1.0f, 0.0f, 0.0f));
        Rigidbody& body = static_cast<Rigidbody&>(AddComponent(walker, Rigidbody::kClassID));
        ASSERT_NE(nullptr, body.GetActor());
        body.SetUseGravity(false);
        body.SetIsKinematic(kinematic);
        Animator& animator = AddAnimator(walker, &controller, &avatar);
        ASSERT_TRUE(animator.IsHuman());
        RunAnimatorFrame(0.25f);
        const float step = animator.GetDeltaPosition().z;
        ASSERT_GT(step, 0.1f);
        // The body took the motion: the animator left the transform where it was.
        EXPECT_NEAR(0.0f, TransformOf(walker).GetPosition().z, 1e-6f);
        if (kinematic)
            EXPECT_NEAR(step, body.GetActor()->getGlobalPosition().z, 1e-5f) << "moved by the step";
        else
        {
            EXPECT_NEAR(step / 0.25f, body.GetVelocity().z, 1e-4f) << "the step over the frame's time";
            EXPECT_NEAR(0.0f, body.GetVelocity().x, 1e-5f);
        }
        DestroyGameObjectHierarchy(walker);
    }
}

TEST_F(AnimatorOnABodyTest, AfterTheFirstPassWhatHangsBelowAMovedHumanoidFollowsItOnAnyWorkerCount)
{
    // Each first-pass job moves its humanoid where only the animator hears the move: the props
    // below are invalidated there. A body below one humanoid, or a collider on another's own
    // object, hears the move: the main thread moves those. Every count gives the same bits.
    AnimationClip& walk = NewHumanoidClip(TransformCurves(kMotionTransformSlot, xform(), Translation(0, 0, 1)));
    AnimatorController& controller = NewController({&walk}, FullBodyLayer);
    Avatar& avatar = NewHumanoidAvatar();
    auto run = [&](int workers) {
        SCOPED_TRACE(std::to_string(workers) + " workers");
        std::unique_ptr<JobScheduler> scheduler(workers > 0 ? new JobScheduler(workers, 4, 0) : nullptr);
        SetAnimatorJobScheduler(scheduler.get());
        std::vector<GameObject*> walkers;
        std::vector<GameObject*> props;
        for (int i = 0; i < 6; ++i)
        {
            walkers.push_back(&NewObject("Walker"));
            TransformOf(*walkers.back()).SetPosition(Vector3f(float(i), 0.0f, 0.0f));
            props.push_back(&NewObject("Prop", walkers.back()));
            TransformOf(*props.back()).SetLocalPosition(Vector3f(0.0f, 0.0f, 1.0f));
            AddAnimator(*walkers.back(), &controller, &avatar).SetSpeed(1.0f + 0.1f * float(i));
        }
        Rigidbody& body = static_cast<Rigidbody&>(AddComponent(*props[1], Rigidbody::kClassID));
        body.SetUseGravity(false);
        body.SetIsKinematic(true);
        Collider& collider = static_cast<Collider&>(AddComponent(*walkers[2], BoxCollider::kClassID));
        EXPECT_NE(nullptr, collider.GetShape());
        // World matrices read before the pass are cached.
        for (GameObject* prop : props)
            EXPECT_NEAR(1.0f, TransformOf(*prop).GetLocalToWorldMatrix().GetPosition().z, 1e-6f);
        TestTimes().deltaTime = 0.25f;
        TestTimes().realDeltaTime = 0.25f;
        GetAnimatorManager()->UpdateFirstPass();
        std::vector<Vector3f> positions;
        for (size_t i = 0; i < walkers.size(); ++i)
        {
            const Vector3f walker = TransformOf(*walkers[i]).GetPosition();
            EXPECT_GT(walker.z, 0.1f) << "walker " << i;
            const Vector3f prop = TransformOf(*props[i]).GetLocalToWorldMatrix().GetPosition();
            EXPECT_NEAR(walker.z + 1.0f, prop.z, 1e-5f) << "prop " << i;
            positions.insert(positions.end(), {walker, prop});
        }
        EXPECT_NEAR(positions[3].z, body.GetActor()->getGlobalPosition().z, 1e-5f) << "the body heard the move";
        if (collider.GetShape() != nullptr)
        {
            EXPECT_NEAR(positions[4].z, collider.GetShape()->getGlobalPose().position.z, 1e-5f)
                << "the collider heard the move";
        }
        for (GameObject* walker : walkers)
            DestroyGameObjectHierarchy(*walker);
        SetAnimatorJobScheduler(nullptr);
        return positions;
    };
    const std::vector<Vector3f> none = run(0);
    for (int workers : {1, 8})
    {
        const std::vector<Vector3f> some = run(workers);
        ASSERT_EQ(none.size(), some.size());
        EXPECT_EQ(0, std::memcmp(none.data(), some.data(), none.size() * sizeof(Vector3f))) << workers << " workers";
    }
    EXPECT_NE(none.front().z, none.back().z);
}

TEST_F(AnimatorHumanoidTest, SamplingAHumanoidTakesClipsWithCurvesOnlyAndLeavesThePlayingStateAlone)
{
    AnimationClip& walk = NewHumanoidClip(TransformCurves(kMotionTransformSlot, xform(), Translation(0, 0, 1)));
    Animator& animator = AddAnimator(NewObject("Human"), &NewController({&walk}, FullBodyLayer), &NewHumanoidAvatar());
    EXPECT_TRUE(animator.Sample(walk, 0.5f));
    AnimationClip* empty =
        static_cast<AnimationClip*>(Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    empty->SetAnimationType(AnimationClip::kHumanoid);
    EXPECT_FALSE(animator.Sample(*empty, 0.5f));
    // The sampling leaves the playing state alone.
    RunAnimatorFrame(0.25f);
    EXPECT_NEAR(0.25f, animator.GetDeltaPosition().z, 1e-5f);
}

TEST_F(AnimatorHumanoidTest, OnlyAHumanoidHearsItsIKLayerOncePerFrame)
{
    const ControllerRecipe ikOnLayer2 = [](ConstantBuilder& build) {
        ControllerConstant* controller = LayeredController(
            build, {build.Machine({ClipState(build, 0)}), build.Machine({ClipState(build, 0)}),
                    build.Machine({ClipState(build, 0)})});
        for (uint32_t i = 0; i < 3; ++i)
            controller->m_LayerArray[i]->m_IKPass = i == 2;
        return controller;
    };
    GameObject& human = NewObject("Human");
    AddScript(human, "IKListener");
    AddAnimator(human, &NewController({&NewHumanoidClip({})}, ikOnLayer2), &NewHumanoidAvatar());
    GameObject& generic = NewObject("Generic");
    AddScript(generic, "IKListener");
    AddAnimator(generic, &NewController({&ChildClip()}, ikOnLayer2));
    TakeAnimatorTrace();
    RunAnimatorFrame(0.25f);
    EXPECT_EQ("ik 2;", TakeAnimatorTrace());
    RunAnimatorFrame(0.25f);
    EXPECT_EQ("ik 2;", TakeAnimatorTrace());
}

TEST_F(AnimatorHumanoidHierarchyTest, AHeldMuscleTurnsOnlyItsBoneThroughTheUpdateAndThroughSampling)
{
    // Each muscle's value 1 is its bone's upper limit, 1 radian about the bone's z axis; feet IK
    // off, so that no goal bends the legs back.
    const struct {
        uint32_t muscle;
        HumanBone bone;
    } cases[] = {{21, kLeftLowerLeg}, {29, kRightLowerLeg}, {39, kLeftLowerArm}, {9, kHead}};
    const ControllerRecipe noFeetIK = [](ConstantBuilder& build) {
        StateConstant* state = ClipState(build, 0);
        state->m_IKOnFeet = false;
        ControllerConstant* controller = LayeredController(build, {build.Machine({state})});
        InitFullHumanPoseMask(controller->m_LayerArray[0]->m_BodyMask);
        return controller;
    };
    for (const auto& c : cases)
        for (const bool sampled : {false, true})
        {
            SCOPED_TRACE(std::string(GetMuscleName(c.muscle)) + (sampled ? ", sampled" : ", updated"));
            AnimationClip& clip = NewHumanoidClip({{kFirstBodyMuscleSlot + c.muscle, 1.0f, 1.0f}});
            const std::vector<Transform*> nodes = NewSkeletonHierarchy();
            Animator& animator =
                AddAnimator(*nodes[0]->GetGameObject(), &NewController({&clip}, noFeetIK), &NewHierarchyAvatar());
            ASSERT_TRUE(animator.IsHuman());
            if (sampled)
                ASSERT_TRUE(animator.Sample(clip, 0.5f));
            else
                RunAnimatorFrame(0.25f);
            for (uint32_t bone = kHips + 1; bone < kHumanBoneCount; ++bone)
            {
                const Quaternionf q = Bone(nodes, bone).GetLocalRotation();
                const float turn = bone == c.bone ? std::sin(0.5f) : 0.0f;
                EXPECT_NEAR(0.0f, std::fabs(q.x) + std::fabs(q.y), 1e-5f) << GetBoneName(bone);
                EXPECT_NEAR(turn, q.z, 1e-5f) << GetBoneName(bone);
                const Float4& rest = m_Skeleton.avatarPose->x[m_Skeleton.AvatarNode(bone)].t;
                const Vector3f t = Bone(nodes, bone).GetLocalPosition();
                EXPECT_NEAR(0.0f, std::fabs(t.x - rest.x) + std::fabs(t.y - rest.y) + std::fabs(t.z - rest.z), 1e-5f)
                    << GetBoneName(bone);
            }
            // The hips carry the body; the prop is no human bone and keeps its place.
            EXPECT_NE(m_Skeleton.avatarPose->x[m_Skeleton.AvatarNode(kHips)].t.y, Bone(nodes, kHips).GetLocalPosition().y);
            EXPECT_EQ(Vector3f(1.0f, 0.0f, 0.0f), nodes[m_Skeleton.PropNode()]->GetLocalPosition());
            DestroyGameObjectHierarchy(*nodes[0]->GetGameObject());
        }
}

TEST_F(AnimatorHumanoidHierarchyTest, UnderFeetIKTheKneeFollowsTheFootGoalNotItsMuscle)
{
    // A body a metre up with its feet's goals under the hips: the state's IK on feet (on by
    // default) solves each leg onto its goal, so the knee bends as far as the goal asks whatever
    // its muscle says.
    std::vector<float> bends;
    for (const float knee : {0.0f, 1.0f})
    {
        std::vector<SlotCurve> curves = TransformCurves(kRootTransformSlot, Translation(0, 1, 0), Translation(0, 1, 0));
        for (uint32_t goal = 0; goal < 2; ++goal)
        {
            const xform at = Translation(goal == 0 ? -0.1f : 0.1f, 0.15f, 0.05f);
            const std::vector<SlotCurve> goalCurves =
                TransformCurves(kFirstGoalTransformSlot + kTransformSlotCount * goal, at, at);
            curves.insert(curves.end(), goalCurves.begin(), goalCurves.end());
        }
        curves.push_back({kFirstBodyMuscleSlot + 21, knee, knee});
        AnimationClip& clip = NewHumanoidClip(curves);
        const std::vector<Transform*> nodes = NewSkeletonHierarchy();
        AddAnimator(*nodes[0]->GetGameObject(), &NewController({&clip}, FullBodyLayer), &NewHierarchyAvatar());
        RunAnimatorFrame(0.25f);
        bends.push_back(2.0f * std::asin(std::fabs(Bone(nodes, kLeftLowerLeg).GetLocalRotation().z)));
        DestroyGameObjectHierarchy(*nodes[0]->GetGameObject());
    }
    EXPECT_GT(bends[0], 1.5f);
    EXPECT_NEAR(bends[0], bends[1], 0.01f);
}

TEST_F(AnimatorHumanoidHierarchyTest, HumanoidsWithFeetIKGiveTheSameBitsOnOneWorkerAndEight)
{
    // Legs swinging under a moving body, the feet on goals the IK reaches. Without a script that
    // hears the IK layer or the motion each humanoid's steps run in one job and the main thread
    // moves the first humanoids while the last ones' first-pass jobs run; with one (on a humanoid
    // of its own) each step is a job group, waited for whole: both give the same bits.
    std::vector<SlotCurve> curves = TransformCurves(kMotionTransformSlot, xform(), Translation(0, 0, 1));
    const std::vector<SlotCurve> root = TransformCurves(kRootTransformSlot, Translation(0, 1, 0), Translation(0, 1, 0.2f));
    curves.insert(curves.end(), root.begin(), root.end());
    for (uint32_t goal = 0; goal < 2; ++goal)
    {
        const std::vector<SlotCurve> foot = TransformCurves(kFirstGoalTransformSlot + kTransformSlotCount * goal,
                                                            Translation(goal == 0 ? -0.1f : 0.1f, 0.1f, -0.2f),
                                                            Translation(goal == 0 ? -0.1f : 0.1f, 0.1f, 0.2f));
        curves.insert(curves.end(), foot.begin(), foot.end());
    }
    for (uint32_t muscle : {18u, 21u, 26u, 29u, 36u, 45u})
        curves.push_back({kFirstBodyMuscleSlot + muscle, -0.5f, 0.5f});
    const ControllerRecipe ikPass = [](ConstantBuilder& build) {
        ControllerConstant* controller = FullBodyLayer(build);
        controller->m_LayerArray[0]->m_IKPass = true;
        return controller;
    };
    AnimatorController& controller = NewController({&NewHumanoidClip(curves)}, ikPass);
    Avatar& avatar = NewHierarchyAvatar();
    auto run = [&](int workers, bool listened) {
        std::unique_ptr<JobScheduler> scheduler(new JobScheduler(workers, 4, 0));
        SetAnimatorJobScheduler(scheduler.get());
        GameObject* listener = nullptr;
        if (listened)
        {
            listener = NewSkeletonHierarchy()[0]->GetGameObject();
            AddScript(*listener, "IKListener");
            AddScript(*listener, "MoveListener");
            AddAnimator(*listener, &controller, &avatar);
        }
        std::vector<std::vector<Transform*>> humans;
        for (int i = 0; i < 6; ++i)
        {
            humans.push_back(NewSkeletonHierarchy());
            Animator& animator = AddAnimator(*humans.back()[0]->GetGameObject(), &controller, &avatar);
            animator.SetSpeed(1.0f + 0.1f * float(i));
            animator.SetApplyRootMotion(true);
        }
        for (int frame = 0; frame < 5; ++frame)
            RunAnimatorFrame(0.0625f + 0.01f * float(frame));
        std::vector<float> pose;
        for (const std::vector<Transform*>& nodes : humans)
        {
            for (const Transform* node : nodes)
            {
                const Vector3f t = node->GetLocalPosition();
                const Quaternionf q = node->GetLocalRotation();
                pose.insert(pose.end(), {t.x, t.y, t.z, q.x, q.y, q.z, q.w});
            }
            DestroyGameObjectHierarchy(*nodes[0]->GetGameObject());
        }
        if (listener != nullptr)
            DestroyGameObjectHierarchy(*listener);
        SetAnimatorJobScheduler(nullptr);
        return pose;
    };
    const std::vector<float> one = run(1, false);
    const std::vector<float> eight = run(8, false);
    ASSERT_EQ(one.size(), eight.size());
    EXPECT_EQ(0, std::memcmp(one.data(), eight.data(), one.size() * sizeof(float)));
    TakeAnimatorTrace();
    const std::vector<float> listened = run(8, true);
    EXPECT_EQ("move;ik 0;move;ik 0;move;ik 0;move;ik 0;move;ik 0;", TakeAnimatorTrace())
        << "the scripts heard the motion and the IK layer once a frame";
    ASSERT_EQ(one.size(), listened.size());
    EXPECT_EQ(0, std::memcmp(one.data(), listened.data(), one.size() * sizeof(float)));
    // The first and the last humanoid, at different speeds, bend their left knees differently.
    const size_t perHuman = one.size() / 6;
    const size_t knee = 7 * size_t(m_Skeleton.AvatarNode(kLeftLowerLeg)) + 5;
    EXPECT_NE(one[knee], one[5 * perHuman + knee]);
}

} // namespace
