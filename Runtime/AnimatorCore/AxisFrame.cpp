/*
 * Converts by multiplying on the right with the node's post rotation, or with its conjugate to go
 * back; the goal rotations are a plain table lookup.
 */
#include "Runtime/AnimatorCore/AxisFrame.h"

#include "Runtime/AnimatorCore/JointAxes.h"

using namespace float4math;

namespace {

// The hands' 0.707107008 lies a little above the float nearest √½; kept as the table holds it.
const Float4 kGoalAxisRotation[kHumanGoalCount] = {{0.5f, -0.5f, 0.5f, 0.5f},
                                                   {0.5f, -0.5f, 0.5f, 0.5f},
                                                   {0.707107008f, 0.0f, 0.707107008f, 0.0f},
                                                   {0.0f, 0.707107008f, 0.0f, 0.707107008f}};

} // namespace

void AxisFrame(Float4& out, const Human& human, int32_t node, const Float4& q)
{
    Store(out, Normalize(QuaternionMul(Load(q), NodePostQ(*human.m_Skeleton.Get(), node))));
}

void FromAxisFrame(Float4& out, const Human& human, int32_t node, const Float4& r)
{
    // A conjugate is the inverse up to a scale, and normalising removes that scale, so this undoes
    // AxisFrame to within rounding.
    Store(out, Normalize(QuaternionMul(Load(r), Conjugate(NodePostQ(*human.m_Skeleton.Get(), node)))));
}

void GetGoalAxisRotation(Float4& out, uint32_t goal)
{
    // `goal` must be below kHumanGoalCount.
    out = kGoalAxisRotation[goal];
}
