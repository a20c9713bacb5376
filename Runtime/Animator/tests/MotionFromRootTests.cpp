// The motion transform of a humanoid clip without motion curves, from a root transform: each bake
// option on its channel, the height from the feet, level and orientation offset, and what the root
// seen from that motion keeps.
#include "Runtime/Animator/MotionFromRoot.h"
#include "Runtime/Animator/tests/HumanoidClipTestSupport.h"
#include "Runtime/AnimatorCore/tests/HumanoidTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {
Float4 X(float radians)
{
    return AxisRotation(1, 0, 0, radians);
}

// Rotates vector v by quaternion q. The expected values need it where an offset known along the
// world axes has to be written along the axes of the motion.
Float4 Turn(const Float4& q, const Float4& v)
{
    Float4 r;
    float4math::Store(r, float4math::Rotate(float4math::Load(q), float4math::Load(v)));
    return r;
}

} // namespace

TEST(MotionFromRootTest, EachOptionMovesOnlyItsChannel)
{
    // The 0.1 tilt is the right-hand factor, so taking the 0.7 turn off the left leaves exactly
    // that tilt. With the factors swapped, the remainder would not be a plain X(0.1f).
    const Float4 tilted = Mul(Y(0.7f), X(0.1f));
    const xform root = Translation(1.1f, 0.907f, 2.3f, tilted);
    const xform none;
    // motionT and motionQ are the expected motion; poseRootT and poseRootQ are the root as seen
    // from it. Composing the two gives the root back, so whatever an option takes from the motion
    // must turn up in the pose.
    struct Case {
        const char* what;
        std::function<void(ClipMuscleConstant&)> options;
        // The feet are given relative to the root: a root at 0.907 with its lower foot at -0.85
        // puts the motion at 0.057.
        xform root, leftFoot, rightFoot;
        Float4 motionT, motionQ, poseRootT, poseRootQ;
    };
    const Case cases[] = {
        {"no option: the motion takes the position and heading, the pose keeps the tilt",
         [](ClipMuscleConstant&) {}, root, none, none, Float4{1.1f, 0.907f, 2.3f, 0}, Y(0.7f), Float4{}, X(0.1f)},
        {"height from the start", [](ClipMuscleConstant& c) { c.m_KeepOriginalPositionY = true; c.m_StartX.t.y = 0.8f; },
         root, none, none, Float4{1.1f, 0.107f, 2.3f, 0}, Y(0.7f), Float4{0, 0.8f, 0, 0}, X(0.1f)},
        {"horizontal position from the start",
         [](ClipMuscleConstant& c) {
             // The start is subtracted per axis: 1.1 - 0.2 = 0.9 and 2.3 - 0.1 = 2.2. The start's
             // height of 0.8 must not count, so y stays 0.907.
             c.m_KeepOriginalPositionXZ = true;
             c.m_StartX.t = Float4{0.2f, 0.8f, 0.1f, 0};
         },
         root, none, none, Float4{0.9f, 0.907f, 2.2f, 0}, Y(0.7f), Turn(Y(-0.7f), Float4{0.2f, 0, 0.1f, 0}), X(0.1f)},
        {"both height masks and a level",
         [](ClipMuscleConstant& c) {
             // With both flags set the motion's height is the level, 0.5, whatever the root's or
             // the start's height. The pose keeps the rest, 0.907 - 0.5 = 0.407.
             c.m_LoopBlendPositionY = c.m_KeepOriginalPositionY = true;
             c.m_StartX.t.y = 0.3f;
             c.m_Level = 0.5f;
         },
         root, none, none, Float4{1.1f, 0.5f, 2.3f, 0}, Y(0.7f), Float4{0, 0.407f, 0, 0}, X(0.1f)},
        {"both horizontal masks", [](ClipMuscleConstant& c) {
             // Neither the root's position nor the start's 4 and 5 reach the motion, which stays
             // at 0 in x and z. The pose carries the full 1.1 and 2.3.
             c.m_LoopBlendPositionXZ = c.m_KeepOriginalPositionXZ = true;
             c.m_StartX.t = Float4{4, 0, 5, 0};
         },
         Translation(1.1f, 0.907f, 2.3f), none, none, Float4{0, 0.907f, 0, 0}, Y(0), Float4{1.1f, 0, 2.3f, 0}, Y(0)},
        {"height at the lower foot", [](ClipMuscleConstant& c) { c.m_HeightFromFeet = true; },
         Translation(1.1f, 0.907f, 2.3f, Y(0.7f)), Translation(0.1f, -0.75f, 0), Translation(-0.1f, -0.85f, 0),
         Float4{1.1f, 0.057f, 2.3f, 0}, Y(0.7f), Float4{0, 0.85f, 0, 0}, Y(0)},
        {"feet above the root leave the root's height", [](ClipMuscleConstant& c) { c.m_HeightFromFeet = true; },
         Translation(1.1f, 0.9f, 2.3f), Translation(0, 0.1f, 0), Translation(0, 0.2f, 0),
         Float4{1.1f, 0.9f, 2.3f, 0}, Y(0), Float4{}, Y(0)},
        {"an orientation offset turns the motion, and the pose back",
         [](ClipMuscleConstant& c) { c.m_OrientationOffsetY = 30.0f; }, root, none, none,
         Float4{1.1f, 0.907f, 2.3f, 0}, Y(0.7f + kPi / 6), Float4{}, Mul(Y(-kPi / 6), X(0.1f))},
        {"heading frozen at the start's", [](ClipMuscleConstant& c) {
             // The start's turn of -0.4 replaces the root's 0.7, and the start's own 0.2 tilt must
             // not come along. The pose makes up the difference: 0.7 + 0.4 = 1.1.
             c.m_LoopBlendOrientation = true;
             c.m_StartX.q = Mul(Y(-0.4f), X(0.2f));
         },
         root, none, none, Float4{1.1f, 0.907f, 2.3f, 0}, Y(-0.4f), Float4{}, Mul(Y(1.1f), X(0.1f))},
        {"heading from the start's", [](ClipMuscleConstant& c) {
             // Here the start's turn is subtracted instead: the motion gets 0.7 - 0.3 = 0.4 and
             // the pose keeps 0.3 ahead of its tilt.
             c.m_KeepOriginalOrientation = true;
             c.m_StartX.q = Y(0.3f);
         },
         root, none, none, Float4{1.1f, 0.907f, 2.3f, 0}, Y(0.4f), Float4{}, Mul(Y(0.3f), X(0.1f))},
        {"a root turned upside down has no heading: the identity",
         [](ClipMuscleConstant&) {}, Translation(0, 1, 0, X(kPi)), none, none, Float4{0, 1, 0, 0}, Y(0), Float4{}, X(kPi)},
    };
    for (const Case& c : cases)
    {
        ClipMuscleConstant clip;
        // Cleared before the case's options run, so that a case which sets the flag still has it
        // when the motion is computed.
        clip.m_KeepOriginalPositionY = false;
        c.options(clip);
        const xform motion = MotionFromRoot(clip, c.root, c.leftFoot, c.rightFoot);
        EXPECT_TRUE(Float4Near(c.motionT, motion.t, 1e-5f)) << c.what;
        EXPECT_TRUE(SameRotation(c.motionQ, motion.q)) << c.what;
        // The tolerance is 0: the scale has to be exactly one in all four lanes, under every
        // option.
        EXPECT_TRUE(Float4Near(Float4{1, 1, 1, 1}, motion.s, 0)) << c.what;
        const xform poseRoot = XformInvMul(motion, c.root);
        EXPECT_TRUE(Float4Near(c.poseRootT, poseRoot.t, 1e-5f)) << c.what << ": the root the pose keeps";
        EXPECT_TRUE(SameRotation(c.poseRootQ, poseRoot.q)) << c.what << ": the root the pose keeps";
    }
}

TEST(MotionFromRootTest, TheStartHeightIsMeasuredAtTheStartFeet)
{
    // With the height from the feet, the start height is the lower start foot's.
    ClipMuscleConstant clip;
    clip.m_KeepOriginalPositionY = true;
    clip.m_HeightFromFeet = true;
    // Start height: 1.0 - 0.95 = 0.05, at the left foot. Current height: 1.2 - 1.1 = 0.1, at the
    // right foot. The lower foot is thus chosen separately for each pose; comparing the roots
    // alone would give 0.2.
    clip.m_StartX = Translation(0, 1.0f, 0);
    clip.m_LeftFootStartX = Translation(0, -0.95f, 0);
    clip.m_RightFootStartX = Translation(0, -0.9f, 0);
    const xform motion = MotionFromRoot(clip, Translation(0, 1.2f, 0), Translation(0, -1.0f, 0), Translation(0, -1.1f, 0));
    EXPECT_NEAR(0.1f - 0.05f, motion.t.y, 1e-5f) << "the foot's 0.1 above ground less the start foot's 0.05";
}
