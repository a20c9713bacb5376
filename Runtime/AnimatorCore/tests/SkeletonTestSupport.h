// Skeletons and poses over vectors the test owns.
#pragma once

#include "Runtime/AnimatorCore/Skeleton.h"

#include <cmath>
#include <vector>

// Owns the arrays that skeleton's offset pointers refer to. Link has to run again after a vector
// changes size, since growing may move its buffer and the counts are copied.
struct TestSkeleton {
    std::vector<Node> nodes;
    std::vector<uint32_t> ids;
    std::vector<Axes> axes;
    Skeleton skeleton;

    /// Parents by index; identifiers 100 + i unless given.
    explicit TestSkeleton(const std::vector<int32_t>& parents, std::vector<uint32_t> nodeIds = {})
    {
        for (size_t i = 0; i < parents.size(); ++i) {
            Node node;
            node.m_ParentId = parents[i];
            nodes.push_back(node);
            ids.push_back(nodeIds.empty() ? uint32_t(100 + i) : nodeIds[i]);
        }
        Link();
    }
    void Link()
    {
        skeleton.m_NodeCount = uint32_t(nodes.size());
        skeleton.m_Node.Set(nodes.empty() ? nullptr : nodes.data());
        skeleton.m_ID.Set(ids.empty() ? nullptr : ids.data());
        skeleton.m_AxesCount = uint32_t(axes.size());
        skeleton.m_AxesArray.Set(axes.empty() ? nullptr : axes.data());
    }
    /// Gives node `node` the joint axes `a`.
    void SetAxes(int32_t node, const Axes& a)
    {
        // Taken before the push, so the index is that of the entry about to be added.
        nodes[node].m_AxesId = int32_t(axes.size());
        axes.push_back(a);
        Link();
    }
};

struct TestPose {
    std::vector<xform> x;
    SkeletonPose pose;

    // pose refers to this object's own x, and a copied link would not lead to the copy's buffer.
    TestPose(const TestPose&) = delete;
    explicit TestPose(size_t count) : x(count) { pose.m_Count = uint32_t(count); pose.m_X.Set(x.empty() ? nullptr : x.data()); }
    xform& operator[](size_t i) { return x[i]; }
};

// The axis must have unit length, as it is not normalised here: 0.8 radians about x gives (0.389,
// 0, 0, 0.921).
inline Float4 AxisAngleQ(float x, float y, float z, float angle)
{
    const float s = std::sin(angle * 0.5f);
    return Float4{x * s, y * s, z * s, std::cos(angle * 0.5f)};
}
