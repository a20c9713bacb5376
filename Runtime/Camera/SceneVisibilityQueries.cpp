#include "Runtime/Camera/SceneVisibilityQueries.h"

#include "Runtime/Camera/OcclusionCullingRuntime.h"
#include "Runtime/Core/Math/Intersection.h"

void CullSceneWithPlanes(SceneCullingParameters& parameters, SceneCullingOutput& output)
{
    for (int set = 0; set < kNodeSetCount; ++set)
    {
        const NodeSet& nodes = parameters.sets[set];
        dynamic_array<int32_t>& list = output.visible[set];
        list.clear();
        for (size_t k = 0; k < nodes.count; ++k)
            if (IntersectAABBPlanes(nodes.bounds[k], parameters.planes, parameters.planeCount))
                list.push_back(int32_t(k));
        FilterVisibleNodes(list, nodes.nodes, nodes.bounds, parameters);
    }
}

void CullSceneOcclusion(SceneCullingParameters& parameters, SceneCullingOutput& output)
{
    if (RunOcclusionPortalQuery(parameters.occlusionQuery) == kOcclusionQueryFailed)
    {
        parameters.hasOcclusionData = false;
        parameters.useOcclusionForShadows = false;
        CullSceneWithPlanes(parameters, output);
        return;
    }
    // A runtime that answers would fill the static list from its visibility record and box-test
    // the other sets; the stand-in never gets here.
    CullSceneWithPlanes(parameters, output);
}

void FilterVisibleNodes(dynamic_array<int32_t>& list, const RendererNode* nodes, const AABB* bounds,
                        const SceneCullingParameters& parameters)
{
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i)
    {
        const int32_t index = list[i];
        if (IsNodeVisible(nodes[index], bounds[index], parameters))
            list[kept++] = index;
    }
    list.resize_uninitialized(kept);
}

bool IsNodeVisible(const RendererNode& node, const AABB& bounds, const SceneCullingParameters& parameters)
{
    if (node.layer < 0 || node.layer >= kLayerCullingPlanesCount)
        return false;
    if ((parameters.cullingMask & (1u << node.layer)) == 0 || node.renderer == nullptr || node.pendingRemoval)
        return false;
    if (node.lodMask != 0)
    {
        const uint8_t groupMask = size_t(node.lodGroup) < parameters.lodGroupCount && node.lodGroup >= 0
                                      ? parameters.lodMasks[node.lodGroup]
                                      : 0;
        if ((node.lodMask & groupMask) == 0)
            return false;
    }
    const float distance = parameters.layerCullDistances[node.layer];
    if (parameters.layerCullingMode == kLayerCullingSpherical)
    {
        if (distance == 0.0f)
            return true;
        return SqrMagnitude(bounds.GetCenter() - parameters.position) <= distance * distance;
    }
    if (parameters.layerCullingMode == kLayerCullingPlanar && parameters.planeCount > kFarCullingPlane)
    {
        const Plane layerPlane(parameters.planes[kFarCullingPlane].normal, distance);
        return IntersectAABBPlanes(bounds, &layerPlane, 1);
    }
    return true;
}
