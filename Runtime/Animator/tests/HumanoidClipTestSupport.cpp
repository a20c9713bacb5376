/*
 * Turns pairs of end values into a muscle clip and runs the evaluation steps on it.
 * TransformCurves splits transforms into slot curves, and BuildHumanoidClip gathers them into a
 * clip whose index array leads from a slot to its curve. HumanoidClipRunner then samples that clip
 * and leaves its results in the public motion and pose. Its sample state is kept between runs and
 * belongs to the runner's heap.
 */
#include "Runtime/Animator/tests/HumanoidClipTestSupport.h"

#include "Runtime/Animator/HumanoidClipEvaluation.h"
#include "Runtime/AnimatorCore/ClipSampler.h"

#include <cmath>

std::vector<SlotCurve> TransformCurves(uint32_t firstSlot, const xform& from, const xform& to)
{
    // Component order must match the slot order, translation before rotation. Scale has no slot
    // and is dropped.
    const float a[kTransformSlotCount] = {from.t.x, from.t.y, from.t.z, from.q.x, from.q.y, from.q.z, from.q.w};
    const float b[kTransformSlotCount] = {to.t.x, to.t.y, to.t.z, to.q.x, to.q.y, to.q.z, to.q.w};
    std::vector<SlotCurve> curves;
    for (uint32_t i = 0; i < kTransformSlotCount; ++i)
        curves.push_back(SlotCurve{firstSlot + i, a[i], b[i]});
    return curves;
}

ClipMuscleConstant* BuildHumanoidClip(ConstantBuilder& build, float length, const std::vector<SlotCurve>& curves)
{
    std::vector<float> from, to;
    for (const SlotCurve& curve : curves)
    {
        from.push_back(curve.from);
        to.push_back(curve.to);
    }
    ClipMuscleConstant* clip = BuildMuscleClip(build, LinearCurves(length, from, to));
    // Maps each slot to its curve's position in the list. If a slot occurs twice, the later curve
    // wins.
    for (size_t i = 0; i < curves.size(); ++i)
        clip->m_IndexArray[curves[i].slot] = int32_t(i);
    clip->m_StopTime = length;
    clip->m_KeepOriginalPositionY = false;
    // The motion transform at the start and the stop, as baking stores them: the root motion
    // across the loop runs from the previous time to the stop, then from the start.
    float* start[kTransformSlotCount] = {&clip->m_MotionStartX.t.x, &clip->m_MotionStartX.t.y, &clip->m_MotionStartX.t.z,
                                         &clip->m_MotionStartX.q.x, &clip->m_MotionStartX.q.y, &clip->m_MotionStartX.q.z,
                                         &clip->m_MotionStartX.q.w};
    float* stop[kTransformSlotCount] = {&clip->m_MotionStopX.t.x, &clip->m_MotionStopX.t.y, &clip->m_MotionStopX.t.z,
                                        &clip->m_MotionStopX.q.x, &clip->m_MotionStopX.q.y, &clip->m_MotionStopX.q.z,
                                        &clip->m_MotionStopX.q.w};
    // A clip without motion curves keeps the start and stop motion it was built with.
    for (const SlotCurve& curve : curves)
        if (curve.slot >= kMotionTransformSlot && curve.slot < kMotionTransformSlot + kTransformSlotCount)
        {
            *start[curve.slot - kMotionTransformSlot] = curve.from;
            *stop[curve.slot - kMotionTransformSlot] = curve.to;
        }
    return clip;
}

xform Translation(float x, float y, float z, const Float4& q)
{
    xform r;
    r.t = Float4{x, y, z, 0.0f};
    r.q = q;
    return r;
}

// The axis must have unit length for the result to be a unit quaternion. For 0.5 rad about y it is
// about (0, 0.247, 0, 0.969).
Float4 AxisRotation(float x, float y, float z, float radians)
{
    const float s = std::sin(radians * 0.5f);
    return Float4{x * s, y * s, z * s, std::cos(radians * 0.5f)};
}

HumanoidClipRunner::HumanoidClipRunner(const ClipMuscleConstant& clip) : m_Clip(clip)
{
    const uint32_t curves = GetClipCurveCount(*clip.m_Clip);
    m_State = CreateClipSampleState(*clip.m_Clip, curves, m_Heap);
    // One element more than there are curves keeps the buffer non-empty even for a clip without
    // curves.
    m_Samples.assign(curves + 1, 0.0f);
}

HumanoidClipRunner::~HumanoidClipRunner()
{
    DestroyClipSampleState(m_State, m_Heap);
}

void HumanoidClipRunner::Run(const LeafClipInput& input)
{
    // Runs first because it shares m_State with the sampling below and fills motion with the
    // previous feet, which the final evaluation receives along with the current samples.
    ComputeClipPreviousRootAndFeet(m_Clip, input, motion, *m_State);
    float u = 0.0f, cycles = 0.0f;
    const float time = ComputeClipTime(input.time, m_Clip.m_StartTime, m_Clip.m_StopTime,
                                       m_Clip.m_CycleOffset + input.cycleOffset, m_Clip.m_LoopTime, input.reverse, &u,
                                       &cycles);
    SampleClip(*m_Clip.m_Clip, time, *m_State, m_Samples.data());
    EvaluateHumanoidClip(m_Clip, input, m_Samples.data(), motion, pose, *m_State);
}

// Fields not set here keep their defaults; tests that need a match target set it on the returned
// input.
LeafClipInput LeafInput(float previousTime, float time, bool mirror, bool reverse)
{
    LeafClipInput input;
    input.previousTime = previousTime;
    input.time = time;
    input.mirror = mirror;
    input.reverse = reverse;
    return input;
}
