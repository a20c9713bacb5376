// Leaf clips evaluated into slots: the clip time each leaf samples and the playback entry it
// leaves, samples scattered into values and masks (object references looked up only inside their
// table), additive and loop-blend adjustments, the gravity weight, skipped leaves, the start and
// stop values the root-bone extraction reads, and ten thousand evaluations without an allocation.
#include "Runtime/Animator/AvatarConstant.h"
#include "Runtime/Animator/ClipTime.h"
#include "Runtime/Animator/LeafClipEvaluation.h"
#include "Runtime/Animator/tests/EvaluationTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
// Calls EvaluateLeafSet directly on leaves written by hand. The constructor builds just the
// controller and avatars; each test makes its own set, values and clip entries and then calls
// Bind, because clip count, avatar and value types differ.
class LeafClipEvaluationTest : public ::testing::Test {
protected:
    LeafClipEvaluationTest()
    {
        // The single state matters little here: Play replaces its leaves, so a test can reach any
        // clip entry of the set.
        controller = LayeredController(f.build, {f.build.Machine({ClipState(f.build, 1)})});
        generic = f.build.GenericAvatar();
        Skeleton* skeleton = generic->m_AvatarSkeleton.Get();
        // The same skeleton and poses as the generic avatar, but with bone 2 as the root motion
        // bone, for tests that need motion taken from a bone.
        rootBone = CreateAvatarConstant(skeleton, generic->m_AvatarSkeletonPose.Get(), generic->m_DefaultPose.Get(),
                                        nullptr, skeleton, 2, xform(), f.chain);
    }

    /// A 2 s clip whose float curve 0 equals the clip time.
    ClipMuscleConstant* TimeClip()
    {
        // The curve rises from 0 to 2 in 2 s, a slope of 1, so the sampled float directly shows
        // the clip time used.
        ClipMuscleConstant* clip = BuildMuscleClip(f.build, LinearCurves(2.0f, {0.0f}, {2.0f}));
        clip->m_StopTime = 2.0f;
        return clip;
    }
    /// Plays clip entry `clip` alone on the current side.
    void Play(int32_t clip, float time, float previousTime = 0.0f, bool reverse = false, float cycleOffset = 0.0f)
    {
        f.SetLeaves(f.MachineOutput(0).m_CurrentState, 0, {clip}, {1.0f}, time, previousTime);
        MotionLeafList& leaves = f.MachineOutput(0).m_CurrentState.m_MotionLeafLists[0];
        // Written on every call, so a reversed or shifted case cannot affect the next one.
        leaves.m_ReverseArray[0] = reverse;
        leaves.m_CycleOffsetArray[0] = cycleOffset;
    }
    int32_t Evaluate(bool additive = false, float sideWeight = 1.0f)
    {
        // The playback count and the slot count both start at 0, so each call describes one
        // evaluation.
        f.controller->playbackCount = 0;
        int32_t slots = 0;
        // The output is passed along, so a first leaf is sampled straight into it and Float can
        // read the result there.
        EvaluateLeafSet(f.bindingSet, *f.input, 0, additive, kCurrentStateSide, &slots, *f.workspace, f.output,
                        *f.setMemory, f.controller->nodeSlots->weights, sideWeight);
        return slots;
    }
    float Float(uint32_t i) { return f.Output().m_FloatValues.Get()[i]; }
    MotionRecord& SlotMotion() { return *f.controller->nodeSlots->motions[0]; }

    EvaluationFixture f;
    ControllerConstant* controller;
    AvatarConstant* generic;
    AvatarConstant* rootBone;
};
} // namespace

TEST_F(LeafClipEvaluationTest, EachLeafSamplesItsClipTime)
{
    f.MakeSet(*controller, *generic, 1);
    f.SetValues({kFloatValueType});
    ClipMuscleConstant* clip = TimeClip();
    f.SetClip(0, clip, {0});
    f.Bind();
    struct Case {
        bool loop, reverse;
        float cycleOffset, time, previousTime, clipTime, previousClipTime;
        const char* what;
    };
    // State times are in clip lengths. 1.25 loops to 0.25, which is 0.5 s of 2 s; reversed it is
    // 0.75, or 1.5 s. With the offset, 0.7 + 0.5 wraps to 0.2, or 0.4 s, while the previous 0.6
    // gives 1.2 s.
    const Case cases[] = {
        {true, false, 0.0f, 1.25f, 1.0f, 0.5f, 0.0f, "looping"},
        {true, true, 0.0f, 1.25f, 1.0f, 1.5f, 2.0f, "looping, reversed"},
        {false, false, 0.0f, 1.3f, 1.2f, 2.0f, 2.0f, "past the end: the stop time"},
        {false, false, 0.0f, -0.2f, -0.3f, 0.0f, 0.0f, "before the start: the start time"},
        {true, false, 0.5f, 0.7f, 0.6f, 0.4f, 1.2f, "the leaf's cycle offset moves the time, not the entry's previous"},
    };
    for (const Case& c : cases)
    {
        // Changed on the bound clip: looping is read at evaluation, so no new Bind is needed.
        clip->m_LoopTime = c.loop;
        Play(0, c.time, c.previousTime, c.reverse, c.cycleOffset);
        // Set after Play, which resets the weight to 1. The slot then gets 0.5 * 0.8 = 0.4.
        f.MachineOutput(0).m_CurrentState.m_MotionLeafLists[0].m_WeightArray[0] = 0.5f;
        ASSERT_EQ(1, Evaluate(false, 0.8f)) << c.what;
        EXPECT_NEAR(c.clipTime, Float(0), 1e-5f) << c.what;
        EXPECT_NEAR(0.4f, f.controller->nodeSlots->weights[0], 1e-6f) << c.what << ": leaf weight times side weight";
        ASSERT_EQ(1u, f.controller->playbackCount) << c.what;
        const ClipPlaybackEntry& entry = f.controller->playbackEntries[0];
        EXPECT_EQ(0, entry.clip);
        EXPECT_EQ(0, entry.layerIndex);
        EXPECT_NEAR(0.4f, entry.weight, 1e-6f);
        EXPECT_NEAR(c.clipTime, entry.clipTime, 1e-5f) << c.what;
        EXPECT_NEAR(c.previousClipTime, entry.previousClipTime, 1e-5f) << c.what;
        EXPECT_EQ(c.reverse, entry.reverse) << c.what;
    }
}

TEST_F(LeafClipEvaluationTest, SamplesGoThroughTheValueMaps)
{
    f.MakeSet(*controller, *generic, 1);
    f.SetValues({kFloatValueType, kFloatValueType, kIntValueType, kPositionValueType, kQuaternionValueType,
                 kScaleValueType});
    MuscleClipCurves curves;
    // Curve 0 is the object reference, curves 1 to 3 the position, 4 to 6 the scale and 7 the
    // float. The maps below name the first curve of each value.
    curves.constants = {2.0f, 1.0f, 2.0f, 3.0f, 2.0f, 3.0f, 4.0f, 7.0f};
    ClipMuscleConstant* clip = BuildMuscleClip(f.build, curves);
    // Maps in order: floats, positions, quaternions, scales and ints. A -1 means no curve, so
    // float 1 and the quaternion fall back to their defaults.
    f.SetClip(0, clip, {7, -1}, {1}, {-1}, {4}, {0});
    dynamic_array<PPtr<Object>> table;
    for (int32_t id : {10, 20, 30, 40})
        table.push_back(PPtr<Object>(id));
    // The binding keeps the address of this local table, so the table must live as long as the
    // evaluations that look it up.
    f.set->clipBindings[0].pptrCurveMapping = &table;
    f.Bind();
    f.Defaults().m_FloatValues.Get()[1] = 9.0f;
    f.Defaults().m_IntValues.Get()[0] = 77;
    // A rotation other than the identity, so that an identity written by the sampler could not
    // pass for the default.
    f.Defaults().m_QuaternionValues.Get()[0] = Float4{0.0f, 1.0f, 0.0f, 0.0f};
    Play(0, 0.5f);

    ASSERT_EQ(1, Evaluate());
    ValueArray& out = f.Output();
    EXPECT_EQ(7.0f, Float(0));
    EXPECT_EQ(9.0f, Float(1)) << "not animated: the default";
    const Float4 position = out.m_PositionValues.Get()[0];
    EXPECT_EQ(1.0f, position.x);
    EXPECT_EQ(3.0f, position.z);
    // The fourth component has no curve and is filled in by type: 0 for a position, 1 for a scale.
    EXPECT_EQ(0.0f, position.w);
    const Float4 scale = out.m_ScaleValues.Get()[0];
    EXPECT_EQ(2.0f, scale.x);
    EXPECT_EQ(4.0f, scale.z);
    EXPECT_EQ(1.0f, scale.w);
    EXPECT_EQ(1.0f, out.m_QuaternionValues.Get()[0].y) << "not animated: the default";
    // The clip mask records what this clip animates; values filled from the defaults stay at 0.
    const ValueMask& mask = *f.controller->clipMask;
    EXPECT_EQ(1, mask.m_FloatValues.Get()[0]);
    EXPECT_EQ(0, mask.m_FloatValues.Get()[1]);
    EXPECT_EQ(1, mask.m_PositionValues.Get()[0]);
    EXPECT_EQ(0, mask.m_QuaternionValues.Get()[0]);
    EXPECT_EQ(1, mask.m_ScaleValues.Get()[0]);
    EXPECT_EQ(1, mask.m_IntValues.Get()[0]);
    EXPECT_EQ(1, f.controller->layerMask->m_ScaleValues.Get()[0]) << "the layer mask gains the clip's";

    // NaN fails every ordered comparison, so a range check has to be written so that NaN lands on
    // the rejecting side.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float sample;
        int32_t instanceID;
    } references[] = {// The whole part of the sample names the entry: a reference holds up to the next.
                      {2.0f, 30}, {2.4f, 30}, {2.6f, 30}, {2.999f, 30}, {3.9f, 40}, {0.0f, 10}, {0.7f, 10},
                      // Cut towards zero, -0.5 is entry 0 too.
                      {-0.5f, 10},
                      // Outside the table, or no number: the default.
                      {nan, 77}, {-1.0f, 77}, {4.0f, 77}, {1e10f, 77}};
    for (const auto& r : references)
    {
        // Writes curve 0 straight into the clip's constant data and keeps the leaf from the Play
        // above, so the sample is the one thing that changes.
        clip->m_Clip->m_ConstantClip.data[0] = r.sample;
        Evaluate();
        // Converting NaN or 1e10 to int32_t is undefined in C++, so the range has to be settled
        // before the cast. The default 77 is not in the table and marks a rejected sample.
        EXPECT_EQ(r.instanceID, out.m_IntValues.Get()[0]) << "object-reference sample " << r.sample;
    }
}

TEST_F(LeafClipEvaluationTest, AdditiveLeavesGiveTheirChangeAndLoopBlendMeetsTheStart)
{
    f.MakeSet(*controller, *generic, 2);
    f.SetValues({kFloatValueType});
    ClipMuscleConstant* rising = BuildMuscleClip(f.build, LinearCurves(1.0f, {3.0f}, {5.0f}));
    // The delta holds the curve's start and stop. Additive sampling subtracts the start, and the
    // loop blend uses the difference of the two.
    SetValueDeltas(f.build, *rising, {{3.0f, 5.0f}});
    ClipMuscleConstant* looping = BuildMuscleClip(f.build, LinearCurves(1.0f, {0.0f}, {1.0f}));
    SetValueDeltas(f.build, *looping, {{0.0f, 1.0f}});
    looping->m_LoopTime = true;
    looping->m_LoopBlend = true;
    f.SetClip(0, rising, {0});
    f.SetClip(1, looping, {0});
    f.Bind();

    // This clip does not loop, so time 1 stays at the end and samples 5, and the additive result
    // is 5 - 3 = 2.
    Play(0, 1.0f);
    Evaluate(true);
    EXPECT_NEAR(2.0f, Float(0), 1e-6f) << "additive: 5 since the start's 3";
    Evaluate(false);
    EXPECT_NEAR(5.0f, Float(0), 1e-6f) << "override: the value as sampled";

    // Reversed at time 0 because a looping clip wraps time 1 to its start. This way u is 1, the
    // sample is 1, and 1 + 1 * (0 - 1) = 0.
    Play(1, 0.0f, 0.0f, true);
    Evaluate();
    EXPECT_NEAR(0.0f, Float(0), 1e-6f) << "at u 1 the loop blend adds start - stop";
    // The correction grows with u: at half, 0.5 + 0.5 * (0 - 1) = 0.
    Play(1, 0.5f);
    Evaluate();
    EXPECT_NEAR(0.0f, Float(0), 1e-6f) << "u 0.5: 0.5 - 0.5";
}

TEST_F(LeafClipEvaluationTest, TheGravityWeightComesFromItsCurveOrTheLoopBlend)
{
    f.MakeSet(*controller, *rootBone, 1);
    f.SetValues({kFloatValueType, kFloatValueType});
    // Start and stop are equal, so the curve gives 0.25 at whatever time is sampled.
    ClipMuscleConstant* clip = BuildMuscleClip(f.build, LinearCurves(1.0f, {0.25f}, {0.25f}));
    // Curve 0 feeds value 1, and value 0 has none. This allows a gravity index with a curve and
    // one without.
    f.SetClip(0, clip, {-1, 0});
    f.Bind();
    Play(0, 0.5f);

    Evaluate();
    EXPECT_EQ(0.0f, SlotMotion().m_GravityWeight) << "no gravity curve";
    // Without a usable curve, this flag alone decides the gravity weight: 1 when set, 0 when not.
    clip->m_LoopBlendPositionY = true;
    Evaluate();
    EXPECT_EQ(1.0f, SlotMotion().m_GravityWeight) << "no gravity curve, loop-blended height";
    // A curve takes precedence over the flag, which is still set: 0.25 and not 1.
    f.set->gravityWeightIndex = 1;
    Evaluate();
    EXPECT_NEAR(0.25f, SlotMotion().m_GravityWeight, 1e-6f) << "the gravity curve's value";
    // The index is valid but the clip has no curve for that value, so the flag decides again and
    // the default is not used.
    f.set->gravityWeightIndex = 0;
    Evaluate();
    EXPECT_EQ(1.0f, SlotMotion().m_GravityWeight) << "a gravity value the clip does not animate";
}

TEST_F(LeafClipEvaluationTest, ALeafWithoutMuscleClipLeavesItsSlotToTheNext)
{
    // Entry 0 is left without a muscle clip on purpose; the set has room for two and only entry 1
    // is filled.
    f.MakeSet(*controller, *generic, 2);
    f.SetValues({kFloatValueType});
    f.SetClip(1, TimeClip(), {0});
    f.Bind();
    // Time 0.25 of the 2 s clip is 0.5 s, the value expected from the second leaf.
    f.SetLeaves(f.MachineOutput(0).m_CurrentState, 0, {0, 1}, {0.3f, 0.7f}, 0.25f, 0.0f);

    ASSERT_EQ(1, Evaluate());
    EXPECT_NEAR(0.5f, Float(0), 1e-6f) << "the second leaf sampled into the output";
    // The remaining leaf moves to slot 0 with its own weight 0.7; the skipped leaf's 0.3 is not
    // shared out here.
    EXPECT_NEAR(0.7f, f.controller->nodeSlots->weights[0], 1e-6f);
    ASSERT_EQ(1u, f.controller->playbackCount);
    EXPECT_EQ(1, f.controller->playbackEntries[0].clip);

    // An index of 5 in a set of two clips has to be rejected before it is used to read an entry.
    f.SetLeaves(f.MachineOutput(0).m_CurrentState, 0, {5}, {1.0f}, 0.25f, 0.0f);
    EXPECT_EQ(0, Evaluate()) << "a clip index past the set";
    f.SetLeaves(f.MachineOutput(0).m_NextState, 0, {}, {}, 0.25f, 0.0f);
    int32_t slots = 0;
    // Called directly because Evaluate is fixed to the current side.
    EvaluateLeafSet(f.bindingSet, *f.input, 0, false, kNextStateSide, &slots, *f.workspace, f.output, *f.setMemory,
                    f.controller->nodeSlots->weights, 1.0f);
    EXPECT_EQ(0, slots) << "an empty side";
}

TEST_F(LeafClipEvaluationTest, TheRootBoneExtractionReadsItsOwnClipsStartAndStop)
{
    f.MakeSet(*controller, *rootBone, 2);
    f.SetValues({kFloatValueType, kFloatValueType});
    ClipMuscleConstant* blended = BuildMuscleClip(f.build, LinearCurves(1.0f, {7.0f, 5.0f}, {8.0f, 6.0f}));
    // Both curves get their own start and stop, and this clip animates both floats, so it fills
    // every entry of the shared start and stop arrays.
    SetValueDeltas(f.build, *blended, {{7.0f, 8.0f}, {5.0f, 6.0f}});
    blended->m_LoopTime = true;
    blended->m_LoopBlend = true;
    ClipMuscleConstant* plain = BuildMuscleClip(f.build, LinearCurves(1.0f, {3.0f}, {4.0f}));
    SetValueDeltas(f.build, *plain, {{3.0f, 4.0f}});
    f.SetClip(0, blended, {0, 1});
    // The second clip animates float 0 alone. Float 1 is where values left by the first clip would
    // show.
    f.SetClip(1, plain, {0, -1});
    f.Bind();
    f.Defaults().m_FloatValues.Get()[1] = 9.0f;

    // Runs the loop-blended clip first, on purpose: the start and stop arrays are shared by the
    // leaves and now hold its 5 for float 1.
    Play(0, 0.5f);
    Evaluate();
    EXPECT_EQ(5.0f, f.controller->clipStartValues->m_FloatValues.Get()[1]);
    // The arrays must be filled again for this clip, which neither loops nor blends. Otherwise the
    // extraction would read the 5 and 6 of the clip before.
    Play(1, 0.5f);
    Evaluate();
    const ValueArray& start = *f.controller->clipStartValues;
    const ValueArray& stop = *f.controller->clipStopValues;
    EXPECT_EQ(3.0f, start.m_FloatValues.Get()[0]) << "the plain clip's own start";
    EXPECT_EQ(4.0f, stop.m_FloatValues.Get()[0]);
    EXPECT_EQ(9.0f, start.m_FloatValues.Get()[1]) << "what it does not animate: the default, not the other clip's";
    EXPECT_EQ(9.0f, stop.m_FloatValues.Get()[1]);
}

TEST_F(LeafClipEvaluationTest, TenThousandEvaluationsAllocateNothing)
{
    f.MakeSet(*controller, *rootBone, 2);
    f.SetValues({kFloatValueType, kPositionValueType, kQuaternionValueType});
    MuscleClipCurves curves = LinearCurves(1.0f, {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 2.0f},
                                           {0.0f, 0.0f, 1.0f, 0.0f, 0.5f, 0.0f, 1.0f, 3.0f});
    // The three streamed curves come before the eight linear ones, so the linear curves start at
    // index 3.
    curves.streamedCurves = 3;
    for (int frame = 0; frame <= 10; ++frame)
        curves.frames.push_back(StreamFrame{float(frame) * 0.1f, {{0, 0, 0, 1, 0}, {1, 0, 1, 0, 0}, {2, 1, 0, 0, 0}}});
    ClipMuscleConstant* walk = BuildMuscleClip(f.build, curves);
    // The motion transform uses curves 3 to 9, the first linear ones, which leaves curve 10 for
    // the float.
    for (uint32_t i = 0; i < kTransformSlotCount; ++i)
        walk->m_IndexArray[kMotionTransformSlot + i] = int32_t(3 + i);
    walk->m_LoopTime = true;
    // Eleven deltas, one per curve: 3 streamed and 8 linear.
    SetValueDeltas(f.build, *walk, std::vector<ValueDelta>(11));
    f.SetClip(0, walk, {10}, {0}, {3});
    f.SetClip(1, TimeClip(), {0});
    f.valueMap.nodeCount = 3;
    SkeletonNodeValueIndices nodes[3];
    // Node 2 is the avatar's root motion bone. Its position and rotation come from the first value
    // of each type, so the extraction has animated values to read.
    nodes[2].position = 0;
    nodes[2].rotation = 0;
    // The map keeps a pointer to this local array, which therefore has to outlive the loop.
    f.valueMap.nodes = nodes;
    f.bindingSet.skeletonValueMap = &f.valueMap;
    f.Bind();

    // Read once the setup is done, so the many allocations made while building the clips do not
    // count.
    const int created = f.heap.allocations;
    const size_t engineAllocations = LiveEngineAllocations();
    for (int frame = 0; frame < 10000; ++frame)
    {
        // Times run from 0 to 6.99 and then jump back. The walk clip loops through them, while the
        // other clip does not loop and is held at its end after time 1.
        const float time = float(frame % 700) * 0.01f;
        f.SetLeaves(f.MachineOutput(0).m_CurrentState, 0, {0, 1}, {0.6f, 0.4f}, time, time - 0.01f);
        // Every third frame is additive, so both ways of adjusting the samples are covered by the
        // allocation check.
        Evaluate(frame % 3 == 0);
    }
    EXPECT_EQ(created, f.heap.allocations) << "no allocation through the records' allocator";
    EXPECT_EQ(engineAllocations, LiveEngineAllocations()) << "nor through the engine's memory manager";
    EXPECT_TRUE(std::isfinite(SlotMotion().m_DX.t.z));
}
