/*
 * Evaluates a blend tree in one forward sweep over its node array: the root starts at weight 1,
 * inner nodes turn float parameters into child weights and hand their own weight down, and clip
 * nodes with positive weight join the output list. The sweep relies on children standing after
 * their parents. The weighting rules fill a child array that the sweep has zeroed, so a rule that
 * returns early for lack of data leaves its children at 0. The remaining functions size, create
 * and free the records and scratch that a sweep works on.
 */
#include "Runtime/AnimatorCore/BlendTree.h"

#include <cmath>
#include <cstring>
#include <new>
#include <vector>

using plenwick::memory::Allocator;
using plenwick::memory::NewRecordArray;

uint32_t CountBlendTreeClips(const BlendTreeConstant& tree)
{
    // Counts nodes, not distinct clips: a clip that two nodes play counts twice.
    uint32_t count = 0;
    for (const BlendTreeNodeConstant& node : tree.m_NodeArray)
        if (node.m_ClipID != kNoBlendTreeClip)
            ++count;
    return count;
}

void CollectBlendTreeClipIDs(const BlendTreeConstant& tree, uint32_t* ids)
{
    // Uses the same test as CountBlendTreeClips, which sizes `ids`. Entry k belongs to the leaf
    // that EvaluateBlendTree numbers k.
    uint32_t count = 0;
    for (const BlendTreeNodeConstant& node : tree.m_NodeArray)
        if (node.m_ClipID != kNoBlendTreeClip)
            ids[count++] = node.m_ClipID;
}

namespace {
const float kPi = 3.14159265358979323846f;
/// Both direction sets start below any dot product of unit vectors.
const float kNoDirection = -100000.0f;

// An exact comparison: a child at the origin acts as the centre, while one merely close to it
// still counts as a direction.
bool AtOrigin(const Vector2f& p)
{
    return p.x == 0.0f && p.y == 0.0f;
}

float Length2D(const Vector2f& p)
{
    return std::sqrt(p.x * p.x + p.y * p.y);
}

float Dot2D(const Vector2f& a, const Vector2f& b)
{
    return a.x * b.x + a.y * b.y;
}

// Works out each child's weight from its own threshold and the neighbour on x's side, so at most
// two adjacent children get a share. With thresholds 0, 1, 3 and x = 1.5, child 1 gets (1.5 - 3) /
// (1 - 3) = 0.75, child 2 gets (1.5 - 1) / (3 - 1) = 0.25 and child 0 gets 0. Needs n of at least
// 1.
void Compute1dWeights(const Blend1dDataConstant& data, uint32_t n, float* weights, float x)
{
    const float* t = data.m_ChildThresholdArray.begin();
    if (t == nullptr || data.m_ChildThresholdArray.count < n)
        return;
    // Clamping gives the first or last child the full weight when x lies outside the thresholds,
    // instead of extrapolating.
    if (x < t[0])
        x = t[0];
    if (x > t[n - 1])
        x = t[n - 1];
    for (uint32_t i = 0; i < n; ++i)
    {
        float w;
        if (x >= t[i])
        {
            if (i + 1 == n)
                w = 1.0f;
            else if (t[i + 1] < x)
                w = 0.0f;
            else if (t[i + 1] == t[i])
                w = 0.0f; // x lies on both equal thresholds: the later child takes the weight.
            else
                w = (x - t[i + 1]) / (t[i] - t[i + 1]);
        }
        else
        {
            // Past the first two tests t[i - 1] <= x < t[i], so the divisor is above zero.
            if (i == 0)
                w = 1.0f;
            else if (t[i - 1] > x)
                w = 0.0f;
            else
                w = (x - t[i - 1]) / (t[i] - t[i - 1]);
        }
        weights[i] = w;
    }
}

// Picks the closest child direction on each side of q, solves q = wa · pa + wb · pb, and gives the
// remainder to the child at the origin or, without one, to all children evenly. For children (1,
// 0) and (0, 1) and q = (0.25, 0.5), the pair gets 0.25 and 0.5; the remaining 0.25 is split,
// giving 0.375 and 0.625.
void ComputeDirectionWeights(const Blend2dDataConstant& data, uint32_t n, float* weights, float x, float y)
{
    const Vector2f* p = data.m_ChildPositionArray.begin();
    if (p == nullptr || data.m_ChildPositionArray.count < n)
        return;
    for (uint32_t i = 0; i < n; ++i)
        weights[i] = 0.0f;
    if (n == 1)
    {
        weights[0] = 1.0f;
        return;
    }
    const Vector2f q(x, y);
    // The origin has no direction to compare: the first child placed there takes everything,
    // otherwise all share equally.
    if (AtOrigin(q))
    {
        for (uint32_t i = 0; i < n; ++i)
            if (AtOrigin(p[i]))
            {
                weights[i] = 1.0f;
                return;
            }
        for (uint32_t i = 0; i < n; ++i)
            weights[i] = 1.0f / float(n);
        return;
    }
    int32_t centre = -1, a = -1, b = -1;
    float bestA = kNoDirection, bestB = kNoDirection;
    for (uint32_t i = 0; i < n; ++i)
    {
        if (AtOrigin(p[i]))
        {
            // With two children at the origin no single centre exists, and every weight stays at
            // the 0 written above.
            if (centre != -1)
                return;
            centre = int32_t(i);
            continue;
        }
        const float length = Length2D(p[i]);
        const Vector2f u(p[i].x / length, p[i].y / length);
        // q is not normalised; its length scales every dot product alike, so the ranking still
        // follows the angle.
        const float dot = Dot2D(q, u);
        // Positive when q lies counter-clockwise of the child. A child exactly in line with q, or
        // exactly opposite, gives 0 and competes for b.
        const float cross = q.y * u.x - q.x * u.y;
        if (cross > 0.0f)
        {
            if (dot > bestA)
            {
                bestA = dot;
                a = int32_t(i);
            }
        }
        else if (dot > bestB)
        {
            bestB = dot;
            b = int32_t(i);
        }
    }
    // Stays 1 when one side of q has no child, so the whole weight then goes to the centre or is
    // spread evenly.
    float c = 1.0f;
    if (a != -1 && b != -1)
    {
        const Vector2f& pa = p[a];
        const Vector2f& pb = p[b];
        const float determinant = pb.y * pa.x - pb.x * pa.y;
        // Two opposite directions cannot span q: the centre keeps the whole weight.
        if (determinant != 0.0f)
        {
            float wa = (q.x * pb.y - q.y * pb.x) / determinant;
            float wb = (pa.x * q.y - pa.y * q.x) / determinant;
            c = 1.0f - wa - wb;
            // q lies beyond the line through the two children, so their weights are scaled to sum
            // to 1: children (1, 0) and (0, 1) with q = (1, 1) give 1 and 1, which become 0.5
            // each.
            if (c < 0.0f)
            {
                c = 0.0f;
                const float sum = wa + wb;
                wa /= sum;
                wb /= sum;
            }
            else if (c > 1.0f)
            {
                // The pair's weights sum to less than zero, meaning q points away from both, so
                // neither child contributes.
                wa = wb = 0.0f;
                c = 1.0f;
            }
            weights[a] = wa;
            weights[b] = wb;
        }
    }
    if (centre != -1)
        weights[centre] = c;
    else
        for (uint32_t i = 0; i < n; ++i)
            weights[i] += c / float(n);
}

bool HasBandTables(const Blend2dDataConstant& data, uint32_t n)
{
    // Multiplied in 64 bits because 65536 children would make a 32-bit product wrap to 0, and
    // tables of any size would then pass.
    const uint64_t pairs = uint64_t(n) * n;
    return data.m_ChildPositionArray.begin() != nullptr && data.m_ChildPositionArray.count >= n &&
           data.m_ChildPairVectorArray.begin() != nullptr && data.m_ChildPairVectorArray.count >= pairs &&
           data.m_ChildPairAvgMagInvArray.begin() != nullptr && data.m_ChildPairAvgMagInvArray.count >= pairs &&
           data.m_ChildNeighborListArray.begin() != nullptr && data.m_ChildNeighborListArray.count >= n;
}

/// Divides by the sum, or gives every child 1/n when nothing carries weight.
void NormalizeBandWeights(uint32_t n, float* weights)
{
    float sum = 0.0f;
    for (uint32_t i = 0; i < n; ++i)
        sum += weights[i];
    // The total is taken before any weight changes, so every child is divided by the same sum.
    for (uint32_t i = 0; i < n; ++i)
        weights[i] = sum > 0.0f ? weights[i] / sum : 1.0f / float(n);
}

// Stores each child's signed angle to q and its difference in magnitude in `offsets`, then lets
// every neighbour lower the child's weight; the smallest limit wins. All offsets must be filled
// before the second loop, which also reads those of neighbours.
void ComputePolarBandWeights(const Blend2dDataConstant& data, uint32_t n, Vector2f* offsets, float* weights, float x,
                             float y)
{
    if (!HasBandTables(data, n) || data.m_ChildMagnitudeArray.begin() == nullptr || data.m_ChildMagnitudeArray.count < n)
        return;
    const Vector2f* p = data.m_ChildPositionArray.begin();
    const float* magnitudes = data.m_ChildMagnitudeArray.begin();
    const Vector2f q(x, y);
    const float d = Length2D(q);
    for (uint32_t i = 0; i < n; ++i)
    {
        float angle = 0.0f;
        if (!AtOrigin(q) && !AtOrigin(p[i]))
        {
            float cosine = Dot2D(q, p[i]) / (d * Length2D(p[i]));
            // Rounding can push the quotient just past 1 or -1, where acos returns NaN.
            cosine = cosine < -1.0f ? -1.0f : (cosine > 1.0f ? 1.0f : cosine);
            angle = std::acos(cosine);
            if (q.y * p[i].x - q.x * p[i].y < 0.0f)
                angle = -angle;
        }
        offsets[i] = Vector2f(angle, d - magnitudes[i]);
    }
    for (uint32_t i = 0; i < n; ++i)
    {
        // Starts from the angle alone: 1 in the child's direction, 0.5 at a quarter turn, 0 when
        // opposite.
        float w = 1.0f - std::fabs(offsets[i].x) / kPi;
        const MotionNeighborList& neighbors = data.m_ChildNeighborListArray[i];
        for (uint32_t j : neighbors.m_NeighborArray)
        {
            // Skips the child itself and any index outside the n children, which has no entry in
            // the pair tables or offsets.
            if (j == i || j >= n)
                continue;
            const Vector2f& pair = data.m_ChildPairVectorArray[i + j * n];
            const float f = data.m_ChildPairAvgMagInvArray[i + j * n];
            float g = pair.x;
            const float h = pair.y;
            float l = offsets[i].x;
            const float e = offsets[i].y;
            // The angle part needs directions on both ends. A child at the origin has none, so the
            // angle of whichever of the two children has a direction is used instead; with q at
            // the origin, l = g counts the pair's full angle.
            if (AtOrigin(p[i]))
                g = offsets[j].x;
            else if (AtOrigin(p[j]))
                g = offsets[i].x;
            else if (g == 0.0f || AtOrigin(q))
                l = g;
            // A zero length would put NaN into the weight and, through the sum, into every
            // child's.
            const float lengthSquared = g * g + h * h;
            if (lengthSquared == 0.0f)
                continue;
            // Measures how far q has moved from child i towards j: 1 at the child, 0 once the
            // projection covers the whole pair vector. With g = 1, h = 0 and l = 0.25 the limit is
            // 0.75.
            const float hij = 1.0f - (e * f * h + l * g) / lengthSquared;
            if (hij <= 0.0f)
            {
                w = 0.0f;
                break;
            }
            if (hij < w)
                w = hij;
        }
        weights[i] = w;
    }
    NormalizeBandWeights(n, weights);
}

void ComputeCartesianBandWeights(const Blend2dDataConstant& data, uint32_t n, Vector2f* offsets, float* weights, float x,
                                 float y)
{
    if (!HasBandTables(data, n))
        return;
    const Vector2f* p = data.m_ChildPositionArray.begin();
    for (uint32_t i = 0; i < n; ++i)
        offsets[i] = Vector2f(x - p[i].x, y - p[i].y);
    for (uint32_t i = 0; i < n; ++i)
    {
        float w = 1.0f;
        for (uint32_t j : data.m_ChildNeighborListArray[i].m_NeighborArray)
        {
            if (j == i || j >= n)
                continue;
            const float f = data.m_ChildPairAvgMagInvArray[i + j * n];
            const float h = 1.0f - f * Dot2D(offsets[i], data.m_ChildPairVectorArray[i + j * n]);
            if (h < 0.0f)
            {
                // No other neighbour can raise the weight again, so the rest are skipped.
                w = 0.0f;
                break;
            }
            if (h < w)
                w = h;
        }
        weights[i] = w;
    }
    NormalizeBandWeights(n, weights);
}

/// The value of the float parameter with the id; false when the constant has none.
bool FindFloatParameter(const BlendTreeInput& input, uint32_t id, float& value)
{
    const int32_t index = FindValueIndex(input.m_Values, id);
    if (index < 0 || input.m_ValueArray == nullptr)
        return false;
    // The id finds an entry, and the entry's m_Index, not its own position, selects the value
    // among the floats. On failure `value` is left untouched.
    const ValueConstant& entry = input.m_Values->m_ValueArray[uint32_t(index)];
    if (entry.m_Type != kFloatValueType || entry.m_Index >= input.m_ValueArray->m_FloatCount)
        return false;
    value = input.m_ValueArray->m_FloatValues.Get()[entry.m_Index];
    return true;
}

float ClipLength(const BlendTreeContext* context, uint32_t leafIndex)
{
    // Without a known length the leaf is still listed, but it adds nothing to the duration and
    // never plays in reverse.
    if (context == nullptr || context->m_ClipLengths == nullptr || leafIndex >= context->m_ClipCount)
        return 0.0f;
    return context->m_ClipLengths[leafIndex];
}

/// Appends the leaf with its weight; false when the output is full.
bool AppendLeaf(BlendTreeOutput& output, uint32_t& used, const BlendTreeNodeConstant& leaf, float weight, float length)
{
    // Checked before anything is added, so a leaf that finds no room leaves the duration unchanged
    // too.
    if (used >= output.m_LeafCapacity)
        return false;
    BlendTreeLeaf& record = output.m_Leaves[used++];
    record.m_Weight = weight;
    record.m_ClipID = leaf.m_ClipID;
    // The sign of the product decides the direction: a 2 s clip with factor -0.5 gives -1, so it
    // plays reversed and adds 1 s times its weight.
    record.m_Reverse = length * leaf.m_Duration < 0.0f ? 1 : 0;
    record.m_Mirror = leaf.m_Mirror ? 1 : 0;
    record.m_CycleOffset = leaf.m_CycleOffset;
    output.m_Duration += std::fabs(length * leaf.m_Duration) * weight;
    return true;
}
} // namespace

void ComputeBlendChildWeights(const BlendTreeNodeConstant& node, BlendTreeWorkspace* workspace, float* weights, float x,
                              float y)
{
    const uint32_t n = node.m_ChildIndices.count;
    // The rules read element n - 1 or divide by n, so none of them may run with zero children.
    if (n == 0)
        return;
    switch (node.m_BlendType)
    {
    case 0:
        if (const Blend1dDataConstant* data = node.m_Blend1dData.Get())
            Compute1dWeights(*data, n, weights, x);
        break;
    case 1:
        if (const Blend2dDataConstant* data = node.m_Blend2dData.Get())
            ComputeDirectionWeights(*data, n, weights, x, y);
        break;
    case 2:
        if (const Blend2dDataConstant* data = node.m_Blend2dData.Get())
            if (workspace != nullptr && workspace->m_ChildPositions != nullptr)
                ComputePolarBandWeights(*data, n, workspace->m_ChildPositions, weights, x, y);
        break;
    case 3:
        if (const Blend2dDataConstant* data = node.m_Blend2dData.Get())
            if (workspace != nullptr && workspace->m_ChildPositions != nullptr)
                ComputeCartesianBandWeights(*data, n, workspace->m_ChildPositions, weights, x, y);
        break;
    default:
        break;
    }
}

void EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput& input, BlendTreeOutput& output,
                       BlendTreeWorkspace* workspace, const BlendTreeContext* context, uint32_t leafIndexOffset)
{
    // Marks every slot as the end, so the list stops after the last leaf appended even if an
    // earlier evaluation filled more.
    for (uint32_t i = 0; i < output.m_LeafCapacity; ++i)
        output.m_Leaves[i].m_ClipID = kNoBlendTreeClip;
    output.m_Duration = 0.0f;
    const uint32_t nodeCount = tree.m_NodeArray.count;
    uint32_t used = 0;
    if (nodeCount > 0 && (workspace == nullptr || workspace->m_NodeWeights == nullptr))
    {
        // Without scratch only a root that is itself a clip is weighed.
        const BlendTreeNodeConstant& root = tree.m_NodeArray[0];
        if (root.m_ClipID != kNoBlendTreeClip)
            AppendLeaf(output, used, root, 1.0f, ClipLength(context, leafIndexOffset));
    }
    else if (nodeCount > 0)
    {
        float* nodeWeights = workspace->m_NodeWeights;
        // Nodes that no parent reaches keep weight 0 and are not listed.
        std::memset(nodeWeights, 0, sizeof(float) * nodeCount);
        nodeWeights[0] = 1.0f;
        uint32_t leaf = 0;
        for (uint32_t i = 0; i < nodeCount; ++i)
        {
            const BlendTreeNodeConstant& node = tree.m_NodeArray[i];
            if (node.m_ClipID != kNoBlendTreeClip)
            {
                if (nodeWeights[i] > 0.0f)
                    AppendLeaf(output, used, node, nodeWeights[i], ClipLength(context, leafIndexOffset + leaf));
                // Advances for leaves without weight too; otherwise the following leaves would
                // read the wrong clip lengths.
                ++leaf;
                continue;
            }
            const uint32_t childCount = node.m_ChildIndices.count;
            if (childCount == 0 || workspace->m_ChildWeights == nullptr)
                continue;
            float* childWeights = workspace->m_ChildWeights;
            // One buffer serves every node in turn, so the previous node's weights must go before
            // a rule that may write nothing.
            std::memset(childWeights, 0, sizeof(float) * childCount);
            float x = 0.0f, y = 0.0f;
            // A missing parameter leaves the children at weight 0.
            if (FindFloatParameter(input, node.m_BlendEventID, x) &&
                (node.m_BlendType == 0 || FindFloatParameter(input, node.m_BlendEventYID, y)))
                ComputeBlendChildWeights(node, workspace, childWeights, x, y);
            for (uint32_t c = 0; c < childCount; ++c)
            {
                const uint32_t child = node.m_ChildIndices[c];
                // A child at or before its parent has already been visited, so a weight given now
                // would come too late. The weight is assigned, not added: of two parents naming
                // the same child, the later one decides.
                if (child > i && child < nodeCount)
                    nodeWeights[child] = childWeights[c] * nodeWeights[i];
            }
        }
    }
    // Tests the number of listed leaves, not the duration: a listed clip of length 0 leaves the
    // duration at 0.
    if (used == 0)
        output.m_Duration = 1.0f;
}

uint32_t MaxActiveLeaves(const BlendTreeConstant& tree)
{
    const uint32_t nodeCount = tree.m_NodeArray.count;
    if (nodeCount == 0)
        return 0;
    // Children come after their parents: count from the last node up.
    std::vector<uint32_t> counts(nodeCount, 0);
    for (uint32_t i = nodeCount; i-- > 0;)
    {
        const BlendTreeNodeConstant& node = tree.m_NodeArray[i];
        const uint64_t own = node.m_ClipID != kNoBlendTreeClip ? 1 : 0;
        uint64_t result = own;
        uint64_t previous = 0, pairs = 0, sum = 0;
        for (uint32_t child : node.m_ChildIndices)
        {
            // A child not placed after its parent has no count yet and gets no weight in the
            // evaluation either, so it adds 0.
            const uint64_t count = child > i && child < nodeCount ? counts[child] : 0;
            if (previous + count > pairs)
                pairs = previous + count;
            previous = count;
            sum += count;
        }
        // At most two adjacent children of a 1D node carry weight. Child counts 1, 3, 2 give 5 (3
        // + 2) here, against 6 for a 2D node.
        if (node.m_BlendType == 0)
            result = pairs > own ? pairs : own;
        else
            result = own + sum;
        // A child counts once for each parent that lists it, so totals can grow quickly; they are
        // summed in 64 bits and capped rather than wrapped.
        counts[i] = result > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(result);
    }
    return counts[0];
}

BlendTreeConstant* CreateSingleClipBlendTree(uint32_t clipID, Allocator& allocator)
{
    void* memory = allocator.Allocate(uint32_t(sizeof(BlendTreeConstant)), alignof(BlendTreeConstant));
    if (memory == nullptr)
        return nullptr;
    BlendTreeConstant* tree = new (memory) BlendTreeConstant();
    if (!tree->m_NodeArray.Allocate(allocator, 1))
    {
        // Returns the half-built tree so that a failure keeps no memory.
        allocator.Deallocate(tree);
        return nullptr;
    }
    // A leaf reads no blend parameter, and the one-state controller finds its clip by the id.
    BlendTreeNodeConstant& leaf = tree->m_NodeArray[0];
    leaf.m_BlendEventID = kNoBlendTreeClip;
    leaf.m_BlendEventYID = kNoBlendTreeClip;
    leaf.m_ClipID = clipID;
    leaf.m_ClipIndex = kNoBlendTreeClip;
    return tree;
}

BlendTreeInput* CreateBlendTreeInput(Allocator& allocator)
{
    void* memory = allocator.Allocate(uint32_t(sizeof(BlendTreeInput)), alignof(BlendTreeInput));
    if (memory == nullptr)
        return nullptr;
    return new (memory) BlendTreeInput{nullptr, nullptr};
}

void DestroyBlendTreeInput(BlendTreeInput* input, Allocator& allocator)
{
    // Frees the record alone; the constant and values it points to belong to others.
    if (input != nullptr)
        allocator.Deallocate(input);
}

BlendTreeOutput* CreateBlendTreeOutput(uint32_t leafCapacity, Allocator& allocator)
{
    // The allocator takes a 32-bit size, so a capacity whose byte count would wrap is refused
    // before the multiplication.
    if (leafCapacity > 0xFFFFFFFFu / sizeof(BlendTreeLeaf))
        return nullptr;
    BlendTreeLeaf* leaves = nullptr;
    if (leafCapacity > 0)
    {
        leaves = static_cast<BlendTreeLeaf*>(
            allocator.Allocate(uint32_t(sizeof(BlendTreeLeaf)) * leafCapacity, alignof(BlendTreeLeaf)));
        if (leaves == nullptr)
            return nullptr;
        // A zeroed leaf has clip id 0, which is not the end marker; the list reads as empty only
        // after EvaluateBlendTree has marked it.
        std::memset(leaves, 0, sizeof(BlendTreeLeaf) * leafCapacity);
    }
    void* memory = allocator.Allocate(uint32_t(sizeof(BlendTreeOutput)), alignof(BlendTreeOutput));
    if (memory == nullptr)
    {
        allocator.Deallocate(leaves);
        return nullptr;
    }
    return new (memory) BlendTreeOutput{leaves, leafCapacity, 0.0f};
}

void DestroyBlendTreeOutput(BlendTreeOutput* output, Allocator& allocator)
{
    if (output == nullptr)
        return;
    // The leaves go first, since their pointer is stored in the record.
    allocator.Deallocate(output->m_Leaves);
    allocator.Deallocate(output);
}

namespace {
// Also runs on a partly created workspace, whose remaining arrays are still null.
void FreeScratch(const BlendTreeWorkspace& workspace, Allocator& allocator)
{
    allocator.Deallocate(workspace.m_NodeWeights);
    allocator.Deallocate(workspace.m_ChildWeights);
    allocator.Deallocate(workspace.m_ChildIndices);
    allocator.Deallocate(workspace.m_ChildPositions);
}
} // namespace

BlendTreeWorkspace* CreateBlendTreeWorkspace(uint32_t nodeCount, Allocator& allocator)
{
    // Starts with every pointer null, so FreeScratch reads no stray value when an allocation fails
    // partway.
    BlendTreeWorkspace scratch{nullptr, nullptr, nullptr, nullptr};
    void* memory = nullptr;
    // The chain stops at the first failure with `memory` still null, so every failure takes the
    // single cleanup path below. The child arrays hold nodeCount entries, enough for a node that
    // lists each other node once.
    if (NewRecordArray(allocator, nodeCount, scratch.m_NodeWeights) &&
        NewRecordArray(allocator, nodeCount, scratch.m_ChildWeights) &&
        NewRecordArray(allocator, nodeCount, scratch.m_ChildIndices) &&
        NewRecordArray(allocator, nodeCount, scratch.m_ChildPositions))
        memory = allocator.Allocate(uint32_t(sizeof(BlendTreeWorkspace)), alignof(BlendTreeWorkspace));
    if (memory == nullptr)
    {
        FreeScratch(scratch, allocator);
        return nullptr;
    }
    // The copied record takes over the four arrays, which DestroyBlendTreeWorkspace later frees.
    return new (memory) BlendTreeWorkspace(scratch);
}

void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    FreeScratch(*workspace, allocator);
    allocator.Deallocate(workspace);
}
