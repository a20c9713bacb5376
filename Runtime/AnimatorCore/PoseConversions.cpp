#include "Runtime/AnimatorCore/PoseConversions.h"

using namespace float4math;

void LocalToGlobalPose(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global)
{
    const Node* nodes = skeleton.m_Node.Get();
    const xform* l = local.m_X.Get();
    xform* g = global.m_X.Get();
    g[0] = l[0];
    for (uint32_t i = 1; i < skeleton.m_NodeCount; ++i)
        g[i] = XformMul(g[nodes[i].m_ParentId], l[i]);
}

void LocalToGlobalChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global, int32_t node,
                        int32_t stop)
{
    const int32_t parent = skeleton.m_Node.Get()[node].m_ParentId;
    const xform* l = local.m_X.Get();
    xform* g = global.m_X.Get();
    if (parent == -1) {
        g[node] = l[node];
        return;
    }
    if (node != stop)
        LocalToGlobalChain(skeleton, local, global, parent, stop);
    g[node] = XformMul(g[parent], l[node]);
}

void LocalToGlobalRotationChain(const Skeleton& skeleton, const SkeletonPose& local, SkeletonPose& global,
                                int32_t node, int32_t stop)
{
    const int32_t parent = skeleton.m_Node.Get()[node].m_ParentId;
    const xform* l = local.m_X.Get();
    xform* g = global.m_X.Get();
    if (parent == -1) {
        g[node].q = l[node].q;
        return;
    }
    if (node != stop)
        LocalToGlobalRotationChain(skeleton, local, global, parent, stop);
    Store(g[node].q, Normalize(QuaternionMul(Load(g[parent].q), Load(l[node].q))));
}

void GlobalToLocalChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local, int32_t node,
                        int32_t stop)
{
    const Node* nodes = skeleton.m_Node.Get();
    const xform* g = global.m_X.Get();
    xform* l = local.m_X.Get();
    for (int32_t i = node;; i = nodes[i].m_ParentId) {
        const int32_t parent = nodes[i].m_ParentId;
        if (parent == -1) {
            l[i] = g[i];
            return;
        }
        l[i] = XformInvMul(g[parent], g[i]);
        if (i == stop)
            return;
    }
}

void GlobalToLocalRotationChain(const Skeleton& skeleton, const SkeletonPose& global, SkeletonPose& local,
                                int32_t node, int32_t stop)
{
    const Node* nodes = skeleton.m_Node.Get();
    const xform* g = global.m_X.Get();
    xform* l = local.m_X.Get();
    for (int32_t i = node;; i = nodes[i].m_ParentId) {
        const int32_t parent = nodes[i].m_ParentId;
        if (parent == -1) {
            l[i].q = g[i].q;
            return;
        }
        Store(l[i].q, Normalize(QuaternionMul(Conjugate(Load(g[parent].q)), Load(g[i].q))));
        if (i == stop)
            return;
    }
}
