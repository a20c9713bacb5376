#include "Runtime/AnimatorCore/BlendTree.h"

#include <cmath>
#include <cstring>
#include <new>

using plenwick::memory::Allocator;

uint32_t CountBlendTreeClips(const BlendTreeConstant& tree)
{
    uint32_t count = 0;
    for (const BlendTreeNodeConstant& node : tree.m_NodeArray)
        if (node.m_ClipID != kNoBlendTreeClip)
            ++count;
    return count;
}

void CollectBlendTreeClipIDs(const BlendTreeConstant& tree, uint32_t* ids)
{
    uint32_t count = 0;
    for (const BlendTreeNodeConstant& node : tree.m_NodeArray)
        if (node.m_ClipID != kNoBlendTreeClip)
            ids[count++] = node.m_ClipID;
}

void EvaluateBlendTree(const BlendTreeConstant& tree, const BlendTreeInput&, BlendTreeOutput& output,
                       BlendTreeWorkspace*, const BlendTreeContext* context, uint32_t leafIndexOffset)
{
    for (uint32_t i = 0; i < output.m_LeafCapacity; ++i)
        output.m_Leaves[i].m_ClipID = kNoBlendTreeClip;
    output.m_Duration = 0.0f;

    // Only a root that is itself a clip is weighed here; trees that blend children by their
    // parameters are weighed by the animator's blend-tree pass, which extends this function.
    const BlendTreeNodeConstant* root = tree.m_NodeArray.count > 0 ? &tree.m_NodeArray[0] : nullptr;
    if (root == nullptr || root->m_ClipID == kNoBlendTreeClip || root->m_ChildIndices.count > 0 ||
        output.m_LeafCapacity == 0)
    {
        output.m_Duration = 1.0f;
        return;
    }
    float clipLength = 0.0f;
    if (context != nullptr && context->m_ClipLengths != nullptr && leafIndexOffset < context->m_ClipCount)
        clipLength = context->m_ClipLengths[leafIndexOffset];
    const float length = clipLength * root->m_Duration;
    BlendTreeLeaf& leaf = output.m_Leaves[0];
    leaf.m_Weight = 1.0f;
    leaf.m_ClipID = root->m_ClipID;
    leaf.m_Reverse = length < 0.0f ? 1 : 0;
    leaf.m_Mirror = root->m_Mirror ? 1 : 0;
    leaf.m_CycleOffset = root->m_CycleOffset;
    output.m_Duration = std::fabs(length);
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
    if (input != nullptr)
        allocator.Deallocate(input);
}

BlendTreeOutput* CreateBlendTreeOutput(uint32_t leafCapacity, Allocator& allocator)
{
    if (leafCapacity > 0xFFFFFFFFu / sizeof(BlendTreeLeaf))
        return nullptr;
    BlendTreeLeaf* leaves = nullptr;
    if (leafCapacity > 0)
    {
        leaves = static_cast<BlendTreeLeaf*>(
            allocator.Allocate(uint32_t(sizeof(BlendTreeLeaf)) * leafCapacity, alignof(BlendTreeLeaf)));
        if (leaves == nullptr)
            return nullptr;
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
    allocator.Deallocate(output->m_Leaves);
    allocator.Deallocate(output);
}

namespace {
template <class T>
bool AllocateScratch(Allocator& allocator, uint32_t count, T*& array)
{
    array = nullptr;
    if (count == 0)
        return true;
    if (count > 0xFFFFFFFFu / sizeof(T))
        return false;
    void* memory = allocator.Allocate(uint32_t(sizeof(T)) * count, alignof(T));
    if (memory == nullptr)
        return false;
    std::memset(memory, 0, sizeof(T) * count);
    array = static_cast<T*>(memory);
    return true;
}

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
    BlendTreeWorkspace scratch{nullptr, nullptr, nullptr, nullptr};
    void* memory = nullptr;
    if (AllocateScratch(allocator, nodeCount, scratch.m_NodeWeights) &&
        AllocateScratch(allocator, nodeCount, scratch.m_ChildWeights) &&
        AllocateScratch(allocator, nodeCount, scratch.m_ChildIndices) &&
        AllocateScratch(allocator, nodeCount, scratch.m_ChildPositions))
        memory = allocator.Allocate(uint32_t(sizeof(BlendTreeWorkspace)), alignof(BlendTreeWorkspace));
    if (memory == nullptr)
    {
        FreeScratch(scratch, allocator);
        return nullptr;
    }
    return new (memory) BlendTreeWorkspace(scratch);
}

void DestroyBlendTreeWorkspace(BlendTreeWorkspace* workspace, Allocator& allocator)
{
    if (workspace == nullptr)
        return;
    FreeScratch(*workspace, allocator);
    allocator.Deallocate(workspace);
}
