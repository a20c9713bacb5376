// The animator core's creates under an allocator that fails each of their allocations in turn,
// and its per-frame functions over 10,000 frames, which allocate nothing.
#include "Runtime/AnimatorCore/ClipSampler.h"
#include "Runtime/AnimatorCore/HumanIK.h"
#include "Runtime/AnimatorCore/HumanPoseArithmetic.h"
#include "Runtime/AnimatorCore/HumanPoseBlend.h"
#include "Runtime/AnimatorCore/HumanPoseToSkeleton.h"
#include "Runtime/AnimatorCore/LimbTwist.h"
#include "Runtime/AnimatorCore/PoseConversions.h"
#include "Runtime/AnimatorCore/ValueArrayBlend.h"
#include "Runtime/AnimatorCore/tests/AnimatorCoreTestSupport.h"
#include "Runtime/AnimatorCore/tests/HumanoidTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {
// Six types with one value each, so the creates and kernels below meet all of them.
const uint32_t kTypes[] = {kFloatValueType, kBoolValueType, kIntValueType, kPositionValueType, kQuaternionValueType,
                           kScaleValueType};

/// Creates through `allocator` and destroys what was created; false when the create gave null.
typedef std::function<bool(TestAllocator& allocator)> CreateAndDestroy;
}

// A first run with nothing failing counts the allocations a create makes; the create is then
// repeated once per allocation with just that one failing. Each time it has to return null and
// give back the blocks it had already got.
TEST(AnimatorCoreCreate, AFailingAllocationGivesNullAndKeepsNothing)
{
    TestClip clip;
    // Three streamed curves and one constant one. The clip only serves to create sample states and
    // is not sampled.
    clip.Streamed(3, EncodeStream({{0, {{0, 0, 0, 0, 1}, {1, 0, 0, 0, 1}, {2, 0, 0, 0, 1}}}})).Constants({1});
    // The shared constant has an allocator of its own, so its blocks do not appear in the counts
    // taken for a create.
    TestAllocator constantAllocator;
    ValueArrayConstant* constant = CreateValueArrayConstantFromTypes(kTypes, 6, constantAllocator);
    ASSERT_NE(nullptr, constant);

    const struct {
        const char* what;
        CreateAndDestroy create;
    } creates[] = {
        {"CreateValueArrayConstant",
         [](TestAllocator& a) {
             ValueArrayConstant* c = CreateValueArrayConstant(kFloatValueType, 4, a);
             // Destroy runs after a failed create too, so the Destroy functions in this table must
             // accept null.
             DestroyValueArrayConstant(c, a);
             return c != nullptr;
         }},
        {"CreateValueArrayConstantFromTypes",
         [](TestAllocator& a) {
             ValueArrayConstant* c = CreateValueArrayConstantFromTypes(kTypes, 6, a);
             DestroyValueArrayConstant(c, a);
             return c != nullptr;
         }},
        {"CloneValueArrayConstant",
         [constant](TestAllocator& a) {
             ValueArrayConstant* c = CloneValueArrayConstant(*constant, 6, a);
             DestroyValueArrayConstant(c, a);
             return c != nullptr;
         }},
        {"AllocateValueConstants",
         [](TestAllocator& a) {
             ValueConstant* c = AllocateValueConstants(a, 3, 4);
             a.Deallocate(c);
             return c != nullptr;
         }},
        {"CreateValueArray",
         [constant](TestAllocator& a) {
             ValueArray* v = CreateValueArray(*constant, a);
             DestroyValueArray(v, a);
             return v != nullptr;
         }},
        {"CreateValueMask",
         [constant](TestAllocator& a) {
             ValueMask* m = CreateValueMask(*constant, a);
             DestroyValueMask(m, a);
             return m != nullptr;
         }},
        {"CreateClipSampleState",
         [&clip](TestAllocator& a) {
             ClipSampleState* s = CreateClipSampleState(clip.Get(), clip.CurveCount(), a);
             DestroyClipSampleState(s, a);
             return s != nullptr;
         }},
        {"CreateClipSampleBuffer",
         [](TestAllocator& a) {
             ClipSampleBuffer* b = CreateClipSampleBuffer(16, a);
             DestroyClipSampleBuffer(b, a);
             return b != nullptr;
         }},
    };
    for (const auto& c : creates)
    {
        TestAllocator counting;
        ASSERT_TRUE(c.create(counting)) << c.what;
        const int allocations = counting.allocations;
        // With a count of 0 the loop below would not run and the create would pass without having
        // been tested.
        EXPECT_GE(allocations, 1) << c.what;
        // failAt counts from 0: a create with three allocations is run with 0, 1 and 2. At 2 the
        // blocks of allocations 0 and 1 must have been freed again for LiveCount to be 0.
        for (int failing = 0; failing < allocations; ++failing)
        {
            TestAllocator allocator;
            allocator.failAt = failing;
            EXPECT_FALSE(c.create(allocator)) << c.what << " with allocation " << failing << " failing";
            EXPECT_EQ(0u, allocator.LiveCount()) << c.what << " with allocation " << failing << " failing";
            // Catches cleanup code that frees a block twice or frees a pointer this allocator did
            // not give out.
            EXPECT_EQ(0, allocator.badFrees) << c.what;
        }
    }
    DestroyValueArrayConstant(constant, constantAllocator);
}

// The objects are all made before the frames start; both allocation counts are noted then and
// compared after the last frame.
TEST(AnimatorCoreFrames, TenThousandFramesAllocateNothing)
{
    TestAllocator allocator;
    ValueArrayConstant* constant = CreateValueArrayConstantFromTypes(kTypes, 6, allocator);
    ValueArray* a = CreateValueArray(*constant, allocator);
    ValueArray* b = CreateValueArray(*constant, allocator);
    ValueArray* out = CreateValueArray(*constant, allocator);
    ValueMask* mask = CreateValueMask(*constant, allocator);
    ValueMask* pending = CreateValueMask(*constant, allocator);
    SetValueMask(*mask, true);
    std::vector<StreamFrame> frames;
    for (int frame = 0; frame < 100; ++frame)
        frames.push_back(StreamFrame{float(frame) * 0.1f, {{0, 0, 0, 1, 0}, {1, 0, 1, 0, 0}, {2, 1, 0, 0, 0}}});
    // The frames before it carry times 0 to 9.9; this one, with infinite time and no keys, ends
    // the stream, as no sample time reaches it.
    frames.push_back(StreamFrame{std::numeric_limits<float>::infinity(), {}});
    TestClip clip;
    clip.Streamed(3, EncodeStream(frames)).Dense(3, 1, 1.0f, 0.0f, {0, 1, 2}).Constants({4});
    ClipSampleState* state = CreateClipSampleState(clip.Get(), clip.CurveCount(), allocator);
    ClipSampleBuffer* buffer = CreateClipSampleBuffer(clip.CurveCount(), allocator);
    ASSERT_NE(nullptr, buffer);

    // The counter goes up with every Allocate and never down, so it would also show a block that
    // was taken and freed within one frame.
    const int created = allocator.allocations;
    const size_t engineAllocations = LiveEngineAllocations();
    const ValueArray* inputs[] = {a, b};
    // The sum is 0.75, so b, passed as the defaults, takes the missing 0.25.
    const float weights[] = {0.25f, 0.5f};
    for (int frame = 0; frame < 10000; ++frame)
    {
        // Ten seconds forward, then again from the start.
        const float time = float(frame % 1000) * 0.01f;
        // The time falls from 9.99 back to 0 nine times over the run, so the sample state is also
        // taken backwards.
        SampleClip(clip.Get(), time, *state, buffer->m_Values);
        SampleClipCurve(clip.Get(), time, *state, 3);
        a->m_FloatValues.Get()[0] = buffer->m_Values[0];
        BlendValueArrays(b, *out, inputs, weights, 2, *mask);
        // BlendValueArrayLayer clears the pending bytes; set anew, they make the layer start from
        // a in each frame instead of from the blend in out.
        SetValueMask(*pending, true);
        BlendValueArrayLayer(*a, *b, *mask, 0.5f, frame % 2, *out, *pending);
        MakeValueArrayRelative(*a, *out, *mask);
        AddValueArrayDifference(*a, *b, *out, 0.5f, *mask);
        CopyValueArrayMasked(*out, *b, *mask);
        CopyValueArray(*b, *out);
    }
    EXPECT_EQ(created, allocator.allocations) << "no allocation through the core's allocator";
    EXPECT_EQ(engineAllocations, LiveEngineAllocations()) << "nor through the engine's memory manager";

    // Destroyed in reverse order of creation, the constant last, so that nothing outlives what it
    // was made from.
    DestroyClipSampleBuffer(buffer, allocator);
    DestroyClipSampleState(state, allocator);
    DestroyValueMask(pending, allocator);
    DestroyValueMask(mask, allocator);
    DestroyValueArray(out, allocator);
    DestroyValueArray(b, allocator);
    DestroyValueArray(a, allocator);
    DestroyValueArrayConstant(constant, allocator);
    EXPECT_EQ(0u, allocator.LiveCount());
}

TEST(AnimatorCoreFrames, HumanPosePassesAllocateNothing)
{
    TestHumanoid humanoid({kChest, kLeftShoulder});
    TestPose local(humanoid.NodeCount()), global(humanoid.NodeCount());
    HumanPose a = SampleHumanPose(1), b = SampleHumanPose(2), out, muscles = SampleHumanPose(3);
    const HumanPose* poses[] = {&a, &b};
    const float weights[] = {0.25f, 0.5f};
    HumanPoseMask full, partial;
    // One mask is full and the other has only some bits set by hand; the masked copy below runs
    // with both.
    InitFullHumanPoseMask(full);
    partial.word0 = 0x0F0F0F0Fu;
    partial.word1 = 0x07F00001u;
    xform placement;
    placement.t = Float4{1, 0, 0, 0};

    const size_t engineAllocations = LiveEngineAllocations();
    for (int frame = 0; frame < 1000; ++frame) {
        CopyHumanPose(out, a, frame % 2 == 0);
        // Here and in the next two calls out is source and destination at once, so these functions
        // have to work in place.
        AddHumanPose(out, out, b);
        SubtractHumanPose(out, out, b);
        WeightHumanPose(out, out, 0.9f);
        MirrorHumanPose(out);
        BlendHumanPoses(out, poses, weights, 2);
        CopyHumanPoseMasked(out, a, frame % 3 == 0 ? full : partial);
        BlendHumanPoseOverride(out, b, 0.5f, partial);
        BlendHumanPoseAdditive(out, b, 0.25f, partial);
        ResetHumanPose(out);
        // Even frames pass null for the muscles and odd ones a pose, so both cases are run.
        HumanPoseToSkeletonPose(*humanoid.human, a, frame % 2 ? &muscles : nullptr, placement, out, local.pose,
                                global.pose);
    }
    EXPECT_EQ(engineAllocations, LiveEngineAllocations());
}

TEST(AnimatorCoreFrames, TwistAndIKPassesAllocateNothing)
{
    TestHumanoid humanoid({kNeck});
    const Human& human = *humanoid.human;
    TestPose local(humanoid.NodeCount()), global(humanoid.NodeCount()), workspace(humanoid.NodeCount());
    HumanPose in = SampleHumanPose(5);
    in.m_LookAtWeight = Float4{0.5f, 0.4f, 0.8f, 1.0f};
    for (uint32_t g = 0; g < kHumanGoalCount; ++g) {
        in.m_GoalArray[g].m_WeightT = 1.0f;
        in.m_GoalArray[g].m_WeightR = 0.5f;
    }
    // Copied after the weights are set: the IK pass reads out, and the skeleton pass leaves its
    // goal and look-at weights as they are.
    HumanPose out = in;
    const xform placement;

    const size_t engineAllocations = LiveEngineAllocations();
    for (int frame = 0; frame < 1000; ++frame) {
        // The order matters: the twist pass changes the local pose, so the global pose is rebuilt
        // from it before the IK pass, which takes both.
        HumanPoseToSkeletonPose(human, in, nullptr, placement, out, local.pose, global.pose);
        DistributeLimbTwists(human, local.pose, workspace.pose);
        LocalToGlobalPose(*human.m_Skeleton.Get(), local.pose, global.pose);
        ApplyHumanIK(human, out, local.pose, global.pose, workspace.pose);
    }
    EXPECT_EQ(engineAllocations, LiveEngineAllocations());
    // One sum tests seven numbers, since a NaN or an infinity in any of them leaves the sum
    // non-finite.
    for (const xform& x : local.x)
        EXPECT_TRUE(std::isfinite(x.q.x + x.q.y + x.q.z + x.q.w + x.t.x + x.t.y + x.t.z));
}
