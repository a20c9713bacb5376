/*
 * Builds small, fully known animator constants from plain vectors and numbers, and turns
 * controllers into bytes and back. The builder methods take their records from one allocator and
 * work from the leaves up: conditions go into transitions, clips and blend trees into states,
 * states into machines, and the sample controller joins machines, layers and parameters. Skeletons
 * and poses are likewise made first and then set into avatars. The two byte functions run the same
 * transfer in opposite directions, so a controller written by one can be read by the other.
 * Animation clips are made apart from the builder, in the clip's own allocator.
 */
#include "Runtime/Animator/tests/AnimatorTestBuilders.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/ClipMuscleConstant.h"
#include "Runtime/AnimatorCore/Clip.h"
#include "Runtime/Objects/ClassIDs.h"

#include "Runtime/AnimatorCore/NameId.h"

#include <cmath>
#include <cstdlib>

// Returns null on failure without counting the block, so `live` is the number of blocks handed out
// and not yet given back.
void* CountingAllocator::Allocate(uint32_t size, uint32_t alignment)
{
    // posix_memalign refuses an alignment that is not a power of two and a multiple of the pointer
    // size; smaller requests, such as 4 for a float array, are raised here.
    if (alignment < sizeof(void*))
        alignment = sizeof(void*);
    void* memory = nullptr;
    // A size of 0 asks for one byte, since posix_memalign may answer a zero size with null, which
    // a caller would take for failure.
    if (posix_memalign(&memory, alignment, size == 0 ? 1 : size) != 0)
        return nullptr;
    ++live;
    return memory;
}

void CountingAllocator::Deallocate(void* pointer)
{
    // Null was never counted by Allocate, so it must return before the decrement or the balance
    // would go wrong.
    if (pointer == nullptr)
        return;
    --live;
    std::free(pointer);
}

// Makes one node per parent index, with -1 for a root. `ids` runs parallel to `parents`: {-1, 0,
// 1} with three ids is a chain of three nodes.
Skeleton* ConstantBuilder::MakeSkeleton(const std::vector<int32_t>& parents, const std::vector<uint32_t>& ids)
{
    Skeleton* skeleton = New<Skeleton>();
    std::vector<Node> nodes(parents.size());
    for (size_t i = 0; i < parents.size(); ++i)
        nodes[i].m_ParentId = parents[i];
    std::vector<Axes> axes;
    // Only a skeleton with a second node gets axes: a single record, which node 1 refers to by
    // index 0. The one-node root motion skeleton therefore has none.
    if (nodes.size() > 1)
    {
        Axes a;
        a.m_Limit.m_Min = Float4{-1.0f, -0.5f, -0.25f, 0.0f};
        a.m_Limit.m_Max = Float4{1.0f, 0.5f, 0.25f, 0.0f};
        a.m_Length = 0.3f;
        a.m_Type = kAxesTypeSwingRoll;
        axes.push_back(a);
        nodes[1].m_AxesId = 0;
    }
    Fill(skeleton->m_NodeCount, skeleton->m_Node, nodes);
    // The id count has no use beyond this call and is dropped; the node count has to serve for
    // both arrays, so `ids` needs as many entries as `parents`.
    uint32_t idCount = 0;
    Fill(idCount, skeleton->m_ID, ids);
    Fill(skeleton->m_AxesCount, skeleton->m_AxesArray, axes);
    return skeleton;
}

// Puts node i at x = i and leaves the rest of each transform at its default, so a pose of three
// reads 0, 1, 2 and a swapped or skipped node shows in the values.
SkeletonPose* ConstantBuilder::MakePose(uint32_t count)
{
    SkeletonPose* pose = New<SkeletonPose>();
    std::vector<xform> transforms(count);
    for (uint32_t i = 0; i < count; ++i)
        transforms[i].t.x = float(i);
    Fill(pose->m_Count, pose->m_X, transforms);
    return pose;
}

// The skeleton needs at least one node, because the head and the left hand's first bone take index
// node count - 1. With three nodes the hips are 0, the head 2 and the other body bones 1.
Human* ConstantBuilder::MakeHuman(Skeleton* skeleton)
{
    Human* human = New<Human>();
    // Runs before the fields below are set, so that the values given here are the ones that stand.
    InitHuman(*human);
    human->m_RootX.t.y = 1.0f;
    human->m_Skeleton.Set(skeleton);
    human->m_SkeletonPose.Set(MakePose(skeleton->m_NodeCount));
    Hand* left = New<Hand>();
    InitHand(*left);
    left->m_HandBoneIndex[0] = int32_t(skeleton->m_NodeCount) - 1;
    human->m_LeftHand.Set(left);
    human->m_HasLeftHand = true;
    HumanHandle handle;
    handle.m_ParentHumanIndex = 10;
    handle.m_ID = 77;
    Fill(human->m_HandlesCount, human->m_Handles, std::vector<HumanHandle>{handle});
    HumanCollider collider;
    collider.m_Type = 2;
    collider.m_MaxLimitX = 0.5f;
    Fill(human->m_ColliderCount, human->m_ColliderArray, std::vector<HumanCollider>{collider});
    // Every bone a humanoid has: the hips on the first node, the head on the last, the others on
    // the second.
    for (HumanBone bone : kBodyBones)
        human->m_HumanBoneIndex[bone] = skeleton->m_NodeCount > 1 ? 1 : 0;
    // Hips and head are written after the loop because it may have given them the second node too.
    human->m_HumanBoneIndex[0] = 0;
    human->m_HumanBoneIndex[10] = int32_t(skeleton->m_NodeCount) - 1;
    human->m_ColliderIndex[0] = 0;
    return human;
}

// The skeleton ids hash the whole path, "Hips/Spine", while the name array hashes the last part
// alone, "Spine"; the two arrays differ in the third entry and cannot stand in for each other.
AvatarConstant* ConstantBuilder::GenericAvatar()
{
    AvatarConstant* avatar = New<AvatarConstant>();
    const uint32_t hips = ComputeNameId("Hips");
    const uint32_t spine = ComputeNameId("Hips/Spine");
    Skeleton* skeleton = MakeSkeleton({-1, 0, 1}, {0, hips, spine});
    avatar->m_AvatarSkeleton.Set(skeleton);
    avatar->m_AvatarSkeletonPose.Set(MakePose(3));
    avatar->m_DefaultPose.Set(MakePose(3));
    Fill(avatar->m_SkeletonNameIDArray, std::vector<uint32_t>{0, ComputeNameId("Hips"), ComputeNameId("Spine")});
    return avatar;
}

// Node 1 has two children, nodes 2 and 3, and the human skeleton leaves out node 2. The index maps
// therefore have a gap, which a plain chain would not give.
AvatarConstant* ConstantBuilder::HumanoidAvatar()
{
    AvatarConstant* avatar = New<AvatarConstant>();
    Skeleton* skeleton = MakeSkeleton({-1, 0, 1, 1}, {0, 101, 102, 103});
    avatar->m_AvatarSkeleton.Set(skeleton);
    avatar->m_AvatarSkeletonPose.Set(MakePose(4));
    avatar->m_DefaultPose.Set(MakePose(4));
    Fill(avatar->m_SkeletonNameIDArray, std::vector<uint32_t>{0, 201, 202, 203});
    Skeleton* humanSkeleton = MakeSkeleton({-1, 0, 1}, {0, 101, 103});
    avatar->m_Human.Set(MakeHuman(humanSkeleton));
    // Human node to avatar node: human node 2 has id 103, which is avatar node 3.
    Fill(avatar->m_HumanSkeletonIndexArray, std::vector<int32_t>{0, 1, 3});
    // The inverse map, one entry per avatar node: node 3 goes back to human node 2, and node 2 has
    // -1 because the human skeleton lacks it. Change both maps together.
    Fill(avatar->m_HumanSkeletonReverseIndexArray, std::vector<int32_t>{0, 1, -1, 2});
    avatar->m_RootMotionBoneIndex = 1;
    avatar->m_RootMotionBoneX.t.z = 2.0f;
    // The root motion skeleton is the single node with id 101, which is avatar node 1; the bone
    // index above and the index array below both have to say 1.
    avatar->m_RootMotionSkeleton.Set(MakeSkeleton({-1}, {101}));
    avatar->m_RootMotionSkeletonPose.Set(MakePose(1));
    Fill(avatar->m_RootMotionSkeletonIndexArray, std::vector<int32_t>{1});
    return avatar;
}

ConditionConstant* ConstantBuilder::Condition(uint32_t mode, uint32_t parameter, float threshold, float exitTime)
{
    ConditionConstant* condition = New<ConditionConstant>();
    condition->m_ConditionMode = mode;
    condition->m_EventID = parameter;
    condition->m_EventThreshold = threshold;
    condition->m_ExitTime = exitTime;
    return condition;
}

// `destination` is the position of the target state in the vector given to Machine, not its name
// id.
TransitionConstant* ConstantBuilder::Transition(uint32_t destination, const std::vector<ConditionConstant*>& conditions)
{
    TransitionConstant* transition = New<TransitionConstant>();
    FillPointers(transition->m_ConditionConstantArray, conditions);
    transition->m_DestinationState = destination;
    // Derived from the destination, 901 for state 1, so two transitions to the same state share an
    // id.
    transition->m_ID = 900 + destination;
    transition->m_TransitionDuration = 0.25f;
    transition->m_TransitionOffset = 0.1f;
    transition->m_CanTransitionToSelf = true;
    return transition;
}

// A tree of one leaf. Id and index are both `clipId` here, unlike the leaves under a blend root,
// whose index is one less than their id.
BlendTreeConstant* ConstantBuilder::Clip(uint32_t clipId, float duration)
{
    BlendTreeConstant* tree = New<BlendTreeConstant>();
    tree->m_NodeArray.Allocate(m_Allocator, 1);
    BlendTreeNodeConstant& leaf = tree->m_NodeArray[0];
    leaf.m_ClipID = clipId;
    leaf.m_ClipIndex = clipId;
    leaf.m_Duration = duration;
    leaf.m_CycleOffset = 0.125f;
    return tree;
}

namespace {
/// Node 0 of the given type over `n` leaves with clip ids 1 to n.
void MakeRootOverLeaves(ConstantBuilder& builder, BlendTreeConstant& tree, uint32_t blendType, uint32_t n)
{
    // The root takes slot 0, so leaf i sits at i + 1: three leaves make four nodes and the child
    // list 1, 2, 3. The array is sized once, before references into it are taken.
    tree.m_NodeArray.Allocate(builder.GetAllocator(), n + 1);
    BlendTreeNodeConstant& root = tree.m_NodeArray[0];
    root.m_BlendType = blendType;
    std::vector<uint32_t> children;
    for (uint32_t i = 0; i < n; ++i)
    {
        children.push_back(i + 1);
        BlendTreeNodeConstant& leaf = tree.m_NodeArray[i + 1];
        leaf.m_ClipID = i + 1;
        leaf.m_ClipIndex = i;
    }
    builder.Fill(root.m_ChildIndices, children);
}
} // namespace

// The number of thresholds decides the number of leaves, so child i always has threshold i.
BlendTreeConstant* ConstantBuilder::Blend1d(uint32_t parameter, const std::vector<float>& thresholds)
{
    BlendTreeConstant* tree = New<BlendTreeConstant>();
    MakeRootOverLeaves(*this, *tree, 0, uint32_t(thresholds.size()));
    BlendTreeNodeConstant& root = tree->m_NodeArray[0];
    root.m_BlendEventID = parameter;
    Blend1dDataConstant* data = New<Blend1dDataConstant>();
    Fill(data->m_ChildThresholdArray, thresholds);
    root.m_Blend1dData.Set(data);
    return tree;
}

// Besides the positions, the tree holds tables computed from them, filled the same way for every
// `blendType`. Positions must differ from each other, as each pair is divided by its squared
// distance.
BlendTreeConstant* ConstantBuilder::Blend2d(uint32_t blendType, uint32_t parameterX, uint32_t parameterY,
                                            const std::vector<Vector2f>& positions)
{
    const uint32_t n = uint32_t(positions.size());
    BlendTreeConstant* tree = New<BlendTreeConstant>();
    MakeRootOverLeaves(*this, *tree, blendType, n);
    BlendTreeNodeConstant& root = tree->m_NodeArray[0];
    root.m_BlendEventID = parameterX;
    root.m_BlendEventYID = parameterY;
    Blend2dDataConstant* data = New<Blend2dDataConstant>();
    std::vector<float> magnitudes;
    // n by n tables with the entry for the pair (i, j) at i + j * n. The diagonal stays zero,
    // since a child has no distance to itself to divide by.
    std::vector<Vector2f> pairs(size_t(n) * n, Vector2f(0.0f, 0.0f));
    std::vector<float> inverses(size_t(n) * n, 0.0f);
    for (uint32_t i = 0; i < n; ++i)
    {
        magnitudes.push_back(std::sqrt(positions[i].x * positions[i].x + positions[i].y * positions[i].y));
        for (uint32_t j = 0; j < n; ++j)
        {
            if (i == j)
                continue;
            const Vector2f d(positions[j].x - positions[i].x, positions[j].y - positions[i].y);
            // The vector runs from i to j, so (j, i) holds its negative. For children (1, 0) and
            // (0, 1) as 1 and 2 of three, entry 1 + 2 * 3 = 7 is (-1, 1) and its inverse is 1 / 2
            // = 0.5.
            pairs[i + j * n] = d;
            inverses[i + j * n] = 1.0f / (d.x * d.x + d.y * d.y);
        }
    }
    Fill(data->m_ChildPositionArray, positions);
    Fill(data->m_ChildMagnitudeArray, magnitudes);
    Fill(data->m_ChildPairVectorArray, pairs);
    Fill(data->m_ChildPairAvgMagInvArray, inverses);
    data->m_ChildNeighborListArray.Allocate(m_Allocator, n);
    for (uint32_t i = 0; i < n; ++i)
    {
        // Every other child counts as a neighbour, with no test of distance: of three children,
        // child 0 lists 1 and 2.
        std::vector<uint32_t> neighbors;
        for (uint32_t j = 0; j < n; ++j)
            if (j != i)
                neighbors.push_back(j);
        Fill(data->m_ChildNeighborListArray[i].m_NeighborArray, neighbors);
    }
    root.m_Blend2dData.Set(data);
    return tree;
}

// `trees` holds one entry per motion set and may contain null, as the sample's jumping state does.
// The second id is derived from the first: 21 gives 1021.
StateConstant* ConstantBuilder::State(const std::vector<BlendTreeConstant*>& trees,
                                      const std::vector<TransitionConstant*>& transitions, uint32_t nameId)
{
    return CreateStateConstant(transitions.data(), uint32_t(transitions.size()), 1.0f, true, false, 0.0f, trees.data(),
                               uint32_t(trees.size()), nameId, nameId + 1000, 0, true, m_Allocator);
}

// `motionSetCount` should equal the number of trees given to each state; the sample passes 2 for
// states with two trees and 1 for the state with one.
StateMachineConstant* ConstantBuilder::Machine(const std::vector<StateConstant*>& states, uint32_t motionSetCount,
                                               const std::vector<TransitionConstant*>& anyState)
{
    return CreateStateMachineConstant(states.data(), uint32_t(states.size()), 0, anyState.data(),
                                      uint32_t(anyState.size()), motionSetCount, m_Allocator);
}

ValueArrayConstant* ConstantBuilder::Parameters(const std::vector<uint32_t>& types, const std::vector<uint32_t>& ids)
{
    ValueArrayConstant* constant = CreateValueArrayConstantFromTypes(types.data(), uint32_t(types.size()), m_Allocator);
    // The constant is created from types alone, so ids are written afterwards. There may be fewer
    // ids than types, but not more, as they index the array made for the types.
    for (size_t i = 0; i < ids.size(); ++i)
        constant->m_ValueArray[uint32_t(i)].m_ID = ids[i];
    return constant;
}

// Two layers over one three-state machine, with both kinds of blend tree, a null tree, several
// condition modes and parameters of three types, so that one controller reaches many of the
// constant's branches.
ControllerConstant* ConstantBuilder::SampleController()
{
    ValueArrayConstant* parameters =
        Parameters({kFloatValueType, kFloatValueType, kTriggerValueType, kIntValueType},
                   {kSpeedParameter, kDirectionParameter, kJumpParameter, kCountParameter});
    ValueArray* defaults = CreateValueArray(*parameters, m_Allocator);
    // Defaults are indexed within their type, not by parameter position: float 0 is the speed, and
    // int 0 is the count although it is the fourth parameter.
    defaults->m_FloatValues.Get()[0] = 0.5f;
    defaults->m_IntValues.Get()[0] = 3;

    BlendTreeConstant* walk = Blend1d(kSpeedParameter, {0.0f, 1.0f, 2.0f});
    BlendTreeConstant* strafe = Blend2d(3, kSpeedParameter, kDirectionParameter,
                                        {Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f), Vector2f(0.0f, 1.0f)});
    // Destinations follow the order of the states given to the base machine: 0 idle, 1 moving, 2
    // jumping. The default speed of 0.5 is above the 0.1 tested here.
    TransitionConstant* toWalk = Transition(1, {Condition(kConditionGreater, kSpeedParameter, 0.1f)});
    TransitionConstant* toIdle = Transition(0, {Condition(kConditionExitTime, 0, 0.0f, 0.9f),
                                                Condition(kConditionLess, kSpeedParameter, 0.1f)});
    // Given to the machine as an any-state transition instead of to one state.
    TransitionConstant* jump = Transition(2, {Condition(kConditionIf, kJumpParameter)});
    jump->m_Atomic = true;
    StateConstant* idle = State({Clip(7), Clip(8)}, {toWalk}, 21);
    StateConstant* moving = State({walk, Clip(9, -1.0f)}, {toIdle}, 22);
    StateConstant* jumping = State({strafe, nullptr}, {}, 23);
    StateMachineConstant* base = Machine({idle, moving, jumping}, 2, {jump});
    StateMachineConstant* unused = Machine({State({Clip(30)})}, 1);

    // Both layers name machine 0 and differ in the second argument, 0 and 1, to match the two
    // trees of each state; the second machine is carried along without a layer.
    LayerConstant* baseLayer = CreateLayerConstant(0, 0, m_Allocator);
    baseLayer->m_BodyMask = HumanPoseMask{0xFFFFFFFFu, 0x07FFFFFFu};
    baseLayer->m_DefaultWeight = 1.0f;
    baseLayer->m_Binding = 5;
    LayerConstant* synced = CreateLayerConstant(0, 1, m_Allocator);
    synced->m_LayerBlendingMode = kLayerBlendingModeAdditive;
    synced->m_SyncedLayerAffectsTiming = true;
    SkeletonMask* mask = New<SkeletonMask>();
    // The same path hashes as the ids of GenericAvatar's skeleton, so the mask's entries
    // correspond to its nodes 1 and 2.
    Fill(mask->m_Data, std::vector<SkeletonMaskElement>{{ComputeNameId("Hips"), 1.0f}, {ComputeNameId("Hips/Spine"), 0.5f}});
    synced->m_SkeletonMask.Set(mask);
    LayerConstant* layers[2] = {baseLayer, synced};
    StateMachineConstant* machines[2] = {base, unused};
    return CreateControllerConstant(2, layers, 2, machines, parameters, defaults, m_Allocator);
}

Bytes WriteControllerBytes(ControllerConstant* constant, plenwick::memory::Allocator& allocator)
{
    dynamic_array<uint8_t> bytes(kMemDynamicArray);
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer writer;
    writer.SetCacheWriter(sink);
    TransferControllerConstant(writer, constant, "m_Controller", allocator);
    // Must come before the bytes are copied, as the cached writer may still hold output that has
    // not reached the array.
    writer.GetCachedWriter().FinishWriting();
    return Bytes(bytes.begin(), bytes.end());
}

// Returns whatever constant the transfer made, even when `accepted` is false, so callers must look
// at the flag and not only at the pointer.
ControllerConstant* ReadControllerBytes(const Bytes& data, plenwick::memory::Allocator& allocator, bool& accepted)
{
    dynamic_array<uint8_t> bytes(kMemDynamicArray);
    bytes.assign(data.begin(), data.end());
    MemoryCacheReader source(bytes);
    BinaryReadTransfer reader;
    reader.GetCachedReader().Init(source, 0, bytes.size());
    ControllerConstant* constant = nullptr;
    TransferControllerConstant(reader, constant, "m_Controller", allocator);
    // Reading past the end refuses truncated data, and comparing the end position with the size
    // refuses bytes left over.
    accepted = constant != nullptr && !reader.GetCachedReader().IsOutOfBounds() &&
               reader.GetCachedReader().End() == bytes.size();
    return constant;
}

// For transform curves the attribute holds the kind, such as the rotation kind, and the class is
// always the transform's.
GenericBinding TransformBinding(uint32_t path, uint32_t kind)
{
    GenericBinding binding;
    binding.path = path;
    binding.attribute = kind;
    binding.classID = kTransformClassID;
    return binding;
}

GenericBinding FloatBinding(uint16_t classID, uint32_t attribute, uint32_t path, uint8_t customType)
{
    GenericBinding binding;
    binding.path = path;
    binding.attribute = attribute;
    binding.classID = classID;
    binding.customType = customType;
    return binding;
}

// The clip has `animated` dense curves of a single frame, followed by one constant curve per entry
// of `constants`. Nothing here keeps the clip, so destroying it is left to the caller.
AnimationClip* NewMuscleClip(const std::vector<GenericBinding>& bindings, uint32_t animated,
                             const std::vector<float>& constants)
{
    AnimationClip* clip =
        static_cast<AnimationClip*>(Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // The curve data comes from the clip's own allocator, so it belongs with the clip and not with
    // a test's builder.
    plenwick::memory::ChainedAllocator& allocator = clip->GetClipAllocator();
    ClipMuscleConstant* muscle = CreateClipMuscleConstant(allocator);
    // The allocator hands out raw memory, so the record is constructed in place to give its fields
    // their defaults before some are set.
    Clip* curves = new (allocator.Allocate(uint32_t(sizeof(Clip)), alignof(Clip))) Clip();
    muscle->m_Clip.Set(curves);
    curves->m_DenseClip.m_CurveCount = animated;
    curves->m_DenseClip.m_FrameCount = animated != 0 ? 1 : 0;
    // One frame times `animated` curves gives the sample count. With no animated curves the frame
    // count is 0 too and nothing is allocated.
    if (animated != 0)
        curves->m_DenseClip.m_SampleArray.Allocate(allocator, animated);
    if (!constants.empty())
    {
        curves->m_ConstantClip.data.Allocate(allocator, uint32_t(constants.size()));
        for (size_t i = 0; i < constants.size(); ++i)
            curves->m_ConstantClip.data[uint32_t(i)] = constants[i];
    }
    clip->SetMuscleClip(muscle, 4096);
    // Appended in the caller's order, which should follow the order of the curves: animated ones
    // first, then constants.
    for (const GenericBinding& binding : bindings)
        clip->GetClipBindingConstant().genericBindings.push_back(binding);
    return clip;
}
