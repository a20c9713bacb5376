// Camera culling: the parameters a camera derives from its settings, the order in which a pass
// asks the renderer scene, light culling and the renderers' own callbacks, and the results record
// the render loop consumes.
#include "Runtime/Camera/Camera.h"

#include <cmath>

#include "Runtime/Camera/CameraFrameQueries.h"
#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/LODManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Parser/ShaderTags.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Textures/LightmapSettings.h"

namespace {
// Camera axes no longer than this are not normalised, which avoids dividing by a length near zero.
const float kMinAxisLength = 0.00001f;
// Both terrain callbacks are shared by all cameras, and while one is null its step is skipped.
CameraTerrainCullFunction s_TerrainCull = nullptr;
CameraTerrainNodesFunction s_TerrainNodes = nullptr;

/// Whether a renderer of the culling sets has a material whose shader has no deferred subshader:
/// such renderers are drawn by the forward path.
bool AnyRendererDrawnForward(const SceneCullingParameters& parameters)
{
    // Scans whole culling sets before visibility is known, so one forward-only renderer outside
    // the view is enough to return true. The scan stops at the first match.
    for (const NodeSet& set : parameters.sets)
        for (size_t i = 0; i < set.count; ++i)
        {
            const BaseRenderer* renderer = set.nodes[i].renderer;
            if (renderer == nullptr)
                continue;
            for (int m = 0; m < renderer->GetMaterialCount(); ++m)
            {
                const Material* material = dynamic_cast<Material*>(static_cast<Object*>(renderer->GetMaterial(m)));
                const Shader* shader = material != nullptr ? material->GetShader() : nullptr;
                const Quelmar::RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
                // A missing material, shader or runtime shader counts as forward too, because each
                // leaves runtime null. A renderer with no materials never reaches this test.
                if (runtime == nullptr || runtime->GetSubShaderIndexForPath(kSubShaderPathDeferred) == -1)
                    return true;
            }
        }
    return false;
}
}  // namespace

void SetCameraTerrainCullFunction(CameraTerrainCullFunction cull)
{
    s_TerrainCull = cull;
}

void SetCameraTerrainNodesFunction(CameraTerrainNodesFunction collect)
{
    s_TerrainNodes = collect;
}

// Leaves out the force flag, so an inactive or disabled camera gets no results from this call.
void Camera::Cull(CullResults& results)
{
    const int flags = kCullFlagNeedsLighting | (m_OcclusionCulling ? kCullFlagOcclusionCull : 0);
    Shader* replacement = GetReplacementShader();
    const bool hasTag = !m_ReplacementTag.empty();
    // The tag ID 0 passed for an empty tag is only a filler; hasTag is what tells the callee
    // whether a tag applies.
    CustomCull(replacement, hasTag ? GetShaderTagID(m_ReplacementTag) : 0, hasTag, flags, results);
}

void Camera::CullWithReplacement(Shader* replacementShader, const char* replacementTag, CullResults& results)
{
    // The force flag lifts only the active and enabled check in CustomCull; the re-entry guard and
    // IsValidToRender still apply.
    const int flags = kCullFlagForceEvenIfCameraIsNotActive | kCullFlagNeedsLighting |
                      (m_OcclusionCulling ? kCullFlagOcclusionCull : 0);
    const bool hasTag = replacementTag != nullptr && replacementTag[0] != '\0';
    CustomCull(replacementShader, hasTag ? GetShaderTagID(EngineString(replacementTag)) : 0, hasTag, flags,
               results);
}

void Camera::CustomCull(Shader* replacementShader, int32_t replacementTag, bool hasReplacementTag, int cullFlags,
                        CullResults& results)
{
    // The guard is taken before "OnPreCull": a script culling this camera from it must not recurse.
    if (m_IsCulling)
    {
        ErrorStringObject("Recursive culling with the same camera is not possible.", this);
        return;
    }
    // Returning here leaves the guard down and the results untouched, so their culled flag keeps
    // whatever the caller had in it.
    if (!IsValidToRender())
        return;
    m_IsCulling = true;
    if (GameObject* gameObject = GetGameObject())
        gameObject->SendEngineMessage(kOnPreCull);

    // Fetched and tested again after the message, since an "OnPreCull" script may have deactivated
    // the object or disabled the camera.
    GameObject* gameObject = GetGameObject();
    const bool active = gameObject != nullptr && gameObject->IsActive() && GetEnabled();
    if (!active && (cullFlags & kCullFlagForceEvenIfCameraIsNotActive) == 0)
    {
        // The guard must be lowered on this exit as well, or every later cull of this camera would
        // be refused as recursive.
        m_IsCulling = false;
        return;
    }

    // Must run before PrepareCullResults, which records the pointers and count of the camera's
    // intermediate list; renderers added later would be missing from the set.
    if (s_TerrainCull != nullptr && m_CullingMask.m_Bits != 0)
        s_TerrainCull(*this, m_CullingMask.m_Bits);
    // Pending bounds changes, including those made by "OnPreCull" scripts, are applied before the
    // bounds arrays are handed to the culling sets.
    GetRendererScene().ApplyDirtyBounds();
    PrepareCullResults(results, CalculateRenderingPath(), cullFlags);

    if (replacementShader != nullptr)
    {
        results.replacementShader = replacementShader;
        results.replacementTag = replacementTag;
        results.hasReplacementTag = hasReplacementTag;
    }
    else
    {
        // With no shader passed in, the camera's own replacement is used, so CullWithReplacement
        // with null still honours SetReplacementShader. A tag counts only together with a shader.
        results.replacementShader = GetReplacementShader();
        results.hasReplacementTag = results.replacementShader != nullptr && !m_ReplacementTag.empty();
        results.replacementTag = results.hasReplacementTag ? GetShaderTagID(m_ReplacementTag) : 0;
    }

    // Cleared first so that a reused results record does not keep the flag from an earlier pass
    // with lighting.
    results.hasShadowCullingData = false;
    if (results.needsLighting)
    {
        // Needs PrepareCullResults to have run, as it takes the parameters and the dual-lightmap
        // choice made there.
        SetupShadowCullingData(*this, GetPosition(), results.replacementShader, results.replacementTag,
                               results.hasReplacementTag, &results.parameters, results.forwardWithoutDualLightmaps,
                               results.shadowCullingData);
        results.hasShadowCullingData = true;
    }

    // The guard stays up during this call, so a script that culls this camera from its will-render
    // callback is refused as well.
    CullScene(results);
    results.culled = true;
    m_IsCulling = false;
}

// Fills the record in dependency order: node sets first, then view parameters, then the lighting
// choices and LOD masks that read them.
void Camera::PrepareCullResults(CullResults& results, int path, int cullFlags)
{
    RendererScene& scene = GetRendererScene();
    SceneCullingParameters& parameters = results.parameters;
    // A NodeSet holds array pointers and a count rather than copies, so the scene's arrays must
    // stay put until the pass has used them.
    parameters.sets[kStaticNodeSet] = NodeSet{scene.GetBounds(), scene.GetNodes(), scene.GetStaticCount()};
    parameters.sets[kDynamicNodeSet] =
        NodeSet{scene.GetDynamicBounds(), scene.GetDynamicNodes(), scene.GetDynamicCount()};
    IntermediateRenderers& sceneIntermediate = scene.GetIntermediateRenderers();
    parameters.sets[kSceneIntermediateNodeSet] =
        NodeSet{sceneIntermediate.GetBounds(), sceneIntermediate.GetNodes(), sceneIntermediate.GetCount()};
    parameters.sets[kCameraIntermediateNodeSet] = NodeSet{
        m_IntermediateRenderers.GetBounds(), m_IntermediateRenderers.GetNodes(), m_IntermediateRenderers.GetCount()};
    results.terrainNodes.clear();
    results.terrainBounds.clear();
    if (s_TerrainNodes != nullptr)
        s_TerrainNodes(*this, results.terrainNodes, results.terrainBounds);
    // Taken only after the callback has filled the arrays, because appending can reallocate them.
    // The results record owns both arrays and must outlive the use of this set.
    parameters.sets[kTerrainNodeSet] =
        NodeSet{results.terrainBounds.data(), results.terrainNodes.data(), results.terrainNodes.size()};
    // Reserves for the worst case, in which every node of the set is visible.
    for (int set = 0; set < kNodeSetCount; ++set)
        results.visible.visible[set].reserve(parameters.sets[set].count);

    // Has to precede the LOD step below, which reads the position, field of view and orthographic
    // settings written here.
    CalculateCullingParameters(parameters);
    // Without occlusion data no occlusion query is ever made, whatever the camera asks for.
    parameters.hasOcclusionData =
        (cullFlags & kCullFlagOcclusionCull) != 0 && scene.GetOcclusionData() != nullptr;
    parameters.useOcclusionForShadows = parameters.hasOcclusionData;
    parameters.occlusionQuery = scene.GetOcclusionQuery();
    parameters.cameraVisible = &results.visible;
    results.needsLighting = (cullFlags & kCullFlagNeedsLighting) != 0;

    const LightmapSettings* lightmaps = GetLightmapSettings();
    const bool dualInForward = lightmaps != nullptr && lightmaps->UseDualLightmapsInForward();
    // True only for the forward path without dual lightmaps in forward; missing lightmap settings
    // count as not using them.
    results.forwardWithoutDualLightmaps = path == kRenderPathForward && !dualInForward;
    // Deferred lighting lights its objects in screen space; per-object lights are needed only for
    // the renderers it hands to the forward path.
    results.needsPerObjectLights = path != kRenderPathPrePass || AnyRendererDrawnForward(parameters);
    results.renderPath = path;

    const LODManager& lods = GetLODManager();
    // The entries start uninitialised and CalculateLODMasks fills them. Their addresses go into
    // the parameters only after the resize, since resizing can move the storage.
    results.lodMasks.resize_uninitialized(lods.GetEntryCount());
    results.lodFades.resize_uninitialized(lods.GetEntryCount());
    LODCameraParameters camera;
    camera.position = parameters.lodPosition;
    camera.fieldOfView = parameters.fieldOfView;
    camera.orthographicSize = parameters.orthographicSize;
    camera.orthographic = parameters.orthographic;
    lods.CalculateLODMasks(camera, results.lodMasks.data(), results.lodFades.data());
    parameters.lodMasks = results.lodMasks.data();
    parameters.lodGroupCount = results.lodMasks.size();
}

// Layer distances take two forms. Spherical mode copies the raw values, zeros included. Planar
// mode turns each into a plane distance, with 0 standing for the far clip distance.
void Camera::CalculateCullingParameters(SceneCullingParameters& parameters) const
{
    parameters.worldToClip = GetWorldToClipMatrix();
    Plane planes[6];
    float baseDistance = 0.0f;
    CalculateFrustumPlanes(planes, GetWorldToClipMatrix(), m_FarClip, baseDistance, false);
    // Resets the layer culling mode to none, so the mode must be chosen after this call.
    CalculateCustomCullingParameters(parameters, planes, 6);
    if (m_LayerCullSpherical)
    {
        for (int layer = 0; layer < kLayerCount; ++layer)
            parameters.layerCullDistances[layer] = m_LayerCullDistances[layer];
        parameters.layerCullingMode = kLayerCullingSpherical;
    }
    else
    {
        for (int layer = 0; layer < kLayerCount; ++layer)
        {
            const float distance = m_LayerCullDistances[layer] == 0.0f ? m_FarClip : m_LayerCullDistances[layer];
            // With a base distance of -10 and a far clip of 100, a layer left at 0 gets 90, the
            // same as the far plane, and a layer set to 30 gets 20.
            parameters.layerCullDistances[layer] = baseDistance + distance;
        }
        parameters.layerCullingMode = kLayerCullingPlanar;
    }
}

void Camera::CalculateFrustumPlanes(Plane planes[6], const Matrix4x4f& worldToClip, float farPlane,
                                    float& baseDistance, bool force) const
{
    // Supplies all six planes; the branch below replaces just the near and far ones.
    ExtractProjectionPlanes(worldToClip, planes);
    if (m_ImplicitWorldToCamera || force)
    {
        const Matrix4x4f cameraToWorld = GetCameraToWorldMatrix();
        // This axis points backwards, away from what the camera sees, so the near plane takes its
        // negation as normal and the far plane takes it as is.
        Vector3f axis = cameraToWorld.GetAxisZ();
        const float length = Magnitude(axis);
        axis = length > kMinAxisLength ? axis / length : Vector3f(0.0f, 0.0f, 0.0f);
        const Vector3f position = cameraToWorld.GetPosition();
        const float along = Dot(position, axis);
        // Example: axis (0, 0, 1), position z 10, near 0.3 and far 100 give along = 10, a near
        // plane distance of 9.7 and a far plane distance of 90. The view then spans z from 9.7
        // down to -90, and the base distance is -10.
        planes[kNearCullingPlane] = Plane(-axis.x, -axis.y, -axis.z, along - m_NearClip);
        planes[kFarCullingPlane] = Plane(axis.x, axis.y, axis.z, farPlane - along);
        baseDistance = -along;
    }
    else
        baseDistance = planes[kFarCullingPlane].distance - farPlane;
}

void Camera::CalculateCustomCullingParameters(SceneCullingParameters& parameters, const Plane* planes,
                                              int planeCount) const
{
    parameters.position = GetPosition();
    parameters.fieldOfView = m_FieldOfView;
    parameters.orthographicSize = m_OrthographicSize;
    parameters.pixelHeight = GetPixelRect(false).height;
    for (int i = 0; i < planeCount && i < kMaxCullingPlanes; ++i)
        parameters.planes[i] = planes[i];
    parameters.planeCount = planeCount;
    parameters.layerCullingMode = kLayerCullingNone;
    parameters.orthographic = m_Orthographic;
    parameters.cullingMask = m_CullingMask.m_Bits;
    parameters.worldToClip = GetWorldToClipMatrix();
    parameters.lodPosition = GetPosition();
}

// Turns the culled index lists into visible nodes, then lights them, marks them and runs the
// scripts' callbacks, and reads transforms last.
void Camera::CullScene(CullResults& results)
{
    RendererScene& scene = GetRendererScene();
    SceneCullingParameters& parameters = results.parameters;
    if (parameters.hasOcclusionData)
        CullSceneOcclusion(parameters, results.visible);
    else
        CullSceneWithPlanes(parameters, results.visible);

    // Gathers the renderers to notify first, so that no script runs while the index lists are
    // being walked.
    dynamic_array<BaseRenderer*> willRender(kMemTempAlloc);
    results.visibleNodes.clear();
    for (int set = 0; set < kNodeSetCount; ++set)
    {
        const NodeSet& nodes = parameters.sets[set];
        for (int32_t index : results.visible.visible[set])
        {
            // The indices are relative to their own set, so each list must be paired with the node
            // array of the same set.
            const RendererNode& node = nodes.nodes[index];
            if (node.needsWillRender)
                willRender.push_back(node.renderer);
            VisibleNode& visible = results.visibleNodes.emplace_back();
            visible.renderer = node.renderer;
            visible.lodFade = 0.0f;
        }
    }

    if (results.needsLighting)
        CullLightsForView(results);

    // Only the static and dynamic sets are reported to the scene; the intermediate and terrain
    // nodes are not among its own two lists.
    const dynamic_array<int32_t>& staticList = results.visible.visible[kStaticNodeSet];
    const dynamic_array<int32_t>& dynamicList = results.visible.visible[kDynamicNodeSet];
    scene.MarkVisible(NodeIndexList{staticList.data(), staticList.size()},
                      NodeIndexList{dynamicList.data(), dynamicList.size()});

    // Scripts may enable or destroy renderers here: the node arrays stay as they are meanwhile.
    scene.SetAddRemoveLock(true);
    for (BaseRenderer* renderer : willRender)
        if (Component* component = dynamic_cast<Component*>(renderer))
            component->SendEngineMessage(kOnWillRenderObject);
    scene.SetAddRemoveLock(false);

    // After the callbacks, so that what they moved is drawn where they put it.
    for (VisibleNode& visible : results.visibleNodes)
    {
        BaseRenderer* renderer = visible.renderer;
        renderer->GetWorldAABB();
        // Visibility is not worked out again, so a renderer that a callback moves out of view
        // keeps its entry, with its new transform.
        visible.SetTransformInfo(renderer->GetTransformInfo());
    }
}
