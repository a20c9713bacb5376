// The bounding-volume tree: top-down, each node split at the median of its boxes' centres along
// the longest side of their spread.
#include "Platform/PhysX/BoundsTree.h"

#include <algorithm>

namespace nxkit {
namespace {
/// Leaves hold at most this many items.
const uint32_t kTreeLeafSize = 4;
/// Deeper nodes are leaves whatever they hold, so that the query's stack never overflows.
const uint32_t kTreeMaxDepth = 60;
}  // namespace

BoundsTree::BoundsTree(NxUserAllocator& allocator)
    : m_Nodes(StlAllocator<Node>(allocator)),
      m_Items(StlAllocator<uint32_t>(allocator)),
      m_ItemBounds(StlAllocator<MinMaxAABB>(allocator)),
      m_Centres(StlAllocator<Vector3f>(allocator))
{
}

void BoundsTree::Clear()
{
    m_Nodes.clear();
    m_Items.clear();
    m_ItemBounds.clear();
}

void BoundsTree::Build(const MinMaxAABB* boxes, uint32_t count)
{
    Clear();
    if (count == 0)
        return;
    m_Items.resize(count);
    m_Centres.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        m_Items[i] = i;
        m_Centres[i] = (boxes[i].m_Min + boxes[i].m_Max) * 0.5f;
    }
    // A binary tree of n leaves has 2n - 1 nodes.
    m_Nodes.reserve(2 * (count / kTreeLeafSize + 1));
    m_Nodes.emplace_back();
    BuildNode(boxes, 0, 0, count, 0);
    m_Centres.clear();
    m_ItemBounds.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        m_ItemBounds[i] = boxes[m_Items[i]];
}

void BoundsTree::BuildNode(const MinMaxAABB* boxes, uint32_t node, uint32_t begin, uint32_t end, uint32_t depth)
{
    MinMaxAABB bounds = boxes[m_Items[begin]];
    MinMaxAABB centres(m_Centres[m_Items[begin]], m_Centres[m_Items[begin]]);
    for (uint32_t i = begin + 1; i < end; ++i) {
        bounds.Encapsulate(boxes[m_Items[i]].m_Min);
        bounds.Encapsulate(boxes[m_Items[i]].m_Max);
        centres.Encapsulate(m_Centres[m_Items[i]]);
    }
    m_Nodes[node].bounds = bounds;
    if (end - begin <= kTreeLeafSize || depth >= kTreeMaxDepth) {
        m_Nodes[node].first = begin;
        m_Nodes[node].count = end - begin;
        return;
    }
    const Vector3f spread = centres.m_Max - centres.m_Min;
    const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
    const uint32_t middle = begin + (end - begin) / 2;
    std::nth_element(m_Items.begin() + begin, m_Items.begin() + middle, m_Items.begin() + end,
                     [this, axis](uint32_t a, uint32_t b) { return m_Centres[a][axis] < m_Centres[b][axis]; });
    // The children are appended as a pair; the array may move while they are built.
    const uint32_t children = uint32_t(m_Nodes.size());
    m_Nodes[node].first = children;
    m_Nodes[node].count = 0;
    m_Nodes.emplace_back();
    m_Nodes.emplace_back();
    BuildNode(boxes, children, begin, middle, depth + 1);
    BuildNode(boxes, children + 1, middle, end, depth + 1);
}

}  // namespace nxkit
