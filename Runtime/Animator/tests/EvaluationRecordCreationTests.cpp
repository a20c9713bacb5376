// The records an animator evaluates with, as each kind of avatar gets them: a humanoid, a generic
// avatar with a root-motion bone and one without; their initial values, a controller without
// layers, destroys of null, and creates whose allocations fail one after the other.
#include "Runtime/Animator/AvatarConstant.h"
#include "Runtime/Animator/EvaluationRecordCreation.h"
#include "Runtime/Animator/tests/EvaluationTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// Creates evaluation records for different avatars over one sample controller, checks which
// optional parts exist and how they start, then destroys them and checks that nothing stays
// allocated. The fixture keeps the constants in its chain, while the records under test use a
// TestAllocator local to the test, so live counts and bad frees concern those records alone. The
// controller, animation set and value constant come first because controller memory and workspace
// are made from them. The last test counts the allocations of each create and repeats it with each
// one failing.
class EvaluationRecordCreationTest : public ::testing::Test {
protected:
    EvaluationRecordCreationTest()
    {
        controller = build.SampleController();
        // Made from the controller, so it has to follow it. The 4 is the clip count that the blend
        // tree context reports in a later test.
        set = CreateAnimationSet(*controller, 4, chain);
        const uint32_t types[] = {kFloatValueType, kPositionValueType};
        values = CreateValueArrayConstantFromTypes(types, 2, chain);
    }

    /// The three nodes of the generic avatar; the root-motion chain is nodes 0 to 2 when `bone`.
    AvatarConstant* Generic(bool bone)
    {
        AvatarConstant* generic = build.GenericAvatar();
        // With a bone the whole avatar skeleton serves as the root-motion chain, so each chain
        // node maps to the avatar node of the same index. Without one the skeleton is null and the
        // bone index is -1.
        Skeleton* chainSkeleton = bone ? generic->m_AvatarSkeleton.Get() : nullptr;
        return CreateAvatarConstant(generic->m_AvatarSkeleton.Get(), generic->m_AvatarSkeletonPose.Get(),
                                    generic->m_DefaultPose.Get(), nullptr, chainSkeleton, bone ? 2 : -1, xform(), chain);
    }
    AvatarConstant* Humanoid()
    {
        // The builder's avatar only supplies parts. CreateAvatarConstant assembles them again, so
        // the index maps checked later are the ones it computes.
        AvatarConstant* humanoid = build.HumanoidAvatar();
        return CreateAvatarConstant(humanoid->m_AvatarSkeleton.Get(), humanoid->m_AvatarSkeletonPose.Get(),
                                    humanoid->m_DefaultPose.Get(), humanoid->m_Human.Get(),
                                    humanoid->m_RootMotionSkeleton.Get(), 1, xform(), chain);
    }

    // chain has to be declared before build, which is constructed from it.
    plenwick::memory::ChainedAllocator chain{1 << 16};
    ConstantBuilder build{chain};
    ControllerConstant* controller;
    AnimationSet* set;
    ValueArrayConstant* values;
};
} // namespace

TEST_F(EvaluationRecordCreationTest, EachKindOfAvatarGetsItsRecords)
{
    struct Case {
        AvatarConstant* avatar;
        bool hierarchy;
        bool skeletonPose, motion, humanPoses, rootMotionPoses;
        const char* what;
    };
    // A generic avatar gets a skeleton pose only without a hierarchy, a humanoid even with one.
    // Motion records need either a root-motion bone or a human, and the separate root-motion poses
    // belong to the generic avatar with a bone alone.
    const Case cases[] = {
        {Generic(false), true, false, false, false, false, "generic without root-motion bone, with a hierarchy"},
        {Generic(false), false, true, false, false, false, "generic without hierarchy: the skeleton pose"},
        {Generic(true), true, false, true, false, true, "generic with a root-motion bone"},
        {Humanoid(), true, true, true, true, false, "humanoid"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TestAllocator heap;
        AvatarEvalOutput* output = CreateAvatarEvalOutput(*c.avatar, c.hierarchy, heap);
        AvatarEvalWorkspace* workspace = CreateAvatarEvalWorkspace(*c.avatar, heap);
        ControllerMemory* memory = CreateControllerMemory(*controller, *c.avatar, *set, *values, heap);
        ControllerEvalWorkspace* scratch = CreateControllerEvalWorkspace(*controller, *c.avatar, *set, *values, heap);
        ASSERT_TRUE(output && workspace && memory && scratch);

        EXPECT_EQ(c.skeletonPose, output->skeletonPose != nullptr);
        EXPECT_EQ(c.motion, output->motion != nullptr);
        EXPECT_EQ(c.humanPoses, output->basePose != nullptr && output->humanPose != nullptr);
        // Holds for each kind of avatar: the output is created without values.
        EXPECT_EQ(nullptr, output->values);
        EXPECT_EQ(c.humanPoses, workspace->humanLocalPose && workspace->humanGlobalPose && workspace->humanWorkPose &&
                                    workspace->referencePose);
        // The count is read only if the pose exists, since generic avatars have none.
        EXPECT_EQ(c.humanPoses ? 3u : 0u, workspace->humanLocalPose ? workspace->humanLocalPose->m_Count : 0u);
        EXPECT_EQ(c.rootMotionPoses, workspace->rootMotionLocalPose && workspace->rootMotionGlobalPose);
        // The predicted transform starts as the identity, whose rotation has w 1, and not as
        // zeroed memory.
        EXPECT_EQ(1.0f, workspace->predictedAvatarX.q.w);

        ASSERT_EQ(2u, memory->m_LayerCount);
        for (uint32_t i = 0; i < 2; ++i)
        {
            // Each layer has its own state for interrupted transitions. Its value buffer and mask
            // exist for every avatar, while motion and human pose depend on the avatar.
            const BlendingState& state = memory->m_InteruptedTransitionsBlendingStateArray.Get()[i];
            EXPECT_FALSE(state.m_DynamicValuesBlending.IsNull());
            EXPECT_FALSE(state.m_DynamicValuesBlendingMask.IsNull());
            EXPECT_EQ(c.motion, !state.m_MotionBlending.IsNull());
            EXPECT_EQ(c.humanPoses, !state.m_HumanPoseBlending.IsNull());
        }
        const BlendNodeSlots& slots = *scratch->nodeSlots;
        ASSERT_EQ(6u, slots.count) << "twice the three leaves of the 2D tree";
        for (uint32_t k = 0; k < slots.count; ++k)
        {
            EXPECT_NE(nullptr, slots.values[k]);
            // The whole motions array may be missing, not just its entries, so the array pointer
            // is tested before it is indexed. The same goes for humanPoses.
            EXPECT_EQ(c.motion, slots.motions != nullptr && slots.motions[k] != nullptr);
            EXPECT_EQ(c.humanPoses, slots.humanPoses != nullptr && slots.humanPoses[k] != nullptr);
        }
        EXPECT_EQ(c.motion, !scratch->layerResult.m_MotionBlending.IsNull());
        EXPECT_EQ(c.humanPoses, !scratch->layerResult.m_HumanPoseBlending.IsNull());

        DestroyControllerEvalWorkspace(scratch, heap);
        DestroyControllerMemory(memory, heap);
        DestroyAvatarEvalWorkspace(workspace, heap);
        DestroyAvatarEvalOutput(output, heap);
        // Destroying the four records has to return every allocation, and to the allocator that
        // made it.
        EXPECT_EQ(0u, heap.LiveCount());
        EXPECT_EQ(0, heap.badFrees);
    }
}

TEST_F(EvaluationRecordCreationTest, RecordsStartAtTheirInitialValues)
{
    TestAllocator heap;
    AvatarConstant* avatar = Humanoid();
    // The map goes from human skeleton node to avatar node: 0 to 0, 1 to 1 and 2 to 3. Avatar node
    // 2 is skipped, so its entry in the reverse map is -1.
    EXPECT_EQ(0, avatar->m_HumanSkeletonIndexArray[0]);
    EXPECT_EQ(1, avatar->m_HumanSkeletonIndexArray[1]);
    EXPECT_EQ(3, avatar->m_HumanSkeletonIndexArray[2]);
    EXPECT_EQ(-1, avatar->m_HumanSkeletonReverseIndexArray[2]);
    EXPECT_EQ(0u, avatar->m_RootMotionSkeletonIndexArray.count) << "a humanoid has no root-motion chain map";
    // The generic chain is the avatar skeleton itself, so node 2 maps to node 2.
    EXPECT_EQ(2, Generic(true)->m_RootMotionSkeletonIndexArray[2]);

    ControllerMemory* memory = CreateControllerMemory(*controller, *avatar, *set, *values, heap);
    ControllerEvalWorkspace* scratch = CreateControllerEvalWorkspace(*controller, *avatar, *set, *values, heap);
    ASSERT_TRUE(memory && scratch);
    EXPECT_EQ(2u, memory->m_StateMachineCount);
    EXPECT_EQ(0u, memory->m_StateMachineMemory.Get()[0]->m_CurrentStateIndex);
    EXPECT_EQ(1.0f, memory->m_LayerWeights.Get()[0]);
    EXPECT_EQ(0.0f, memory->m_LayerWeights.Get()[1]) << "each layer's default weight";
    // The same 0.5 and 3 that the sample controller stores as its default values.
    EXPECT_EQ(0.5f, memory->m_Values->m_FloatValues.Get()[0]) << "parameters at their defaults";
    EXPECT_EQ(3, memory->m_Values->m_IntValues.Get()[0]);

    EXPECT_EQ(2u, scratch->stateMachineCount);
    ASSERT_EQ(12u, scratch->playbackCapacity) << "two layers of six slots";
    for (uint32_t i = 0; i < scratch->playbackCapacity; ++i)
    {
        const ClipPlaybackEntry& entry = scratch->playbackEntries[i];
        // A clip and layer of -1 mark an entry as empty; 0 would name the first clip and the first
        // layer.
        EXPECT_EQ(-1, entry.clip);
        EXPECT_EQ(-1, entry.layerIndex);
        EXPECT_EQ(0.0f, entry.weight + entry.previousClipTime + entry.clipTime);
    }
    EXPECT_EQ(0.0f, scratch->motionSetWeights[0] + scratch->motionSetWeights[1]);
    EXPECT_FALSE(scratch->ikPassRequested || scratch->skeletonOutputPending);
    EXPECT_EQ(4u, scratch->blendTreeContext.m_ClipCount);
    // The same two variables are used again for the empty controller, so the first records have to
    // be destroyed before they are overwritten.
    DestroyControllerEvalWorkspace(scratch, heap);
    DestroyControllerMemory(memory, heap);

    // A controller without layers.
    ControllerConstant* empty = CreateControllerConstant(0, nullptr, 0, nullptr, nullptr, nullptr, chain);
    AnimationSet* emptySet = CreateAnimationSet(*empty, 0, chain);
    memory = CreateControllerMemory(*empty, *avatar, *emptySet, *values, heap);
    scratch = CreateControllerEvalWorkspace(*empty, *avatar, *emptySet, *values, heap);
    ASSERT_TRUE(memory && scratch);
    EXPECT_EQ(0u, memory->m_LayerCount);
    EXPECT_TRUE(memory->m_LayerWeights.IsNull());
    EXPECT_TRUE(memory->m_InteruptedTransitionsBlendingStateArray.IsNull());
    EXPECT_TRUE(memory->m_StateMachineMemory.IsNull());
    // This controller was created without default values, so there are no parameters to copy and
    // the pointer stays null.
    EXPECT_TRUE(memory->m_Values.IsNull());
    EXPECT_EQ(nullptr, scratch->playbackEntries);
    // The usual count is twice the leaves of the largest tree; with no leaves it does not fall to
    // zero.
    EXPECT_EQ(2u, scratch->nodeSlots->count) << "2 slots when no tree has a leaf";
    DestroyControllerEvalWorkspace(scratch, heap);
    DestroyControllerMemory(memory, heap);
    EXPECT_EQ(0u, heap.LiveCount());

    // Each destroy has to accept null and leave the allocator untouched. The creation lambdas
    // below rely on this when a create fails.
    DestroyAvatarEvalOutput(nullptr, heap);
    DestroyAvatarEvalWorkspace(nullptr, heap);
    DestroyAnimationSetMemory(nullptr, heap);
    DestroyControllerMemory(nullptr, heap);
    DestroyControllerEvalWorkspace(nullptr, heap);
    DestroyBlendNodeSlots(nullptr, heap);
    DestroyAvatarConstant(nullptr, heap);
    EXPECT_EQ(0, heap.badFrees);
}

TEST_F(EvaluationRecordCreationTest, AFailingAllocationGivesNullAndKeepsNothing)
{
    AvatarConstant* humanoid = Humanoid();
    AvatarConstant* rootBone = Generic(true);
    ClipMuscleConstant* clip = BuildMuscleClip(build, LinearCurves(1.0f, {0, 0}, {1, 1}));
    // Binding a real clip with two curves gives the animation set memory something to allocate a
    // sample state for. The curve count has to match the two curves built above.
    set->clipBindings[1].muscleClip = clip;
    set->clipBindings[1].curveCount = 2;
    // Each entry creates a record, destroys it at once and reports whether the create succeeded.
    // The pointer is compared with null only after the destroy and is not followed.
    typedef std::function<bool(TestAllocator&)> Create;
    const struct {
        const char* what;
        Create create;
    } creates[] = {
        {"output", [&](TestAllocator& a) {
             AvatarEvalOutput* r = CreateAvatarEvalOutput(*humanoid, false, a);
             DestroyAvatarEvalOutput(r, a);
             return r != nullptr;
         }},
        {"humanoid workspace", [&](TestAllocator& a) {
             AvatarEvalWorkspace* r = CreateAvatarEvalWorkspace(*humanoid, a);
             DestroyAvatarEvalWorkspace(r, a);
             return r != nullptr;
         }},
        {"root-motion workspace", [&](TestAllocator& a) {
             AvatarEvalWorkspace* r = CreateAvatarEvalWorkspace(*rootBone, a);
             DestroyAvatarEvalWorkspace(r, a);
             return r != nullptr;
         }},
        {"animation set memory", [&](TestAllocator& a) {
             AnimationSetMemory* r = CreateAnimationSetMemory(*set, 1, a);
             DestroyAnimationSetMemory(r, a);
             return r != nullptr;
         }},
        {"controller memory", [&](TestAllocator& a) {
             ControllerMemory* r = CreateControllerMemory(*controller, *humanoid, *set, *values, a);
             DestroyControllerMemory(r, a);
             return r != nullptr;
         }},
        {"controller workspace", [&](TestAllocator& a) {
             ControllerEvalWorkspace* r = CreateControllerEvalWorkspace(*controller, *humanoid, *set, *values, a);
             DestroyControllerEvalWorkspace(r, a);
             return r != nullptr;
         }},
        {"avatar constant", [&](TestAllocator& a) {
             // Uses the allocator passed in, unlike the Humanoid() helper, whose avatar lives in
             // the fixture's chain and would not be counted. The poses and the root-motion
             // skeleton may be null here.
             AvatarConstant* r = CreateAvatarConstant(humanoid->m_AvatarSkeleton.Get(), nullptr, nullptr,
                                                      humanoid->m_Human.Get(), nullptr, -1, xform(), a);
             DestroyAvatarConstant(r, a);
             return r != nullptr;
         }},
    };
    for (const auto& c : creates)
    {
        // The first run lets every allocation succeed and yields their number, which limits the
        // loop below.
        TestAllocator counting;
        ASSERT_TRUE(c.create(counting)) << c.what;
        ASSERT_EQ(0u, counting.LiveCount()) << c.what << ": the destroy frees everything";
        // Fails allocation 0, then 1, and so on up to the last, so each half-built stage is cut
        // off once. This relies on a create asking for the same allocations in the same order
        // every time.
        for (int failing = 0; failing < counting.allocations; ++failing)
        {
            TestAllocator allocator;
            allocator.failAt = failing;
            EXPECT_FALSE(c.create(allocator)) << c.what << " with allocation " << failing << " failing";
            // After a failed create the lambda has only null to destroy, so a live count of zero
            // means that the create itself gave back everything it had allocated before the
            // failure.
            EXPECT_EQ(0u, allocator.LiveCount()) << c.what << " with allocation " << failing << " failing";
            EXPECT_EQ(0, allocator.badFrees) << c.what;
        }
    }
}
