// The local time of a muscle clip from a normalised time, and the seven-curve transforms read at a
// clip time from streamed, dense and constant curves.
#include "Runtime/Animator/ClipTime.h"
#include "Runtime/Animator/tests/EvaluationTestSupport.h"

#include <gtest/gtest.h>

namespace {
// Checks ComputeClipTime against a table of worked cases, then reads transforms from one small
// clip with a streamed, a dense and two constant curves. Tests connect curves to transform slots
// by writing curve numbers into m_IndexArray, and all reads within a test go through the fixture's
// single sample state. The last test reaches the same slots through ComputeClipPreviousRootAndFeet
// and uses the marker value 7 to show which parts of the record it writes.
void ExpectXform(const xform& x, const Float4& t, const Float4& q, const char* what)
{
    const float expected[12] = {t.x, t.y, t.z, t.w, q.x, q.y, q.z, q.w, 1, 1, 1, 1};
    // Walks the transform as twelve consecutive floats, so xform has to keep translation, rotation
    // and scale in that order without gaps.
    const float* actual = &x.t.x;
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(expected[i], actual[i], 1e-5f) << what << ", component " << i;
}

const Float4 kZero{0, 0, 0, 0};

class ClipTimeTest : public ::testing::Test {
protected:
    ClipTimeTest()
    {
        // Streamed curve 0 equals the time, dense curve 1 goes from 0 to 2 over 2 s, constants 2 and
        // 3 are a rotation's y and w.
        MuscleClipCurves curves;
        curves.streamedCurves = 1;
        // One key at time 0 with a linear coefficient of 1 and the rest 0, so the value at any
        // later time is the time itself.
        curves.frames = {{0.0f, {{0, 0.0f, 0.0f, 1.0f, 0.0f}}}};
        curves.denseCurves = 1;
        // Half a sample per second puts the two samples 2 s apart, so the dense curve also equals
        // the time between 0 and 2 s.
        curves.sampleRate = 0.5f;
        curves.denseSamples = {0.0f, 2.0f};
        // This pair has length 2, so the expected rotation (0.6, 0.8) appears only if the read
        // normalises.
        curves.constants = {1.2f, 1.6f};
        clip = BuildMuscleClip(build, curves);
        clip->m_StopTime = 2.0f;
        state = CreateClipSampleState(*clip->m_Clip, GetClipCurveCount(*clip->m_Clip), heap);
    }
    ~ClipTimeTest() override { DestroyClipSampleState(state, heap); }

    plenwick::memory::ChainedAllocator chain{1 << 14};
    ConstantBuilder build{chain};
    TestAllocator heap;
    ClipMuscleConstant* clip;
    ClipSampleState* state;
};
} // namespace

TEST(ClipTime, NormalisedTimeBecomesClipTime)
{
    struct Case {
        float time, start, stop, cycle;
        int loop, reverse;
        float u, cycles, clipTime;
        const char* what;
    };
    // The cycle count takes in the offset even without looping, and is cut towards zero: 1.7 + 0.5
    // = 2.2 gives 2, and -3 + 0.5 = -2.5 gives -2. The last case maps 0.5 to 1 + 0.5 * (3 - 1) =
    // 2.
    const Case cases[] = {
        {2.25f, 0, 1, 0.5f, 1, 0, 0.75f, 2.0f, 0.75f, "looping with a cycle offset"},
        {2.25f, 0, 1, 0.5f, 1, 1, 0.25f, 2.0f, 0.25f, "looping, reversed"},
        {-0.25f, 0, 1, 0.0f, 1, 0, -0.25f, 0.0f, -0.25f, "the fraction keeps the sign: before the start"},
        {1.7f, 0, 1, 0.5f, 0, 0, 1.0f, 2.0f, 1.0f, "not looping: clamped, the offset ignored"},
        {-3.0f, 0, 1, 0.5f, 0, 0, 0.0f, -2.0f, 0.0f, "not looping, before the start"},
        {0.5f, 1, 3, 0.0f, 0, 0, 0.5f, 0.0f, 2.0f, "placed between start and stop"},
    };
    for (const Case& c : cases)
    {
        // Values no case expects, so an output left unwritten fails the checks.
        float u = -9.0f, cycles = -9.0f;
        EXPECT_NEAR(c.clipTime, ComputeClipTime(c.time, c.start, c.stop, c.cycle, c.loop, c.reverse, &u, &cycles), 1e-6f)
            << c.what;
        EXPECT_NEAR(c.u, u, 1e-6f) << c.what;
        EXPECT_EQ(c.cycles, cycles) << c.what;
    }
}

TEST_F(ClipTimeTest, TransformsComeFromTheirSevenCurves)
{
    xform x;
    SampleClipMotionX(x, *clip, *state, 1.0f);
    ExpectXform(x, kZero, kIdentity, "no motion curves: the identity");

    // Within a transform's block, offsets 0 to 2 are translation x, y, z and 3 to 6 are rotation
    // x, y, z, w; here y and w of the rotation are connected.
    clip->m_IndexArray[kRootTransformSlot + 4] = 2;
    clip->m_IndexArray[kRootTransformSlot + 6] = 3;
    clip->m_IndexArray[kRootTransformSlot + 2] = 1;
    // Goals lie one block apart, so this is translation x of goal 3. Goal 2 keeps its empty block
    // and must read as the identity.
    clip->m_IndexArray[kFirstGoalTransformSlot + kTransformSlotCount * 3] = 0;
    SampleClipRootX(x, *clip, *state, 0.5f);
    ExpectXform(x, Float4{0, 0, 0.5f, 0}, Float4{0, 0.6f, 0, 0.8f}, "root: dense z, rotation (1.2, 1.6) normalised");
    SampleClipGoalX(x, *clip, *state, 1.5f, 3);
    ExpectXform(x, Float4{1.5f, 0, 0, 0}, kIdentity, "right hand: streamed x");
    SampleClipGoalX(x, *clip, *state, 1.5f, 2);
    ExpectXform(x, kZero, kIdentity, "left hand: no curves");
}

TEST_F(ClipTimeTest, PreviousRootAndFeetLeaveTheRestOfTheRecord)
{
    clip->m_IndexArray[kRootTransformSlot + 2] = 1;
    clip->m_IndexArray[kFirstGoalTransformSlot] = 0;
    clip->m_LoopTime = true;
    MotionRecord motion;
    // The right foot has no curves but is marked too: it must be overwritten with the identity,
    // while the other three transforms keep their 7.
    for (xform* x : {&motion.m_DX, &motion.m_MotionX, &motion.m_TargetX, &motion.m_PrevRightFootX})
        x->t.x = 7.0f;
    motion.m_GravityWeight = 7.0f;
    LeafClipInput input;
    // The current time would give (0.9 + 0.5) mod 1 = 0.4, or 0.8 s. A result of 0.5 therefore
    // proves that the previous time was used.
    input.time = 0.9f;
    input.previousTime = 0.75f;
    input.cycleOffset = 0.5f;

    ComputeClipPreviousRootAndFeet(*clip, input, motion, *state);
    // (0.75 + 0.5) mod 1 of 2 s.
    ExpectXform(motion.m_PrevRootX, Float4{0, 0, 0.5f, 0}, kIdentity, "previous root");
    ExpectXform(motion.m_PrevLeftFootX, Float4{0.5f, 0, 0, 0}, kIdentity, "previous left foot");
    ExpectXform(motion.m_PrevRightFootX, kZero, kIdentity, "the right foot is written whole");
    EXPECT_EQ(7.0f, motion.m_DX.t.x);
    EXPECT_EQ(7.0f, motion.m_MotionX.t.x);
    EXPECT_EQ(7.0f, motion.m_TargetX.t.x);
    EXPECT_EQ(7.0f, motion.m_GravityWeight);
}
