/*
 * Builds the muscle clips, controllers and animator records that evaluation tests run on. The
 * fixture's calls depend on each other: MakeSet creates the animation set that SetValues and
 * SetClip write into, SetValues fixes the value layout that sizes the maps of SetClip, and Bind
 * comes last because it creates memory and workspaces from the finished set. Constants, the set
 * and its maps come from the chained allocator, while the records come from the heap member and
 * are given back in the destructor.
 */
#include "Runtime/Animator/tests/EvaluationTestSupport.h"

#include "Runtime/Animator/AvatarConstant.h"
#include "Runtime/Animator/ControllerConstant.h"

ClipMuscleConstant* BuildMuscleClip(ConstantBuilder& build, const MuscleClipCurves& curves)
{
    ClipMuscleConstant* clip = CreateClipMuscleConstant(build.GetAllocator());
    Clip* data = build.New<Clip>();
    clip->m_Clip.Set(data);
    data->m_StreamedClip.curveCount = curves.streamedCurves;
    build.Fill(data->m_StreamedClip.data, EncodeStream(curves.frames));
    DenseClip& dense = data->m_DenseClip;
    dense.m_CurveCount = curves.denseCurves;
    // The frame count follows from the samples: 6 samples of 2 curves make 3 frames. Without dense
    // curves it is 0, which also avoids dividing by zero. Samples must come in whole rows, as a
    // remainder is dropped.
    dense.m_FrameCount = curves.denseCurves != 0 ? int32_t(curves.denseSamples.size() / curves.denseCurves) : 0;
    dense.m_SampleRate = curves.sampleRate;
    dense.m_BeginTime = curves.beginTime;
    build.Fill(dense.m_SampleArray, curves.denseSamples);
    build.Fill(data->m_ConstantClip.data, curves.constants);
    return clip;
}

MuscleClipCurves LinearCurves(float length, const std::vector<float>& from, const std::vector<float>& to)
{
    MuscleClipCurves curves;
    curves.denseCurves = uint32_t(from.size());
    // Two frames one sample period apart span the length: a length of 2 gives a rate of 0.5, which
    // puts the second frame at 2 seconds. The length must not be 0.
    curves.sampleRate = 1.0f / length;
    curves.denseSamples = from;
    // Samples are stored by frame, so all start values come before all end values. Both vectors
    // need the same size, because the curve count is taken from the first alone.
    curves.denseSamples.insert(curves.denseSamples.end(), to.begin(), to.end());
    return curves;
}

void SetValueDeltas(ConstantBuilder& build, ClipMuscleConstant& clip, const std::vector<ValueDelta>& deltas)
{
    build.Fill(clip.m_ValueArrayDelta, deltas);
}

EvaluationFixture::EvaluationFixture() = default;

EvaluationFixture::~EvaluationFixture()
{
    // The set, its value constant and the maps are not destroyed here, since they belong to the
    // chained allocator. The members themselves, heap included, outlive this body.
    DestroyAnimationSetMemory(setMemory, heap);
    DestroyAvatarEvalWorkspace(workspace, heap);
    DestroyControllerEvalWorkspace(controller, heap);
    DestroyControllerMemory(controllerMemory, heap);
    DestroyAvatarEvalMemory(memory, heap);
    // The values are reached through the output, so they have to go first. The null check covers a
    // test that never called Bind.
    if (output != nullptr)
        DestroyValueArray(output->values, heap);
    DestroyAvatarEvalOutput(output, heap);
    DestroyAvatarEvalInput(input, heap);
    DestroyValueArray(bindingSet.defaultValues, heap);
    heap.Deallocate(bindingSet.layerRootBoneFlags);
}

void EvaluationFixture::MakeSet(const ControllerConstant& controllerConstant, const AvatarConstant& avatar,
                                uint32_t clipCount)
{
    set = CreateAnimationSet(controllerConstant, clipCount, chain);
    set->objectTableStride = 4;
    // Only addresses are kept here, so the avatar and the controller must live as long as the
    // binding set is used.
    bindingSet.avatar = &avatar;
    bindingSet.controller = &controllerConstant;
    bindingSet.animationSet = set;
}

void EvaluationFixture::SetValues(const std::vector<uint32_t>& types)
{
    set->valueConstant = CreateValueArrayConstantFromTypes(types.data(), uint32_t(types.size()), chain);
    // Each value gets its own ID, counted from 500: entry 0 has 500 and entry 2 has 502. Tests can
    // look a value up by ID without mistaking the ID for an index.
    for (uint32_t j = 0; j < set->valueConstant->m_ValueArray.count; ++j)
        set->valueConstant->m_ValueArray[j].m_ID = 500 + j;
    bindingSet.valueConstant = set->valueConstant;
    // The defaults are a heap record that the destructor frees through the binding set, so this is
    // meant to be called once per fixture.
    bindingSet.defaultValues = CreateValueArray(*set->valueConstant, heap);
}

int16_t* EvaluationFixture::Map(const std::vector<int16_t>& entries, uint32_t count)
{
    if (count == 0)
        return nullptr;
    // Starting from -1 makes short lists valid: entries {2} with a count of 3 give {2, -1, -1}.
    // Entries beyond the count are ignored.
    std::vector<int16_t> map(count, -1);
    for (size_t i = 0; i < entries.size() && i < count; ++i)
        map[i] = entries[i];
    // The map comes from the chained allocator because the set's clip entry keeps pointing to it
    // after this call; it is not freed on its own.
    int16_t* copy = static_cast<int16_t*>(chain.Allocate(uint32_t(sizeof(int16_t) * count), alignof(int16_t)));
    for (uint32_t i = 0; i < count; ++i)
        copy[i] = map[i];
    return copy;
}

void EvaluationFixture::SetClip(uint32_t index, ClipMuscleConstant* clip, const std::vector<int16_t>& floats,
                                const std::vector<int16_t>& positions, const std::vector<int16_t>& rotations,
                                const std::vector<int16_t>& scales, const std::vector<int16_t>& objects)
{
    const ValueArrayConstant& constant = *set->valueConstant;
    // A map has one entry per value of its part, whatever the clip animates. Two floats and one
    // position give a float map of 2, a position map of 1 and null for the other three. Types
    // without a part are skipped, since they have no slot in the counts.
    uint32_t counts[kValuePartCount] = {};
    for (const ValueConstant& value : constant.m_ValueArray)
        if (GetValuePart(value.m_Type) != kNoValuePart)
            ++counts[GetValuePart(value.m_Type)];
    AnimationSetClip& entry = set->clipBindings[index];
    entry.muscleClip = clip;
    entry.listIndex = int32_t(index);
    entry.floatMap = Map(floats, counts[kFloatPart]);
    entry.positionMap = Map(positions, counts[kPositionPart]);
    entry.rotationMap = Map(rotations, counts[kQuaternionPart]);
    entry.scaleMap = Map(scales, counts[kScalePart]);
    entry.objectReferenceMap = Map(objects, counts[kIntPart]);
    // A null clip, or one without curve data, is accepted and counts as having no curves.
    entry.curveCount = clip != nullptr && clip->m_Clip.Get() != nullptr ? GetClipCurveCount(*clip->m_Clip) : 0;
}

void EvaluationFixture::Bind(bool hasTransformHierarchy)
{
    const AvatarConstant& avatar = *bindingSet.avatar;
    const ControllerConstant& controllerConstant = *bindingSet.controller;
    const uint32_t layers = controllerConstant.m_LayerArray.count;
    bindingSet.layerRootBoneFlags = plenwick::memory::NewRecordArray<uint8_t>(heap, layers);
    // Every layer is flagged here; a test that needs a layer without the flag clears it after
    // Bind.
    for (uint32_t i = 0; i < layers; ++i)
        bindingSet.layerRootBoneFlags[i] = 1;
    input = CreateAvatarEvalInput(heap);
    input->stateRequests = plenwick::memory::NewRecordArray<LayerStateRequest>(heap, layers);
    output = CreateAvatarEvalOutput(avatar, hasTransformHierarchy, heap);
    // The output's values are created separately from the output, which is why the destructor also
    // frees them separately.
    output->values = CreateValueArray(*bindingSet.valueConstant, heap);
    memory = CreateAvatarEvalMemory(heap);
    controllerMemory = CreateControllerMemory(controllerConstant, avatar, *set, *bindingSet.valueConstant, heap);
    // The controller's memory and workspace are linked into the avatar's records, yet the fixture
    // keeps its own pointers to them and destroys them itself.
    memory->m_ControllerMemory.Set(controllerMemory);
    workspace = CreateAvatarEvalWorkspace(avatar, heap);
    controller = CreateControllerEvalWorkspace(controllerConstant, avatar, *set, *bindingSet.valueConstant, heap);
    workspace->controllerWorkspace = controller;
    setMemory = CreateAnimationSetMemory(*set, 0, heap);
}

void EvaluationFixture::SetLeaves(StateOutput& side, uint32_t motionSet, const std::vector<int32_t>& clips,
                                  const std::vector<float>& weights, float time, float previousTime)
{
    // The list must already have room for the clips, and there must be at least one weight per
    // clip. Reverse, mirror and cycle offset are reset so that nothing remains from an earlier
    // call.
    MotionLeafList& list = side.m_MotionLeafLists[motionSet];
    list.m_Count = uint32_t(clips.size());
    for (size_t i = 0; i < clips.size(); ++i)
    {
        list.m_ClipIndexArray[i] = clips[i];
        list.m_WeightArray[i] = weights[i];
        list.m_ReverseArray[i] = 0;
        list.m_MirrorArray[i] = 0;
        list.m_CycleOffsetArray[i] = 0.0f;
    }
    // The times belong to the side, not to one motion set, so a later call for another set of the
    // same side replaces them.
    side.m_StateTime = time;
    side.m_PreviousStateTime = previousTime;
}

ControllerConstant* LayeredController(ConstantBuilder& build, const std::vector<StateMachineConstant*>& machines,
                                      ValueArrayConstant* parameters, ValueArray* defaults)
{
    std::vector<LayerConstant*> layers;
    for (uint32_t i = 0; i < machines.size(); ++i)
    {
        // Layer and machine share the index i, and the second argument picks motion set 0. The
        // default weight is then set to 1 so that each layer counts in full.
        LayerConstant* layer = CreateLayerConstant(i, 0, build.GetAllocator());
        layer->m_DefaultWeight = 1.0f;
        layers.push_back(layer);
    }
    return CreateControllerConstant(uint32_t(layers.size()), layers.data(), uint32_t(machines.size()), machines.data(),
                                    parameters, defaults, build.GetAllocator());
}

StateConstant* ClipState(ConstantBuilder& build, uint32_t clipId, const std::vector<TransitionConstant*>& transitions)
{
    BlendTreeConstant* tree = build.Clip(clipId);
    // With the only leaf's offset at 0, clip time follows state time without a shift, which keeps
    // expected times easy to work out.
    tree->m_NodeArray[0].m_CycleOffset = 0.0f;
    return build.State({tree}, transitions, clipId);
}
