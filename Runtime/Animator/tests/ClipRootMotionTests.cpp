// Generic root motion of a muscle clip whose seven motion curves run linearly from its start to its
// stop transform: the delta between two times (also across the loop, both ways), the motion
// transforms with the heading and orientation offset, and each bake option.
#include "Runtime/Animator/ClipRootMotion.h"
#include "Runtime/Animator/tests/EvaluationTestSupport.h"
#include "Runtime/AnimatorCore/Float4Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
// Builds one-second muscle clips, runs ComputeClipRootMotion over a time step and compares the
// MotionRecord with hand-worked values. Clip() writes the same two end transforms into the curves
// and into m_MotionStartX and m_MotionStopX, so sampled and stored ends agree. Tests then change
// bake fields on the returned clip in place and call Evaluate() again. Evaluate() makes a new
// sample state per call, so evaluations share the clip but no sampling history.
Float4 RotationY(float degrees)
{
    // Degrees times pi / 360 is half the angle in radians, which is what a quaternion stores: 90
    // degrees gives 0.785, so y and w are both 0.707.
    const float half = degrees * 3.14159265f / 360.0f;
    return Float4{0, std::sin(half), 0, std::cos(half)};
}

Float4 RotationX(float degrees)
{
    const float half = degrees * 3.14159265f / 360.0f;
    return Float4{std::sin(half), 0, 0, std::cos(half)};
}

Float4 Multiply(const Float4& a, const Float4& b)
{
    Float4 r;
    float4math::Store(r, float4math::QuaternionMul(float4math::Load(a), float4math::Load(b)));
    return r;
}

/// Equal as rotations: q or −q.
void ExpectRotation(const Float4& expected, const Float4& actual, const char* what)
{
    // A negative dot product means the two quaternions have opposite signs, so the actual one is
    // negated first. Without this (0, 0, 0, -1) would fail against the identity although it is the
    // same rotation.
    const float sign = expected.x * actual.x + expected.y * actual.y + expected.z * actual.z + expected.w * actual.w < 0
                           ? -1.0f
                           : 1.0f;
    EXPECT_NEAR(expected.x, sign * actual.x, 1e-5f) << what;
    EXPECT_NEAR(expected.y, sign * actual.y, 1e-5f) << what;
    EXPECT_NEAR(expected.z, sign * actual.z, 1e-5f) << what;
    EXPECT_NEAR(expected.w, sign * actual.w, 1e-5f) << what;
}

// Compares x, y and z only; the w of either vector is ignored.
void ExpectTranslation(const Float4& expected, const Float4& actual, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-5f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-5f) << what;
    EXPECT_NEAR(expected.z, actual.z, 1e-5f) << what;
}

class ClipRootMotionTest : public ::testing::Test {
protected:
    ~ClipRootMotionTest() override
    {
        // The destructor body runs before the members are destroyed, so the heap that made the
        // states is still alive to take them back.
        for (ClipSampleState* state : states)
            DestroyClipSampleState(state, heap);
    }

    /// A 1 s clip whose motion goes linearly from (from, fromQ) to (to, toQ).
    ClipMuscleConstant* Clip(const Float4& from, const Float4& fromQ, const Float4& to, const Float4& toQ)
    {
        // The value order, translation x, y, z and then rotation x, y, z, w, has to match the slot
        // order used by the loop below.
        ClipMuscleConstant* clip =
            BuildMuscleClip(build, LinearCurves(1.0f, {from.x, from.y, from.z, fromQ.x, fromQ.y, fromQ.z, fromQ.w},
                                                {to.x, to.y, to.z, toQ.x, toQ.y, toQ.z, toQ.w}));
        // Connects motion slot i to curve i. A slot left at -1 has no curve, which the last test
        // uses to switch root motion off.
        for (uint32_t i = 0; i < kTransformSlotCount; ++i)
            clip->m_IndexArray[kMotionTransformSlot + i] = int32_t(i);
        clip->m_MotionStartX.t = from;
        clip->m_MotionStartX.q = fromQ;
        clip->m_MotionStopX.t = to;
        clip->m_MotionStopX.q = toQ;
        // A non-zero level makes height handling visible: a start height of 0.25 reads as 0.35
        // normally, and as 0.1 once the original start height is taken off.
        clip->m_Level = 0.1f;
        clip->m_KeepOriginalPositionY = false;
        return clip;
    }
    MotionRecord Evaluate(const ClipMuscleConstant& clip, float previousTime, float time, bool reverse = false)
    {
        states.push_back(CreateClipSampleState(*clip.m_Clip, GetClipCurveCount(*clip.m_Clip), heap));
        LeafClipInput input;
        input.previousTime = previousTime;
        input.time = time;
        input.reverse = reverse;
        MotionRecord motion;
        // 9 is a marker in the start and stop transforms. It shows whether the evaluation wrote
        // them or left them alone.
        motion.m_MotionStartX.t.x = motion.m_MotionStopX.t.x = 9.0f;
        ComputeClipRootMotion(clip, input, motion, *states.back());
        return motion;
    }

    // Members initialise in declaration order, so chain has to stand before build, which is
    // constructed from it.
    plenwick::memory::ChainedAllocator chain{1 << 15};
    ConstantBuilder build{chain};
    TestAllocator heap;
    std::vector<ClipSampleState*> states;
    const Float4 identity{0, 0, 0, 1};
};
} // namespace

TEST_F(ClipRootMotionTest, TheDeltaRunsFromThePreviousToTheCurrentTime)
{
    // 1 m along z at the height 0.25.
    ClipMuscleConstant* walk = Clip(Float4{0, 0.25f, 0, 0}, identity, Float4{0, 0.25f, 1, 0}, identity);
    // With this option on, the start height 0.25 is subtracted and only the level is left, hence
    // the 0.1 in all height expectations below.
    walk->m_KeepOriginalPositionY = true;
    struct Case {
        bool loop, reverse;
        float previous, time, dz, motionZ;
        const char* what;
    };
    // The wrapped cases add two pieces. Forwards, 0.9 to 1.1 is 0.1 up to the stop plus 0.1 from
    // the start, giving 0.2. Reversed, 0.95 and 1.05 become 0.05 and 0.95, so the motion runs 0.05
    // down to the start and 0.05 down from the stop, giving -0.1.
    const Case cases[] = {
        {false, false, 0.2f, 0.5f, 0.3f, 0.5f, "forwards"},
        {false, false, 0.4f, 0.4f, 0.0f, 0.4f, "equal times: no delta, the motion transform still read"},
        {true, false, 0.9f, 1.1f, 0.2f, 0.1f, "wrapped forwards past the stop"},
        {true, true, 0.95f, 1.05f, -0.1f, 0.95f, "reversed from 0.05 to 0.95: wrapped backwards past the start"},
        {true, true, 0.5f, 0.7f, -0.2f, 0.3f, "reversed without a wrap"},
    };
    for (const Case& c : cases)
    {
        walk->m_LoopTime = c.loop;
        const MotionRecord motion = Evaluate(*walk, c.previous, c.time, c.reverse);
        ExpectTranslation(Float4{0, 0, c.dz, 0}, motion.m_DX.t, c.what);
        ExpectRotation(identity, motion.m_DX.q, c.what);
        ExpectTranslation(Float4{0, 0.1f, c.motionZ, 0}, motion.m_MotionX.t, c.what);
        EXPECT_EQ(1.0f, motion.m_DX.s.x * motion.m_MotionX.s.y) << c.what;
        ExpectTranslation(Float4{0, 0.1f, 0, 0}, motion.m_MotionStartX.t, c.what);
        ExpectTranslation(Float4{0, 0.1f, 1, 0}, motion.m_MotionStopX.t, c.what);
    }
}

TEST_F(ClipRootMotionTest, OnlyTheHeadingTurns)
{
    // Both ends hold this same rotation, so any sampled time returns it and the expected heading
    // does not depend on interpolation.
    const Float4 tilted = Multiply(RotationY(40), RotationX(30));
    ClipMuscleConstant* turned = Clip(Float4{}, tilted, Float4{}, tilted);
    ExpectRotation(RotationY(40), Evaluate(*turned, 0.2f, 0.5f).m_MotionX.q, "the tilt is dropped");
    turned->m_OrientationOffsetY = 90.0f;
    // 40 degrees of heading plus the 90 degree offset.
    ExpectRotation(RotationY(130), Evaluate(*turned, 0.2f, 0.5f).m_MotionX.q, "the orientation offset is added");

    // Only the two ends are sampled. Halfway between them the linear curves hold y 0.087 and w 0,
    // which is a half turn rather than a heading near zero.
    ClipMuscleConstant* across = Clip(Float4{}, RotationY(350), Float4{}, RotationY(10));
    const MotionRecord motion = Evaluate(*across, 0.0f, 1.0f);
    // Components are compared directly because ExpectRotation would accept either sign. The raw
    // product of the two ends is y -0.174, w -0.985, the long way round; the short turn has y
    // 0.174, w 0.985.
    EXPECT_NEAR(RotationY(20).y, motion.m_DX.q.y, 1e-5f) << "+20 degrees, not -340";
    EXPECT_NEAR(RotationY(20).w, motion.m_DX.q.w, 1e-5f);

    // A half turn about x is (1, 0, 0, 0) up to rounding. Its y and w both vanish, so there is no
    // heading left to normalise.
    ClipMuscleConstant* upsideDown = Clip(Float4{}, RotationX(180), Float4{}, RotationX(180));
    const MotionRecord flipped = Evaluate(*upsideDown, 0.2f, 0.5f);
    ExpectRotation(identity, flipped.m_MotionX.q, "a rotation that turns up downwards has the identity heading");
    ExpectRotation(identity, flipped.m_DX.q, "and turns nothing");
}

TEST_F(ClipRootMotionTest, BakeOptionsHoldTheirChannels)
{
    // Rising from 0.25 to 0.75 and turning from 20 to 80 degrees, starting at x 0.3, z 0.2.
    const Float4 start{0.3f, 0.25f, 0.2f, 0}, stop{0.3f, 0.75f, 1.2f, 0};
    ClipMuscleConstant* clip = Clip(start, RotationY(20), stop, RotationY(80));
    const MotionRecord plain = Evaluate(*clip, 0.2f, 0.5f);
    // The height is 0.35 at 0.2 s and 0.5 at 0.5 s, a delta of 0.15. This shows that the zero
    // further down comes from the bake option and not from the clip.
    EXPECT_GT(std::fabs(plain.m_DX.t.y), 0.1f);

    // Each option is switched off again before the next is tried, because all evaluations here
    // share one clip.
    clip->m_LoopBlendPositionY = true;
    MotionRecord motion = Evaluate(*clip, 0.2f, 0.5f);
    EXPECT_EQ(0.0f, motion.m_DX.t.y) << "loop-blended height";
    EXPECT_NEAR(0.35f, motion.m_MotionX.t.y, 1e-5f) << "every height the start's plus the level";
    EXPECT_NEAR(0.35f, motion.m_MotionStopX.t.y, 1e-5f);
    clip->m_KeepOriginalPositionY = true;
    motion = Evaluate(*clip, 0.2f, 0.5f);
    EXPECT_NEAR(0.1f, motion.m_MotionX.t.y, 1e-5f) << "and the start height kept off: the level alone";
    clip->m_LoopBlendPositionY = false;
    clip->m_KeepOriginalPositionY = false;

    clip->m_KeepOriginalPositionXZ = true;
    motion = Evaluate(*clip, 0.2f, 0.5f);
    EXPECT_NEAR(0.0f, motion.m_MotionStartX.t.x, 1e-6f);
    EXPECT_NEAR(0.0f, motion.m_MotionStartX.t.z, 1e-6f);
    // The start's x 0.3 and z 0.2 are taken off both ends, so the stop (0.3, 1.2) becomes (0, 1).
    EXPECT_NEAR(0.0f, motion.m_MotionStopX.t.x, 1e-6f) << "stop minus start";
    EXPECT_NEAR(1.0f, motion.m_MotionStopX.t.z, 1e-6f);
    clip->m_KeepOriginalPositionXZ = false;
    clip->m_LoopBlendPositionXZ = true;
    motion = Evaluate(*clip, 0.2f, 0.5f);
    // Compared exactly: a held channel has to be zero, not merely small.
    EXPECT_EQ(0.0f, motion.m_DX.t.x);
    EXPECT_EQ(0.0f, motion.m_DX.t.z);
    clip->m_LoopBlendPositionXZ = false;

    clip->m_OrientationOffsetY = 90.0f;
    clip->m_KeepOriginalOrientation = true;
    // Start heading 20, minus 20 for the option, plus the offset of 90.
    ExpectRotation(RotationY(90), Evaluate(*clip, 0.2f, 0.5f).m_MotionStartX.q, "the start's heading kept off: K alone");
    clip->m_KeepOriginalOrientation = false;
    clip->m_LoopBlendOrientation = true;
    motion = Evaluate(*clip, 0.2f, 0.5f);
    ExpectRotation(identity, motion.m_DX.q, "loop-blended orientation turns nothing");
    // 20 + 90 = 110 for all three, even the stop, whose own heading of 80 would otherwise give
    // 170.
    for (const xform* x : {&motion.m_MotionX, &motion.m_MotionStartX, &motion.m_MotionStopX})
        ExpectRotation(RotationY(110), x->q, "every motion rotation is the start's heading and K");
}

TEST_F(ClipRootMotionTest, AClipWithoutMotionTXHasNoRootMotion)
{
    ClipMuscleConstant* clip = Clip(Float4{}, identity, Float4{0, 0, 1, 0}, RotationY(90));
    // Only the translation x slot is disconnected. The other six curves still move and turn, yet
    // the record must show no motion at all.
    clip->m_IndexArray[kMotionTransformSlot] = -1;
    const MotionRecord motion = Evaluate(*clip, 0.2f, 0.5f);
    ExpectTranslation(Float4{}, motion.m_DX.t, "delta");
    ExpectRotation(identity, motion.m_DX.q, "delta");
    ExpectTranslation(Float4{}, motion.m_MotionX.t, "motion");
    ExpectRotation(identity, motion.m_MotionX.q, "motion");
    EXPECT_EQ(9.0f, motion.m_MotionStartX.t.x) << "start and stop keep what the record held";
    EXPECT_EQ(9.0f, motion.m_MotionStopX.t.x);
}
