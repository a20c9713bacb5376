// One frame of a ten-state layer at 60 frames a second: each state plays one clip and has three
// transitions (a bool with an exit time, a float above a threshold, a trigger), the layer two
// any-state transitions; the parameters change every few frames so that transitions start,
// interrupt and complete. Times are reported in microseconds per frame.
#include <benchmark/benchmark.h>

#include "Runtime/AnimatorCore/PlenwickAllocators.h"
#include "Runtime/AnimatorCore/StateMachineEvaluation.h"

#include <new>
#include <vector>

namespace {
const uint32_t kStateCount = 10;
const uint32_t kBoolCount = 4;
const uint32_t kFloatId = 100;
const uint32_t kTriggerId = 101;

// A complete machine with what one evaluation takes. The input points at the members weight and
// jump, and the context at the storage of lengths, so a Layer must stay where it was built: a copy
// would still point into the first one.
struct Layer {
    Layer() : allocator(1 << 16)
    {
        // The order fixes the indices used below: four bools at 0 to 3, the float at 4, the
        // trigger at 5. The bools get the IDs 1 to 4, clear of 100 and 101.
        std::vector<uint32_t> types(kBoolCount, kBoolValueType);
        types.push_back(kFloatValueType);
        types.push_back(kTriggerValueType);
        parameters = CreateValueArrayConstantFromTypes(types.data(), uint32_t(types.size()), allocator);
        for (uint32_t i = 0; i < kBoolCount; ++i)
            parameters->m_ValueArray[i].m_ID = i + 1;
        parameters->m_ValueArray[kBoolCount].m_ID = kFloatId;
        parameters->m_ValueArray[kBoolCount + 1].m_ID = kTriggerId;
        values = CreateValueArray(*parameters, allocator);

        std::vector<StateConstant*> states;
        for (uint32_t s = 0; s < kStateCount; ++s)
        {
            // Destinations wrap around the ten states. State 9 goes to state 0 on the bool of ID 2
            // with an exit time of 0.8, to state 2 on the float and to state 4 on the trigger.
            TransitionConstant* transitions[] = {
                Transition((s + 1) % kStateCount, {Condition(1, 1 + s % kBoolCount), Condition(5, 0, 0.0f, 0.8f)}),
                Transition((s + 3) % kStateCount, {Condition(3, kFloatId, 0.7f)}),
                Transition((s + 5) % kStateCount, {Condition(1, kTriggerId)})};
            BlendTreeConstant* tree = New<BlendTreeConstant>();
            tree->m_NodeArray.Allocate(allocator, 1);
            tree->m_NodeArray[0].m_ClipID = 1000 + s;
            states.push_back(CreateStateConstant(transitions, 3, 1.0f, true, false, 0.0f, &tree, 1, s + 1, s + 501, 0,
                                                 true, allocator));
            // Clip lengths run from 0.5 to 1.4, one per state, in the order of the states.
            lengths.push_back(0.5f + 0.1f * float(s));
        }
        TransitionConstant* anyState[] = {Transition(0, {Condition(2, 1), Condition(2, 2), Condition(1, 3)}),
                                          Transition(9, {Condition(4, kFloatId, 0.05f)})};
        machine = CreateStateMachineConstant(states.data(), kStateCount, 0, anyState, 2, 1, allocator);
        // Each state's one leaf takes the index s, under which the loop above put the length of
        // that state's clip.
        for (uint32_t s = 0; s < kStateCount; ++s)
            machine->m_StateConstantArray[s]->m_LeafInfoArray.Get()[0].m_IndexOffset = s;
        memory = CreateStateMachineMemory(*machine, allocator);
        workspace = CreateStateMachineWorkspace(*machine, 4, allocator);
        // The workspace takes the constant, which holds the parameters' IDs; the input below takes
        // the array with their current values.
        workspace->m_Values = parameters;
        output = CreateStateMachineOutput(*machine, 4, allocator);
        // Taken only after the last push_back, since a growing vector could move its storage and
        // leave this pointer behind.
        context = BlendTreeContext{lengths.data(), uint32_t(lengths.size())};
        input.m_DeltaTime = 1.0f / 60.0f;
        input.m_Values = values;
        input.m_MotionSetWeights = &weight;
        input.m_GotoStateInfo = &jump;
    }

    template <class T>
    T* New()
    {
        return new (allocator.Allocate(uint32_t(sizeof(T)), alignof(T))) T();
    }
    ConditionConstant* Condition(uint32_t mode, uint32_t id, float threshold = 0.0f, float exitTime = 0.0f)
    {
        ConditionConstant* condition = New<ConditionConstant>();
        *condition = ConditionConstant{mode, id, threshold, exitTime};
        return condition;
    }
    TransitionConstant* Transition(uint32_t destination, std::vector<ConditionConstant*> conditions)
    {
        TransitionConstant* transition = New<TransitionConstant>();
        transition->m_ConditionConstantArray.Allocate(allocator, uint32_t(conditions.size()));
        for (uint32_t i = 0; i < conditions.size(); ++i)
            transition->m_ConditionConstantArray[i].Set(conditions[i]);
        transition->m_DestinationState = destination;
        transition->m_TransitionDuration = 0.2f;
        return transition;
    }

    plenwick::memory::ChainedAllocator allocator;
    ValueArrayConstant* parameters;
    ValueArray* values;
    StateMachineConstant* machine;
    StateMachineMemory* memory;
    StateMachineWorkspace* workspace;
    StateMachineOutput* output;
    std::vector<float> lengths;
    BlendTreeContext context;
    float weight = 1.0f;
    GotoStateInfo jump;
    StateMachineInput input;
};

void EvaluateATenStateLayer(benchmark::State& state)
{
    Layer layer;
    uint32_t frame = 0;
    for (auto _ : state)
    {
        ++frame;
        uint8_t* bools = layer.values->m_BoolValues.Get();
        // One bool is written per frame, by turns, and the value to write flips every 7 frames:
        // frame 7 sets bool 3 to 1, frame 14 sets bool 2 to 0.
        bools[frame % kBoolCount] = uint8_t((frame / 7) & 1);
        // The trigger is stored behind the four bools, so index 4 is the trigger; it is raised
        // every 97 frames.
        if (frame % 97 == 0)
            bools[kBoolCount] = 1;
        // A ramp from 0 to 0.99 every 100 frames, which rises past the 0.7 of the states' float
        // transitions once in each round.
        layer.values->m_FloatValues.Get()[0] = float(frame % 100) * 0.01f;
        EvaluateStateMachine(*layer.machine, layer.input, *layer.output, *layer.memory, *layer.workspace,
                             &layer.context);
        benchmark::DoNotOptimize(layer.output->m_BlendFactor);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(EvaluateATenStateLayer)->Unit(benchmark::kMicrosecond);
}
