/*
 * Holds a humanoid foot's goal near where the foot stood, then shifts the goal sideways by the
 * feet spacing. The stored foot in the avatar memory follows the animated goal at a limited speed,
 * and the goal is then replaced by it. That limit comes from the body's speed, measured between
 * the stored and predicted avatar root, plus the foot's own speed. The human pose, the predicted
 * root and the foot speeds must therefore be filled in before the call.
 */
#include "Runtime/Animator/FootStabilization.h"

#include "Runtime/Animator/AvatarConstant.h"
#include "Runtime/AnimatorCore/Float4Math.h"

#include <algorithm>
#include <cmath>

using namespace float4math;

namespace {
const float kLowestHalfAngle = -1.5707954f;
const float kHighestHalfAngle = 1.570797f;
/// Combined speeds at or below these pin the foot; above the fast ones the allowance doubles.
const float kPinnedTranslationSpeed = 0.1f;
const float kFastTranslationSpeed = 1.0f;
// Radians per second: 10 and 100 degrees.
const float kPinnedRotationSpeed = 0.17453292f;
const float kFastRotationSpeed = 1.7453293f;

float Length3(const Float4& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

/// What the foot may move at this step: no more than the body and the foot, nothing when they
/// barely move, twice as much when they move fast.
float AllowedSpeed(float combined, float pinned, float fast)
{
    if (combined <= pinned)
        return 0.0f;
    // The allowance jumps at the fast threshold: 1.0 gives 1.0, but 1.5 gives 3.0.
    return combined > fast ? 2.0f * combined : combined;
}

/// Moves the stored foot towards the goal's transform as fast as the speeds allow.
void StabilizeFoot(const xform& goal, float deltaTime, float translationSpeed, float rotationSpeed, xform& foot)
{
    const __m128 footQ = Load(foot.q);
    Float4 d;
    Store(d, Rotate(Conjugate(footQ), _mm_sub_ps(Load(goal.t), Load(foot.t))));
    d.w = 0.0f;
    const float distance = Length3(d);
    // A zero distance would make the actual speed 0 and the factor below 0/0.
    if (distance > 0.0f)
    {
        const float actual = distance / deltaTime;
        const float allowed = AllowedSpeed(translationSpeed, kPinnedTranslationSpeed, kFastTranslationSpeed);
        // The share of the gap closed in this step, at most 1, so the foot can't overshoot. A gap
        // of 0.1 in 0.02 s is speed 5; with 3 allowed the factor is 0.6.
        const float factor = std::min(actual, allowed) / actual;
        const __m128 step = _mm_mul_ps(Load(foot.s), _mm_mul_ps(Splat(factor), Load(d)));
        Store(foot.t, _mm_add_ps(Load(foot.t), Rotate(footQ, step)));
    }

    Float4 turn;
    // The remaining turn in the foot's own frame, which is why the partial turn is multiplied on
    // the right below.
    Store(turn, Normalize(QuaternionMul(Conjugate(footQ), Load(goal.q))));
    const Float4 angles = QuaternionToAngleVector(turn);
    const float angle = Length3(angles);
    if (angle > 0.0f)
    {
        const float actual = angle / deltaTime;
        const float allowed = AllowedSpeed(rotationSpeed, kPinnedRotationSpeed, kFastRotationSpeed);
        const float factor = std::min(actual, allowed) / actual;
        const Float4 part{angles.x * factor, angles.y * factor, angles.z * factor, 0.0f};
        Store(foot.q, QuaternionMul(footQ, Load(AngleVectorToQuaternion(part))));
    }
}
} // namespace

Float4 QuaternionToAngleVector(const Float4& q)
{
    // At a half turn w is 0, and a zero component would then give 0/0, a NaN that spreads into the
    // length.
    const float w = q.w == 0.0f ? 1e-6f : q.w;
    return Float4{2.0f * std::atan(q.x / w), 2.0f * std::atan(q.y / w), 2.0f * std::atan(q.z / w), 0.0f};
}

Float4 AngleVectorToQuaternion(const Float4& angles)
{
    const auto half = [](float a) { return std::min(std::max(a * 0.5f, kLowestHalfAngle), kHighestHalfAngle); };
    Float4 q;
    // Undoes the ratio to w taken above: a quarter turn about x has tangent 1, so (1, 0, 0, 1)
    // normalises to about (0.707, 0, 0, 0.707).
    Store(q, Normalize(_mm_setr_ps(std::tan(half(angles.x)), std::tan(half(angles.y)), std::tan(half(angles.z)), 1.0f)));
    return q;
}

void StabilizeFootAndSetGoal(int32_t foot, const AvatarConstant& avatar, const AvatarEvalInput& input,
                             AvatarEvalMemory& memory, AvatarEvalWorkspace& workspace, AvatarEvalOutput& output)
{
    const bool left = foot == kStabilizeLeftFoot;
    HumanGoal& goal = output.humanPose->m_GoalArray[left ? 0 : 1];
    xform& stored = left ? memory.m_LeftFootX : memory.m_RightFootX;
    const xform& avatarX = memory.m_AvatarX;
    goal.m_WeightT = 1.0f;
    goal.m_WeightR = 1.0f;

    if (input.stabilizeFeet && !memory.m_FirstEval)
    {
        const float dt = input.deltaTime;
        // Without time passing no speed is defined: the foot stays where it stood.
        if (dt > 0.0f)
        {
            const xform& predicted = workspace.predictedAvatarX;
            Float4 moved;
            Store(moved, _mm_sub_ps(Load(predicted.t), Load(avatarX.t)));
            Float4 turned;
            Store(turned, QuaternionMul(Conjugate(Load(avatarX.q)), Load(predicted.q)));
            const float bodyTranslation = Length3(moved) / dt;
            const float bodyRotation = Length3(QuaternionToAngleVector(turned)) / dt;
            const Float4& speeds = workspace.footSpeeds;
            const float footTranslation = left ? speeds.x : speeds.z;
            const float footRotation = left ? speeds.y : speeds.w;
            StabilizeFoot(goal.m_X, dt, bodyTranslation + footTranslation, bodyRotation + footRotation, stored);
        }
        // Also runs when no time has passed, so the goal then holds the unmoved stored foot.
        goal.m_X = stored;
    }

    const Human& human = *avatar.m_Human;
    // Applied to the goal after the stored foot is updated; otherwise the offset would build up
    // from one evaluation to the next.
    const float side = left ? -1.0f : 1.0f;
    Float4 spacing;
    Store(spacing, Rotate(Load(goal.m_X.q), _mm_setr_ps(0.0f, 0.0f, side * human.m_Scale * human.m_FeetSpacing, 0.0f)));
    // Keeps a tilted foot from being raised or lowered by the spacing.
    spacing.y = 0.0f;
    Store(goal.m_X.t, _mm_add_ps(Load(goal.m_X.t), _mm_mul_ps(Load(spacing), Load(avatarX.s))));
}
