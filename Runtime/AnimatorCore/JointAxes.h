// Joint axes and DoF values: a bone's local rotation read in its joint frame, split into three
// angles by the axes' type and divided by the joint's limits, so that -1 and +1 are the ends of the
// range of motion; and back. A node without axes reads its rotation's raw half-angle tangents.
#pragma once

#include "Runtime/AnimatorCore/Float4Math.h"
#include "Runtime/AnimatorCore/Skeleton.h"

/// The DoF values (x, y, z; w 0) of the node's local rotation.
void NodeRotationToDoF(Float4& dof, const Skeleton& skeleton, const SkeletonPose& local, int32_t node);
/// Writes the node's local q from DoF values; t and s stay.
void DoFToNodeRotation(const Skeleton& skeleton, SkeletonPose& local, const Float4& dof, int32_t node);
/// The post rotation of the node's joint axes; the identity for a node without axes.
inline __m128 NodePostQ(const Skeleton& skeleton, int32_t node)
{
    const int32_t axesId = skeleton.m_Node.Get()[node].m_AxesId;
    return axesId < 0 ? float4math::QuaternionIdentity() : float4math::Load(skeleton.m_AxesArray.Get()[axesId].m_PostQ);
}
