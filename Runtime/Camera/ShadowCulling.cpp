/*
 * Finds the renderers that can throw a light's shadow into a camera's view, and the shader passes
 * they do it with. SetupShadowCullingData prepares the camera's side; CullShadowCasters makes
 * index lists for a light; CollectShadowCasters turns them into casters that own ranges of a
 * shared pass array; CullShadowCastersPerSplit then narrows which cascades a caster is drawn in.
 * ShadowCullingData holds pointers to the camera and its culling parameters, so both must outlive
 * these steps. Planes face inward and are ordered left, right, bottom, top, near, far.
 */
#include "Runtime/Camera/ShadowCulling.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraFrameQueries.h"
#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/ShadowMaps.h"
#include "Runtime/Core/Math/FrustumHelpers.h"
#include "Runtime/Core/Math/Intersection.h"
#include "Runtime/Core/Math/MatrixKernels.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/SubShader.h"

namespace {
const float kMinAxisLength = 1e-5f;
/// A projection whose side edges miss the camera position by more than this share of their
/// length is not a plain frustum.
const float kFrustumEdgeTolerance = 0.01f;
const float kNoFadeSphereRadius = 1e15f;
/// A local light this far behind a plane (or more) lets the plane go.
const float kLightBehindPlane = -0.01f;
/// A plane this close to a local light is kept but not used for silhouette edges.
const float kLightOnPlane = 0.01f;
const float kMinSilhouetteNormal = 0.001f;
const float kMinClipW = 1e-7f;
const float kSpotFrustumNear = 0.0001f;

// Indexed like the frustum planes: an entry points from the centre of clip space to that plane's
// face. Adding three faces that meet gives their corner, so left + bottom + far is (-1, -1, 1).
const Vector3f kClipAxes[6] = {Vector3f(-1, 0, 0), Vector3f(1, 0, 0), Vector3f(0, -1, 0),
                               Vector3f(0, 1, 0),  Vector3f(0, 0, -1), Vector3f(0, 0, 1)};

void AddPlane(ShadowCasterPlanes& out, const Plane& plane)
{
    // A plane past the limit is dropped. That only widens the volume, so extra casters may pass
    // but none is lost.
    if (out.count < kMaxShadowCasterPlanes)
        out.planes[out.count++] = plane;
}

Vector3f ClipToWorldPoint(const Matrix4x4f& clipToWorld, const Vector3f& clip)
{
    const float* m = clipToWorld.GetPtr();
    const float x = m[0] * clip.x + m[4] * clip.y + m[8] * clip.z + m[12];
    const float y = m[1] * clip.x + m[5] * clip.y + m[9] * clip.z + m[13];
    const float z = m[2] * clip.x + m[6] * clip.y + m[10] * clip.z + m[14];
    const float w = m[3] * clip.x + m[7] * clip.y + m[11] * clip.z + m[15];
    // With w this close to 0 the point has no usable position, and the world origin is returned
    // instead of dividing.
    if (std::fabs(w) <= kMinClipW)
        return Vector3f(0.0f, 0.0f, 0.0f);
    return Vector3f(x / w, y / w, z / w);
}

bool BoxBehindPlane(const AABB& box, const Plane& plane)
{
    return !IntersectAABBPlanes(box, &plane, 1);
}

Material* SlotMaterial(const BaseRenderer& renderer, int index)
{
    // An empty slot, or an object that is not a Material, comes out as null, and
    // CollectShadowCasters skips it.
    return dynamic_cast<Material*>(static_cast<Object*>(renderer.GetMaterial(index)));
}

bool SubShaderHasCasterPass(Shader& shader, int subShader)
{
    Quelmar::RuntimeShader* runtime = shader.GetRuntimeShader();
    if (runtime == nullptr || subShader < 0 || subShader >= runtime->GetSubShaderCount())
        return false;
    const Quelmar::SubShader& sub = runtime->GetSubShader(subShader);
    // The subshader must allow shadow casting, and a caster pass must exist either in it or on the
    // shader as a whole.
    return sub.CastsShadows() && (sub.GetShadowCasterPass() >= 0 || shader.GetShadowCasterPass() != nullptr);
}

/// The shader and subshader a material slot casts with; false skips the slot.
bool ResolveCasterShader(Material& material, const ShadowCullingData& data, Shader*& shader, int& subShader)
{
    Shader* own = material.GetShader();
    if (own == nullptr)
        return false;
    Quelmar::RuntimeShader* ownRuntime = own->GetRuntimeShader();
    if (data.replacementShader == nullptr)
    {
        if (ownRuntime == nullptr)
            return false;
        shader = own;
        subShader = ownRuntime->GetActiveSubShaderIndex();
        return true;
    }
    shader = data.replacementShader;
    // A replacement shader without a tag applies to any material that has a shader, through its
    // first subshader.
    if (!data.hasReplacementTag)
    {
        subShader = 0;
        return true;
    }
    // With a tag, the material's own shader supplies the value that a subshader of the replacement
    // has to match. A material whose shader lacks the tag casts nothing.
    const ShaderTagID value = ownRuntime != nullptr ? ownRuntime->GetTag(data.replacementTag, true) : -1;
    if (value == -1)
        return false;
    subShader = data.replacementShader->FindSubShaderWithTagValue(data.replacementTag, value);
    return subShader >= 0;
}

Vector2f ProjectOnLightPlane(const Vector3f& p, const Vector3f& x, const Vector3f& y)
{
    return Vector2f(Dot(p, x), Dot(p, y));
}
}

void SetupShadowCullingData(const Camera& camera, const Vector3f& cameraPosition, Shader* replacementShader,
                            int32_t replacementTag, bool hasReplacementTag,
                            const SceneCullingParameters* cullingParameters, bool forwardWithoutDualLightmaps,
                            ShadowCullingData& out)
{
    const ShadowQualitySettings quality = GetShadowQualitySettings();
    const Rectf pixels = camera.GetPixelRect(false);
    out.viewWidth = pixels.width;
    out.viewHeight = pixels.height;
    // Shadows cannot reach past the far plane: a quality distance of 150 stays 150 with a far
    // plane at 1000, but becomes 100 with one at 100.
    out.shadowDistance = std::min(camera.GetFar(), quality.shadowDistance);

    // The camera looks along its negative z axis, hence the sign.
    Vector3f forward = -camera.GetCameraToWorldMatrix().GetAxisZ();
    const float length = Magnitude(forward);
    out.viewDirection = length > kMinAxisLength ? forward / length : Vector3f(0.0f, 0.0f, 0.0f);
    out.camera = &camera;
    out.cameraPosition = cameraPosition;
    out.projectionNear = camera.GetProjectionNear();
    out.projectionFar = camera.GetProjectionFar();
    // Scales a far corner, seen from the camera, down to the shadow distance: 150 / 1000 = 0.15.
    // CullShadowCasters passes it on as the far factor for silhouette edges.
    out.farRatio = out.projectionFar != 0.0f ? out.shadowDistance / out.projectionFar : 0.0f;

    out.cameraWorldToClip = camera.GetWorldToClipMatrix();
    out.cullingWorldToClip = out.cameraWorldToClip;
    InvertMatrix4x4Full(out.cameraWorldToClip.GetPtr(), out.clipToWorld.GetPtr());
    Vector3f corners[8];
    FrustumCornersFromMatrix(out.clipToWorld, corners);
    // In a plain perspective frustum the side edges meet at the camera, so a near corner pushed
    // out by far / near lands on its far corner. With near 0.5 and far 100 the factor is 200.
    const float reach = out.projectionNear != 0.0f ? out.projectionFar / out.projectionNear : 0.0f;
    bool plainFrustum = true;
    for (int edge = 0; edge < 4 && plainFrustum; ++edge)
    {
        const Vector3f& nearCorner = corners[edge];
        const Vector3f& farCorner = corners[edge + 4];
        const Vector3f through = cameraPosition + (nearCorner - cameraPosition) * reach;
        // Both sides are squared lengths, so the factor 0.01 accepts a miss of up to a tenth of
        // the edge's length.
        if (SqrMagnitude(through - farCorner) > kFrustumEdgeTolerance * SqrMagnitude(farCorner - nearCorner))
            plainFrustum = false;
    }
    // For an unusual projection, culling uses one computed from the camera's near and far
    // distances. cullingWorldToClip and clipToWorld are replaced together, because planes come
    // from the first and corners from the second; cameraWorldToClip keeps the real matrix.
    if (!plainFrustum)
    {
        const Matrix4x4f projection = camera.CalculateProjection(camera.GetNear(), camera.GetFar());
        MultiplyMatrices4x4(&projection, &camera.GetWorldToCameraMatrix(), &out.cullingWorldToClip);
        InvertMatrix4x4Full(out.cullingWorldToClip.GetPtr(), out.clipToWorld.GetPtr());
    }

    camera.CalculateFrustumPlanes(out.shadowRangePlanes, out.cullingWorldToClip, out.shadowDistance,
                                  out.farPlaneOffset, false);
    std::copy(out.shadowRangePlanes, out.shadowRangePlanes + 6, out.cameraRangePlanes);
    // farPlaneOffset is the far plane's distance term for depth 0, so adding a depth puts the
    // plane there. With an offset of 3 and a far distance of 1000 the term is 1003. The other five
    // planes are shared with the shadow range.
    out.cameraRangePlanes[kFarCullingPlane].distance = out.farPlaneOffset + camera.GetFar();

    // The defaults go in before the call, which takes both values by reference. The square of the
    // default radius, 1e30, still fits in a float.
    out.fadeSphereCenter = Vector3f(0.0f, 0.0f, 0.0f);
    out.fadeSphereRadius = kNoFadeSphereRadius;
    out.useFadeSphere = ComputeShadowFadeSphere(camera, out.fadeSphereCenter, out.fadeSphereRadius);
    out.fadeSphereSqRadius = out.fadeSphereRadius * out.fadeSphereRadius;

    std::copy(camera.GetLayerCullDistances(), camera.GetLayerCullDistances() + kLayerCullingPlanesCount,
              out.layerCullDistances);
    out.layerCullSpherical = camera.GetLayerCullSpherical();
    out.cullingParameters = cullingParameters;
    out.forwardWithoutDualLightmaps = forwardWithoutDualLightmaps;
    out.replacementShader = replacementShader;
    out.replacementTag = replacementTag;
    out.hasReplacementTag = hasReplacementTag;
}

bool IsInShadowRange(const ShadowCullingData& data, const AABB& worldBounds)
{
    if (data.useFadeSphere)
    {
        // A centre inside the sphere settles the matter cheaply; the box test is left for boxes
        // that may reach in from outside.
        if (SqrMagnitude(worldBounds.GetCenter() - data.fadeSphereCenter) < data.fadeSphereSqRadius)
            return true;
        return IntersectAABBSphere(worldBounds, Sphere(data.fadeSphereCenter, data.fadeSphereRadius));
    }
    return !BoxBehindPlane(worldBounds, data.shadowRangePlanes[kFarCullingPlane]);
}

// Adds the plane that holds the frustum edge shared by planeA and planeB and runs along the
// light's direction, or through its position. Such planes close the volume between the frustum and
// the light where a frustum plane was dropped. Gives false, adding nothing, only for a directional
// light almost parallel to the edge.
bool AddSilhouettePlane(const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition, float nearFactor,
                        float farFactor, int planeA, int planeB, int planeC, int lightType,
                        const Vector3f& lightVector, const Plane frustumPlanes[6], ShadowCasterPlanes& out)
{
    // planeC and its opposite mark the two ends of the edge. Left, bottom and far give (-1, -1, 1)
    // and (-1, -1, -1), the far and near ends of the left-bottom edge.
    const Vector3f clipPoints[2] = {kClipAxes[planeA] + kClipAxes[planeB] + kClipAxes[planeC],
                                    kClipAxes[planeA] + kClipAxes[planeB] - kClipAxes[planeC]};
    Vector3f points[2];
    for (int i = 0; i < 2; ++i)
    {
        const Vector3f world = ClipToWorldPoint(clipToWorld, clipPoints[i]);
        // Near and far ends slide along their rays from the camera by separate factors, so one
        // clipToWorld matrix serves the whole shadow range as well as a single split. A far factor
        // of 0.15 brings a corner at depth 1000 to depth 150.
        const float factor = clipPoints[i].z < 0.0f ? nearFactor : farFactor;
        points[i] = cameraPosition + (world - cameraPosition) * factor;
    }
    Vector3f normal;
    if (lightType == kLightDirectional)
    {
        const Vector3f edge = points[1] - points[0];
        const float edgeLength = Magnitude(edge);
        const Vector3f direction = edgeLength > 0.0f ? edge / edgeLength : Vector3f(0.0f, 0.0f, 0.0f);
        normal = Cross(direction, lightVector);
        const float normalLength = Magnitude(normal);
        // The cross product of two unit vectors has the sine of their angle as its length, so this
        // refuses angles under about 0.001 radians, where the normal would be mostly rounding
        // error.
        if (normalLength < kMinSilhouetteNormal)
            return false;
        normal = normal / normalLength;
    }
    else
    {
        // The normal of the triangle formed by the edge's two ends and the light's position.
        normal = Cross(points[1] - points[0], lightVector - points[0]);
        const float normalLength = Magnitude(normal);
        if (normalLength > 0.0f)
            normal = normal / normalLength;
    }
    // The cross product's sign depends on the order of the points. The two neighbouring planes
    // face inward, so agreeing with their sum turns the new plane inward too.
    if (Dot(normal, frustumPlanes[planeA].normal + frustumPlanes[planeB].normal) < 0.0f)
        normal = -normal;
    AddPlane(out, Plane(normal.x, normal.y, normal.z, -Dot(normal, points[0])));
    return true;
}

// Extends a frustum towards a light and writes the planes around the result: the frustum planes
// that still bound it, then silhouette planes along edges where a kept plane meets a dropped one.
// excluded holds back planes, and edges based on them, that the caller does not need. out is
// overwritten.
void ClipPlanesToLight(const Plane frustumPlanes[6], const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition,
                       float nearFactor, float farFactor, int lightType, const Vector3f& lightVector,
                       ShadowCasterPlanes& out, const bool excluded[6])
{
    out.count = 0;
    Plane planes[6];
    bool facing[6];
    bool usable[6];
    for (int i = 0; i < 6; ++i)
    {
        planes[i] = frustumPlanes[i];
        if (lightType == kLightDirectional)
        {
            // Keeps the planes the light leaves through and drops those it enters by, since
            // casters may stand beyond them. For light going straight down, a floor plane with
            // normal (0, 1, 0) gives -1 and is kept, while a ceiling with (0, -1, 0) gives 1 and
            // is dropped.
            facing[i] = Dot(planes[i].normal, lightVector) < 0.0f;
            usable[i] = true;
            continue;
        }
        // The light's signed distance from the plane, positive on the inner side. A plane with the
        // light behind it would cut off casters standing between the light and the frustum, so it
        // goes.
        const float s = Dot(planes[i].normal, lightVector) + planes[i].distance;
        if (s <= kLightBehindPlane)
        {
            facing[i] = false;
            usable[i] = true;
            continue;
        }
        facing[i] = true;
        usable[i] = s >= kLightOnPlane;
        // A light just behind a kept plane gets the plane moved out to touch it: s = -0.005 adds
        // 0.005 to the distance. Being so near, the plane is also barred from silhouette edges,
        // where the light and the edge would give an unreliable normal.
        if (s < 0.0f)
            planes[i].distance -= s;
    }

    for (int i = 0; i < 6; ++i)
    {
        // Frustum planes go in first, so if the limit is reached it is silhouette planes that are
        // left out.
        if (facing[i] && !excluded[i])
        {
            AddPlane(out, planes[i]);
            if (out.count == kMaxShadowCasterPlanes)
                return;
        }
    }

    // Left-bottom, bottom-right, right-top, top-left; each side's cyclic successor is the next.
    static const int kSideCycle[4] = {0, 2, 1, 3};
    for (int k = 0; k < 4; ++k)
    {
        const int a = kSideCycle[k];
        const int b = kSideCycle[(k + 1) % 4];
        // Only an edge between a kept and a dropped plane lies on the outline seen from the light.
        // Testing excluded for a alone is enough here, as the callers exclude either none or all
        // four of the sides.
        if (excluded[a] || facing[a] == facing[b] || !usable[a] || !usable[b])
            continue;
        AddSilhouettePlane(clipToWorld, cameraPosition, nearFactor, farFactor, a, b, kFarCullingPlane, lightType,
                           lightVector, planes, out);
        if (out.count == kMaxShadowCasterPlanes)
            return;
    }
    for (int cap : {int(kNearCullingPlane), int(kFarCullingPlane)})
    {
        if (excluded[cap])
            continue;
        for (int k = 0; k < 4; ++k)
        {
            const int side = kSideCycle[k];
            const int successor = kSideCycle[(k + 1) % 4];
            // Only the cap's exclusion counts in this loop. Excluded sides still take part, which
            // is how a split gets planes through its near and far edges without its side planes.
            if (facing[cap] == facing[side] || !usable[cap] || !usable[side])
                continue;
            // The next side in the cycle is adjacent to this one, so it and its opposite mark the
            // ends of the cap edge. Near with left takes bottom, giving the bottom and top ends.
            AddSilhouettePlane(clipToWorld, cameraPosition, nearFactor, farFactor, cap, side, successor, lightType,
                               lightVector, planes, out);
            if (out.count == kMaxShadowCasterPlanes)
                return;
        }
    }
}

void BuildShadowCasterPlanes(const Plane frustumPlanes[6], const Matrix4x4f& clipToWorld,
                             const Vector3f& cameraPosition, float nearFactor, float farFactor, const Light& light,
                             ShadowCasterPlanes& out)
{
    const bool none[6] = {false, false, false, false, false, false};
    // The vector's meaning depends on the type passed beside it: a direction for a directional
    // light, a position for the others.
    const Vector3f lightVector = light.GetType() == kLightDirectional
                                     ? light.GetWorldDirection(Vector3f(0.0f, 0.0f, 1.0f))
                                     : light.GetWorldPosition();
    ClipPlanesToLight(frustumPlanes, clipToWorld, cameraPosition, nearFactor, farFactor, light.GetType(),
                      lightVector, out, none);
}

bool IsShadowCasterCandidate(const ShadowCasterCullingContext& context, const RendererNode& node,
                             const AABB& worldBounds)
{
    const BaseRenderer* renderer = node.renderer;
    if (renderer == nullptr || !renderer->GetCastShadows())
        return false;
    if (context.excludeLightmapped && renderer->HasLightmapIndex())
        return false;
    if (node.layer < 0 || node.layer >= kLayerCullingPlanesCount || (context.layerMask & (1u << node.layer)) == 0)
        return false;
    const ShadowCullingData& data = *context.data;
    // The layer's own limit, where 0 means none.
    const float distance = data.layerCullDistances[node.layer];
    if (distance == 0.0f)
        return true;
    if (data.layerCullSpherical)
        return SqrMagnitude(data.cameraPosition - worldBounds.GetCenter()) <= distance * distance;
    Plane layerPlane = data.shadowRangePlanes[kFarCullingPlane];
    // Here the layer's distance is a depth from the camera, so the offset is added to place the
    // plane. IsNodeVisible instead takes its value as the finished distance term.
    layerPlane.distance = data.farPlaneOffset + distance;
    return !BoxBehindPlane(worldBounds, layerPlane);
}

void CullShadowCasters(const Light& light, const ShadowCullingData& data, bool excludeLightmapped,
                       SceneCullingOutput& out)
{
    // Cleared before the early return, so a missing camera or missing parameters give empty lists
    // rather than those of an earlier light.
    for (int set = 0; set < kNodeSetCount; ++set)
        out.visible[set].clear();
    if (data.camera == nullptr || data.cullingParameters == nullptr)
        return;
    ShadowCasterPlanes planes;
    // Near corners stay where they are and far corners shrink to the shadow distance, which
    // matches the far plane in shadowRangePlanes.
    BuildShadowCasterPlanes(data.shadowRangePlanes, data.clipToWorld, data.cameraPosition, 1.0f, data.farRatio,
                            light, planes);

    // A copy, because the light's planes are written into it while the camera's own parameters
    // must keep theirs.
    SceneCullingParameters parameters = *data.cullingParameters;
    data.camera->CalculateCustomCullingParameters(parameters, planes.planes, planes.count);
    // A directional light's casters come from the occlusion runtime when the camera culls with
    // occlusion (never here: no level's occlusion data loads, so the flag stays clear); every
    // other light's from the plane query.
    if (light.GetType() == kLightDirectional)
        parameters.lightDirection = light.GetWorldDirection(Vector3f(0.0f, 0.0f, -1.0f));
    if (light.GetType() == kLightDirectional && parameters.useOcclusionForShadows)
        CullSceneForShadowCasters(parameters, out);
    else
        CullSceneWithPlanes(parameters, out);

    ShadowCasterCullingContext context;
    context.data = &data;
    context.excludeLightmapped = excludeLightmapped;
    // A caster's layer has to be in both the camera's mask and the light's.
    context.layerMask = data.camera->GetCullingMask() & light.GetCullingMask();

    Plane spotPlanes[6];
    Matrix4x4f spotMatrix;
    if (light.GetType() == kLightSpot)
    {
        Matrix4x4f projection, flip, view;
        projection.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(), kSpotFrustumNear, light.GetRange());
        // The light shines along its local positive z, while the projection expects a view along
        // negative z. A point 5 ahead of the light goes from z = 5 to -5 and so falls between the
        // near plane and the range.
        flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
        MultiplyMatrices4x4(&flip, &light.GetWorldToLocalMatrix(), &view);
        MultiplyMatrices4x4(&projection, &view, &spotMatrix);
        ExtractProjectionPlanes(spotMatrix, spotPlanes);
    }
    const Sphere pointSphere(light.GetWorldPosition(), light.GetRange());

    for (int set = 0; set < kNodeSetCount; ++set)
    {
        const NodeSet& nodes = parameters.sets[set];
        dynamic_array<int32_t>& list = out.visible[set];
        size_t kept = 0;
        for (size_t i = 0; i < list.size(); ++i)
        {
            const int32_t index = list[i];
            const RendererNode& node = nodes.nodes[index];
            const AABB& bounds = nodes.bounds[index];
            if (!IsShadowCasterCandidate(context, node, bounds))
                continue;
            if (light.GetType() == kLightSpot)
            {
                // The world box is tried first because its planes are ready. Around a rotated
                // object that box is loose, so survivors are tested again with their local box.
                if (!IntersectAABBFrustumFull(bounds, spotPlanes))
                    continue;
                BaseRenderer& renderer = *node.renderer;
                renderer.GetWorldAABB();
                const TransformInfo& info = renderer.GetTransformInfo();
                Matrix4x4f toLocalFrustum;
                // The product takes the renderer's local space to the spot's clip space, so the
                // planes extracted from it are in local space and can be tested against localAABB
                // directly.
                MultiplyMatrices4x4(&spotMatrix, &info.worldMatrix, &toLocalFrustum);
                Plane localPlanes[6];
                ExtractProjectionPlanes(toLocalFrustum, localPlanes);
                if (!IntersectAABBFrustumFull(info.localAABB, localPlanes))
                    continue;
            }
            else if (light.GetType() == kLightPoint && !IntersectAABBSphere(bounds, pointSphere))
                continue;
            // Compacts in place and keeps the order; kept never gets ahead of i.
            list[kept++] = index;
        }
        list.resize_uninitialized(kept);
    }
}

// Appends to casters and passes and grows casterBounds without resetting any of them, so the
// caller decides what they start from. The lists must hold indices into the node sets of
// data.cullingParameters.
void CollectShadowCasters(const Light& light, const ShadowCullingData& data, const SceneCullingOutput& lists,
                          MinMaxAABB& casterBounds, ShadowCasters& casters, ShadowCasterPasses& passes)
{
    if (data.cullingParameters == nullptr)
        return;
    const bool directional = light.GetType() == kLightDirectional;
    for (int set = 0; set < kNodeSetCount; ++set)
    {
        const NodeSet& nodes = data.cullingParameters->sets[set];
        for (int32_t index : lists.visible[set])
        {
            const RendererNode& node = nodes.nodes[index];
            const AABB& bounds = nodes.bounds[index];
            BaseRenderer* renderer = node.renderer;
            if (renderer == nullptr)
                continue;
            // Tested against the camera's full far distance, not the shadow distance.
            const bool insideCameraRange = directional && IntersectAABBFrustumFull(bounds, data.cameraRangePlanes);
            // The range is kept as indices because the pass array may move in memory as it grows.
            // If it holds 7 entries and two of a renderer's three slots cast, the range is 7 to 9,
            // end excluded.
            const uint32_t firstPass = uint32_t(passes.size());
            for (int slot = 0; slot < renderer->GetMaterialCount(); ++slot)
            {
                Material* material = SlotMaterial(*renderer, slot);
                if (material == nullptr)
                    continue;
                Shader* shader = nullptr;
                int subShader = 0;
                if (!ResolveCasterShader(*material, data, shader, subShader) ||
                    !SubShaderHasCasterPass(*shader, subShader))
                    continue;
                ShadowCasterPass& pass = passes.emplace_back();
                pass.subsetIndex = renderer->GetSubsetIndex(slot);
                pass.subShaderIndex = subShader;
                pass.shader = shader;
                pass.material = material;
            }
            // A renderer whose slots gave no pass does not become a caster.
            if (passes.size() == firstPass)
                continue;
            ShadowCaster& caster = casters.emplace_back();
            // These are pointers into the node sets, which must stay in place as long as the
            // caster is used.
            caster.node = &node;
            caster.worldBounds = &bounds;
            caster.firstPass = firstPass;
            caster.endPass = uint32_t(passes.size());
            // Bit 0 alone suits a single split; CullShadowCastersPerSplit rewrites the mask when
            // there is more to decide.
            caster.splitMask = 1;
            // Casters outside the camera's range still cast, but do not stretch the bounds.
            if (insideCameraRange)
            {
                casterBounds.Encapsulate(bounds.GetMin());
                casterBounds.Encapsulate(bounds.GetMax());
            }
        }
    }
}

void CullShadowCastersPerSplit(ShadowCasters& casters, const CascadeSplit* splits, int splitCount,
                               const Quaternionf& lightRotation, const Vector3f& lightDirection,
                               const ShadowCullingData& data)
{
    const ShadowQualitySettings quality = GetShadowQualitySettings();
    const bool stableFit = quality.shadowProjection != 0;
    // With one split and no sphere fit there is nothing to narrow, and the mask of 1 stands.
    if (!stableFit && splitCount == 1)
        return;
    Matrix4x4f rotation;
    QuaternionToMatrix(lightRotation, rotation);
    const Vector3f axisX = rotation.GetAxisX();
    const Vector3f axisY = rotation.GetAxisY();

    Vector2f sphereCenters[kMaxShadowCascades];
    float sphereRadii[kMaxShadowCascades] = {};
    ShadowCasterPlanes splitPlanes[kMaxShadowCascades];
    const float cameraNear = data.camera != nullptr ? data.camera->GetNear() : data.projectionNear;
    for (int i = 0; i < splitCount; ++i)
    {
        const CascadeSplit& split = splits[i];
        // A split that is not rendered gets no centre or planes, so the tests below skip it too
        // and leave its bit set.
        if (!split.rendered)
            continue;
        if (stableFit)
        {
            sphereCenters[i] = ProjectOnLightPlane(split.sphereCenter, axisX, axisY);
            sphereRadii[i] = split.sphereRadius;
        }
        if (splitCount > 1)
        {
            Plane planes[6];
            std::copy(data.shadowRangePlanes, data.shadowRangePlanes + 6, planes);
            planes[kNearCullingPlane].distance += split.splitNear - cameraNear;
            // Pulls the far plane in to the split's end: with a shadow distance of 150 and a split
            // ending at 30, the term changes by -120.
            planes[kFarCullingPlane].distance += split.splitFar - data.shadowDistance;
            // The sides, the first split's near plane and the last one's far plane bound the whole
            // range, which CullShadowCasters has already applied. That leaves the cuts between
            // splits.
            const bool excluded[6] = {true, true, true, true, i == 0, i == splitCount - 1};
            // The factors move the projection's corners to the split's depths. With a projection
            // from 0.5 to 1000, a split from 30 to 100 uses 60 and 0.1.
            ClipPlanesToLight(planes, data.clipToWorld, data.cameraPosition, split.splitNear / data.projectionNear,
                              split.splitFar / data.projectionFar, kLightDirectional, lightDirection, splitPlanes[i],
                              excluded);
        }
    }

    for (ShadowCaster& caster : casters)
    {
        // Sets one bit per split, 15 for four of them. The tests below only clear bits.
        caster.splitMask = (1u << splitCount) - 1;
        const AABB& box = *caster.worldBounds;
        if (stableFit)
        {
            const Vector2f centre = ProjectOnLightPlane(box.GetCenter(), axisX, axisY);
            const float radius = Magnitude(box.GetExtent());
            for (int i = 0; i < splitCount; ++i)
            {
                if (!splits[i].rendered)
                    continue;
                const Vector2f d = centre - sphereCenters[i];
                // Compares two circles on the plane facing the light; depth along the light is
                // ignored because a shadow travels that way. With a box radius of 2 and a split
                // radius of 10, a gap of 12.5 between centres clears the bit and one of 12 keeps
                // it.
                if (std::sqrt(d.x * d.x + d.y * d.y) > radius + sphereRadii[i])
                    caster.splitMask &= ~(1u << i);
            }
        }
        // A caster must also pass the split's own planes, tested just for bits that the circle
        // test left set.
        if (splitCount > 1)
            for (int i = 0; i < splitCount; ++i)
                if (splits[i].rendered && (caster.splitMask & (1u << i)) != 0 &&
                    !IntersectAABBPlanes(box, splitPlanes[i].planes, splitPlanes[i].count))
                    caster.splitMask &= ~(1u << i);
    }
}
