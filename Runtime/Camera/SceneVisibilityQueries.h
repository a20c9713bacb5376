// The node-level queries that turn the renderer scene into lists of visible nodes for one culling
// pass: the plain plane query, the occlusion query (which falls back to the plane query when the
// occlusion runtime cannot answer) and the occlusion shadow-caster query, all ending with the same
// per-node filter.
#pragma once

#include <cstdint>

#include "Runtime/Camera/RendererNode.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Plane.h"

struct OcclusionQuery;
struct SceneCullingOutput;

enum { kMaxCullingPlanes = 10, kLayerCullingPlanesCount = 32 };
enum LayerCullingMode { kLayerCullingNone = 0, kLayerCullingPlanar = 1, kLayerCullingSpherical = 2 };
/// The five node sets: 0 the static part, 1 the dynamic part, 2..4 further lists (intermediate
/// renderers of the scene and of the camera, and the terrain's own renderers).
enum { kStaticNodeSet = 0, kDynamicNodeSet = 1, kSceneIntermediateNodeSet = 2, kCameraIntermediateNodeSet = 3,
       kTerrainNodeSet = 4, kNodeSetCount = 5 };
/// Index of the far plane among the planes a camera gives.
enum { kFarCullingPlane = 5 };
/// Index of the near plane among the planes a camera gives.
enum { kNearCullingPlane = 4 };

struct NodeSet {
    const AABB* bounds = nullptr;
    const RendererNode* nodes = nullptr;
    size_t count = 0;
};

/// What the queries read of one culling pass.
struct SceneCullingParameters {
    Plane planes[kMaxCullingPlanes];
    int planeCount = 0;
    uint32_t cullingMask = ~0u;
    float layerCullDistances[kLayerCullingPlanesCount] = {};
    int layerCullingMode = kLayerCullingNone;
    Vector3f position;
    float fieldOfView = 0.0f;
    float orthographicSize = 0.0f;
    float pixelHeight = 0.0f;
    bool orthographic = false;
    /// Where level-of-detail distances are measured from.
    Vector3f lodPosition;
    Matrix4x4f worldToClip;
    NodeSet sets[kNodeSetCount];
    /// One byte per LOD group: the group's current level mask for this camera.
    const uint8_t* lodMasks = nullptr;
    size_t lodGroupCount = 0;
    bool hasOcclusionData = false;
    bool useOcclusionForShadows = false;
    OcclusionQuery* occlusionQuery = nullptr;
    /// The direction a directional light shines in; set for its shadow casters' query.
    Vector3f lightDirection;
    /// The camera pass's own lists, which the shadow-caster query starts from; null outside a
    /// camera's culling.
    const SceneCullingOutput* cameraVisible = nullptr;
};

/// The visible indices of each node set.
struct SceneCullingOutput {
    dynamic_array<int32_t> visible[kNodeSetCount];
};

void CullSceneWithPlanes(SceneCullingParameters& parameters, SceneCullingOutput& output);
/// Runs the occlusion runtime's portal query; when it fails, switches occlusion off in the
/// pass's flags and gives the plane query's lists.
void CullSceneOcclusion(SceneCullingParameters& parameters, SceneCullingOutput& output);
/// The nodes that can cast shadows of the pass's directional light into what the camera saw, as
/// the occlusion runtime finds them: the static ones in list 0, the others numbered across sets 1
/// to 4 and sent back to their sets.
void CullSceneForShadowCasters(SceneCullingParameters& parameters, SceneCullingOutput& output);
/// Keeps the entries of the list that pass IsNodeVisible, in order.
void FilterVisibleNodes(dynamic_array<int32_t>& list, const RendererNode* nodes, const AABB* bounds,
                        const SceneCullingParameters& parameters);
bool IsNodeVisible(const RendererNode& node, const AABB& bounds, const SceneCullingParameters& parameters);
