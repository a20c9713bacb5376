/*
 * Looks up states, transitions and blend trees in a state machine's constant data, validates that
 * data, and allocates the constant, memory, workspace and output objects.
 * ValidateStateMachineConstant works down from the machine to its states, transitions and blend
 * trees, and the lookups rely on the pointers and indices it has checked. Most creation goes
 * through Taken, which hands back the blocks of an unfinished object unless Keep is reached. A
 * Destroy function must be given the allocator its Create partner used.
 */
#include "Runtime/AnimatorCore/StateMachine.h"

#include <cstring>
#include <new>
#include <vector>

using plenwick::memory::Allocator;

// A state matches by either its path or its name identifier, and the lowest index wins: a name
// match in state 1 is returned even if state 4 matches by path. Returns -1 when no state matches.
int32_t GetStateIndex(const StateMachineConstant& machine, uint32_t id)
{
    for (uint32_t i = 0; i < machine.m_StateConstantArray.count; ++i)
    {
        const StateConstant& state = *machine.m_StateConstantArray[i];
        if (state.m_PathID == id || state.m_NameID == id)
            return int32_t(i);
    }
    return -1;
}

// One id space covers two arrays. Ids below kAnyStateTransitionId index the state's own
// transitions, ids from there up to kGotoTransitionId index the machine's any-state transitions,
// and kGotoTransitionId and above have no constant, hence null. The id is not compared with either
// array's count, so it must name an existing element.
const TransitionConstant* GetTransitionConstant(const StateMachineConstant& machine, const StateConstant& state,
                                                uint32_t transitionId)
{
    if (transitionId >= kGotoTransitionId)
        return nullptr;
    if (transitionId < kAnyStateTransitionId)
        return state.m_TransitionConstantArray[transitionId].Get();
    // The offset is removed to get the element: id kAnyStateTransitionId + 2 reads any-state
    // transition 2.
    return machine.m_AnyStateTransitionConstantArray[transitionId - kAnyStateTransitionId].Get();
}

// Goes through an index table, because motion sets without a tree take no slot in the tree array;
// their entry is -1 and gives null. motionSet must be below the state's
// m_BlendTreeConstantIndexCount.
const BlendTreeConstant* GetStateBlendTree(const StateConstant& state, uint32_t motionSet)
{
    const int32_t index = state.m_BlendTreeConstantIndexArray.Get()[motionSet];
    if (index == -1)
        return nullptr;
    return state.m_BlendTreeConstantArray[uint32_t(index)].Get();
}

namespace {
// An empty array may have null data; only a nonzero count requires a pointer.
template <class T>
bool HasElements(const BlobArray<T>& array)
{
    return array.count == 0 || !array.data.IsNull();
}

// The data pointer is tested first, since the loop reads the elements through it. Once this
// returns true, callers can dereference every element.
template <class T>
bool HasPointees(const BlobArray<OffsetPtr<T>>& array)
{
    if (!HasElements(array))
        return false;
    for (const OffsetPtr<T>& element : array)
        if (element.IsNull())
            return false;
    return true;
}

// On failure, fault receives a string literal, so the caller must not free it. With a state count
// of 0 every transition is refused, as no destination can be in range.
bool ValidateTransition(const TransitionConstant& transition, uint32_t stateCount, const char** fault)
{
    if (!HasPointees(transition.m_ConditionConstantArray))
    {
        *fault = "a transition's condition array is missing";
        return false;
    }
    if (transition.m_DestinationState >= stateCount)
    {
        *fault = "a transition's destination state is out of range";
        return false;
    }
    return true;
}

bool ValidateTransitions(const BlobArray<OffsetPtr<TransitionConstant>>& transitions, uint32_t stateCount,
                         const char** fault)
{
    // Must run before the loop, which dereferences each element.
    if (!HasPointees(transitions))
    {
        *fault = "a transition array is missing";
        return false;
    }
    for (const OffsetPtr<TransitionConstant>& transition : transitions)
        if (!ValidateTransition(*transition, stateCount, fault))
            return false;
    return true;
}

// Child indices refer to the tree's own node array, so in a tree of 4 nodes a child may be 0 to 3.
// A node with no children passes.
bool ValidateBlendTree(const BlendTreeConstant& tree, const char** fault)
{
    if (!HasElements(tree.m_NodeArray))
    {
        *fault = "a blend tree's node array is missing";
        return false;
    }
    for (const BlendTreeNodeConstant& node : tree.m_NodeArray)
    {
        if (!HasElements(node.m_ChildIndices))
        {
            *fault = "a blend tree node's child array is missing";
            return false;
        }
        for (uint32_t child : node.m_ChildIndices)
            if (child >= tree.m_NodeArray.count)
            {
                *fault = "a blend tree node's child index is out of range";
                return false;
            }
    }
    return true;
}

// The checks are ordered so that each one makes the next reads possible: arrays are shown to be
// present before they are walked, and trees are validated before their clips are counted.
bool ValidateState(const StateConstant& state, uint32_t stateCount, uint32_t motionSetCount, const char** fault)
{
    // A count equal to kAnyStateTransitionId is still allowed, since the highest index is then one
    // below it and cannot be mistaken for an any-state id.
    if (state.m_TransitionConstantArray.count > kAnyStateTransitionId)
    {
        *fault = "a state has more transitions than transition ids can name";
        return false;
    }
    if (!ValidateTransitions(state.m_TransitionConstantArray, stateCount, fault))
        return false;
    // The index and leaf info arrays have one entry per motion set, so equal counts let any motion
    // set of the machine index them.
    if (state.m_BlendTreeConstantIndexCount != motionSetCount)
    {
        *fault = "a state's motion-set count differs from its state machine's";
        return false;
    }
    if (motionSetCount > 0 && (state.m_BlendTreeConstantIndexArray.IsNull() || state.m_LeafInfoArray.IsNull()))
    {
        *fault = "a state's blend-tree index or leaf info array is missing";
        return false;
    }
    if (!HasPointees(state.m_BlendTreeConstantArray))
    {
        *fault = "a state's blend tree array is missing";
        return false;
    }
    // Has to come before the motion-set loop, which passes these trees to CountBlendTreeClips.
    for (const OffsetPtr<BlendTreeConstant>& tree : state.m_BlendTreeConstantArray)
        if (!ValidateBlendTree(*tree, fault))
            return false;
    for (uint32_t i = 0; i < motionSetCount; ++i)
    {
        const int32_t index = state.m_BlendTreeConstantIndexArray.Get()[i];
        // -1 is the one negative value accepted. With 2 trees, -1, 0 and 1 pass, while -2 and 2
        // are refused.
        if (index != -1 && (index < 0 || uint32_t(index) >= state.m_BlendTreeConstantArray.count))
        {
            *fault = "a state's blend tree index is out of range";
            return false;
        }
        const LeafInfoConstant& leafInfo = state.m_LeafInfoArray.Get()[i];
        if (!HasElements(leafInfo.m_IDArray))
        {
            *fault = "a state's leaf info array is missing";
            return false;
        }
        // The test for -1 comes first, so a motion set without a tree never indexes the tree array
        // and its leaf info count is not compared. Only the number of identifiers is compared, not
        // their values.
        if (index != -1 && leafInfo.m_IDArray.count != CountBlendTreeClips(*state.m_BlendTreeConstantArray[index]))
        {
            *fault = "a state's leaf info does not list its blend tree's clips";
            return false;
        }
    }
    return true;
}
} // namespace

// Stops at the first problem and leaves its description in fault, which is null after success. A
// caller that doesn't want the text may pass null: the local pointer then takes its place, so the
// helpers can write through fault without testing it.
bool ValidateStateMachineConstant(const StateMachineConstant& machine, const char** fault)
{
    const char* ignored = nullptr;
    if (fault == nullptr)
        fault = &ignored;
    *fault = nullptr;
    const uint32_t stateCount = machine.m_StateConstantArray.count;
    if (!HasPointees(machine.m_StateConstantArray))
    {
        *fault = "the state array is missing";
        return false;
    }
    // A machine without states has no valid default index, so the value is only checked when there
    // is at least one state.
    if (stateCount > 0 && machine.m_DefaultState >= stateCount)
    {
        *fault = "the default state is out of range";
        return false;
    }
    // The last any-state transition allowed has index kGotoTransitionId - kAnyStateTransitionId -
    // 1 and thus id kGotoTransitionId - 1, just below the range for which GetTransitionConstant
    // returns null.
    if (machine.m_AnyStateTransitionConstantArray.count > kGotoTransitionId - kAnyStateTransitionId)
    {
        *fault = "there are more any-state transitions than transition ids can name";
        return false;
    }
    if (!ValidateTransitions(machine.m_AnyStateTransitionConstantArray, stateCount, fault))
        return false;
    for (const OffsetPtr<StateConstant>& state : machine.m_StateConstantArray)
        if (!ValidateState(*state, stateCount, machine.m_MotionSetCount, fault))
            return false;
    return true;
}

namespace {
/// The blocks a builder or create took so far, handed back when a later one fails.
class Taken {
public:
    explicit Taken(Allocator& allocator) : m_Allocator(allocator) {}
    // Runs on every early return of a create function, so those paths need no cleanup of their own
    // for blocks obtained through Take. Blocks go back newest first.
    ~Taken()
    {
        if (!m_Kept)
            for (auto it = m_Blocks.rbegin(); it != m_Blocks.rend(); ++it)
                m_Allocator.Deallocate(*it);
    }
    /// `count` zeroed elements; null for 0, and when the allocator fails (`failed` is then set).
    template <class T>
    T* Take(uint32_t count, uint32_t alignment = alignof(T))
    {
        if (count == 0)
            return nullptr;
        // The division keeps the 32-bit byte size from wrapping. For an 8-byte T the largest count
        // is 536870911, which makes 4294967288 bytes; one more element is treated as an allocation
        // failure.
        void* memory = count <= 0xFFFFFFFFu / sizeof(T)
                           ? m_Allocator.Allocate(uint32_t(sizeof(T)) * count, alignment)
                           : nullptr;
        if (memory == nullptr)
        {
            // Never reset, so a caller can take several blocks and test once afterwards. It is
            // also what tells a failure from the null returned for a count of 0.
            failed = true;
            return nullptr;
        }
        // Callers depend on the zeroes: motion-set weights and the leaf list arrays are not
        // written again during creation.
        std::memset(memory, 0, sizeof(T) * count);
        m_Blocks.push_back(memory);
        return static_cast<T*>(memory);
    }
    // Call only once nothing else can fail; from then on the blocks belong to the returned object.
    void Keep() { m_Kept = true; }

    bool failed = false;

private:
    Allocator& m_Allocator;
    std::vector<void*> m_Blocks;
    bool m_Kept = false;
};

// Used for every block of the two constant builders, in place of the element type's own alignment
// that Take defaults to.
const uint32_t kBuilderAlignment = 4;

// Null elements give a count of 0, so after a failed Take nothing is written and the caller can
// leave its failure test until later.
template <class T>
void SetPointerArray(BlobArray<OffsetPtr<T>>& array, OffsetPtr<T>* elements, T* const* targets, uint32_t count)
{
    array.count = elements != nullptr ? count : 0;
    array.data.Set(elements);
    for (uint32_t i = 0; i < array.count; ++i)
        elements[i].Set(targets[i]);
}
} // namespace

// Null entries in blendTrees are motion sets without a tree. The tree array is packed and the
// index array leads into it: {A, null, B} gives trees {A, B} and indices {0, -1, 1}. On failure
// only the blocks taken here are released; the transitions and trees passed in stay with the
// caller.
StateConstant* CreateStateConstant(TransitionConstant* const* transitions, uint32_t transitionCount, float speed,
                                   bool ikOnFeet, bool mirror, float cycleOffset,
                                   BlendTreeConstant* const* blendTrees, uint32_t motionSetCount, uint32_t nameId,
                                   uint32_t pathId, uint32_t tagId, bool loop, Allocator& allocator)
{
    Taken taken(allocator);
    StateConstant* state = taken.Take<StateConstant>(1, kBuilderAlignment);
    if (state == nullptr)
        return nullptr;
    new (state) StateConstant();
    state->m_Speed = speed;
    state->m_IKOnFeet = ikOnFeet;
    state->m_Mirror = mirror;
    state->m_CycleOffset = cycleOffset;
    state->m_NameID = nameId;
    state->m_PathID = pathId;
    state->m_TagID = tagId;
    state->m_Loop = loop;

    SetPointerArray(state->m_TransitionConstantArray,
                    taken.Take<OffsetPtr<TransitionConstant>>(transitionCount, kBuilderAlignment), transitions,
                    transitionCount);

    uint32_t treeCount = 0;
    // Counted ahead of the fill loop because the packed array needs its final size when it is
    // allocated.
    for (uint32_t i = 0; i < motionSetCount; ++i)
        if (blendTrees[i] != nullptr)
            ++treeCount;
    int32_t* indices = taken.Take<int32_t>(motionSetCount, kBuilderAlignment);
    LeafInfoConstant* leafInfos = taken.Take<LeafInfoConstant>(motionSetCount, kBuilderAlignment);
    OffsetPtr<BlendTreeConstant>* trees = taken.Take<OffsetPtr<BlendTreeConstant>>(treeCount, kBuilderAlignment);
    // Also covers the transition array above. Testing the pointers instead would be wrong, as they
    // are null for a count of 0 too.
    if (taken.failed)
        return nullptr;
    state->m_BlendTreeConstantIndexCount = motionSetCount;
    state->m_BlendTreeConstantIndexArray.Set(indices);
    state->m_LeafInfoArray.Set(leafInfos);
    state->m_BlendTreeConstantArray.count = treeCount;
    state->m_BlendTreeConstantArray.data.Set(trees);

    uint32_t tree = 0;
    for (uint32_t i = 0; i < motionSetCount; ++i)
    {
        // Constructed before the null test, so motion sets without a tree have a leaf info object
        // as well.
        LeafInfoConstant& leafInfo = *new (leafInfos + i) LeafInfoConstant();
        if (blendTrees[i] == nullptr)
        {
            indices[i] = -1;
            continue;
        }
        indices[i] = int32_t(tree);
        trees[tree].Set(blendTrees[i]);
        ++tree;
        // The count sizes the array that CollectBlendTreeClipIDs fills, and is the same count
        // ValidateState later requires of this leaf info.
        const uint32_t clipCount = CountBlendTreeClips(*blendTrees[i]);
        uint32_t* ids = taken.Take<uint32_t>(clipCount, kBuilderAlignment);
        // Returning in the middle of the loop is fine: Taken gives back the state, its arrays and
        // the identifier arrays of earlier motion sets.
        if (taken.failed)
            return nullptr;
        if (clipCount > 0)
            CollectBlendTreeClipIDs(*blendTrees[i], ids);
        leafInfo.m_IDArray.count = clipCount;
        leafInfo.m_IDArray.data.Set(ids);
    }
    taken.Keep();
    return state;
}

// The order of states fixes the state indices, so defaultState and the transitions'
// m_DestinationState count in that order. The states and transitions passed in are not released on
// failure.
StateMachineConstant* CreateStateMachineConstant(StateConstant* const* states, uint32_t stateCount,
                                                 uint32_t defaultState, TransitionConstant* const* anyStateTransitions,
                                                 uint32_t anyStateCount, uint32_t motionSetCount, Allocator& allocator)
{
    Taken taken(allocator);
    StateMachineConstant* machine = taken.Take<StateMachineConstant>(1, kBuilderAlignment);
    OffsetPtr<StateConstant>* stateArray = taken.Take<OffsetPtr<StateConstant>>(stateCount, kBuilderAlignment);
    OffsetPtr<TransitionConstant>* anyArray =
        taken.Take<OffsetPtr<TransitionConstant>>(anyStateCount, kBuilderAlignment);
    // The machine pointer may be null until this test, so its construction and all writes come
    // after it.
    if (taken.failed)
        return nullptr;
    new (machine) StateMachineConstant();
    SetPointerArray(machine->m_StateConstantArray, stateArray, states, stateCount);
    SetPointerArray(machine->m_AnyStateTransitionConstantArray, anyArray, anyStateTransitions, anyStateCount);
    machine->m_DefaultState = defaultState;
    machine->m_MotionSetCount = motionSetCount;
    taken.Keep();
    return machine;
}

// Starts in the machine's default state with all motion-set weights at zero. With no motion sets
// the weight array is null, which does not count as a failure.
StateMachineMemory* CreateStateMachineMemory(const StateMachineConstant& machine, Allocator& allocator)
{
    Taken taken(allocator);
    StateMachineMemory* memory = taken.Take<StateMachineMemory>(1);
    float* weights = taken.Take<float>(machine.m_MotionSetCount);
    if (taken.failed)
        return nullptr;
    new (memory) StateMachineMemory();
    memory->m_MotionSetCount = machine.m_MotionSetCount;
    memory->m_MotionSetAutoWeightArray.Set(weights);
    memory->m_CurrentStateIndex = machine.m_DefaultState;
    taken.Keep();
    return memory;
}

void DestroyStateMachineMemory(StateMachineMemory* memory, Allocator& allocator)
{
    if (memory == nullptr)
        return;
    // The array has to go first, because its pointer is read from the block released next.
    allocator.Deallocate(memory->m_MotionSetAutoWeightArray.Get());
    allocator.Deallocate(memory);
}

// Ownership is split: Taken holds the header and the three pointer arrays, while the objects in
// those arrays come from their own create functions and must be destroyed by hand if one fails.
MotionSetBlendWorkspaces* CreateMotionSetBlendWorkspaces(uint32_t motionSetCount, uint32_t nodeCount,
                                                         uint32_t leafCapacity, Allocator& allocator)
{
    Taken taken(allocator);
    MotionSetBlendWorkspaces* workspaces = taken.Take<MotionSetBlendWorkspaces>(1);
    BlendTreeInput** inputs = taken.Take<BlendTreeInput*>(motionSetCount);
    BlendTreeOutput** outputs = taken.Take<BlendTreeOutput*>(motionSetCount);
    BlendTreeWorkspace** scratch = taken.Take<BlendTreeWorkspace*>(motionSetCount);
    if (taken.failed)
        return nullptr;
    new (workspaces) MotionSetBlendWorkspaces();
    workspaces->m_Inputs = inputs;
    workspaces->m_Outputs = outputs;
    workspaces->m_Workspaces = scratch;
    workspaces->m_MotionSetCount = motionSetCount;
    for (uint32_t i = 0; i < motionSetCount; ++i)
    {
        inputs[i] = CreateBlendTreeInput(allocator);
        outputs[i] = CreateBlendTreeOutput(leafCapacity, allocator);
        scratch[i] = CreateBlendTreeWorkspace(nodeCount, allocator);
        if (inputs[i] == nullptr || outputs[i] == nullptr || scratch[i] == nullptr)
        {
            // Includes set i itself, whose three objects may be only partly created. A failure at
            // i = 2 undoes sets 0, 1 and 2; later sets were not started. The pointer arrays stay
            // valid throughout, as Taken releases them only on return.
            for (uint32_t j = 0; j <= i; ++j)
            {
                DestroyBlendTreeInput(inputs[j], allocator);
                DestroyBlendTreeOutput(outputs[j], allocator);
                DestroyBlendTreeWorkspace(scratch[j], allocator);
            }
            return nullptr;
        }
    }
    taken.Keep();
    return workspaces;
}

void DestroyMotionSetBlendWorkspaces(MotionSetBlendWorkspaces* workspaces, Allocator& allocator)
{
    if (workspaces == nullptr)
        return;
    // The objects are destroyed while the arrays that point to them still exist, then the arrays,
    // then the header. The stored count must still be the one used at creation.
    for (uint32_t i = 0; i < workspaces->m_MotionSetCount; ++i)
    {
        DestroyBlendTreeInput(workspaces->m_Inputs[i], allocator);
        DestroyBlendTreeOutput(workspaces->m_Outputs[i], allocator);
        DestroyBlendTreeWorkspace(workspaces->m_Workspaces[i], allocator);
    }
    allocator.Deallocate(workspaces->m_Inputs);
    allocator.Deallocate(workspaces->m_Outputs);
    allocator.Deallocate(workspaces->m_Workspaces);
    allocator.Deallocate(workspaces);
}

// Sizes every motion set's workspace for the largest blend tree in any state, so the workspaces
// need not change when the state does. Trees of 3, 7 and 5 nodes give a node count of 7. Every
// state and tree pointer is dereferenced, so the machine must have passed validation.
StateMachineWorkspace* CreateStateMachineWorkspace(const StateMachineConstant& machine, uint32_t leafCapacity,
                                                   Allocator& allocator)
{
    uint32_t nodeCount = 0;
    for (const OffsetPtr<StateConstant>& state : machine.m_StateConstantArray)
        for (const OffsetPtr<BlendTreeConstant>& tree : state->m_BlendTreeConstantArray)
            if (tree->m_NodeArray.count > nodeCount)
                nodeCount = tree->m_NodeArray.count;
    void* memory = allocator.Allocate(uint32_t(sizeof(StateMachineWorkspace)), alignof(StateMachineWorkspace));
    if (memory == nullptr)
        return nullptr;
    MotionSetBlendWorkspaces* blend =
        CreateMotionSetBlendWorkspaces(machine.m_MotionSetCount, nodeCount, leafCapacity, allocator);
    if (blend == nullptr)
    {
        // This block was allocated directly and not through Taken, so it has to be released here.
        allocator.Deallocate(memory);
        return nullptr;
    }
    StateMachineWorkspace* workspace = new (memory) StateMachineWorkspace();
    workspace->m_BlendWorkspaces = blend;
    return workspace;
}

void DestroyStateMachineWorkspace(StateMachineWorkspace* workspace, Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    // Must come first, as the pointer to the blend workspaces is stored in the block released
    // next.
    DestroyMotionSetBlendWorkspaces(workspace->m_BlendWorkspaces, allocator);
    allocator.Deallocate(workspace);
}

namespace {
// Works with the caller's Taken, so on false it releases nothing itself; the caller must return
// without Keep. Each list gets five parallel arrays of leafCapacity entries, in which one index
// describes one leaf.
bool CreateLeafLists(Taken& taken, StateOutput& output, uint32_t motionSetCount, uint32_t leafCapacity)
{
    MotionLeafList* lists = taken.Take<MotionLeafList>(motionSetCount);
    if (taken.failed)
        return false;
    output.m_MotionLeafLists = lists;
    for (uint32_t i = 0; i < motionSetCount; ++i)
    {
        MotionLeafList& list = *new (lists + i) MotionLeafList();
        list.m_ClipIndexArray = taken.Take<int32_t>(leafCapacity);
        list.m_WeightArray = taken.Take<float>(leafCapacity);
        list.m_ReverseArray = taken.Take<uint8_t>(leafCapacity);
        list.m_MirrorArray = taken.Take<uint8_t>(leafCapacity);
        list.m_CycleOffsetArray = taken.Take<float>(leafCapacity);
        // One test covers the five arrays, and the capacity is set only once all of them exist.
        if (taken.failed)
            return false;
        list.m_Capacity = leafCapacity;
    }
    return true;
}

// motionSetCount must be the count the lists were created with. A null list array, as left by a
// count of 0, has nothing to release.
void DestroyLeafLists(StateOutput& output, uint32_t motionSetCount, Allocator& allocator)
{
    if (output.m_MotionLeafLists == nullptr)
        return;
    for (uint32_t i = 0; i < motionSetCount; ++i)
    {
        MotionLeafList& list = output.m_MotionLeafLists[i];
        allocator.Deallocate(list.m_ClipIndexArray);
        allocator.Deallocate(list.m_WeightArray);
        allocator.Deallocate(list.m_ReverseArray);
        allocator.Deallocate(list.m_MirrorArray);
        allocator.Deallocate(list.m_CycleOffsetArray);
    }
    allocator.Deallocate(output.m_MotionLeafLists);
}
} // namespace

// The current and next state get separate leaf lists, so both can hold results at once. Two motion
// sets make 2 lists per state, 4 in all, with 20 arrays between them.
StateMachineOutput* CreateStateMachineOutput(const StateMachineConstant& machine, uint32_t leafCapacity,
                                             Allocator& allocator)
{
    Taken taken(allocator);
    StateMachineOutput* output = taken.Take<StateMachineOutput>(1);
    if (output == nullptr)
        return nullptr;
    // Must precede CreateLeafLists, which stores list pointers in the output; constructing
    // afterwards could overwrite them.
    new (output) StateMachineOutput();
    output->m_MotionSetCount = machine.m_MotionSetCount;
    if (!CreateLeafLists(taken, output->m_CurrentState, machine.m_MotionSetCount, leafCapacity) ||
        !CreateLeafLists(taken, output->m_NextState, machine.m_MotionSetCount, leafCapacity))
        return nullptr;
    taken.Keep();
    return output;
}

void DestroyStateMachineOutput(StateMachineOutput* output, Allocator& allocator)
{
    if (output == nullptr)
        return;
    // The count comes from the output itself, so the output is released only after both states'
    // lists.
    DestroyLeafLists(output->m_CurrentState, output->m_MotionSetCount, allocator);
    DestroyLeafLists(output->m_NextState, output->m_MotionSetCount, allocator);
    allocator.Deallocate(output);
}
