// What the evaluation tests share: muscle clips with streamed, dense and constant curves, and an
// animator's records (binding set, animation set, output, memory and workspaces) made around a
// controller, an avatar and a layout of animated values, all in allocators the fixture owns.
#pragma once

#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/Animator/AnimationSet.h"
#include "Runtime/Animator/EvaluationRecordCreation.h"
#include "Runtime/Animator/tests/AnimatorTestBuilders.h"
#include "Runtime/AnimatorCore/tests/AnimatorCoreTestSupport.h"

#include <cstdint>
#include <vector>

/// The identity rotation.
const Float4 kIdentity{0, 0, 0, 1};

/// The curves of a muscle clip, numbered streamed, dense, then constant.
struct MuscleClipCurves {
    uint32_t streamedCurves = 0;
    std::vector<StreamFrame> frames;
    uint32_t denseCurves = 0;
    float sampleRate = 1.0f;
    float beginTime = 0.0f;
    /// Row after row of `denseCurves` samples.
    std::vector<float> denseSamples;
    std::vector<float> constants;
};

/// A muscle clip of the curves in `allocator`, with ClipMuscleConstant's defaults otherwise.
ClipMuscleConstant* BuildMuscleClip(ConstantBuilder& build, const MuscleClipCurves& curves);
/// Dense curves of two frames, at 0 and `length` seconds, from `from` to `to` each.
MuscleClipCurves LinearCurves(float length, const std::vector<float>& from, const std::vector<float>& to);
/// One start and stop pair per entry.
void SetValueDeltas(ConstantBuilder& build, ClipMuscleConstant& clip, const std::vector<ValueDelta>& deltas);

/// An animator's records around a controller and an avatar. Constants live in the chained
/// allocator, the records in a counting allocator.
class EvaluationFixture {
public:
    EvaluationFixture();
    ~EvaluationFixture();

    /// The animated values: entry j of type types[j]; their defaults are the value array's.
    void SetValues(const std::vector<uint32_t>& types);
    /// Adds clip entry `clipCount` of the set; maps per value part, -1 for a value the clip does not
    /// animate (empty for all -1).
    void SetClip(uint32_t index, ClipMuscleConstant* clip, const std::vector<int16_t>& floats,
                 const std::vector<int16_t>& positions = {}, const std::vector<int16_t>& rotations = {},
                 const std::vector<int16_t>& scales = {}, const std::vector<int16_t>& objects = {});
    /// The animation set for `clipCount` clips of the controller (CreateAnimationSet), with the
    /// value constant of SetValues.
    void MakeSet(const ControllerConstant& controller, const AvatarConstant& avatar, uint32_t clipCount);
    /// Everything else, once the clips are set: defaults, output, memory, workspaces, clip memory.
    void Bind(bool hasTransformHierarchy = true);

    ValueArray& Defaults() { return *bindingSet.defaultValues; }
    ValueArray& Output() { return *output->values; }
    StateMachineOutput& MachineOutput(uint32_t machine) { return *controller->stateMachineOutputs[machine]; }
    /// Sets the leaves of a side of a machine's motion set.
    void SetLeaves(StateOutput& side, uint32_t motionSet, const std::vector<int32_t>& clips,
                   const std::vector<float>& weights, float time, float previousTime);

    plenwick::memory::ChainedAllocator chain{1 << 16};
    ConstantBuilder build{chain};
    TestAllocator heap;
    AnimatorBindingSet bindingSet;
    AnimationSet* set = nullptr;
    AvatarEvalInput* input = nullptr;
    AvatarEvalOutput* output = nullptr;
    AvatarEvalMemory* memory = nullptr;
    AvatarEvalWorkspace* workspace = nullptr;
    ControllerMemory* controllerMemory = nullptr;
    ControllerEvalWorkspace* controller = nullptr;
    AnimationSetMemory* setMemory = nullptr;
    SkeletonNodeValueMap valueMap;

private:
    int16_t* Map(const std::vector<int16_t>& entries, uint32_t count);
};

/// A controller of one layer per state machine given (layer i plays machine i, motion set 0,
/// default weight 1) and the parameters.
ControllerConstant* LayeredController(ConstantBuilder& build, const std::vector<StateMachineConstant*>& machines,
                                      ValueArrayConstant* parameters = nullptr, ValueArray* defaults = nullptr);
/// A state of one clip leaf of the clip id, leaf cycle offset 0, looping, speed 1.
StateConstant* ClipState(ConstantBuilder& build, uint32_t clipId, const std::vector<TransitionConstant*>& transitions = {});
