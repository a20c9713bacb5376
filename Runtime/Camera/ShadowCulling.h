// Shadow culling: the per-render record a camera's culling fills for everything that renders or
// receives shadows (the camera's culling matrices and planes, the shadow distance and fade sphere,
// the layer cull distances, the replacement shader), the shadow-range test of receivers, and the
// culling of one light's shadow casters: at most ten planes bounding where a caster can reach the
// view, the renderer-scene query with them, the light's own volume test and the caster records
// with one pass entry per material that has a shadow-caster pass. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Camera/SceneVisibilityQueries.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/Quaternionf.h"
#include "Runtime/Core/Math/Vector4f.h"

class Camera;
class Light;
class Material;
class Shader;

enum { kMaxShadowCasterPlanes = 10, kMaxShadowCascades = 4 };

struct ShadowCullingData {
    const Camera* camera = nullptr;
    Matrix4x4f clipToWorld;
    Matrix4x4f cullingWorldToClip;
    Matrix4x4f cameraWorldToClip;
    Vector3f cameraPosition;
    /// Zero when the camera's z axis has no length.
    Vector3f viewDirection;
    float viewWidth = 0.0f;
    float viewHeight = 0.0f;
    /// 0 = none.
    float layerCullDistances[kLayerCullingPlanesCount] = {};
    bool layerCullSpherical = false;
    /// The far plane's distance term before the far distance is added.
    float farPlaneOffset = 0.0f;
    /// Far plane at the camera's far clip distance.
    Plane cameraRangePlanes[6];
    /// Far plane at the shadow distance.
    Plane shadowRangePlanes[6];
    Vector3f fadeSphereCenter;
    float fadeSphereRadius = 1e15f;
    float fadeSphereSqRadius = 1e30f;
    bool useFadeSphere = false;
    float shadowDistance = 0.0f;
    float projectionNear = 0.0f;
    float projectionFar = 0.0f;
    float farRatio = 0.0f;
    /// The camera's culling parameters with its node lists and occlusion flags.
    const SceneCullingParameters* cullingParameters = nullptr;
    bool forwardWithoutDualLightmaps = false;
    Shader* replacementShader = nullptr;
    int32_t replacementTag = 0;
    bool hasReplacementTag = false;

    // Cascades of the last directional map rendered for this camera.
    int splitCount = 1;
    float splitDistances[kMaxShadowCascades + 1] = {};
    float splitFractions[kMaxShadowCascades + 1] = {};
    /// Centre and squared radius per split.
    Vector4f splitSpheres[kMaxShadowCascades];
    int resolutionShift = 0;
};

struct ShadowCasterPlanes {
    Plane planes[kMaxShadowCasterPlanes];
    int count = 0;
};

struct ShadowCaster {
    const RendererNode* node = nullptr;
    const AABB* worldBounds = nullptr;
    uint32_t firstPass = 0;
    uint32_t endPass = 0;
    /// Bit i: the caster can reach split (or cube face) i.
    uint32_t splitMask = 1;
};

struct ShadowCasterPass {
    int32_t subsetIndex = 0;
    int32_t subShaderIndex = 0;
    Shader* shader = nullptr;
    Material* material = nullptr;
};

typedef dynamic_array<ShadowCaster> ShadowCasters;
typedef dynamic_array<ShadowCasterPass> ShadowCasterPasses;

/// One split of a directional map while it is fitted (filled by the shadow-map renderer).
struct CascadeSplit {
    bool rendered = false;
    Matrix4x4f lightToWorld;
    Matrix4x4f view;
    Matrix4x4f projection;
    Matrix4x4f worldToShadow;
    Vector3f sphereCenter = Vector3f(0.0f, 0.0f, 0.0f);
    float sphereRadius = -1e9f;
    float splitNear = 0.0f;
    float splitFar = 0.0f;
    float orthoNear = 0.0f;
    float orthoFar = 0.0f;
};

/// Fills the record for one render of the camera.
void SetupShadowCullingData(const Camera& camera, const Vector3f& cameraPosition, Shader* replacementShader,
                            int32_t replacementTag, bool hasReplacementTag,
                            const SceneCullingParameters* cullingParameters, bool forwardWithoutDualLightmaps,
                            ShadowCullingData& out);
/// Whether a receiver box is within the shadow range (the fade sphere when used, else the
/// shadow-range far plane).
bool IsInShadowRange(const ShadowCullingData& data, const AABB& worldBounds);

/// Planes through the frustum and the light bounding where casters can reach the frustum.
/// lightVector: the direction of travel of a directional light, the position of other lights.
void ClipPlanesToLight(const Plane frustumPlanes[6], const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition,
                       float nearFactor, float farFactor, int lightType, const Vector3f& lightVector,
                       ShadowCasterPlanes& out, const bool excluded[6]);
bool AddSilhouettePlane(const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition, float nearFactor,
                        float farFactor, int planeA, int planeB, int planeC, int lightType,
                        const Vector3f& lightVector, const Plane frustumPlanes[6], ShadowCasterPlanes& out);
/// ClipPlanesToLight with the light's +Z axis (directional) or position, no plane excluded.
void BuildShadowCasterPlanes(const Plane frustumPlanes[6], const Matrix4x4f& clipToWorld,
                             const Vector3f& cameraPosition, float nearFactor, float farFactor, const Light& light,
                             ShadowCasterPlanes& out);

/// What the caster test reads: the culling record, whether lightmapped renderers are left out and
/// the layers both camera and light see.
struct ShadowCasterCullingContext {
    const ShadowCullingData* data = nullptr;
    bool excludeLightmapped = false;
    uint32_t layerMask = ~0u;
};
bool IsShadowCasterCandidate(const ShadowCasterCullingContext& context, const RendererNode& node,
                             const AABB& worldBounds);

/// The node indices of the light's caster candidates, per node set.
void CullShadowCasters(const Light& light, const ShadowCullingData& data, bool excludeLightmapped,
                       SceneCullingOutput& out);
/// Appends a caster (split mask 1) per renderer with at least one material whose subshader has a
/// shadow-caster pass; a directional light grows casterBounds by the casters inside the camera range.
void CollectShadowCasters(const Light& light, const ShadowCullingData& data, const SceneCullingOutput& lists,
                          MinMaxAABB& casterBounds, ShadowCasters& casters, ShadowCasterPasses& passes);
/// The split masks of a directional light's casters from its fitted splits.
void CullShadowCastersPerSplit(ShadowCasters& casters, const CascadeSplit* splits, int splitCount,
                               const Quaternionf& lightRotation, const Vector3f& lightDirection,
                               const ShadowCullingData& data);
