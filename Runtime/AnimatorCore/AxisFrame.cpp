#include "Runtime/AnimatorCore/AxisFrame.h"

using namespace float4math;

namespace {

// The hands' 0.707107008 lies a little above the float nearest √½; kept as the table holds it.
const Float4 kGoalAxisRotation[kHumanGoalCount] = {{0.5f, -0.5f, 0.5f, 0.5f},
                                                   {0.5f, -0.5f, 0.5f, 0.5f},
                                                   {0.707107008f, 0.0f, 0.707107008f, 0.0f},
                                                   {0.0f, 0.707107008f, 0.0f, 0.707107008f}};

__m128 PostQ(const Human& human, int32_t node)
{
    const Skeleton& skeleton = *human.m_Skeleton.Get();
    const int32_t axesId = skeleton.m_Node.Get()[node].m_AxesId;
    if (axesId < 0)
        return QuaternionIdentity();
    return Load(skeleton.m_AxesArray.Get()[axesId].m_PostQ);
}

} // namespace

void AxisFrame(Float4& out, const Human& human, int32_t node, const Float4& q)
{
    Store(out, Normalize(QuaternionMul(Load(q), PostQ(human, node))));
}

void FromAxisFrame(Float4& out, const Human& human, int32_t node, const Float4& r)
{
    Store(out, Normalize(QuaternionMul(Load(r), Conjugate(PostQ(human, node)))));
}

void GetGoalAxisRotation(Float4& out, uint32_t goal)
{
    out = kGoalAxisRotation[goal];
}
