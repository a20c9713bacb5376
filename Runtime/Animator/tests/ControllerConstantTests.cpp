// The controller constant: builders and leaf numbering, the stored form (round trips, the empty
// constant's bytes, records made with their defaults, alignment, aliases) and damaged data refused.
#include "Runtime/Animator/ControllerConstant.h"
#include "Runtime/Animator/tests/AnimatorTestBuilders.h"
#include "Runtime/Serialization/NameAliases.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Transfer/TypeTree.h"
#include "Runtime/Transfer/TypeTreeTransfer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {
// Builds controller constants in memory, validates them, and sends them through a write, a read
// and a second write whose bytes are compared. Most tests start from the builder's sample
// controller or from a small constant made by hand. The damage tests break one thing at a time and
// expect refusal both from ValidateControllerConstant and from the reader. The remaining tests
// look at what describes the stored form, namely the older field names and the type tree.
class ControllerConstantTest : public ::testing::Test {
protected:
    // build is constructed from chain, so chain has to be declared before it; members initialise
    // in declaration order, not in the order of this list.
    ControllerConstantTest() : chain(1 << 16), build(chain) {}

    /// Writes the constant, reads it into a fresh allocator and writes it again.
    ControllerConstant* RoundTrip(ControllerConstant* constant, Bytes& first, Bytes& second)
    {
        first = WriteControllerBytes(constant, chain);
        bool accepted = false;
        ControllerConstant* read = ReadControllerBytes(first, readChain, accepted);
        EXPECT_TRUE(accepted);
        // After a failed read the second byte array stays as it was. Callers assert on the
        // returned pointer before they compare bytes or look at fields.
        if (read != nullptr)
            second = WriteControllerBytes(read, readChain);
        return read;
    }

    plenwick::memory::ChainedAllocator chain;
    // Read records live in their own allocator, apart from the written ones, and last as long as
    // the fixture, so tests can inspect them after RoundTrip returns.
    plenwick::memory::ChainedAllocator readChain{1 << 16};
    ConstantBuilder build;
};

// Overwrites four bytes in place. The caller must make sure that offset + 4 does not pass the end;
// memcpy makes any alignment acceptable.
void PutWord(Bytes& bytes, size_t offset, uint32_t value)
{
    std::memcpy(&bytes[offset], &value, 4);
}
} // namespace

TEST_F(ControllerConstantTest, LeavesAreNumberedAcrossLayersInOrder)
{
    // The first layer's states have 2 and 3 leaves, the second layer's own machine a state of 1.
    StateMachineConstant* first = build.Machine({build.State({build.Blend1d(kSpeedParameter, {0.0f, 1.0f})}),
                                                 build.State({build.Blend1d(kSpeedParameter, {0.0f, 1.0f, 2.0f})})});
    StateMachineConstant* second = build.Machine({build.State({build.Clip(5)})});
    // Layer i refers to machine i, with motion set 0 for both.
    LayerConstant* layers[2] = {CreateLayerConstant(0, 0, chain), CreateLayerConstant(1, 0, chain)};
    StateMachineConstant* machines[2] = {first, second};
    // Creation writes the leaf offsets into the machines that were passed in, so the checks below
    // read them from first and second. The running total is 0, then 0 + 2 = 2, then 2 + 3 = 5, and
    // it does not restart at the second layer.
    ControllerConstant* constant = CreateControllerConstant(2, layers, 2, machines, nullptr, nullptr, chain);
    ASSERT_NE(nullptr, constant);
    EXPECT_EQ(0u, first->m_StateConstantArray[0]->m_LeafInfoArray.Get()[0].m_IndexOffset);
    EXPECT_EQ(2u, first->m_StateConstantArray[1]->m_LeafInfoArray.Get()[0].m_IndexOffset);
    EXPECT_EQ(5u, second->m_StateConstantArray[0]->m_LeafInfoArray.Get()[0].m_IndexOffset);
    EXPECT_TRUE(ValidateControllerConstant(*constant, nullptr));
}

TEST_F(ControllerConstantTest, LayerRecordsStartWithTheirDefaults)
{
    LayerConstant* layer = CreateLayerConstant(3, 2, chain);
    ASSERT_NE(nullptr, layer);
    EXPECT_EQ(3u, layer->m_StateMachineIndex);
    EXPECT_EQ(2u, layer->m_StateMachineMotionSetIndex);
    // The OR is zero only if both mask words are zero.
    EXPECT_EQ(0u, layer->m_BodyMask.word0 | layer->m_BodyMask.word1);
    // In memory a new layer has no skeleton mask at all. Once written and read back it has an
    // empty one instead, as a later test shows.
    EXPECT_TRUE(layer->m_SkeletonMask.IsNull());
    EXPECT_EQ(0, layer->m_LayerBlendingMode);
    EXPECT_TRUE(layer->m_IKPass);
    EXPECT_FALSE(layer->m_SyncedLayerAffectsTiming);
    EXPECT_EQ(0u, layer->m_Binding);
    EXPECT_EQ(0.0f, layer->m_DefaultWeight);
}

TEST_F(ControllerConstantTest, AControllerRoundTripsByteIdentical)
{
    Bytes first, second;
    ControllerConstant* read = RoundTrip(build.SampleController(), first, second);
    ASSERT_NE(nullptr, read);
    // Equal bytes alone would not reveal a field that is lost in both writes, which is why the
    // fields are also checked one by one below.
    EXPECT_EQ(first, second);
    ASSERT_EQ(2u, read->m_LayerArray.count);
    const LayerConstant& synced = *read->m_LayerArray[1];
    EXPECT_EQ(1u, synced.m_StateMachineMotionSetIndex);
    EXPECT_EQ(kLayerBlendingModeAdditive, synced.m_LayerBlendingMode);
    ASSERT_EQ(2u, synced.m_SkeletonMask->m_Data.count);
    EXPECT_EQ(0.5f, synced.m_SkeletonMask->m_Data[1].m_Weight);
    EXPECT_EQ(0x07FFFFFFu, read->m_LayerArray[0]->m_BodyMask.word1);
    const StateMachineConstant& machine = *read->m_StateMachineArray[0];
    ASSERT_EQ(3u, machine.m_StateConstantArray.count);
    const StateConstant& moving = *machine.m_StateConstantArray[1];
    EXPECT_EQ(22u, moving.m_NameID);
    EXPECT_EQ(1022u, moving.m_PathID);
    ASSERT_EQ(2u, moving.m_BlendTreeConstantIndexCount);
    // Offset 1 means that one leaf comes before this state. Its first tree adds three leaf ids,
    // matching the root and three children that make up the four nodes checked below.
    EXPECT_EQ(1u, moving.m_LeafInfoArray.Get()[0].m_IndexOffset);
    EXPECT_EQ(3u, moving.m_LeafInfoArray.Get()[0].m_IDArray.count);
    const BlendTreeConstant& walk = *moving.m_BlendTreeConstantArray[0];
    ASSERT_EQ(4u, walk.m_NodeArray.count);
    EXPECT_EQ(2.0f, walk.m_NodeArray[0].m_Blend1dData->m_ChildThresholdArray[2]);
    EXPECT_EQ(-1.0f, moving.m_BlendTreeConstantArray[1]->m_NodeArray[0].m_Duration);
    const BlendTreeNodeConstant& strafe = machine.m_StateConstantArray[2]->m_BlendTreeConstantArray[0]->m_NodeArray[0];
    // One vector for each ordered pair of the three children, 3 * 3 = 9.
    EXPECT_EQ(9u, strafe.m_Blend2dData->m_ChildPairVectorArray.count);
    EXPECT_EQ(2u, strafe.m_Blend2dData->m_ChildNeighborListArray[1].m_NeighborArray.count);
    EXPECT_TRUE(machine.m_AnyStateTransitionConstantArray[0]->m_Atomic);
    EXPECT_EQ(kConditionIf, machine.m_AnyStateTransitionConstantArray[0]->m_ConditionConstantArray[0]->m_ConditionMode);
    EXPECT_EQ(0.5f, read->m_DefaultValues->m_FloatValues.Get()[0]);
    EXPECT_EQ(3, read->m_DefaultValues->m_IntValues.Get()[0]);
    EXPECT_EQ(uint32_t(kTriggerValueType), read->m_Values->m_ValueArray[2].m_Type);
}

TEST_F(ControllerConstantTest, ZeroLayersWriteTwoZeroCountsAndAnEmptyValueConstantAndArray)
{
    ControllerConstant* constant = CreateControllerConstant(0, nullptr, 0, nullptr, nullptr, nullptr, chain);
    Bytes first, second;
    ControllerConstant* read = RoundTrip(constant, first, second);
    ASSERT_NE(nullptr, read);
    // Layers, machines, the value constant's entries, then the six parts of the value array.
    EXPECT_EQ(Bytes(4 * 9, 0), first);
    // The first write starts from null value records and the second from the empty ones the reader
    // made; both must give the same bytes.
    EXPECT_EQ(first, second);
    EXPECT_EQ(0u, read->m_LayerArray.count);
    EXPECT_NE(nullptr, read->m_Values.Get()) << "the empty records are read, not left null";
    EXPECT_NE(nullptr, read->m_DefaultValues.Get());
}

TEST_F(ControllerConstantTest, RecordsMadeForNullPointersCarryTheStoredDefaults)
{
    // A machine whose only state, the condition of its any-state transition and the only layer
    // are null pointers: the writer makes default records for them.
    StateMachineConstant* machine = build.New<StateMachineConstant>();
    // Allocate gives an array of pointers that are still null; the test sets only the entries it
    // wants to exist.
    machine->m_StateConstantArray.Allocate(chain, 1);
    TransitionConstant* transition = build.New<TransitionConstant>();
    transition->m_ConditionConstantArray.Allocate(chain, 1);
    // Only the first of the two entries is set. The pair separates a transition that exists, and
    // keeps its own values, from one the writer has to make with the stored defaults.
    machine->m_AnyStateTransitionConstantArray.Allocate(chain, 2);
    machine->m_AnyStateTransitionConstantArray[0].Set(transition);
    ControllerConstant* constant = build.New<ControllerConstant>();
    constant->m_LayerArray.Allocate(chain, 1);
    constant->m_StateMachineArray.Allocate(chain, 1);
    constant->m_StateMachineArray[0].Set(machine);

    Bytes first, second;
    ControllerConstant* read = RoundTrip(constant, first, second);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(first, second);
    const LayerConstant& layer = *read->m_LayerArray[0];
    EXPECT_TRUE(layer.m_IKPass);
    // A made layer refers to no state machine although the controller has one, and the reader
    // accepts that.
    EXPECT_EQ(kNoStateMachine, layer.m_StateMachineIndex);
    EXPECT_NE(nullptr, layer.m_SkeletonMask.Get()) << "a layer without skeleton mask reads back with an empty one";
    EXPECT_EQ(0u, layer.m_SkeletonMask->m_Data.count);
    const StateMachineConstant& readMachine = *read->m_StateMachineArray[0];
    const StateConstant& state = *readMachine.m_StateConstantArray[0];
    EXPECT_EQ(1.0f, state.m_Speed);
    EXPECT_TRUE(state.m_IKOnFeet);
    EXPECT_EQ(kConditionIf, readMachine.m_AnyStateTransitionConstantArray[0]->m_ConditionConstantArray[0]->m_ConditionMode);
    EXPECT_FALSE(readMachine.m_AnyStateTransitionConstantArray[0]->m_Atomic) << "a record that was there keeps its value";
    EXPECT_TRUE(readMachine.m_AnyStateTransitionConstantArray[1]->m_Atomic) << "a made transition is atomic";
}

TEST_F(ControllerConstantTest, Float4ArraysReadBack16ByteAligned)
{
    // One parameter of each kind, so the position, quaternion and scale parts each hold an element
    // and have a real address to check.
    ValueArrayConstant* parameters =
        build.Parameters({kBoolValueType, kPositionValueType, kQuaternionValueType, kScaleValueType}, {1, 2, 3, 4});
    ValueArray* defaults = CreateValueArray(*parameters, chain);
    // Different numbers in x, y and z, so a shifted read of the array would show up in the y
    // checked at the end.
    defaults->m_PositionValues.Get()[0] = Float4{1.0f, 2.0f, 3.0f, 0.0f};
    ControllerConstant* constant = CreateControllerConstant(0, nullptr, 0, nullptr, parameters, defaults, chain);
    Bytes first, second;
    ControllerConstant* read = RoundTrip(constant, first, second);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(first, second);
    const ValueArray& values = *read->m_DefaultValues;
    EXPECT_EQ(1u, values.m_BoolCount);
    for (const Float4* part : {values.m_PositionValues.Get(), values.m_QuaternionValues.Get(), values.m_ScaleValues.Get()})
    {
        // A null pointer would pass the modulo test below, so it is excluded first.
        ASSERT_NE(nullptr, part);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(part) % 16);
    }
    EXPECT_EQ(2.0f, values.m_PositionValues.Get()[0].y);
    // The test never sets this value: quaternion defaults start as the identity, with w 1 rather
    // than all zeros.
    EXPECT_EQ(1.0f, values.m_QuaternionValues.Get()[0].w);
}

TEST_F(ControllerConstantTest, OlderFieldNamesAreRegisteredAsAliases)
{
    // Has to run before the lookup, which reads the table of names registered so far.
    RegisterControllerConstantAliases();
    const FieldNameAliasMap* aliases = GetFieldNameAliases();
    ASSERT_NE(nullptr, aliases);
    struct Alias {
        const char* type;
        const char* field;
        const char* older;
    };
    for (const Alias& alias : {Alias{"ControllerConstant", "m_LayerArray", "m_HumanLayerArray"},
                               Alias{"ControllerConstant", "m_LayerCount", "m_HumanLayerCount"},
                               Alias{"StateConstant", "m_PathID", "m_ID"}})
    {
        // The table is keyed by type and current field name, and each entry holds the set of older
        // names accepted for that field.
        const auto found = aliases->find(std::make_pair(alias.type, alias.field));
        // An assert rather than an expect, because the next line dereferences the iterator.
        ASSERT_NE(aliases->end(), found) << alias.field;
        EXPECT_EQ(1u, found->second.count(alias.older)) << alias.older;
    }
}

TEST_F(ControllerConstantTest, DamagedConstantsAreRefusedWithALog)
{
    struct Damage {
        const char* name;
        std::function<void(ControllerConstant&)> apply;
    };
    // These helpers reach into the sample controller by position: state 1 holds the walk tree and
    // state 2 the 2D strafe tree. A change to the order of the sample's states has to be followed
    // here.
    auto machine = [](ControllerConstant& c) -> StateMachineConstant& { return *c.m_StateMachineArray[0]; };
    auto state = [&](ControllerConstant& c, uint32_t i) -> StateConstant& { return *machine(c).m_StateConstantArray[i]; };
    auto walkRoot = [&](ControllerConstant& c) -> BlendTreeNodeConstant& {
        return state(c, 1).m_BlendTreeConstantArray[0]->m_NodeArray[0];
    };
    auto strafe = [&](ControllerConstant& c) -> Blend2dDataConstant& {
        return *state(c, 2).m_BlendTreeConstantArray[0]->m_NodeArray[0].m_Blend2dData;
    };
    // Several entries use the first value out of range: state 3 of three, node 4 of four,
    // neighbour 3 of three children. Others only lower a count, for instance 8 pair vectors where
    // 3 * 3 = 9 are needed, which leaves the data behind it untouched. Each entry breaks one rule,
    // so a refusal can be tied to it.
    const Damage damages[] = {
        {"layer state machine", [](ControllerConstant& c) { c.m_LayerArray[0]->m_StateMachineIndex = 2; }},
        {"layer motion set", [](ControllerConstant& c) { c.m_LayerArray[1]->m_StateMachineMotionSetIndex = 2; }},
        {"default state", [&](ControllerConstant& c) { machine(c).m_DefaultState = 3; }},
        {"destination", [&](ControllerConstant& c) { state(c, 0).m_TransitionConstantArray[0]->m_DestinationState = 3; }},
        {"any-state destination",
         [&](ControllerConstant& c) { machine(c).m_AnyStateTransitionConstantArray[0]->m_DestinationState = 9; }},
        {"blend tree index", [&](ControllerConstant& c) { state(c, 1).m_BlendTreeConstantIndexArray.Get()[1] = 2; }},
        {"child out of range", [&](ControllerConstant& c) { walkRoot(c).m_ChildIndices[2] = 4; }},
        {"child before its parent", [&](ControllerConstant& c) {
             // The node keeps its clip, so that only the order is wrong.
             BlendTreeConstant& tree = *state(c, 1).m_BlendTreeConstantArray[0];
             // Node 1 now names node 0 as its child. Children must have a higher index than their
             // parent, a rule that also excludes loops in the tree. The new array is made by the
             // fixture's builder, whose chain outlives each pass of the loop below.
             build.Fill(tree.m_NodeArray[1].m_ChildIndices, std::vector<uint32_t>{0});
         }},
        {"too few thresholds", [&](ControllerConstant& c) { walkRoot(c).m_Blend1dData->m_ChildThresholdArray.count = 2; }},
        {"pair vectors shorter than n squared", [&](ControllerConstant& c) { strafe(c).m_ChildPairVectorArray.count = 8; }},
        {"pair inverses shorter than n squared",
         [&](ControllerConstant& c) { strafe(c).m_ChildPairAvgMagInvArray.count = 4; }},
        {"neighbour out of range", [&](ControllerConstant& c) { strafe(c).m_ChildNeighborListArray[0].m_NeighborArray[0] = 3; }},
        {"parameter slot", [](ControllerConstant& c) { c.m_Values->m_ValueArray[3].m_Index = 1; }},
    };
    for (const Damage& damage : damages)
    {
        // A new allocator and a new sample for each entry, so damages do not add up.
        plenwick::memory::ChainedAllocator built(1 << 16);
        ConstantBuilder builder(built);
        ControllerConstant* constant = builder.SampleController();
        damage.apply(*constant);
        const char* fault = nullptr;
        EXPECT_FALSE(ValidateControllerConstant(*constant, &fault)) << damage.name;
        // The same damaged constant also goes through its stored form, since the reader has to
        // refuse what the validator refuses in memory.
        const Bytes bytes = WriteControllerBytes(constant, built);
        // Created before the read and scoped to one entry, so the count covers this entry's
        // messages only.
        LogCapture log;
        plenwick::memory::ChainedAllocator readInto(1 << 16);
        // Starts as true, so the check below passes only if the reader clears it.
        bool accepted = true;
        EXPECT_EQ(nullptr, ReadControllerBytes(bytes, readInto, accepted)) << damage.name;
        EXPECT_FALSE(accepted) << damage.name;
        EXPECT_GE(log.Count(), 1u) << damage.name;
    }
}

TEST_F(ControllerConstantTest, TruncatedDataAndCountsPastTheBytesAreRefused)
{
    const Bytes valid = WriteControllerBytes(build.SampleController(), chain);
    // Steps of 3 against 4-byte words make the cuts fall at every position within a word: 0, 3, 6
    // and 9 leave remainders 0, 3, 2 and 1. Length 0 covers empty input, and the full length is
    // never tried because it is valid.
    for (size_t length = 0; length < valid.size(); length += 3)
    {
        LogCapture log;
        plenwick::memory::ChainedAllocator readInto(1 << 12);
        bool accepted = true;
        EXPECT_EQ(nullptr, ReadControllerBytes(Bytes(valid.begin(), valid.begin() + length), readInto, accepted))
            << length;
        EXPECT_FALSE(accepted);
        EXPECT_GE(log.Count(), 1u) << length;
    }
    // Every count word made huge: refused, and nothing close to the count is allocated.
    for (size_t offset = 0; offset + 4 <= valid.size(); offset += 4)
    {
        uint32_t word = 0;
        std::memcpy(&word, &valid[offset], 4);
        // Small non-zero words are taken as possible counts. This also catches ordinary small
        // values such as indices, which do no harm to the check that follows.
        if (word == 0 || word > 16)
            continue;
        Bytes damaged = valid;
        // Large enough to pass any real element count, while four bytes for each element still
        // come to 0xFFFFFFFC, which fits in 32 bits.
        PutWord(damaged, offset, 0x3FFFFFFFu);
        LogCapture log;
        CountingAllocator heap;
        plenwick::memory::ChainedAllocator readInto(1 << 12, &heap);
        bool accepted = true;
        // The result is left unchecked, because some of the changed words are plain values rather
        // than counts and the data may still be accepted.
        ReadControllerBytes(damaged, readInto, accepted);
        // The allocator keeps its blocks after a refused read, so walking them shows the largest
        // request made. The limit is 65536 bytes, while 0x3FFFFFFF elements would need about a
        // billion bytes even at one byte each.
        const plenwick::memory::ChainedAllocator::Block* block = readInto.GetFirstBlock();
        for (; block != nullptr; block = block->next)
            EXPECT_LE(block->capacity, 1u << 16) << offset;
    }
}

TEST_F(ControllerConstantTest, TheTypeTreeNamesEveryStoredRecord)
{
    TypeTree tree;
    ControllerConstant* none = nullptr;
    TypeTreeTransfer transfer(tree, 0, nullptr, 0);
    // This node becomes the root of the tree. Paths are looked up below it, which is why they
    // start at m_Controller and not at Base.
    transfer.BeginNode("Base", "Controller", nullptr, 0);
    TransferControllerConstant(transfer, none, "m_Controller", chain);
    transfer.EndNode();
    EXPECT_EQ(nullptr, none) << "describing the layout makes no constant";
    // Array.data steps to an array's element and a further data steps through an OffsetPtr to its
    // record, so an array of pointers ends in data.data.
    const std::string layer = "m_Controller.m_LayerArray.Array.data.data";
    const std::string state = "m_Controller.m_StateMachineArray.Array.data.data.m_StateConstantArray.Array.data.data";
    const std::string node = state + ".m_BlendTreeConstantArray.Array.data.data.m_NodeArray.Array.data.data";
    struct Path {
        std::string path;
        const char* type;
    };
    // Names and types are compared literally, including the (int&) in front of the blending mode
    // and Blend2dDataConstant as the type of the 1D data.
    const Path paths[] = {
        {"m_Controller", "ControllerConstant"},
        {"m_Controller.m_LayerArray.Array.data", "OffsetPtr"},
        {layer, "LayerConstant"},
        {layer + ".m_BodyMask.word1", "unsigned int"},
        {layer + ".m_SkeletonMask.data.m_Data.Array.data", "SkeletonMaskElement"},
        {layer + ".(int&)m_LayerBlendingMode", "int"},
        {state, "StateConstant"},
        {state + ".m_BlendTreeConstantIndexArray.Array.data", "int"},
        {state + ".m_LeafInfoArray.Array.data.m_IDArray", "vector"},
        {state + ".m_TransitionConstantArray.Array.data.data.m_ConditionConstantArray.Array.data.data",
         "ConditionConstant"},
        {state + ".m_BlendTreeConstantArray.Array.data.data.m_NodeArray.Array.data", "OffsetPtr"},
        {node, "BlendTreeNodeConstant"},
        {node + ".m_Blend1dData.data", "Blend2dDataConstant"},
        {node + ".m_Blend1dData.data.m_ChildThresholdArray.Array.data", "float"},
        {node + ".m_Blend2dData.data.m_ChildPositionArray.Array.data", "Vector2f"},
        {node + ".m_Blend2dData.data.m_ChildNeighborListArray.Array.data.m_NeighborArray", "vector"},
        {"m_Controller.m_Values.data.m_ValueArray.Array.data", "ValueConstant"},
        {"m_Controller.m_DefaultValues.data.m_BoolValues.Array.data", "bool"},
        {"m_Controller.m_DefaultValues.data.m_ScaleValues.Array.data", "float4"},
    };
    for (const Path& path : paths)
    {
        const TypeTree* found = FindTypeTreeNodeByPath(tree, path.path.c_str());
        // The path is asserted first because the type is read through the returned pointer.
        ASSERT_NE(nullptr, found) << path.path;
        EXPECT_EQ(std::string(path.type), found->type) << path.path;
    }
    EXPECT_EQ(2, FindTypeTreeNodeByPath(tree, node.c_str())->version);
    // The flag belongs to the layout: it tells a reader that alignment applies at m_Mirror, and
    // without it the fields that follow would be looked for at the wrong place.
    EXPECT_NE(0u, FindTypeTreeNodeByPath(tree, (node + ".m_Mirror").c_str())->metaFlags & kMetaAlignBytes);
}
