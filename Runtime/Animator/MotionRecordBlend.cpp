/*
 * Combines motion records in three ways: a weighted blend of several into a fresh one, an additive
 * layer on top of an existing one, and an override that moves an existing one towards the input.
 * All three use the same Selection, built from the motion and human flags and the body mask, to
 * decide which transforms and whether the gravity weight take part. The blend starts by clearing
 * its output, while the other two read it, so it must already hold a result.
 */
#include "Runtime/Animator/MotionRecordBlend.h"

#include "Runtime/AnimatorCore/Float4Math.h"
#include "Runtime/AnimatorCore/HumanPoseArithmetic.h"

using namespace float4math;

namespace {
// The largest selection fills this exactly: the delta, three motion, three previous-pose and one
// target transform. A further group needs a larger value.
enum { kMaxSelectedTransforms = 8 };

/// The transforms of the groups the flags select, in record order, and whether the first group
/// (the delta with the gravity weight) is one of them.
struct Selection {
    xform MotionRecord::*members[kMaxSelectedTransforms];
    uint32_t count = 0;
    bool gravity = false;

    Selection(int32_t motion, int32_t human, const HumanPoseMask& mask)
    {
        const bool humanRoot = human == 1 && (mask.word0 & 1u) != 0;
        // Any motion flag but 0 selects the delta, yet the three motion transforms below require
        // exactly 1.
        gravity = motion != 0 || humanRoot;
        if (gravity)
            members[count++] = &MotionRecord::m_DX;
        if (motion == 1)
        {
            members[count++] = &MotionRecord::m_MotionX;
            members[count++] = &MotionRecord::m_MotionStartX;
            members[count++] = &MotionRecord::m_MotionStopX;
        }
        if (human == 1 && MaskHasAllLegMuscles(mask))
        {
            members[count++] = &MotionRecord::m_PrevRootX;
            members[count++] = &MotionRecord::m_PrevLeftFootX;
            members[count++] = &MotionRecord::m_PrevRightFootX;
        }
        if (humanRoot)
            members[count++] = &MotionRecord::m_TargetX;
    }
};
} // namespace

void BlendMotionRecords(MotionRecord& output, const MotionRecord* const* inputs, const float* weights, uint32_t count,
                        int32_t motion, int32_t human, const HumanPoseMask& mask)
{
    // q is an accumulator until the end, not yet a rotation.
    for (xform* x : {&output.m_DX, &output.m_MotionX, &output.m_MotionStartX, &output.m_MotionStopX,
                     &output.m_PrevRootX, &output.m_PrevLeftFootX, &output.m_PrevRightFootX, &output.m_TargetX})
    {
        x->t = Float4{};
        x->q = Float4{};
        x->s = Float4{1.0f, 1.0f, 1.0f, 1.0f};
    }
    output.m_GravityWeight = 0.0f;

    const Selection selection(motion, human, mask);
    float sum = 0.0f;
    for (uint32_t i = 0; i < count; ++i)
    {
        const float w = weights[i];
        const __m128 weight = Splat(w);
        sum += w;
        for (uint32_t m = 0; m < selection.count; ++m)
        {
            xform& x = output.*selection.members[m];
            const xform& in = inputs[i]->*selection.members[m];
            Store(x.t, _mm_add_ps(Load(x.t), _mm_mul_ps(weight, Load(in.t))));
            const __m128 q = Load(x.q), inQ = Load(in.q);
            const __m128 weighted = _mm_mul_ps(weight, inQ);
            // q and -q are the same rotation but would cancel out in a sum, so an input facing
            // away from the sum so far is subtracted. With weights of 0.5, the w values 1 and -1
            // add up to 1 instead of 0. The first input meets a zero sum and is simply added.
            Store(x.q, _mm_comilt_ss(Dot(q, inQ), _mm_setzero_ps()) ? _mm_sub_ps(q, weighted) : _mm_add_ps(q, weighted));
        }
        if (selection.gravity)
            output.m_GravityWeight += w * inputs[i]->m_GravityWeight;
    }

    // What the weights leave short of 1 goes to the identity rotation.
    const float residual = 1.0f - sum < 0.0f ? 0.0f : 1.0f - sum > 1.0f ? 1.0f : 1.0f - sum;
    for (uint32_t m = 0; m < selection.count; ++m)
    {
        xform& x = output.*selection.members[m];
        x.q.w += residual;
        Store(x.q, Normalize(Load(x.q)));
    }
    // Unlike the translations, the gravity weight is a true average: values 1 and 0 at weight 0.25
    // each give 0.25 / 0.5 = 0.5. A sum of 0 is not divided by.
    if (selection.gravity && sum > 0.0f)
        output.m_GravityWeight /= sum;
}

void BlendMotionRecordAdditive(MotionRecord& output, const MotionRecord& input, float weight, int32_t motion,
                               int32_t human, const HumanPoseMask& mask)
{
    const Selection selection(motion, human, mask);
    for (uint32_t m = 0; m < selection.count; ++m)
    {
        xform& x = output.*selection.members[m];
        // The weighted input is multiplied on the right, so it applies within the frame of the
        // existing result; swapping the operands would change the outcome.
        x = XformMul(x, XformWeight(input.*selection.members[m], weight));
    }
    if (selection.gravity)
        output.m_GravityWeight += weight * input.m_GravityWeight;
}

void BlendMotionRecordOverride(MotionRecord& output, const MotionRecord& input, float weight, int32_t motion,
                               int32_t human, const HumanPoseMask& mask)
{
    // Written as a negation so that a NaN weight also takes the plain copy instead of spreading
    // through the blend.
    if (!(weight < 1.0f))
    {
        CopyMotionRecord(output, input, motion, human, mask);
        return;
    }
    const Selection selection(motion, human, mask);
    for (uint32_t m = 0; m < selection.count; ++m)
    {
        xform& x = output.*selection.members[m];
        x = XformBlend(x, input.*selection.members[m], weight);
    }
    if (selection.gravity)
        output.m_GravityWeight += weight * (input.m_GravityWeight - output.m_GravityWeight);
}
