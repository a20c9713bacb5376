// Humanoid muscle clips for the humanoid evaluation tests: curves that run linearly from the
// clip's start to its stop, each filling one of the fixed curve slots (motion, root, goals,
// muscles), and a leaf's evaluation of such a clip as the leaf pass runs it.
#pragma once

#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Animator/ClipTime.h"
#include "Runtime/Animator/tests/EvaluationTestSupport.h"

#include <cstdint>
#include <vector>

/// A curve for m_IndexArray slot `slot`, `from` at the clip's start and `to` at its stop.
struct SlotCurve {
    uint32_t slot;
    float from;
    float to;
};

/// The seven slot curves of the transform whose first slot is `firstSlot`.
std::vector<SlotCurve> TransformCurves(uint32_t firstSlot, const xform& from, const xform& to);
/// A clip of `length` seconds (start 0, stop `length`) with one dense curve per entry, in order,
/// no bake option set, and the motion transform's start and stop values those of its curves.
ClipMuscleConstant* BuildHumanoidClip(ConstantBuilder& build, float length, const std::vector<SlotCurve>& curves);

/// A translation (and rotation) as an xform of unit scale.
xform Translation(float x, float y, float z, const Float4& q = Float4{0.0f, 0.0f, 0.0f, 1.0f});
/// The rotation by `radians` about the unit axis.
Float4 AxisRotation(float x, float y, float z, float radians);
/// The rotation by `radians` about the y axis.
inline Float4 Y(float radians)
{
    return AxisRotation(0, 1, 0, radians);
}

const float kPi = 3.14159265f;

/// Runs a humanoid leaf's clip the way the leaf pass does: the previous root and feet, the samples
/// at the current time, then the humanoid evaluation.
class HumanoidClipRunner {
public:
    explicit HumanoidClipRunner(const ClipMuscleConstant& clip);
    ~HumanoidClipRunner();
    HumanoidClipRunner(const HumanoidClipRunner&) = delete;
    HumanoidClipRunner& operator=(const HumanoidClipRunner&) = delete;

    void Run(const LeafClipInput& input);

    MotionRecord motion;
    HumanPose pose;

private:
    const ClipMuscleConstant& m_Clip;
    TestAllocator m_Heap;
    ClipSampleState* m_State = nullptr;
    std::vector<float> m_Samples;
};

/// A leaf input of the two times, with the flags.
LeafClipInput LeafInput(float previousTime, float time, bool mirror = false, bool reverse = false);
