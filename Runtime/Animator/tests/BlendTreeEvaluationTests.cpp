// Blend-tree evaluation on trees a controller carries: the weight functions of the four blend
// types, the walk from the root with the clip lengths of the animation set, the leaves a state
// hands on, and the most leaves a tree can have active at once.
#include "Runtime/Animator/AnimationSet.h"
#include "Runtime/Animator/tests/AnimatorTestBuilders.h"
#include "Runtime/AnimatorCore/BlendTree.h"
#include "Runtime/AnimatorCore/StateMachineEvaluation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {
// Checks blend-tree evaluation at three levels: the weights of one node's children, the walk that
// lists weighted leaves, and the sizes derived from a tree's most active leaves. The fixture owns
// one chained allocator from which the parameters, values, workspace and output come, and they are
// reused within a test. Set writes the two parameters, Evaluate walks a tree and returns the
// listed leaves, and the duration is then read from the shared output. ChildWeights bypasses the
// parameters and passes the point directly.
class BlendTreeEvaluationTest : public ::testing::Test {
protected:
    BlendTreeEvaluationTest() : chain(1 << 16), build(chain)
    {
        // Speed takes float slot 0 and direction slot 1, and Set writes by these positions. The
        // value array is sized from the parameters, so they have to be created first.
        parameters = build.Parameters({kFloatValueType, kFloatValueType}, {kSpeedParameter, kDirectionParameter});
        values = CreateValueArray(*parameters, chain);
        workspace = CreateBlendTreeWorkspace(16, chain);
        output = CreateBlendTreeOutput(8, chain);
    }
    std::vector<float> ChildWeights(const BlendTreeConstant& tree, float x, float y = 0.0f)
    {
        const BlendTreeNodeConstant& root = tree.m_NodeArray[0];
        // Every weight starts at -7, a value no test expects, so a child that the function leaves
        // unwritten shows up as a mismatch.
        std::vector<float> weights(root.m_ChildIndices.count, -7.0f);
        ComputeBlendChildWeights(root, workspace, weights.data(), x, y);
        return weights;
    }
    void Set(float speed, float direction)
    {
        values->m_FloatValues.Get()[0] = speed;
        values->m_FloatValues.Get()[1] = direction;
    }
    /// The listed leaves as (clip id, weight).
    std::vector<std::pair<uint32_t, float>> Evaluate(const BlendTreeConstant& tree, const BlendTreeContext* context,
                                                     uint32_t offset = 0)
    {
        BlendTreeInput input{parameters, values};
        EvaluateBlendTree(tree, input, *output, workspace, context, offset);
        std::vector<std::pair<uint32_t, float>> leaves;
        // The list ends at the first kNoBlendTreeClip or, when it is full, at the capacity.
        // Without the capacity test a full output would be read past its end.
        for (uint32_t i = 0; i < output->m_LeafCapacity && output->m_Leaves[i].m_ClipID != kNoBlendTreeClip; ++i)
            leaves.emplace_back(output->m_Leaves[i].m_ClipID, output->m_Leaves[i].m_Weight);
        return leaves;
    }

    // Members are constructed in the order of declaration, so the allocator has to stay ahead of
    // the builder that is given it.
    plenwick::memory::ChainedAllocator chain;
    ConstantBuilder build;
    ValueArrayConstant* parameters;
    ValueArray* values;
    BlendTreeWorkspace* workspace;
    BlendTreeOutput* output;
};

void ExpectWeights(const std::vector<float>& expected, const std::vector<float>& actual, const char* what)
{
    // A failed ASSERT leaves just this helper, which is enough to keep the loop from indexing past
    // the shorter vector.
    ASSERT_EQ(expected.size(), actual.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(expected[i], actual[i], 1e-5f) << what << ", child " << i;
}

// The order is +x, +y, -x, -y, and the expected weights in the tests below follow it.
const std::vector<Vector2f> kCompass = {Vector2f(1.0f, 0.0f), Vector2f(0.0f, 1.0f), Vector2f(-1.0f, 0.0f),
                                        Vector2f(0.0f, -1.0f)};
} // namespace

TEST_F(BlendTreeEvaluationTest, OneDimensionalWeightsFollowTheThresholds)
{
    struct Case {
        std::vector<float> thresholds;
        float x;
        std::vector<float> weights;
        const char* what;
    };
    // Between thresholds 1 and 2, x = 1.5 gives (2 - 1.5) / (2 - 1) = 0.5 to the lower child and
    // the rest to the upper one. Outside the range the end child takes the whole weight. Equal
    // thresholds would make that divisor 0, so these cases pin down which child wins.
    const Case cases[] = {
        {{0.0f, 1.0f, 2.0f}, 1.5f, {0.0f, 0.5f, 0.5f}, "between two thresholds"},
        {{0.0f, 1.0f, 2.0f}, -3.0f, {1.0f, 0.0f, 0.0f}, "clamped to the first"},
        {{0.0f, 1.0f, 2.0f}, 9.0f, {0.0f, 0.0f, 1.0f}, "clamped to the last"},
        {{0.0f, 1.0f, 2.0f}, 1.0f, {0.0f, 1.0f, 0.0f}, "on a threshold"},
        {{0.0f, 1.0f, 1.0f, 2.0f}, 1.0f, {0.0f, 0.0f, 1.0f, 0.0f}, "on two equal thresholds the later child"},
        {{0.5f, 0.5f}, 0.5f, {0.0f, 1.0f}, "all thresholds equal"},
    };
    for (const Case& c : cases)
        ExpectWeights(c.weights, ChildWeights(*build.Blend1d(kSpeedParameter, c.thresholds), c.x), c.what);
}

TEST_F(BlendTreeEvaluationTest, NearestDirectionBlendsTheTwoDirectionsAroundThePoint)
{
    const BlendTreeConstant* compass = build.Blend2d(1, kSpeedParameter, kDirectionParameter, kCompass);
    // The point (1, 1) is one part +x and one part +y; the parts are scaled to sum to 1, hence 0.5
    // each.
    ExpectWeights({0.5f, 0.5f, 0.0f, 0.0f}, ChildWeights(*compass, 1.0f, 1.0f), "between +x and +y");
    // The origin has no direction, so with no child there the weight is shared equally: 1 / 4 for
    // each.
    ExpectWeights({0.25f, 0.25f, 0.25f, 0.25f}, ChildWeights(*compass, 0.0f, 0.0f), "the origin without a centre child");
    ExpectWeights({1.0f, 0.0f, 0.0f, 0.0f}, ChildWeights(*compass, 2.0f, 0.0f), "on a direction");

    const BlendTreeConstant* centred = build.Blend2d(
        1, kSpeedParameter, kDirectionParameter, {Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f), Vector2f(0.0f, 1.0f)});
    ExpectWeights({1.0f, 0.0f, 0.0f}, ChildWeights(*centred, 0.0f, 0.0f), "the origin with a centre child");
    // (0.25, 0.25) is 0.25 of (1, 0) plus 0.25 of (0, 1), and the remaining 0.5 goes to the child
    // at the centre.
    ExpectWeights({0.5f, 0.25f, 0.25f}, ChildWeights(*centred, 0.25f, 0.25f), "inside towards the centre");

    const BlendTreeConstant* twoCentres = build.Blend2d(
        1, kSpeedParameter, kDirectionParameter, {Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f), Vector2f(0.0f, 0.0f)});
    // With two children at the origin no weight is given at all, so callers cannot count on the
    // weights summing to 1 for this blend type.
    ExpectWeights({0.0f, 0.0f, 0.0f}, ChildWeights(*twoCentres, 0.5f, 0.5f), "two children at the origin");

    const BlendTreeConstant* opposite =
        build.Blend2d(1, kSpeedParameter, kDirectionParameter, {Vector2f(1.0f, 0.0f), Vector2f(-1.0f, 0.0f)});
    // No mix of (1, 0) and (-1, 0) reaches (0, 1), so the weights fall back to equal shares.
    ExpectWeights({0.5f, 0.5f}, ChildWeights(*opposite, 0.0f, 1.0f), "opposite directions cannot span the point");
}

// Type 3 is the cartesian form and type 2 the polar one. Exact weights are checked at child
// positions; elsewhere the test relies on the sum and on symmetry.
TEST_F(BlendTreeEvaluationTest, GradientBandsGiveAChildItsWholeWeightAtItsPosition)
{
    const std::vector<Vector2f> triangle = {Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f), Vector2f(0.0f, 1.0f)};
    const BlendTreeConstant* cartesian = build.Blend2d(3, kSpeedParameter, kDirectionParameter, triangle);
    ExpectWeights({0.0f, 1.0f, 0.0f}, ChildWeights(*cartesian, 1.0f, 0.0f), "cartesian at child 1");
    ExpectWeights({1.0f, 0.0f, 0.0f}, ChildWeights(*cartesian, 0.0f, 0.0f), "cartesian at child 0");
    const std::vector<float> inside = ChildWeights(*cartesian, 0.25f, 0.25f);
    EXPECT_NEAR(1.0f, inside[0] + inside[1] + inside[2], 1e-5f);
    // The point lies on the diagonal, which mirrors child 1 onto child 2, so their weights must
    // agree whatever their size.
    EXPECT_NEAR(inside[1], inside[2], 1e-5f) << "the point is as near to both outer children";

    const BlendTreeConstant* polar = build.Blend2d(2, kSpeedParameter, kDirectionParameter, kCompass);
    // The points are a child's position, one between two children, the origin and one well outside
    // the children. The origin matters most for the polar form, because it has neither length nor
    // direction to compare.
    for (const Vector2f& q : {Vector2f(1.0f, 0.0f), Vector2f(0.7f, 0.7f), Vector2f(0.0f, 0.0f), Vector2f(-3.0f, 0.5f)})
    {
        const std::vector<float> weights = ChildWeights(*polar, q.x, q.y);
        float sum = 0.0f;
        for (float w : weights)
        {
            // A division by a zero length would show up here as NaN or infinity.
            EXPECT_TRUE(std::isfinite(w));
            EXPECT_GE(w, 0.0f);
            sum += w;
        }
        EXPECT_NEAR(1.0f, sum, 1e-5f) << q.x << ", " << q.y;
    }
}

TEST_F(BlendTreeEvaluationTest, TheWalkListsWeightedLeavesWithTheirClipLengths)
{
    // The first two lengths are fillers that offset 2 must skip. If the offset were ignored, a 9
    // would enter the duration and the expected sum would fail.
    const float lengths[5] = {9.0f, 9.0f, 1.0f, 2.0f, 4.0f};
    const BlendTreeContext context{lengths, 5};
    const BlendTreeConstant* walk = build.Blend1d(kSpeedParameter, {0.0f, 1.0f, 2.0f});
    Set(1.5f, 0.0f);
    const auto leaves = Evaluate(*walk, &context, 2);
    // At speed 1.5 the first child has no weight and is left out, so the list starts with the
    // second child's clip, 2. The duration is 0.5 × 2 + 0.5 × 4 = 3, taken from lengths[3] and
    // lengths[4].
    ASSERT_EQ(2u, leaves.size());
    EXPECT_EQ(2u, leaves[0].first);
    EXPECT_NEAR(0.5f, leaves[0].second, 1e-6f);
    EXPECT_EQ(3u, leaves[1].first);
    EXPECT_NEAR(0.5f * 2.0f + 0.5f * 4.0f, output->m_Duration, 1e-5f) << "leaf k takes length offset + k";

    const BlendTreeConstant* reversed = build.Clip(9, -1.0f);
    // Offset 3 selects the length 2, and with a duration of -1 the product is -2; its sign goes
    // into m_Reverse and its size into the duration.
    ASSERT_EQ(1u, Evaluate(*reversed, &context, 3).size());
    EXPECT_EQ(1.0f, output->m_Leaves[0].m_Weight) << "a root leaf has weight 1";
    EXPECT_EQ(1, output->m_Leaves[0].m_Reverse);
    EXPECT_EQ(0.125f, output->m_Leaves[0].m_CycleOffset);
    EXPECT_EQ(2.0f, output->m_Duration) << "a reversed leaf adds |length × duration|";

    BlendTreeConstant empty;
    EXPECT_TRUE(Evaluate(empty, &context).empty());
    // A tree without nodes reports a duration of 1 and not 0, which keeps it usable as a divisor.
    EXPECT_EQ(1.0f, output->m_Duration);
}

// The tree of an animator's one-shot sampling: a lone leaf of the clip at its own length, which
// names no blend parameter and no clip index.
TEST_F(BlendTreeEvaluationTest, ASingleClipTreeIsOneUnmirroredLeafAtItsClipsLength)
{
    const BlendTreeConstant* tree = CreateSingleClipBlendTree(6, chain);
    ASSERT_NE(nullptr, tree);
    ASSERT_EQ(1u, tree->m_NodeArray.count);
    const BlendTreeNodeConstant& leaf = tree->m_NodeArray[0];
    EXPECT_EQ(6u, leaf.m_ClipID);
    EXPECT_EQ(1.0f, leaf.m_Duration);
    EXPECT_EQ(0.0f, leaf.m_CycleOffset);
    EXPECT_FALSE(leaf.m_Mirror);
    EXPECT_EQ(0u, leaf.m_ChildIndices.count);
    EXPECT_EQ(0u, leaf.m_BlendType);
    // The same marker that ends a leaf list also stands for "no parameter" and "no clip index".
    EXPECT_EQ(kNoBlendTreeClip, leaf.m_BlendEventID);
    EXPECT_EQ(kNoBlendTreeClip, leaf.m_BlendEventYID);
    EXPECT_EQ(kNoBlendTreeClip, leaf.m_ClipIndex);

    const float lengths[1] = {2.5f};
    const BlendTreeContext context{lengths, 1};
    const auto leaves = Evaluate(*tree, &context);
    ASSERT_EQ(1u, leaves.size());
    EXPECT_EQ(6u, leaves[0].first);
    EXPECT_EQ(1.0f, leaves[0].second);
    EXPECT_EQ(0, output->m_Leaves[0].m_Reverse);
    EXPECT_EQ(2.5f, output->m_Duration) << "|2.5 s × 1| × weight 1";
}

// An input that cannot be resolved has to leave the list empty and the duration at 1, whether the
// parameter is absent or has the wrong type.
TEST_F(BlendTreeEvaluationTest, AMissingBlendParameterLeavesTheChildrenWithoutWeight)
{
    const float lengths[3] = {1.0f, 1.0f, 1.0f};
    const BlendTreeContext context{lengths, 3};
    // The second axis names no parameter of the constant.
    const BlendTreeConstant* strafe = build.Blend2d(3, kSpeedParameter, 999, kCompass);
    // The point (1, 0) is the position of the first child. If the missing second axis were read as
    // 0, that child would take the whole weight and the list would not be empty.
    Set(1.0f, 0.0f);
    EXPECT_TRUE(Evaluate(*strafe, &context).empty());
    EXPECT_EQ(1.0f, output->m_Duration);
    // A parameter of another type is not a blend input either.
    ValueArrayConstant* ints = build.Parameters({kIntValueType}, {kSpeedParameter});
    ValueArray* intValues = CreateValueArray(*ints, chain);
    // The input is built by hand because Evaluate passes the fixture's float parameters. The
    // identifier matches here and just the type differs.
    BlendTreeInput input{ints, intValues};
    EvaluateBlendTree(*build.Blend1d(kSpeedParameter, {0.0f, 1.0f}), input, *output, workspace, &context, 0);
    // The marker in the first entry means that no leaf was listed, and it also shows that results
    // of the earlier walk were overwritten.
    EXPECT_EQ(kNoBlendTreeClip, output->m_Leaves[0].m_ClipID);
}

TEST_F(BlendTreeEvaluationTest, AStateHandsOnTheWeightedLeavesAtItsLeafOffset)
{
    StateConstant* state = build.State({build.Blend1d(kSpeedParameter, {0.0f, 1.0f, 2.0f})});
    // The state under test comes second, behind a state with a single leaf, so its own leaves
    // start at offset 1. As the first state its offset would be 0 and a lost offset would go
    // unnoticed.
    StateMachineConstant* machine = build.Machine({build.State({build.Clip(4)}), state});
    LayerConstant* layer = CreateLayerConstant(0, 0, chain);
    ControllerConstant* controller = CreateControllerConstant(1, &layer, 1, &machine, parameters, values, chain);
    ASSERT_NE(nullptr, controller);
    ASSERT_EQ(1u, state->m_LeafInfoArray.Get()[0].m_IndexOffset);

    StateMachineOutput* machineOutput = CreateStateMachineOutput(*machine, 4, chain);
    MotionSetBlendWorkspaces* workspaces = CreateMotionSetBlendWorkspaces(1, 4, 4, chain);
    Set(1.5f, 0.0f);
    StateMachineInput input;
    input.m_Values = values;
    // One length per leaf of the machine: one for the first state and three for the second.
    const float lengths[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const BlendTreeContext context{lengths, 4};
    EvaluateStateMotionSets(*state, machineOutput->m_CurrentState, *workspaces, parameters, input, 1.0f, &context);
    const MotionLeafList& list = machineOutput->m_CurrentState.m_MotionLeafLists[0];
    ASSERT_EQ(2u, list.m_Count) << "two of the three leaves carry weight";
    // The entries are clip indices, the state's leaf offset plus the leaf's position in the tree.
    // Speed 1.5 activates leaves 1 and 2, which gives 2 and 3.
    EXPECT_EQ(1 + 1, list.m_ClipIndexArray[0]);
    EXPECT_EQ(1 + 2, list.m_ClipIndexArray[1]);
    EXPECT_NEAR(0.5f, list.m_WeightArray[1], 1e-6f);
}

TEST_F(BlendTreeEvaluationTest, MaxActiveLeavesAndTheClipSlotsOfAController)
{
    BlendTreeConstant empty;
    EXPECT_EQ(0u, MaxActiveLeaves(empty));
    EXPECT_EQ(1u, MaxActiveLeaves(*build.Clip(3)));
    // A 1D node blends at most the two neighbours of its value, so four children still count as 2.
    // A 2D node can weight all its children at once, as the five below show.
    EXPECT_EQ(2u, MaxActiveLeaves(*build.Blend1d(kSpeedParameter, {0.0f, 1.0f, 2.0f, 3.0f})));
    const std::vector<Vector2f> five = {Vector2f(0.0f, 0.0f), Vector2f(1.0f, 0.0f), Vector2f(0.0f, 1.0f),
                                        Vector2f(-1.0f, 0.0f), Vector2f(0.0f, -1.0f)};
    BlendTreeConstant* fiveLeaves = build.Blend2d(3, kSpeedParameter, kDirectionParameter, five);
    EXPECT_EQ(5u, MaxActiveLeaves(*fiveLeaves));

    // A 1D root over a 2D node of three leaves and a leaf: the two neighbours together.
    BlendTreeConstant* nested = build.New<BlendTreeConstant>();
    // Node 0 is the root with children 1 and 5, and node 1 blends leaves 2, 3 and 4. The root
    // keeps the default blend type 0, the 1D one.
    nested->m_NodeArray.Allocate(chain, 6);
    build.Fill(nested->m_NodeArray[0].m_ChildIndices, std::vector<uint32_t>{1, 5});
    nested->m_NodeArray[1].m_BlendType = 1;
    build.Fill(nested->m_NodeArray[1].m_ChildIndices, std::vector<uint32_t>{2, 3, 4});
    for (uint32_t i = 2; i < 6; ++i)
        nested->m_NodeArray[i].m_ClipID = i;
    // The 2D child can have 3 active leaves and the lone leaf 1, and a 1D root can weight both
    // children together: 3 + 1 = 4.
    EXPECT_EQ(4u, MaxActiveLeaves(*nested));

    struct Case {
        BlendTreeConstant* tree;
        uint32_t slots;
    };
    // The slots are twice the most active leaves: 2 for one clip and 10 for five leaves. A state
    // without a tree still gets 2, as if it had one leaf.
    for (const Case& c : {Case{build.Clip(1), 2}, Case{fiveLeaves, 10}, Case{nullptr, 2}})
    {
        StateMachineConstant* machine = build.Machine({build.State({c.tree})});
        LayerConstant* layer = CreateLayerConstant(0, 0, chain);
        ControllerConstant* controller = CreateControllerConstant(1, &layer, 1, &machine, parameters, values, chain);
        // A new counter for each case, so the final balance of 0 concerns this set alone.
        CountingAllocator heap;
        AnimationSet* set = CreateAnimationSet(*controller, 3, heap);
        ASSERT_NE(nullptr, set);
        EXPECT_EQ(c.slots, set->maxClipSlots);
        EXPECT_EQ(1u, set->layerCount);
        EXPECT_EQ(3u, set->clipCount);
        EXPECT_EQ(2u, set->parameterCount);
        // Entries not yet bound hold -1 or null, so a valid index 0 cannot be mistaken for an
        // unset one.
        EXPECT_EQ(-1, set->gravityWeightIndex);
        EXPECT_EQ(-1, set->objectTableStride);
        EXPECT_EQ(-1, set->parameterValueIndices[1]);
        EXPECT_EQ(-1, set->clipBindings[2].listIndex);
        EXPECT_EQ(nullptr, set->clipBindings[2].muscleClip);
        EXPECT_EQ(nullptr, set->layerMasks[0]);
        // These three members are empty after creation, so they are filled here to make
        // DestroyAnimationSet release them as well. They have to come from the same heap that it
        // is given.
        set->layerMasks[0] = CreateValueMask(*parameters, heap);
        set->clipBindings[1].floatMap = static_cast<int16_t*>(heap.Allocate(8, 2));
        set->valueConstant = CloneValueArrayConstant(*parameters, 2, heap);
        DestroyAnimationSet(set, heap);
        EXPECT_EQ(0, heap.live) << "everything the set holds is destroyed with it";
        // Destroying a null set must be accepted and do nothing.
        DestroyAnimationSet(nullptr, heap);
    }
}
