// A bounding-volume tree over numbered boxes, built once from their bounds and asked which boxes
// touch a query box, so that a query costs what the boxes near it cost rather than all of them.
// The static shapes of a scene and the triangles of a cooked mesh each keep one. Reading it from
// several threads at once is safe; building it is not.
#pragma once

#include <cstdint>

#include "Platform/PhysX/NxKitServices.h"
#include "Platform/PhysX/NxMath.h"
#include "Platform/PhysX/ShapeGeometry.h"

namespace nxkit {

class BoundsTree {
public:
    explicit BoundsTree(NxUserAllocator& allocator);

    /// Replaces the tree by one over the boxes; box i is item i.
    void Build(const MinMaxAABB* boxes, uint32_t count);
    void Clear();
    bool IsEmpty() const { return m_Nodes.empty(); }

    /// Calls visit(item) for every item whose box touches the query box (closed intervals), in no
    /// particular order; a visitor answering false stops the walk.
    template <class Visitor>
    void Query(const MinMaxAABB& box, Visitor&& visit) const;
    /// Calls visit(item) for every item whose box the segment origin + t * direction, 0 <= t <=
    /// limit, touches (boxes widened by a hair, so that a hit on a box's face is not lost to
    /// rounding). limit is read again after each visit: a visitor that lowers it (a nearer hit)
    /// prunes what lies beyond. A visitor answering false stops.
    template <class Visitor>
    void QueryRay(const Vec3d& origin, const Vec3d& direction, const double& limit, Visitor&& visit) const;

private:
    /// Calls visit(item) for the items whose boxes touches(box) accepts, below nodes it accepts.
    template <class Touches, class Visitor>
    void Walk(Touches&& touches, Visitor&& visit) const;
    struct Node {
        MinMaxAABB bounds;
        /// A leaf's items are items[first .. first + count); an inner node's children are
        /// first and first + 1, and its count is 0.
        uint32_t first = 0;
        uint32_t count = 0;
    };
    void BuildNode(const MinMaxAABB* boxes, uint32_t node, uint32_t begin, uint32_t end, uint32_t depth);

    Array<Node> m_Nodes;
    Array<uint32_t> m_Items;
    /// The box of each entry of m_Items, in the same order.
    Array<MinMaxAABB> m_ItemBounds;
    /// The centres of the boxes while building.
    Array<Vector3f> m_Centres;
};

template <class Touches, class Visitor>
void BoundsTree::Walk(Touches&& touches, Visitor&& visit) const
{
    if (m_Nodes.empty())
        return;
    uint32_t stack[64];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
        const Node& node = m_Nodes[stack[--top]];
        if (!touches(node.bounds))
            continue;
        if (node.count > 0) {
            for (uint32_t i = node.first; i < node.first + node.count; ++i)
                if (touches(m_ItemBounds[i]) && !visit(m_Items[i]))
                    return;
            continue;
        }
        stack[top++] = node.first;
        stack[top++] = node.first + 1;
    }
}

template <class Visitor>
void BoundsTree::Query(const MinMaxAABB& box, Visitor&& visit) const
{
    Walk([&box](const MinMaxAABB& bounds) { return BoundsOverlap(bounds, box); }, visit);
}

template <class Visitor>
void BoundsTree::QueryRay(const Vec3d& origin, const Vec3d& direction, const double& limit, Visitor&& visit) const
{
    // The limit is read at every test: a visitor that lowers it prunes the rest of the walk.
    Walk(
        [&](const MinMaxAABB& bounds) {
            double enter = 0.0, leave = limit;
            return ClipRayToWidenedBox(origin, direction, bounds, enter, leave);
        },
        visit);
}

}  // namespace nxkit
