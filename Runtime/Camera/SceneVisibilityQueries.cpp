/*
 * Fills one list of node indices for each node set, first by a geometric test and then by the
 * per-node filter. CullSceneWithPlanes tests boxes against the pass's planes, CullSceneOcclusion
 * ends in that same query, and CullSceneForShadowCasters asks the occlusion runtime instead. An
 * index counts from the start of its own set, so a list has meaning only beside the NodeSet it was
 * made from.
 */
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
        // The flags change in the caller's object, so whoever reads the same parameters afterwards
        // sees occlusion switched off.
        parameters.hasOcclusionData = false;
        parameters.useOcclusionForShadows = false;
        CullSceneWithPlanes(parameters, output);
        return;
    }
    // A runtime that answers would fill the static list from its visibility record and box-test
    // the other sets; the stand-in never gets here.
    CullSceneWithPlanes(parameters, output);
}

void CullSceneForShadowCasters(SceneCullingParameters& parameters, SceneCullingOutput& output)
{
    // The runtime's camera object is not needed: the stand-in's queries do not look at the view.
    // Sets 1 to 4 are numbered one after another; `first[j]` is set j's first number.
    size_t first[kNodeSetCount] = {};
    // With 10, 5, 0 and 2 nodes in sets 1 to 4, the first numbers are 0, 10, 15 and 15, and
    // boxCount ends at 17.
    size_t boxCount = 0;
    for (int set = kDynamicNodeSet; set < kNodeSetCount; ++set)
    {
        first[set] = boxCount;
        boxCount += parameters.sets[set].count;
    }
    dynamic_array<MinMaxAABB> boxes(kMemTempAlloc);
    boxes.reserve(boxCount);
    dynamic_array<int32_t> cameraVisible(kMemTempAlloc);
    for (int set = kDynamicNodeSet; set < kNodeSetCount; ++set)
    {
        const NodeSet& nodes = parameters.sets[set];
        for (size_t k = 0; k < nodes.count; ++k)
            boxes.push_back(MinMaxAABB(nodes.bounds[k]));
        if (parameters.cameraVisible != nullptr)
            for (int32_t index : parameters.cameraVisible->visible[set])
                cameraVisible.push_back(int32_t(first[set]) + index);
    }
    dynamic_array<int32_t> dynamicResult(kMemTempAlloc);
    dynamicResult.resize_uninitialized(boxCount);
    dynamic_array<uint8_t> block(kMemTempAlloc);
    // The 15 spare bytes leave room to move the start up to a multiple of 16. An address 8 past
    // such a multiple moves by 8; the outer remainder keeps an aligned address from moving by 16.
    block.resize_uninitialized(kOcclusionShadowCullerBlockSize + 15);
    void* aligned = block.data() + ((16 - reinterpret_cast<uintptr_t>(block.data()) % 16) % 16);
    // The stand-in's scene holds no occlusion data (a level's data never loads here).
    const OcclusionShadowCuller* culler =
        BuildOcclusionShadowCuller(aligned, nullptr, parameters.lightDirection, boxes.data(), int(boxCount),
                                   cameraVisible.data(), int(cameraVisible.size()));

    dynamic_array<int32_t>& staticList = output.visible[kStaticNodeSet];
    // The list is given room for the whole set before the query writes into it, then cut to the
    // count the query returns.
    staticList.resize_uninitialized(parameters.sets[kStaticNodeSet].count);
    staticList.resize_uninitialized(size_t(QueryStaticShadowCasters(
        parameters.occlusionQuery, *culler, staticList.data(), int(parameters.sets[kStaticNodeSet].count))));
    const int dynamicCount =
        QueryDynamicShadowCasters(parameters.occlusionQuery, *culler, dynamicResult.data(), int(boxCount));
    for (int set = kDynamicNodeSet; set < kNodeSetCount; ++set)
        output.visible[set].clear();
    for (int i = 0; i < dynamicCount; ++i)
    {
        const size_t number = size_t(dynamicResult[i]);
        int set = kNodeSetCount - 1;
        // Searching down from the last set handles empty sets that share a first number. With
        // first numbers 0, 10, 15 and 15, number 15 belongs to set 4, index 0, because set 3 has
        // no nodes.
        while (set > kDynamicNodeSet && first[set] > number)
            --set;
        output.visible[set].push_back(int32_t(number - first[set]));
    }
    for (int set = 0; set < kNodeSetCount; ++set)
        FilterVisibleNodes(output.visible[set], parameters.sets[set].nodes, parameters.sets[set].bounds, parameters);
}

void FilterVisibleNodes(dynamic_array<int32_t>& list, const RendererNode* nodes, const AABB* bounds,
                        const SceneCullingParameters& parameters)
{
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i)
    {
        const int32_t index = list[i];
        // The write position never passes the read position, so the list can be compacted in
        // place.
        if (IsNodeVisible(nodes[index], bounds[index], parameters))
            list[kept++] = index;
    }
    list.resize_uninitialized(kept);
}

bool IsNodeVisible(const RendererNode& node, const AABB& bounds, const SceneCullingParameters& parameters)
{
    // This must precede the shift and the array reads below: both need a layer from 0 to 31.
    if (node.layer < 0 || node.layer >= kLayerCullingPlanesCount)
        return false;
    if ((parameters.cullingMask & (1u << node.layer)) == 0 || node.renderer == nullptr || node.pendingRemoval)
        return false;
    // A mask of 0 means that level of detail does not limit the node. A node with a mask whose
    // group is out of range gets group mask 0 and is hidden.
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
        // The box's centre is measured, not its nearest point. With a distance of 50, a centre 51
        // away is hidden (2601 > 2500) however large the box is.
        return SqrMagnitude(bounds.GetCenter() - parameters.position) <= distance * distance;
    }
    if (parameters.layerCullingMode == kLayerCullingPlanar && parameters.planeCount > kFarCullingPlane)
    {
        // The layer's value serves directly as the plane's distance term, along the far plane's
        // normal. Unlike in spherical mode, 0 here is not "no limit" but a plane through the world
        // origin.
        const Plane layerPlane(parameters.planes[kFarCullingPlane].normal, distance);
        return IntersectAABBPlanes(bounds, &layerPlane, 1);
    }
    return true;
}
