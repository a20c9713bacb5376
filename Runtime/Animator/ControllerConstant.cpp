/*
 * Builds controller constants in code and checks finished ones before use. Building allocates the
 * constant and its two pointer arrays, aims them at records the caller made, then numbers the
 * leaves across the layers in order. Checking stops at the first fault, whose text Fail passes
 * back. It takes the state machines with their blend trees first, then the layers, then the
 * parameters, because the tree and layer steps dereference machines that the earlier step has
 * found present. The checks leave the constant unchanged.
 */
#include "Runtime/Animator/ControllerConstant.h"

#include "Runtime/Serialization/NameAliases.h"

#include <new>

using plenwick::memory::Allocator;

namespace {
// True for an empty array as well: a count of 0 with null data passes, a count of 3 with null data
// fails. A table that fails this must not be indexed or iterated.
template <class T>
bool HasElements(const BlobArray<T>& array)
{
    return array.count == 0 || !array.data.IsNull();
}

// Makes an array of `count` offset pointers and aims each at the caller's record; the records
// themselves are not copied. A null `targets` gives `count` null pointers, not an empty array.
// False when the array cannot be allocated.
template <class T>
bool PointArray(BlobArray<OffsetPtr<T>>& array, T* const* targets, uint32_t count, Allocator& allocator)
{
    if (!array.Allocate(allocator, count))
        return false;
    for (uint32_t i = 0; i < count; ++i)
        array[i].Set(targets != nullptr ? targets[i] : nullptr);
    return true;
}

// Returns false in every case, so a check can store its reason and leave in one statement. `fault`
// must not be null here; ValidateControllerConstant puts a local in place of a null one before the
// checks run. Only the pointer `what` is kept, so the text must outlive the call, as the string
// literals passed below do.
bool Fail(const char** fault, const char* what)
{
    *fault = what;
    return false;
}

/// The tables a node's blend type reads, for its n children.
bool ValidateBlendData(const BlendTreeNodeConstant& node, const char** fault)
{
    const uint32_t n = node.m_ChildIndices.count;
    // A node without children needs no tables, and types above 3 pass without a look at any.
    if (n == 0 || node.m_BlendType > 3)
        return true;
    if (node.m_BlendType == 0)
    {
        const Blend1dDataConstant* data = node.m_Blend1dData.Get();
        // A table may be longer than needed: with 3 children, 3 or more thresholds pass and 2
        // fail.
        if (data == nullptr || !HasElements(data->m_ChildThresholdArray) || data->m_ChildThresholdArray.count < n)
            return Fail(fault, "a 1D blend node has fewer thresholds than children");
        return true;
    }
    const Blend2dDataConstant* data = node.m_Blend2dData.Get();
    if (data == nullptr || !HasElements(data->m_ChildPositionArray) || data->m_ChildPositionArray.count < n)
        return Fail(fault, "a 2D blend node has fewer positions than children");
    if (node.m_BlendType == 1)
        return true;
    // Magnitudes are asked of type 2 only. Types 2 and 3 both go on to the pair tables and
    // neighbour lists.
    if (node.m_BlendType == 2 && (!HasElements(data->m_ChildMagnitudeArray) || data->m_ChildMagnitudeArray.count < n))
        return Fail(fault, "a polar blend node has fewer magnitudes than children");
    // Widened before the multiplication: in 32 bits, 65536 children would give a product of 0 and
    // a table of any length would seem long enough. With 4 children, each pair table needs 16
    // entries.
    const uint64_t pairs = uint64_t(n) * n;
    if (!HasElements(data->m_ChildPairVectorArray) || data->m_ChildPairVectorArray.count < pairs ||
        !HasElements(data->m_ChildPairAvgMagInvArray) || data->m_ChildPairAvgMagInvArray.count < pairs)
        return Fail(fault, "a gradient-band blend node's pair tables are shorter than its children squared");
    if (!HasElements(data->m_ChildNeighborListArray) || data->m_ChildNeighborListArray.count < n)
        return Fail(fault, "a gradient-band blend node has fewer neighbour lists than children");
    for (uint32_t i = 0; i < n; ++i)
    {
        const MotionNeighborList& list = data->m_ChildNeighborListArray[i];
        if (!HasElements(list.m_NeighborArray))
            return Fail(fault, "a neighbour list is missing");
        // A neighbour is a child's number within this node, not a node index of the tree, hence
        // the limit n.
        for (uint32_t neighbor : list.m_NeighborArray)
            if (neighbor >= n)
                return Fail(fault, "a neighbour index is out of range");
    }
    return true;
}

/// The walk weighs nodes in order, so every child must come after its parent; the workspace has
/// one child slot per node.
bool ValidateBlendTreeOrder(const BlendTreeConstant& tree, const char** fault)
{
    const uint32_t nodeCount = tree.m_NodeArray.count;
    for (uint32_t i = 0; i < nodeCount; ++i)
    {
        const BlendTreeNodeConstant& node = tree.m_NodeArray[i];
        if (node.m_ChildIndices.count > nodeCount)
            return Fail(fault, "a blend tree node has more children than the tree has nodes");
        // For node 2, child 3 passes this test, while 2 (the node itself) and 1 are refused. That
        // also rules out cycles, so a single pass with rising index meets a parent before its
        // children.
        for (uint32_t child : node.m_ChildIndices)
            if (child <= i)
                return Fail(fault, "a blend tree node's child comes before it");
        if (!ValidateBlendData(node, fault))
            return false;
    }
    return true;
}

// A constant without a parameter table passes, and its default values are then not looked at. An
// entry's m_Index counts within its own value part, not within the whole table, so the limit has
// to be worked out for each part.
bool ValidateParameters(const ControllerConstant& constant, const char** fault)
{
    const ValueArrayConstant* values = constant.m_Values.Get();
    if (values == nullptr)
        return true;
    if (!HasElements(values->m_ValueArray))
        return Fail(fault, "the parameter array is missing");
    // With two entries of one part and one of another, the limits are 2 and 1: slot 1 is in range
    // for the first part and out of range for the second.
    uint32_t counts[kValuePartCount] = {};
    for (const ValueConstant& entry : values->m_ValueArray)
    {
        const ValuePart part = GetValuePart(entry.m_Type);
        if (part != kNoValuePart)
            ++counts[part];
    }
    // This needs a second pass, because the counts are complete only once all the entries have
    // been seen. Entries that belong to no part have no slot to check.
    for (const ValueConstant& entry : values->m_ValueArray)
    {
        const ValuePart part = GetValuePart(entry.m_Type);
        if (part != kNoValuePart && entry.m_Index >= counts[part])
            return Fail(fault, "a parameter's slot is out of range");
    }
    if (const ValueArray* defaults = constant.m_DefaultValues.Get())
    {
        // A part that holds no values may leave its array null; a part with a count above 0 must
        // have its data.
        const bool present = (defaults->m_BoolCount == 0 || !defaults->m_BoolValues.IsNull()) &&
                             (defaults->m_IntCount == 0 || !defaults->m_IntValues.IsNull()) &&
                             (defaults->m_FloatCount == 0 || !defaults->m_FloatValues.IsNull()) &&
                             (defaults->m_PositionCount == 0 || !defaults->m_PositionValues.IsNull()) &&
                             (defaults->m_QuaternionCount == 0 || !defaults->m_QuaternionValues.IsNull()) &&
                             (defaults->m_ScaleCount == 0 || !defaults->m_ScaleValues.IsNull());
        if (!present)
            return Fail(fault, "a default value array is missing");
    }
    return true;
}
} // namespace

ControllerConstant* CreateControllerConstant(uint32_t layerCount, LayerConstant* const* layers, uint32_t stateMachineCount,
                                             StateMachineConstant* const* stateMachines, ValueArrayConstant* values,
                                             ValueArray* defaultValues, Allocator& allocator)
{
    void* memory = allocator.Allocate(uint32_t(sizeof(ControllerConstant)), alignof(ControllerConstant));
    if (memory == nullptr)
        return nullptr;
    ControllerConstant* constant = new (memory) ControllerConstant();
    if (!PointArray(constant->m_LayerArray, layers, layerCount, allocator) ||
        !PointArray(constant->m_StateMachineArray, stateMachines, stateMachineCount, allocator))
    {
        // Only the constant's own memory is given back. The state machine array is the last to be
        // allocated, so when that fails the layer array is all there can be. The layers, machines
        // and values passed in remain the caller's.
        allocator.Deallocate(constant->m_LayerArray.data.Get());
        allocator.Deallocate(constant);
        return nullptr;
    }
    // The number runs on across layers. If the first layer's states have 2 and 1 leaf IDs and the
    // second layer's only state has 3, their offsets are 0, 2 and 3, and the next state would
    // start at 6.
    uint32_t leafIndex = 0;
    for (const OffsetPtr<LayerConstant>& layer : constant->m_LayerArray)
    {
        if (layer.IsNull() || layer->m_StateMachineIndex == kNoStateMachine ||
            layer->m_StateMachineIndex >= stateMachineCount)
            continue;
        StateMachineConstant* machine = constant->m_StateMachineArray[layer->m_StateMachineIndex].Get();
        if (machine == nullptr)
            continue;
        const uint32_t motionSet = layer->m_StateMachineMotionSetIndex;
        for (const OffsetPtr<StateConstant>& state : machine->m_StateConstantArray)
        {
            // A state without an entry for the layer's motion set takes no numbers. The leaf info
            // array is indexed by motion set, and its length is taken to be the blend tree index
            // count tested here.
            if (state.IsNull() || motionSet >= state->m_BlendTreeConstantIndexCount || state->m_LeafInfoArray.IsNull())
                continue;
            LeafInfoConstant& leafInfo = state->m_LeafInfoArray.Get()[motionSet];
            leafInfo.m_IndexOffset = leafIndex;
            leafIndex += leafInfo.m_IDArray.count;
        }
    }
    // Both are pointed at, not copied, so they must live as long as the constant. Either may be
    // null.
    constant->m_Values.Set(values);
    constant->m_DefaultValues.Set(defaultValues);
    return constant;
}

LayerConstant* CreateLayerConstantDefaults(Allocator& allocator, uint32_t alignment)
{
    // A caller can raise the alignment but not lower it below the type's own, which constructing a
    // LayerConstant in this memory requires.
    void* memory = allocator.Allocate(uint32_t(sizeof(LayerConstant)),
                                      alignment > alignof(LayerConstant) ? alignment : uint32_t(alignof(LayerConstant)));
    return memory != nullptr ? new (memory) LayerConstant() : nullptr;
}

LayerConstant* CreateLayerConstant(uint32_t stateMachineIndex, uint32_t motionSetIndex, Allocator& allocator)
{
    LayerConstant* layer = CreateLayerConstantDefaults(allocator);
    if (layer == nullptr)
        return nullptr;
    layer->m_StateMachineIndex = stateMachineIndex;
    layer->m_StateMachineMotionSetIndex = motionSetIndex;
    return layer;
}

bool ValidateControllerConstant(const ControllerConstant& constant, const char** fault)
{
    const char* ignored = nullptr;
    // Lets a caller pass null when only the verdict matters, since Fail writes through the pointer
    // without a test.
    if (fault == nullptr)
        fault = &ignored;
    *fault = nullptr;
    if (!HasElements(constant.m_LayerArray) || !HasElements(constant.m_StateMachineArray))
        return Fail(fault, "the layer or state machine array is missing");
    for (const OffsetPtr<StateMachineConstant>& machine : constant.m_StateMachineArray)
    {
        if (machine.IsNull())
            return Fail(fault, "a state machine is missing");
        // Has to come before the loops over states and trees, which dereference the entries
        // without testing them for null.
        if (!ValidateStateMachineConstant(*machine, fault))
            return false;
        for (const OffsetPtr<StateConstant>& state : machine->m_StateConstantArray)
            for (const OffsetPtr<BlendTreeConstant>& tree : state->m_BlendTreeConstantArray)
                if (!ValidateBlendTreeOrder(*tree, fault))
                    return false;
    }
    for (const OffsetPtr<LayerConstant>& layer : constant.m_LayerArray)
    {
        if (layer.IsNull())
            return Fail(fault, "a layer is missing");
        // A layer that plays no machine has no motion set to compare, so it is accepted here.
        if (layer->m_StateMachineIndex == kNoStateMachine)
            continue;
        if (layer->m_StateMachineIndex >= constant.m_StateMachineArray.count)
            return Fail(fault, "a layer's state machine index is out of range");
        // The machine can be dereferenced because the loop above refused null machines and the
        // previous test bounded the index. A machine with 2 motion sets accepts 0 and 1.
        if (layer->m_StateMachineMotionSetIndex >= constant.m_StateMachineArray[layer->m_StateMachineIndex]->m_MotionSetCount)
            return Fail(fault, "a layer's motion set index is out of range");
        if (const SkeletonMask* mask = layer->m_SkeletonMask.Get())
            if (!HasElements(mask->m_Data))
                return Fail(fault, "a skeleton mask is missing");
    }
    return ValidateParameters(constant, fault);
}

void RegisterControllerConstantAliases()
{
    // The arguments are the record's type name, the older field name and the present one, in that
    // order.
    RegisterFieldNameAlias("ControllerConstant", "m_HumanLayerCount", "m_LayerCount");
    RegisterFieldNameAlias("ControllerConstant", "m_HumanLayerArray", "m_LayerArray");
    RegisterFieldNameAlias("StateConstant", "m_ID", "m_PathID");
}
