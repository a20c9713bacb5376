// State-machine constants and records: the builders, the lookups by id, the runtime records made
// from a machine (and made under an allocator that fails), the check a loaded constant passes,
// and the blend-tree helpers the states use.
#include "Runtime/AnimatorCore/StateMachine.h"
#include "Runtime/AnimatorCore/tests/StateMachineTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

TEST(StateMachineLookup, TransitionIdsNameOwnAnyStateAndNoTransition)
{
    MachineBuilder b;
    TransitionConstant* shared = b.Transition(1, {});
    TransitionConstant* first = b.Transition(1, {});
    TransitionConstant* last = b.Transition(1, {});
    // The list fills the whole range of own ids, 0 to 19999. Only the first and last entries
    // differ from the shared one, so a lookup that is off by one at either end returns the wrong
    // pointer.
    std::vector<TransitionConstant*> own(20000, shared);
    own[0] = first;
    own[19999] = last;
    TransitionConstant* anyState = b.Transition(0, {});
    StateMachineConstant* machine = b.Machine({b.State(1, own, {}), b.State(2, {}, {})}, {anyState}, 0);
    const StateConstant& state = *machine->m_StateConstantArray[0];

    EXPECT_EQ(first, GetTransitionConstant(*machine, state, 0));
    EXPECT_EQ(last, GetTransitionConstant(*machine, state, 19999));
    // The first id past the own range is any-state transition 0.
    EXPECT_EQ(anyState, GetTransitionConstant(*machine, state, 20000));
    // This would be any-state entry 10000, but the list has one, so the lookup gives null and does
    // not read past it.
    EXPECT_EQ(nullptr, GetTransitionConstant(*machine, state, 30000));
    const char* fault = nullptr;
    // 20000 own transitions are still allowed; the validation test below shows that 20001 are not.
    EXPECT_TRUE(ValidateStateMachineConstant(*machine, &fault)) << fault;
}

TEST(StateMachineLookup, StatesAreFoundByPathOrNameAndTheEarlierWins)
{
    MachineBuilder b;
    StateMachineConstant* machine = b.Machine({b.State(10, {}, {}), b.State(20, {}, {}), b.State(30, {}, {})}, {}, 0);
    // Both shared ids are given to two states, once as path then name and once as name then path.
    // The earlier state must win each time, so the search has to compare both ids of a state
    // before it goes on to the next, not all paths first.
    machine->m_StateConstantArray[0]->m_PathID = 77;
    machine->m_StateConstantArray[2]->m_NameID = 77;
    machine->m_StateConstantArray[1]->m_NameID = 88;
    machine->m_StateConstantArray[2]->m_PathID = 88;

    EXPECT_EQ(0, GetStateIndex(*machine, 77));
    EXPECT_EQ(1, GetStateIndex(*machine, 88));
    // State 0 lost only its path id and is still found by its name id 10.
    EXPECT_EQ(0, GetStateIndex(*machine, 10));
    // Path id 1020 comes from the builder's id + 1000 for state 20.
    EXPECT_EQ(1, GetStateIndex(*machine, 1020));
    EXPECT_EQ(-1, GetStateIndex(*machine, 12345));
}

TEST(StateMachineBuilder, StateKeepsNonNullTreesInOrderWithTheirClipIds)
{
    MachineBuilder b;
    BlendTreeConstant* a = b.Tree({kNoBlendTreeClip, 7, 9});
    BlendTreeConstant* c = b.Tree({11});
    // Gaps before and between the trees show that the motion set's place is kept apart from the
    // tree's place in the packed array.
    StateConstant* state = b.State(1, {}, {nullptr, a, nullptr, c});
    ASSERT_NE(nullptr, state);

    ASSERT_EQ(4u, state->m_BlendTreeConstantIndexCount);
    const int32_t* indices = state->m_BlendTreeConstantIndexArray.Get();
    // One entry for each motion set: −1 for no tree, otherwise the index into the packed array.
    // The tree of set 3 is therefore at packed index 1.
    EXPECT_EQ((std::vector<int32_t>{-1, 0, -1, 1}), std::vector<int32_t>(indices, indices + 4));
    ASSERT_EQ(2u, state->m_BlendTreeConstantArray.count);
    EXPECT_EQ(a, state->m_BlendTreeConstantArray[0].Get());
    EXPECT_EQ(c, state->m_BlendTreeConstantArray[1].Get());
    const LeafInfoConstant* leafInfos = state->m_LeafInfoArray.Get();
    // A set without a tree still has its leaf info, with no ids and a null pointer, so the leaf
    // infos can be indexed by motion set directly.
    EXPECT_EQ(0u, leafInfos[0].m_IDArray.count);
    EXPECT_TRUE(leafInfos[0].m_IDArray.data.IsNull());
    // The inner root adds no id; only the nodes that have a clip are listed.
    EXPECT_EQ((std::vector<uint32_t>{7, 9}), std::vector<uint32_t>(leafInfos[1].m_IDArray.begin(), leafInfos[1].m_IDArray.end()));
    EXPECT_EQ((std::vector<uint32_t>{11}), std::vector<uint32_t>(leafInfos[3].m_IDArray.begin(), leafInfos[3].m_IDArray.end()));
    // The lookup takes the motion set and goes through the index array, so set 2 gives null and
    // set 3 gives the second packed tree.
    EXPECT_EQ(nullptr, GetStateBlendTree(*state, 2));
    EXPECT_EQ(c, GetStateBlendTree(*state, 3));
    EXPECT_EQ(1.0f, state->m_Speed);
    EXPECT_TRUE(state->m_IKOnFeet);
}

TEST(StateMachineRecords, MemoryWorkspaceAndOutputAreSizedByTheMachine)
{
    MachineBuilder b;
    TestAllocator allocator;
    allocator.alignExactly = true;
    // No state has a tree, the case in which the blend workspaces have no nodes to make room for.
    StateMachineConstant* bare = b.Machine({b.State(1, {}, {nullptr, nullptr})}, {}, 2);
    StateMachineConstant* trees =
        b.Machine({b.State(1, {}, {b.Tree({3}), nullptr}), b.State(2, {}, {nullptr, b.Tree({kNoBlendTreeClip, 4, 5})})},
                  {}, 2, 1);

    StateMachineMemory* memory = CreateStateMachineMemory(*trees, allocator);
    ASSERT_NE(nullptr, memory);
    // The memory starts in the machine's default state, here index 1 and not 0.
    EXPECT_EQ(1u, memory->m_CurrentStateIndex);
    EXPECT_EQ(2u, memory->m_MotionSetCount);
    EXPECT_FALSE(memory->m_InTransition);
    EXPECT_NE(nullptr, memory->m_MotionSetAutoWeightArray.Get());

    StateMachineWorkspace* none = CreateStateMachineWorkspace(*bare, 4, allocator);
    StateMachineWorkspace* three = CreateStateMachineWorkspace(*trees, 4, allocator);
    ASSERT_NE(nullptr, none);
    ASSERT_NE(nullptr, three);
    // The parameter constant is left for the caller to set before conditions can be read.
    EXPECT_EQ(nullptr, none->m_Values);
    for (uint32_t i = 0; i < 2; ++i)
    {
        // The workspace of a motion set exists even when no state has a tree there. Only its
        // arrays are null, so code may follow the pointer without a check but must not use the
        // arrays.
        const BlendTreeWorkspace& empty = *none->m_BlendWorkspaces->m_Workspaces[i];
        EXPECT_EQ(nullptr, empty.m_NodeWeights);
        EXPECT_EQ(nullptr, empty.m_ChildWeights);
        EXPECT_EQ(nullptr, empty.m_ChildIndices);
        EXPECT_EQ(nullptr, empty.m_ChildPositions);
        EXPECT_NE(nullptr, three->m_BlendWorkspaces->m_Workspaces[i]->m_ChildPositions);
        // The leaf capacity comes from the caller and not from the trees, so it is 4 for the
        // machine without trees too.
        EXPECT_EQ(4u, three->m_BlendWorkspaces->m_Outputs[i]->m_LeafCapacity);
    }

    // With a capacity of 0 the leaf lists themselves exist, one for each motion set, but their
    // arrays are null.
    StateMachineOutput* empty = CreateStateMachineOutput(*trees, 0, allocator);
    StateMachineOutput* output = CreateStateMachineOutput(*trees, 3, allocator);
    ASSERT_NE(nullptr, empty);
    ASSERT_NE(nullptr, output);
    for (StateOutput* state : {&empty->m_CurrentState, &empty->m_NextState})
    {
        ASSERT_NE(nullptr, state->m_MotionLeafLists);
        EXPECT_EQ(nullptr, state->m_MotionLeafLists[1].m_ClipIndexArray);
        EXPECT_EQ(nullptr, state->m_MotionLeafLists[1].m_MirrorArray);
    }
    EXPECT_NE(nullptr, output->m_NextState.m_MotionLeafLists[1].m_CycleOffsetArray);
    EXPECT_EQ(3u, output->m_NextState.m_MotionLeafLists[1].m_Capacity);

    DestroyStateMachineOutput(output, allocator);
    DestroyStateMachineOutput(empty, allocator);
    DestroyStateMachineWorkspace(three, allocator);
    DestroyStateMachineWorkspace(none, allocator);
    DestroyStateMachineMemory(memory, allocator);
    // Meaningful only after all five records are destroyed. The two checks together cover records
    // that were kept and frees that were wrong.
    EXPECT_EQ(0u, allocator.LiveCount());
    EXPECT_EQ(0, allocator.badFrees);
}

TEST(StateMachineRecords, AFailingAllocationGivesNullAndKeepsNothing)
{
    MachineBuilder b;
    BlendTreeConstant* tree = b.Tree({kNoBlendTreeClip, 4, 5});
    TransitionConstant* transition = b.Transition(0, {b.ExitTime(0.5f)});
    // One state with a tree and an empty motion set, so the records need several allocations and a
    // failure can strike between them.
    StateMachineConstant* machine = b.Machine({b.State(1, {transition}, {tree, nullptr})}, {transition}, 2);
    // A null between two uses of the same tree gives the state constant both filled and empty leaf
    // infos.
    BlendTreeConstant* trees[] = {tree, nullptr, tree};
    TransitionConstant* transitions[] = {transition};

    const struct {
        const char* what;
        // Creates and destroys through the given allocator and tells whether creation succeeded.
        // The destroy calls also run after a failure, so the destroy functions must accept null.
        std::function<bool(TestAllocator&)> create;
    } creates[] = {
        {"memory", [&](TestAllocator& a) { StateMachineMemory* m = CreateStateMachineMemory(*machine, a); DestroyStateMachineMemory(m, a); return m != nullptr; }},
        {"workspace", [&](TestAllocator& a) { StateMachineWorkspace* w = CreateStateMachineWorkspace(*machine, 3, a); DestroyStateMachineWorkspace(w, a); return w != nullptr; }},
        {"output", [&](TestAllocator& a) { StateMachineOutput* o = CreateStateMachineOutput(*machine, 3, a); DestroyStateMachineOutput(o, a); return o != nullptr; }},
        {"blend tree output", [&](TestAllocator& a) { BlendTreeOutput* o = CreateBlendTreeOutput(3, a); DestroyBlendTreeOutput(o, a); return o != nullptr; }},
        {"blend tree workspace", [&](TestAllocator& a) { BlendTreeWorkspace* w = CreateBlendTreeWorkspace(3, a); DestroyBlendTreeWorkspace(w, a); return w != nullptr; }},
        {"state constant", [&](TestAllocator& a) {
             // Built parts are never freed one by one: success is checked, then everything is handed back.
             StateConstant* s = CreateStateConstant(transitions, 1, 1.0f, true, false, 0.0f, trees, 3, 1, 2, 3, true, a);
             // On failure there is nothing to hand back here: the builder itself must have
             // returned what it had already taken.
             if (s == nullptr)
                 return false;
             a.Deallocate(s->m_TransitionConstantArray.data.Get());
             a.Deallocate(s->m_BlendTreeConstantIndexArray.Get());
             // The id arrays go back before the leaf infos that hold their pointers, and the state
             // goes last for the same reason. Entry 1 belongs to the null tree, so its pointer is
             // null.
             for (uint32_t i = 0; i < 3; ++i)
                 a.Deallocate(s->m_LeafInfoArray.Get()[i].m_IDArray.data.Get());
             a.Deallocate(s->m_LeafInfoArray.Get());
             a.Deallocate(s->m_BlendTreeConstantArray.data.Get());
             a.Deallocate(s);
             return true;
         }},
    };
    for (const auto& create : creates)
    {
        // Each round lets a later allocation fail, starting with the first. If a record needs
        // three allocations, rounds 0, 1 and 2 fail and round 3 succeeds and ends the loop, so
        // every point of failure is met once without knowing the number in advance.
        int failAt = 0;
        for (;; ++failAt)
        {
            // A new allocator for each round starts its counts from zero.
            TestAllocator allocator;
            allocator.failAt = failAt;
            const bool created = create.create(allocator);
            EXPECT_EQ(0u, allocator.LiveCount()) << create.what << " failing at " << failAt;
            EXPECT_EQ(0, allocator.badFrees) << create.what;
            if (created)
                break;
        }
        // At least one round must have failed. Otherwise creation ignored the failure or allocated
        // nothing, and the checks above proved little.
        EXPECT_GT(failAt, 0) << create.what;
    }
}

TEST(StateMachineValidation, RefusesEachIndexOrCountOutOfRange)
{
    const struct {
        const char* what;
        // Breaks one thing in a machine that is otherwise valid, so a refusal can only come from
        // that change. The first case changes nothing and shows that the machine passes as built.
        std::function<void(MachineBuilder&, StateMachineConstant&)> damage;
    } cases[] = {
        {"valid", [](MachineBuilder&, StateMachineConstant&) {}},
        {"default state", [](MachineBuilder&, StateMachineConstant& m) { m.m_DefaultState = 2; }},
        {"own destination", [](MachineBuilder&, StateMachineConstant& m) { m.m_StateConstantArray[0]->m_TransitionConstantArray[0]->m_DestinationState = 2; }},
        {"any-state destination", [](MachineBuilder&, StateMachineConstant& m) { m.m_AnyStateTransitionConstantArray[0]->m_DestinationState = 7; }},
        {"blend tree index", [](MachineBuilder&, StateMachineConstant& m) { m.m_StateConstantArray[1]->m_BlendTreeConstantIndexArray.Get()[0] = 1; }},
        {"negative blend tree index", [](MachineBuilder&, StateMachineConstant& m) { m.m_StateConstantArray[1]->m_BlendTreeConstantIndexArray.Get()[1] = -2; }},
        {"leaf info count", [](MachineBuilder&, StateMachineConstant& m) { m.m_StateConstantArray[1]->m_LeafInfoArray.Get()[0].m_IDArray.count = 3; }},
        {"leaf info ids missing", [](MachineBuilder&, StateMachineConstant& m) { m.m_StateConstantArray[1]->m_LeafInfoArray.Get()[1].m_IDArray.count = 1; }},
        {"motion-set count", [](MachineBuilder&, StateMachineConstant& m) { m.m_MotionSetCount = 3; }},
        {"child index", [](MachineBuilder&, StateMachineConstant& m) { m.m_StateConstantArray[1]->m_BlendTreeConstantArray[0]->m_NodeArray[0].m_ChildIndices[1] = 3; }},
        {"null state", [](MachineBuilder&, StateMachineConstant& m) { m.m_StateConstantArray[1].Set(nullptr); }},
        {"null conditions", [](MachineBuilder&, StateMachineConstant& m) { m.m_AnyStateTransitionConstantArray[0]->m_ConditionConstantArray.data.Set(nullptr); }},
        {"any-state count", [](MachineBuilder& b, StateMachineConstant& m) {
             // One more than the 10,000 any-state transitions allowed. A second machine is built
             // only for its array, so all 10,001 entries exist and are valid, and the count alone
             // is at fault.
             TransitionConstant* t = m.m_AnyStateTransitionConstantArray[0].Get();
             std::vector<TransitionConstant*> many(10001, t);
             StateMachineConstant* big = b.Machine({m.m_StateConstantArray[0].Get(), m.m_StateConstantArray[1].Get()}, many, 2);
             m.m_AnyStateTransitionConstantArray.count = big->m_AnyStateTransitionConstantArray.count;
             m.m_AnyStateTransitionConstantArray.data.Set(big->m_AnyStateTransitionConstantArray.data.Get());
         }},
        {"own transition count", [](MachineBuilder&, StateMachineConstant& m) { m.m_StateConstantArray[0]->m_TransitionConstantArray.count = 20001; }},
    };
    // The last case raises the count to 20001 over an array of one entry, so validation has to
    // refuse the count before it walks the array.
    for (const auto& c : cases)
    {
        // The damage is done in place, so each case needs a machine of its own.
        MachineBuilder b;
        TransitionConstant* own = b.Transition(1, {b.ExitTime(0.5f)});
        TransitionConstant* anyState = b.Transition(0, {b.Condition(1, 5)});
        // Sizes that put the damaged values just out of range: with two states, destination 2
        // names none; with one tree in the second state, index 1 is too high; with three nodes, so
        // is child 3. The tree has two clips, so a leaf info count of 3 doesn't match it. Index −1
        // means no tree, but −2 is refused.
        StateMachineConstant* machine = b.Machine(
            {b.State(1, {own}, {nullptr, nullptr}), b.State(2, {}, {b.Tree({kNoBlendTreeClip, 4, 5}), nullptr})},
            {anyState}, 2);
        c.damage(b, *machine);
        const char* fault = nullptr;
        const bool valid = ValidateStateMachineConstant(*machine, &fault);
        EXPECT_EQ(std::string(c.what) == "valid", valid) << c.what;
        // The fault text is set exactly when the machine is refused, so a caller may print it
        // then.
        EXPECT_EQ(valid, fault == nullptr) << c.what;
    }
}

TEST(BlendTree, ClipsAreCountedAndCollectedInNodeOrder)
{
    MachineBuilder b;
    // A tree without nodes has no clips, and counting must not read a root.
    EXPECT_EQ(0u, CountBlendTreeClips(*b.Tree({})));
    BlendTreeConstant* tree = b.Tree({kNoBlendTreeClip, 9, kNoBlendTreeClip, 4});
    // The array below has room for two ids and collecting is given no size, so a wrong count ends
    // the test first.
    ASSERT_EQ(2u, CountBlendTreeClips(*tree));
    uint32_t ids[2] = {};
    CollectBlendTreeClipIDs(*tree, ids);
    // Nodes 0 and 2 are inner and are skipped without leaving a gap, so the clips of nodes 1 and 3
    // land at 0 and 1.
    EXPECT_EQ(9u, ids[0]);
    EXPECT_EQ(4u, ids[1]);
}

TEST(BlendTree, ARootLeafGivesItsClipAtWeightOneForItsLength)
{
    MachineBuilder b;
    TestAllocator allocator;
    BlendTreeOutput* output = CreateBlendTreeOutput(3, allocator);
    BlendTreeInput* input = CreateBlendTreeInput(allocator);
    ASSERT_NE(nullptr, output);
    ASSERT_NE(nullptr, input);
    // The input starts without values, and a tree whose only node is a leaf can be evaluated that
    // way.
    EXPECT_EQ(nullptr, input->m_ValueArray);
    const float lengths[] = {0.0f, 2.0f, 4.0f};
    const BlendTreeContext context{lengths, 3};

    // The duration is the clip's length times the size of the factor, and a negative factor only
    // sets the reverse flag: leaf index 2 gives 4 × 0.5 = 2 s, played backwards. A tree without
    // nodes, or with a childless inner root, gives no leaf and a duration of 1.
    const struct {
        std::vector<uint32_t> clips;
        float factor;
        uint32_t leafIndex;
        uint32_t clip;
        uint8_t reverse;
        float duration;
    } cases[] = {
        {{6}, 1.0f, 1, 6, 0, 2.0f},
        {{6}, -0.5f, 2, 6, 1, 2.0f},
        {{6}, 1.0f, 3, 6, 0, 0.0f},  // past the clip table: no length
        {{}, 1.0f, 0, kNoBlendTreeClip, 0, 1.0f},
        {{kNoBlendTreeClip}, 1.0f, 0, kNoBlendTreeClip, 0, 1.0f},
    };
    for (const auto& c : cases)
    {
        BlendTreeConstant* tree = b.Tree(c.clips, c.factor);
        // The empty tree has no node 0 to write to.
        if (!c.clips.empty())
        {
            tree->m_NodeArray[0].m_Mirror = true;
            tree->m_NodeArray[0].m_CycleOffset = 0.25f;
        }
        // Stale ids show that the evaluation resets every leaf up to the capacity, not just the
        // one it fills.
        for (uint32_t i = 0; i < 3; ++i)
            output->m_Leaves[i].m_ClipID = 99;
        // No workspace is passed: none of these trees has children to weigh.
        EvaluateBlendTree(*tree, *input, *output, nullptr, &context, c.leafIndex);
        EXPECT_EQ(c.clip, output->m_Leaves[0].m_ClipID);
        EXPECT_EQ(kNoBlendTreeClip, output->m_Leaves[1].m_ClipID);
        EXPECT_EQ(kNoBlendTreeClip, output->m_Leaves[2].m_ClipID);
        EXPECT_FLOAT_EQ(c.duration, output->m_Duration);
        // Without a clip the other leaf fields carry no meaning, so they are not compared.
        if (c.clip != kNoBlendTreeClip)
        {
            EXPECT_EQ(1.0f, output->m_Leaves[0].m_Weight);
            EXPECT_EQ(c.reverse, output->m_Leaves[0].m_Reverse);
            EXPECT_EQ(1, output->m_Leaves[0].m_Mirror);
            EXPECT_EQ(0.25f, output->m_Leaves[0].m_CycleOffset);
        }
    }
    DestroyBlendTreeInput(input, allocator);
    DestroyBlendTreeOutput(output, allocator);
    EXPECT_EQ(0u, allocator.LiveCount());
}
