/*
 * Renders one light's shadow map and supplies the values shaders need to sample and fade it.
 * RenderShadowMap picks splits, size and format, takes a pooled texture, gathers the casters, then
 * hands over to a directional, spot or point renderer. Each of these sets matrices and bias on the
 * device and calls RenderShadowCasters, which sorts the casters' passes and draws them. The split
 * data it writes into ShadowCullingData is read while fitting, so it must be filled before any map
 * is drawn. The batching callbacks are shared by all draws and are installed through
 * SetShadowCasterBatchFunctions.
 */
#include "Runtime/Camera/ShadowMaps.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraFrameQueries.h"
#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Camera/RenderingDeviceOperations.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/FrustumHelpers.h"
#include "Runtime/Core/Math/Intersection.h"
#include "Runtime/Core/Math/MatrixKernels.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalPropertySheet.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Textures/GLTextureSettings.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTexturePool.h"
#include "Runtime/Textures/TextureDimension.h"

namespace {
const int kSoftShadowsQuality = 2;
const int kMinShaderCapsForShadows = 20;
const int kShadowTypeSoft = 2;
const int kMaxShadowResolution = 3;
// Growth factor for the unused split slots: each one lies 10% beyond the slot before it.
const float kSplitContinuation = 1.1f;
const float kNegativeInfinity = -std::numeric_limits<float>::infinity();
/// Renderer kinds whose maps have one split: the two OpenGL ES devices (and one more kind).
const int kSingleSplitRenderers[] = {kGfxRendererGLES20, kGfxRendererGLES30, 12};
const float kVideoMemoryForLargeMaps = 480.0f;
const float kMemoryBudgetShare = 0.3f;
const int kMinFitSide = 10;
const int kMinMapSide = 5;
const int kShadowDepthFormat = 1;
const int kShadowMapReadWrite = 1;
/// Render-target flags of the shadow-map passes.
const uint32_t kShadowTargetFlags = 12;
const float kSpotNearFraction = 0.04f;
const float kPointNearFraction = 0.01f;
const float kPointMaxNear = 0.01f;
const float kPointFarScale = 1.01f;
const float kOrthoDepthBack = 1.1f;
const float kOrthoNearScale = 0.1f;
const float kOrthoFarScale = 2.2f;
const float kMinRangeScale = 1e-5f;
const float kFadeShare = 0.2f;
const float kMaxSphereOffset = 0.4f;
const float kDepthKeyScale = 16383.0f;
const uint32_t kDepthKeyMask = 0x3FFF;
const size_t kStackDrawItems = 124;

// Shared by every shadow draw. Each member may be null: without add, RenderShadowCasters draws
// every item directly.
ShadowCasterBatchFunctions s_Batch;

const FastPropertyName& ShadowProjectionParamsName()
{
    static const FastPropertyName name("_ShadowProjectionParams");
    return name;
}

// Values of 1 or less give 1, and an exact power stays as it is: 1024 gives 1024, 1080 gives 2048.
// The result stops at 2^30, so the shift cannot overflow a signed int.
int NextPowerOfTwo(int v)
{
    if (v <= 1)
        return 1;
    int p = 1;
    while (p < v && p < (1 << 30))
        p <<= 1;
    return p;
}

// The lower limit is tested first, so it wins should the limits ever cross.
int ClampSize(int value, int lower, int upper)
{
    return value < lower ? lower : std::min(value, upper);
}

// Maps clip coordinates from -1..1 to 0..1 on x, y and z, as v * 0.5 + 0.5. Multiplied in front of
// projection * view, it turns a world position into shadow-map coordinates and a comparison depth.
Matrix4x4f TextureSpaceMatrix()
{
    Matrix4x4f t;
    t.SetIdentity();
    t.Get(0, 0) = t.Get(1, 1) = t.Get(2, 2) = 0.5f;
    t.Get(0, 3) = t.Get(1, 3) = t.Get(2, 3) = 0.5f;
    return t;
}

Matrix4x4f Multiply(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f out;
    MultiplyMatrices4x4(&a, &b, &out);
    return out;
}

void SetShadowProjectionParams(float nearPlane, float farPlane)
{
    if (Quelmar::PropertySheet* globals = GetGlobalProperties())
        globals->SetVector4(ShadowProjectionParamsName(), 0.0f, nearPlane, farPlane, 0.0f);
}

void SetLightShadowBias(GfxDevice& device, const Vector4f& bias)
{
    device.GetBuiltinParamValues().SetVectorParam(kShaderVecLightShadowBias, bias);
}

// Clears to white and depth 1, the far end, so a texel no caster touches holds the greatest depth.
void ClearShadowTarget(GfxDevice& device)
{
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    device.Clear(kGfxClearAll, white, 1.0f, 0);
}

bool SingleSplitRenderer(int renderer)
{
    return std::find(std::begin(kSingleSplitRenderers), std::end(kSingleSplitRenderers), renderer) !=
           std::end(kSingleSplitRenderers);
}

// One draw: a pass of a caster. The two indices point into the casters and passes arrays, so those
// must not change between filling and drawing the items.
struct ShadowCasterDrawItem {
    uint32_t packedKey;
    uint32_t materialKey;
    int32_t casterIndex;
    int32_t passIndex;
};

// Material comes first, because changing it needs a new pass set-up. The packed key then groups by
// mesh and transform type, and orders by depth, nearest first, inside a group.
bool DrawItemLess(const ShadowCasterDrawItem& a, const ShadowCasterDrawItem& b)
{
    if (a.materialKey != b.materialKey)
        return a.materialKey < b.materialKey;
    return a.packedKey < b.packedKey;
}

/// Refreshes a renderer's transform information when it is marked dirty.
const TransformInfo& FreshTransformInfo(BaseRenderer& renderer)
{
    // The returned box is not needed. The call is made for its refresh and so has to come before
    // GetTransformInfo.
    renderer.GetWorldAABB();
    return renderer.GetTransformInfo();
}

/// The eight corners of a min/max box.
void BoxCorners(const MinMaxAABB& box, Vector3f corners[8])
{
    // Bits 0, 1 and 2 of the index choose the maximum on x, y and z: corner 5 is (max x, min y,
    // max z).
    for (int i = 0; i < 8; ++i)
        corners[i] = Vector3f((i & 1) ? box.m_Max.x : box.m_Min.x, (i & 2) ? box.m_Max.y : box.m_Min.y,
                              (i & 4) ? box.m_Max.z : box.m_Min.z);
}

// The light's normalized axes in world space, with z as the direction in which the light travels.
struct LightBasis {
    Vector3f x, y, z;
};

/// Fits split i of a directional map (close or stable fit); false leaves it unrendered.
bool FitCascadeSplit(const ShadowCullingData& data, const ShadowQualitySettings& quality, const LightBasis& basis,
                     const MinMaxAABB& casterBounds, const MinMaxAABB& receiverBounds, int i, int tileWidth,
                     int tileHeight, CascadeSplit& split)
{
    const Camera& camera = *data.camera;
    const float nearPlane = data.projectionNear;
    const float farPlane = data.projectionFar;
    const float D = data.shadowDistance;
    const bool stableFit = quality.shadowProjection != 0;

    // Written only for the stable fit. The close fit takes its corners from clipToWorld instead,
    // so its corners are in world space while the stable ones are in view space.
    Matrix4x4f inverseProjection;
    float adjusted = D;
    if (stableFit)
    {
        const Matrix4x4f projection = camera.CalculateProjection(nearPlane, farPlane);
        InvertMatrix4x4Full(projection.GetPtr(), inverseProjection.GetPtr());
        Vector3f corners[8];
        FrustumCornersFromMatrix(inverseProjection, corners);
        const float k = GetShadowSphereOffset(camera);
        // Corner 6 is the far face's (+1, +1) corner.
        const float r = farPlane != 0.0f ? Magnitude(corners[6]) / farPlane : 0.0f;
        // Depth at which the frustum's corner ray leaves the fade sphere, whose centre is k * D
        // ahead and whose radius is (1 - k) * D. With r as the ray's length per unit of depth, it
        // is the positive root of r²z² - 2kDz - (1 - 2k)D² = 0. For a square 90 degree view, k =
        // 0.2 and r² = 3, so D = 100 gives about 51.9. Splits past that depth would spend texels
        // where the corners are already outside the sphere.
        adjusted = r > 0.0f ? D * (k + std::sqrt(k * k + r * r * (1.0f - 2.0f * k))) / (r * r) : D;
    }
    // Share of the camera's near-to-far range that shadows cover. Split fractions are relative to
    // the shadow range, so they are multiplied by it: near 1, far 1001 and distance 101 give 0.1,
    // and a split ending at 1/3 then ends at depth 1 + 1000 * 0.0333 = 34.3.
    const float scale = (adjusted - nearPlane) / (farPlane - nearPlane);
    // Written as a negated comparison so that a NaN scale is rejected along with a tiny or
    // negative one.
    if (!(scale > kMinRangeScale))
        return false;
    const float f0 = data.splitFractions[i] * scale;
    const float f1 = data.splitFractions[i + 1] * scale;
    split.splitNear = nearPlane + (farPlane - nearPlane) * f0;
    split.splitFar = nearPlane + (farPlane - nearPlane) * f1;

    Vector3f corners[8];
    FrustumCornersFromMatrix(stableFit ? inverseProjection : data.clipToWorld, corners);
    // The corners are sliced in place: input and output are the same array, and from here on they
    // bound only this split.
    SliceFrustumCorners(corners, f0, f1, corners);

    dynamic_array<Vector3f> clipped(kMemTempAlloc);
    if (!stableFit)
    {
        // The close fit wraps only the part of the slice that holds receivers, so the map's texels
        // are not spent on empty space. No points left means that nothing in this split can
        // receive a shadow.
        ClipFrustumByBoxAndExtrude(corners, basis.z, receiverBounds, clipped);
        if (clipped.empty())
        {
            // The split is skipped, but its view and projection still get defined values.
            split.view.SetIdentity();
            split.projection.SetOrtho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f);
            return false;
        }
    }

    const Vector3f casterCentre = casterBounds.GetCenter();
    const float diagonal = Magnitude(casterBounds.m_Max - casterBounds.m_Min);
    // Only a reference point. The extents below are measured from it and W adds it back, so its
    // distance behind the casters affects rounding and not the fit.
    const Vector3f origin = casterCentre - basis.z * (0.5f * diagonal * 1.2f);
    // The depth range has to hold casters and receivers alike. With the receivers' slice alone, a
    // caster between the light and the slice would be cut off by the near plane.
    MinMaxAABB both = casterBounds;
    both.Encapsulate(receiverBounds.m_Min);
    both.Encapsulate(receiverBounds.m_Max);
    Vector3f boxCorners[8];
    BoxCorners(both, boxCorners);
    float zmin = std::numeric_limits<float>::infinity(), zmax = -std::numeric_limits<float>::infinity();
    for (const Vector3f& p : boxCorners)
    {
        const float z = Dot(p - origin, basis.z);
        zmin = std::min(zmin, z);
        zmax = std::max(zmax, z);
    }
    const float hz = (zmax - zmin) * 0.5f;
    const float zmid = (zmin + zmax) * 0.5f;

    float width, height, cx, cy;
    if (!stableFit)
    {
        float minX = std::numeric_limits<float>::infinity(), maxX = -minX, minY = minX, maxY = -minX;
        for (const Vector3f& p : clipped)
        {
            const float x = Dot(p - origin, basis.x), y = Dot(p - origin, basis.y);
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
        width = maxX - minX;
        height = maxY - minY;
        cx = (minX + maxX) * 0.5f;
        cy = (minY + maxY) * 0.5f;
    }
    else
    {
        Vector3f centre;
        float radius = 0.0f;
        BoundingSphereOfFrustumCorners(corners, centre, radius);
        // These corners are in view space, where the camera looks down -Z, hence the absolute
        // value. The far side of the sphere becomes the split's end, but never beyond the shadow
        // distance.
        split.splitFar = std::min(std::fabs(centre.z) + radius, D);
        const Vector3f worldCentre = camera.GetCameraToWorldMatrix().MultiplyPoint3(centre);
        split.sphereCenter = worldCentre;
        split.sphereRadius = radius;
        cx = Dot(worldCentre - origin, basis.x);
        cy = Dot(worldCentre - origin, basis.y);
        // The sphere's size does not depend on the camera's rotation, so the map keeps its scale
        // while the camera turns.
        width = height = 2.0f * radius;
    }

    Vector3f W = origin + basis.x * cx + basis.y * cy + basis.z * zmid;
    const double x = Dot(W, basis.x), y = Dot(W, basis.y);
    const double texelX = double(width) / double(tileWidth), texelY = double(height) / double(tileHeight);
    // Moves the centre back to a whole number of texels along the light's axes, so that small
    // camera moves do not shift the texel grid under the scene and make edges crawl. With width 20
    // on a 1000 texel tile a texel is 0.02, and x = 5.013 becomes 5.00. Doubles keep the remainder
    // usable far from the world origin, and the test avoids fmod by zero.
    if (texelX > 0.0 && texelY > 0.0)
        W = W - basis.x * float(std::fmod(x, texelX)) - basis.y * float(std::fmod(y, texelY));

    // The eye sits 1.1 half-depths behind the middle of the box, with near at 0.1 and far at 2.2.
    // For hz = 50 the eye is 55 back, the planes are at 5 and 110, and the box fills 5 to 105. The
    // three factors belong together: changing one alone can clip casters or receivers.
    split.lightToWorld.SetPositionAndOrthoNormalBasis(W - basis.z * (kOrthoDepthBack * hz), basis.x, basis.y,
                                                      basis.z);
    Matrix4x4f inverse, flip;
    InvertMatrix4x4Full(split.lightToWorld.GetPtr(), inverse.GetPtr());
    // The light looks along its +Z, while the view matrix expects -Z ahead, so z is negated after
    // the inverse.
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    split.view = Multiply(flip, inverse);
    split.orthoNear = kOrthoNearScale * hz;
    split.orthoFar = kOrthoFarScale * hz;
    split.projection.SetOrtho(-width * 0.5f, width * 0.5f, -height * 0.5f, height * 0.5f, split.orthoNear,
                              split.orthoFar);
    split.worldToShadow = Multiply(TextureSpaceMatrix(), Multiply(split.projection, split.view));
    return true;
}

void RenderDirectionalMap(ShadowCullingData& data, const Light& light, RenderTexture& map, const MinMaxAABB& casterBounds,
                          const MinMaxAABB& receiverBounds, ShadowCasters& casters, const ShadowCasterPasses& passes,
                          Matrix4x4f outMatrices[kMaxShadowCascades])
{
    GfxDevice& device = *GetGfxDevice();
    const ShadowQualitySettings quality = GetShadowQualitySettings();
    RenderTexture::SetActive(&map, 0, 0, kShadowTargetFlags);
    ClearShadowTarget(device);

    const int n = data.splitCount;
    // One split fills the map, two stand side by side and four form a 2 by 2 grid. RenderShadowMap
    // turns a count of three into two, so it needs no layout here.
    const int columns = (n == 1 || n == 2) ? n : (n == 4 ? 2 : 1);
    const int rows = n == 4 ? 2 : 1;
    const int tileWidth = map.GetWidth() / columns;
    const int tileHeight = map.GetHeight() / rows;

    const Matrix4x4f lightToWorld = light.GetLocalToWorldMatrixNoScale();
    LightBasis basis{Normalize(lightToWorld.GetAxisX()), Normalize(lightToWorld.GetAxisY()),
                     Normalize(lightToWorld.GetAxisZ())};
    // All splits are fitted before any is drawn, because the caster masks below are computed from
    // the whole array.
    CascadeSplit splits[kMaxShadowCascades];
    for (int i = 0; i < n; ++i)
    {
        CascadeSplit& split = splits[i];
        split.rendered = FitCascadeSplit(data, quality, basis, casterBounds, receiverBounds, i, tileWidth, tileHeight,
                                         split);
        if (split.rendered)
            outMatrices[i] = split.worldToShadow;
        else
            outMatrices[i].SetIdentity();
        const bool sphere = split.rendered && quality.shadowProjection != 0;
        // Only the stable fit has a real sphere. The others get a centre at the world origin and a
        // squared radius of about 1e18.
        const Vector3f centre = sphere ? split.sphereCenter : Vector3f(0.0f, 0.0f, 0.0f);
        const float radius = sphere ? split.sphereRadius : -1e9f;
        data.splitSpheres[i] = Vector4f(centre.x, centre.y, centre.z, radius * radius);
    }
    GameObject* gameObject = light.GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    const Quaternionf rotation = transform != nullptr ? transform->GetRotation() : Quaternionf::identity;
    // Replaces the mask of 1 that each caster was collected with. Without this step only split 0
    // would draw any casters.
    CullShadowCastersPerSplit(casters, splits, n, rotation, basis.z, data);

    const float bias = light.GetShadowSettings().m_Bias;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
        {
            const int i = r * columns + c;
            if (i >= n)
                continue;
            const CascadeSplit& split = splits[i];
            if (!split.rendered)
            {
                outMatrices[i].SetIdentity();
                continue;
            }
            device.SetProjectionMatrix(split.projection);
            device.SetViewMatrix(split.view);
            SetClippingPlaneParams(device);
            // Scales the bias by the depth term of the projection just set, so a bias in world
            // units fits this split's own depth range. The device matrix must therefore be read
            // after SetProjectionMatrix.
            SetLightShadowBias(device, Vector4f(-device.GetDeviceProjectionMatrix().Get(2, 2) * bias, 1.0f, 0.0f, 0.0f));
            SetShadowProjectionParams(split.orthoNear, split.orthoFar);
            // Squeezes the split's 0..1 coordinates into its own tile. Split 3 of four has c = 1
            // and r = 1, so x and y are halved and moved by 0.5, landing in 0.5..1.
            Matrix4x4f tile;
            tile.SetIdentity();
            tile.Get(0, 0) = 1.0f / float(columns);
            tile.Get(1, 1) = 1.0f / float(rows);
            tile.Get(0, 3) = float(c) / float(columns);
            tile.Get(1, 3) = float(r) / float(rows);
            outMatrices[i] = Multiply(tile, split.worldToShadow);
            const int x = c * tileWidth, y = r * tileHeight;
            if (n > 1)
                device.SetViewport(x, y, tileWidth, tileHeight);
            else
                device.SetViewport(x + 1, y + 1, tileWidth - 2, tileHeight - 2);
            RenderShadowCasters(i, casters, passes, data);
        }
}

void RenderSpotMap(const ShadowCullingData& data, const Light& light, RenderTexture& map, const ShadowCasters& casters,
                   const ShadowCasterPasses& passes, Matrix4x4f outMatrices[kMaxShadowCascades])
{
    GfxDevice& device = *GetGfxDevice();
    RenderTexture::SetActive(&map, 0, 0, kShadowTargetFlags);
    ClearShadowTarget(device);
    Matrix4x4f flip, view, projection;
    flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
    // The light's local space looks along +Z, so z is negated as for directional maps.
    view = Multiply(flip, light.GetWorldToLocalMatrix());
    const float range = light.GetRange();
    // Near is 4% of the range: a range of 10 gives planes at 0.4 and 10.
    const float nearPlane = kSpotNearFraction * range;
    projection.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(), nearPlane, range);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view);
    SetClippingPlaneParams(device);
    SetLightShadowBias(device, Vector4f(light.GetShadowSettings().m_Bias, 0.0f, 0.0f, 0.0f));
    outMatrices[0] = Multiply(TextureSpaceMatrix(), Multiply(projection, view));
    SetShadowProjectionParams(nearPlane, range);
    // Spot casters still carry the mask of 1 from collection, so split 0 draws all of them.
    RenderShadowCasters(0, casters, passes, data);
}

void RenderPointMap(const ShadowCullingData& data, const Light& light, RenderTexture& map, ShadowCasters& casters,
                    const ShadowCasterPasses& passes)
{
    // Rotation rows for the six cube faces, indexed in the order in which the faces are bound as
    // render targets.
    static const float kFaceRows[6][3][3] = {
        {{0, 0, -1}, {0, -1, 0}, {-1, 0, 0}}, {{0, 0, 1}, {0, -1, 0}, {1, 0, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}},   {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}},  {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}}};
    GfxDevice& device = *GetGfxDevice();
    const Vector3f position = light.GetWorldPosition();
    const float range = light.GetRange();
    // The w component is 1 / range, so a distance multiplied by it reaches 1 at the edge of the
    // light.
    device.GetBuiltinParamValues().SetVectorParam(kShaderVecLightPositionRange,
                                                  Vector4f(position.x, position.y, position.z, 1.0f / range));
    // Near is 1% of the range but at most 0.01: a range of 0.5 gives 0.005, a range of 10 gives
    // 0.01. Far lies 1% beyond the range, 10.1 for a range of 10, so casters right at the edge are
    // not clipped.
    const float nearPlane = std::min(kPointMaxNear, kPointNearFraction * range);
    const float farPlane = kPointFarScale * range;
    Matrix4x4f projection;
    projection.SetPerspective(90.0f, 1.0f, nearPlane, farPlane);
    for (int face = 0; face < 6; ++face)
    {
        RenderTexture::SetActive(&map, 0, face, kShadowTargetFlags);
        ClearShadowTarget(device);
        Matrix4x4f rotation, translation;
        rotation.SetIdentity();
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                rotation.Get(row, column) = kFaceRows[face][row][column];
        translation.SetTranslate(-position);
        const Matrix4x4f view = Multiply(rotation, translation);
        device.SetProjectionMatrix(projection);
        device.SetViewMatrix(view);
        SetClippingPlaneParams(device);
        SetShadowProjectionParams(nearPlane, farPlane);
        Plane planes[6];
        ExtractProjectionPlanes(Multiply(projection, view), planes);
        // The mask is rewritten for each face: bit 0 now says whether the caster can reach the
        // current face. This has to happen before the draw, which tests split 0 every time.
        for (ShadowCaster& caster : casters)
            caster.splitMask = IntersectAABBPlanes(*caster.worldBounds, planes, 4) ? 1u : 0u;
        RenderShadowCasters(0, casters, passes, data);
    }
}
}

void RegisterShadowKeywords()
{
    ShadowProjectionParamsName();
    // The keyword table gives the seven shadow keywords their fixed indices when it is built.
    GetShaderKeywordIndex("SHADOWS_OFF");
}

void ResetShadowKeywords()
{
    ShaderKeywordSet& keywords = ActiveShaderKeywords();
    // The off keyword must lie outside the range cleared below, and the other shadow keywords must
    // have consecutive indices inside it.
    keywords.Enable(kKeywordShadowsOff);
    for (int k = kKeywordShadowsDepth; k <= kKeywordShadowsNative; ++k)
        keywords.Disable(k);
}

void SetShadowKeywords(int lightType, int shadowType, bool screenSpace, bool softShadows)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    ShaderKeywordSet& keywords = ActiveShaderKeywords();
    keywords.Disable(kKeywordShadowsOff);
    // Cleared up front because only two of the branches below can turn it on again. Otherwise a
    // point light would inherit it from the light before.
    keywords.Disable(kKeywordShadowsNative);
    if (shadowType == kShadowTypeSoft && softShadows)
        keywords.Enable(kKeywordShadowsSoft);
    else
        keywords.Disable(kKeywordShadowsSoft);
    if (shadowType != 0 && lightType == kLightDirectional && GetShadowQualitySettings().shadowProjection == 1)
        keywords.Enable(kKeywordShadowsSplitSpheres);
    else
        keywords.Disable(kKeywordShadowsSplitSpheres);
    // Each branch enables one of the screen, cube and depth keywords and disables the other two,
    // so no earlier light's choice survives.
    if (screenSpace)
    {
        keywords.Enable(kKeywordShadowsScreen);
        keywords.Disable(kKeywordShadowsDepth);
        keywords.Disable(kKeywordShadowsCube);
        if (caps.hasNativeShadowMap && !caps.hasShadowCollectorPass)
            keywords.Enable(kKeywordShadowsNative);
    }
    else if (lightType == kLightPoint)
    {
        keywords.Enable(kKeywordShadowsCube);
        keywords.Disable(kKeywordShadowsDepth);
        keywords.Disable(kKeywordShadowsScreen);
    }
    else
    {
        keywords.Enable(kKeywordShadowsDepth);
        keywords.Disable(kKeywordShadowsScreen);
        keywords.Disable(kKeywordShadowsCube);
        if (caps.hasNativeShadowMap && !(lightType == kLightSpot && caps.noNativeShadowMapForSpotLights))
            keywords.Enable(kKeywordShadowsNative);
    }
}

bool IsShadowRenderingSupported()
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Every condition is required whatever the light type, so a device without cube render targets
    // gets no directional or spot shadows either.
    return caps.shaderCaps >= kMinShaderCapsForShadows && caps.hasRenderToTexture &&
           caps.supportsRenderTextureFormat[kRTFormatDepth] && caps.hasRenderToCubemap && caps.npotRT != 0;
}

bool AreSoftShadowsEnabled()
{
    const ShadowQualitySettings quality = GetShadowQualitySettings();
    return !GetGraphicsCaps().disableSoftShadows && quality.shadows >= kSoftShadowsQuality &&
           quality.shadowDistance > 0.0f;
}

// Expects a count of 1, 2 or 4 and room for count + 1 entries; a count of 3 would leave inner
// fractions unset. Four splits have widths 1:2:4:8, so each is twice as deep as the one before:
// near 1 and far 151 give 1, 11, 31, 71 and 151. Two splits use 1:2.
void CalculateCascadeSplits(float nearPlane, float farPlane, int count, float d[], float f[])
{
    d[0] = nearPlane;
    d[count] = farPlane;
    f[0] = 0.0f;
    f[count] = 1.0f;
    if (count == 4)
    {
        f[1] = 1.0f / 15.0f;
        f[2] = 3.0f / 15.0f;
        f[3] = 7.0f / 15.0f;
    }
    else if (count == 2)
        f[1] = 1.0f / 3.0f;
    for (int i = 1; i < count; ++i)
        d[i] = nearPlane + (farPlane - nearPlane) * f[i];
}

// The size follows the pixels the light can cover, rounded up to a power of two and then halved
// once per shift. A spot light with a rectangle of 0.25 by 0.5 on a 1920 by 1080 view gives 2 *
// 540 = 1080, then 2048, and 1024 at shift 1. Clamping comes after the shift, so low quality stops
// at 16 or 32 texels, and the device limit is applied last.
int CalculateShadowMapSize(int lightType, float viewWidth, float viewHeight, float rectWidth, float rectHeight,
                           int shift, const GraphicsCaps& caps)
{
    const bool largeMaps = caps.videoMemoryMB >= kVideoMemoryForLargeMaps;
    switch (lightType)
    {
    case kLightSpot:
    {
        const int size = NextPowerOfTwo(int(2.0f * std::max(viewWidth * rectWidth, viewHeight * rectHeight))) >> shift;
        return std::min(ClampSize(size, 16, largeMaps ? 2048 : 1024), caps.maxRenderTextureSize);
    }
    case kLightDirectional:
    {
        // The screen rectangle is ignored here, since a directional light covers the whole view:
        // 1920 wide gives 7296, so 8192 before the shift.
        const int size = NextPowerOfTwo(int(3.8f * float(int(std::max(viewWidth, viewHeight))))) >> shift;
        return std::min(ClampSize(size, 32, largeMaps ? 4096 : 2048), caps.maxRenderTextureSize);
    }
    case kLightPoint:
    {
        const int size = NextPowerOfTwo(int(std::max(viewWidth * rectWidth, viewHeight * rectHeight))) >> shift;
        return std::min(ClampSize(size, 16, largeMaps ? 1024 : 512), caps.maxCubeMapSize);
    }
    default:
        return 128;
    }
}

int ChooseShadowMapFormat(int lightType, const GraphicsCaps& caps)
{
    // A point light has no fallback: without cube render targets the result is -1, and
    // RenderShadowMap gives up.
    if (lightType == kLightPoint)
        return caps.hasRenderToCubemap ? kShadowMapFormatCube : -1;
    if (!caps.hasNativeShadowMap || (lightType == kLightSpot && caps.noNativeShadowMapForSpotLights))
        return kShadowMapFormatDepth;
    return kShadowMapFormatNative;
}

// Halves both sides until the map costs less than 30% of the free video memory, which quarters the
// bytes each time. With 1024 MB in total and 24 MB in use the limit is about 307200 KB. When usage
// exceeds the total the budget is negative, nothing fits and the loop ends at the side limit with
// false. Width and height then hold the last size tried.
bool FitShadowMapToMemoryBudget(int& width, int& height, int format, bool cube, float videoMemoryMB,
                                int64_t bytesInUse)
{
    const int64_t budgetKB = int64_t(kMemoryBudgetShare * float(int64_t(int(videoMemoryMB * 1024.0f)) - bytesInUse / 1024));
    for (;;)
    {
        const int64_t bytes =
            EstimateRenderTextureBytes(width, height, 1, format, kShadowDepthFormat, cube ? kTexDimCube : kTexDim2D,
                                       false, 1);
        if (bytes / 1024 < budgetKB)
            break;
        // Halving from 10 or more leaves at least 5, so the check after the loop can only fail for
        // sizes that were already that small on entry.
        if (width < kMinFitSide || height < kMinFitSide)
            return false;
        width /= 2;
        height /= 2;
    }
    return width >= kMinMapSide && height >= kMinMapSide;
}

// Returns a temporary texture from the pool, which the caller has to give back, or null when there
// is nothing to draw or no map can be made. Failures after the texture is taken release it first.
// For a point light, matrix slot 0 keeps what the caller passed in, as cube maps write no matrix.
RenderTexture* RenderShadowMap(ShadowCullingData& data, const ActiveLight& activeLight,
                               const MinMaxAABB& receiverBounds, Matrix4x4f outMatrices[kMaxShadowCascades])
{
    if (receiverBounds.IsEmpty() || activeLight.light == nullptr || data.camera == nullptr)
        return nullptr;
    GfxDevice* device = GetGfxDevice();
    RenderTexturePool* pool = GetRenderTexturePoolPtr();
    if (device == nullptr || pool == nullptr)
        return nullptr;
    const Light& light = *activeLight.light;
    const GraphicsCaps& caps = GetGraphicsCaps();
    const ShadowQualitySettings quality = GetShadowQualitySettings();
    const int lightType = light.GetType();
    const int resolution = std::min(Light::GetShadowResolution(light.GetShadowSettings(), quality.shadowResolution),
                                    kMaxShadowResolution);
    // Resolution 3 gives full size; each step below it halves the side, down to an eighth at 0.
    data.resolutionShift = kMaxShadowResolution - std::max(resolution, 0);

    const Camera& camera = *data.camera;
    int splitCount = 1;
    if (lightType == kLightDirectional && !camera.GetOrthographic())
        splitCount = SingleSplitRenderer(device->GetRenderer()) ? 1 : std::clamp(quality.shadowCascades, 1, 4);
    // Three cascades have neither fractions nor a tile layout, so they become two.
    if (splitCount == 3)
        splitCount = 2;
    if (lightType == kLightDirectional && !camera.GetOrthographic())
        CalculateCascadeSplits(camera.GetNear(), data.shadowDistance, splitCount, data.splitDistances,
                               data.splitFractions);
    else
    {
        data.splitDistances[0] = camera.GetNear();
        data.splitDistances[1] = data.shadowDistance;
        data.splitFractions[0] = 0.0f;
        data.splitFractions[1] = 1.0f;
    }
    // Fills the unused slots with rising values past the last real split, since the shader vectors
    // take all five distances. One split ending at 100 continues with 110, 121 and 133.1.
    for (int k = splitCount; k < kMaxShadowCascades; ++k)
    {
        data.splitDistances[k + 1] = data.splitDistances[k] * kSplitContinuation;
        data.splitFractions[k + 1] = data.splitFractions[k] * kSplitContinuation;
    }
    data.splitCount = splitCount;
    for (int i = 0; i < kMaxShadowCascades; ++i)
        data.splitSpheres[i] = Vector4f(0.0f, 0.0f, 0.0f, kNegativeInfinity);
    for (int i = splitCount; i < kMaxShadowCascades; ++i)
        std::fill(outMatrices[i].GetPtr(), outMatrices[i].GetPtr() + 16, 0.0f);

    const int size = CalculateShadowMapSize(lightType, data.viewWidth, data.viewHeight, activeLight.screenRect.width,
                                            activeLight.screenRect.height, data.resolutionShift, caps);
    int width = size;
    // Two splits lie side by side, so half the height keeps each tile square.
    int height = (lightType == kLightDirectional && splitCount == 2) ? size / 2 : size;
    const int format = ChooseShadowMapFormat(lightType, caps);
    if (format < 0)
        return nullptr;
    const bool cube = lightType == kLightPoint;
    const int64_t inUse = int64_t(device->GetFrameStats().screen.screenBytes) + device->GetFrameStats().renderTextureBytes;
    if (!FitShadowMapToMemoryBudget(width, height, format, cube, caps.videoMemoryMB, inUse))
        return nullptr;

    RenderTexture* map = pool->GetTemporary(width, height, kShadowDepthFormat, format, cube ? uint32_t(kTempBufferCubemap) : 0u,
                                            kShadowMapReadWrite, 1);
    if (map == nullptr)
        return nullptr;
    // Bilinear filtering is for native shadow maps only. On other formats it would blend stored
    // depths before the comparison.
    const bool filtered = format == kShadowMapFormatNative &&
                          (light.GetShadowSettings().m_Type > 1 || caps.hasShadowCollectorPass);
    map->SetFilterMode(filtered ? kTexFilterBilinear : kTexFilterNearest);
    map->ApplySettings();
    if (!map->IsCreated() && !map->Create())
    {
        pool->ReleaseTemporary(map);
        return nullptr;
    }

    MinMaxAABB casterBounds;
    SceneCullingOutput lists;
    // Casters are culled only once the texture exists, so a failed allocation costs no scene
    // query.
    CullShadowCasters(light, data, data.forwardWithoutDualLightmaps, lists);
    // These refer into lists, which has to stay alive until the casters have been collected.
    const dynamic_array<int32_t>& staticList = lists.visible[kStaticNodeSet];
    const dynamic_array<int32_t>& dynamicList = lists.visible[kDynamicNodeSet];
    GetRendererScene().MarkVisible(NodeIndexList{staticList.data(), staticList.size()},
                                   NodeIndexList{dynamicList.data(), dynamicList.size()});
    ShadowCasters casters(kMemTempAlloc);
    ShadowCasterPasses passes(kMemTempAlloc);
    casters.reserve(64);
    passes.reserve(64);
    CollectShadowCasters(light, data, lists, casterBounds, casters, passes);
    if (casters.empty())
    {
        pool->ReleaseTemporary(map);
        return nullptr;
    }

    // Saved here and restored after the switch. A return added in between would leave the device
    // in the wrong mode.
    const bool overrideMode = device->GetOverrideMode();
    device->SetOverrideMode(false);
    // Casters may exist while their bounds are empty, for instance when all of them lie outside
    // the camera range. The directional fit takes a centre and a diagonal from this box, so it
    // needs a real one.
    if (casterBounds.IsEmpty())
        casterBounds = receiverBounds;
    switch (lightType)
    {
    case kLightPoint:
        RenderPointMap(data, light, *map, casters, passes);
        break;
    case kLightSpot:
        RenderSpotMap(data, light, *map, casters, passes, outMatrices);
        break;
    default:
        RenderDirectionalMap(data, light, *map, casterBounds, receiverBounds, casters, passes, outMatrices);
        break;
    }
    device->SetOverrideMode(overrideMode);
    return map;
}

// Draws the casters whose mask has the split's bit, using the projection, viewport and target the
// caller has set. It puts back the world and view matrices but nothing else.
void RenderShadowCasters(int splitIndex, const ShadowCasters& casters, const ShadowCasterPasses& passes,
                         const ShadowCullingData& data)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    const Matrix4x4f savedWorld = device->GetWorldMatrix();
    const Matrix4x4f savedView = device->GetViewMatrix();
    device->SetInverseScale(1.0f);

    const uint32_t bit = 1u << splitIndex;
    // Counted with the same mask test as the filling loop below. The two must stay alike, or the
    // item array overflows.
    size_t count = 0;
    for (const ShadowCaster& caster : casters)
        if ((caster.splitMask & bit) != 0)
            count += caster.endPass - caster.firstPass;
    ShadowCasterDrawItem stackItems[kStackDrawItems];
    dynamic_array<ShadowCasterDrawItem> heapItems(kMemTempAlloc);
    ShadowCasterDrawItem* items = stackItems;
    if (count > kStackDrawItems)
    {
        heapItems.resize_uninitialized(count);
        items = heapItems.data();
    }
    size_t n = 0;
    for (size_t c = 0; c < casters.size(); ++c)
    {
        const ShadowCaster& caster = casters[c];
        if ((caster.splitMask & bit) == 0)
            continue;
        BaseRenderer& renderer = *caster.node->renderer;
        // The transform type goes into the sort key, so it has to be refreshed before it is read.
        FreshTransformInfo(renderer);
        const Vector3f centre = caster.worldBounds->GetCenter();
        // Depth of the box centre as the camera sees it, not the light. Negative values and w = 0
        // become 0, and anything beyond 1 takes the largest key.
        const Matrix4x4f& m = data.cullingWorldToClip;
        const float z = m.Get(2, 0) * centre.x + m.Get(2, 1) * centre.y + m.Get(2, 2) * centre.z + m.Get(2, 3);
        const float w = m.Get(3, 0) * centre.x + m.Get(3, 1) * centre.y + m.Get(3, 2) * centre.z + m.Get(3, 3);
        const float depth = std::max(w != 0.0f ? z / w : 0.0f, 0.0f);
        const uint32_t depthKey = depth > 1.0f ? kDepthKeyMask : uint32_t(int(depth * kDepthKeyScale)) & kDepthKeyMask;
        // Bits 0 to 13 hold depth, 14 and 15 the transform type, and the rest the low 16 bits of
        // the mesh key. Depth 0.5, type 1 and mesh key 3 give 8191 + 16384 + 196608 = 221183.
        const uint32_t packed = depthKey | (uint32_t(renderer.GetTransformInfo().transformType & 3) << 14) |
                                (renderer.GetMeshKey() << 16);
        for (uint32_t p = caster.firstPass; p < caster.endPass; ++p)
        {
            Material* material = passes[p].material;
            material->GetProperties();
            items[n++] = ShadowCasterDrawItem{packed, uint32_t(material->GetInstanceID()), int32_t(c), int32_t(p)};
        }
    }
    // The standard sort is the introsort the rendering core uses; equal items may end in any order.
    std::sort(items, items + n, DrawItemLess);
    device->GetFrameStats().counters.shadowCasters += int32_t(n);

    if (n > 0)
    {
        const VertexChannelBindings* channels = nullptr;
        // Depth is masked out, since two items that differ only in depth can share a batch.
        uint32_t previousKey = items[0].packedKey & ~kDepthKeyMask;
        uint32_t previousMaterial = items[0].materialKey;
        // Starts at 0, the value the first set-up stands for: a first item with another hash goes
        // through the set-up again inside the loop.
        uint32_t previousHash = 0;
        {
            const ShadowCasterPass& first = passes[size_t(items[0].passIndex)];
            channels = first.material->SetShadowCasterPassWithShader(first.shader, first.subShaderIndex);
        }
        for (size_t k = 0; k < n; ++k)
        {
            const ShadowCasterDrawItem& item = items[k];
            const ShadowCasterPass& pass = passes[size_t(item.passIndex)];
            BaseRenderer& renderer = *casters[size_t(item.casterIndex)].node->renderer;
            const TransformInfo& info = FreshTransformInfo(renderer);
            const uint32_t key = item.packedKey & ~kDepthKeyMask;
            const uint32_t hash = renderer.GetCustomPropertiesHash();
            if (key != previousKey || item.materialKey != previousMaterial || hash != previousHash)
            {
                // Queued draws belong to the previous pass state, so they must go out before the
                // next set-up changes it.
                if (s_Batch.flush != nullptr)
                    s_Batch.flush();
                channels = pass.material->SetShadowCasterPassWithShader(pass.shader, pass.subShaderIndex);
                previousKey = key;
                previousMaterial = item.materialKey;
                previousHash = hash;
            }
            // The renderer's own values go to the device as overrides of this draw, not into the
            // shared material before the pass is set up: handed over before the flush above, they
            // would reach the previous renderer's batched draws too. So they follow the flush and the
            // set-up, and a set-up cannot reset them.
            if (renderer.GetCustomProperties() != nullptr && s_Batch.applyProperties != nullptr)
                s_Batch.applyProperties(renderer);
            // The pass could not be set up. Its items are skipped until a change of key, material
            // or hash brings a new set-up.
            if (channels == nullptr)
                continue;
            if (s_Batch.add != nullptr)
                s_Batch.add(renderer, pass.subsetIndex, channels, info.worldMatrix, info.transformType);
            else
            {
                device->SetWorldMatrixAndType(info.worldMatrix, info.transformType);
                renderer.Render(pass.subsetIndex, *channels);
            }
        }
        // Sends the last batch while its state is still set and before the matrices are restored.
        if (s_Batch.flush != nullptr)
            s_Batch.flush();
    }
    device->SetViewMatrix(savedView);
    device->SetWorldMatrix(savedWorld);
}

// Share of the shadow distance by which the fade sphere's centre moves ahead of the camera. A
// narrower view moves it further: 60 degrees gives about 0.27, 90 gives 0.2. The result stays
// within 0 to 0.4, which keeps 1 - 2k positive under the square root in FitCascadeSplit.
float GetShadowSphereOffset(const Camera& camera)
{
    const float t = 1.0f - camera.GetFieldOfView() / 180.0f;
    if (t < 0.0f)
        return 0.0f;
    if (t > 1.0f)
        return kMaxSphereOffset;
    return kMaxSphereOffset * t;
}

// The sphere always touches the point at the shadow distance straight ahead, as k and 1 - k add up
// to 1. At 90 degrees and distance 100 the centre is 20 ahead and the radius 80. On false the
// outputs are left untouched, and ComputeLightShadowData relies on that.
bool ComputeShadowFadeSphere(const Camera& camera, Vector3f& centre, float& radius)
{
    const ShadowQualitySettings quality = GetShadowQualitySettings();
    if (quality.shadowProjection == 0)
        return false;
    const float distance = std::min(camera.GetFar(), quality.shadowDistance);
    const float k = GetShadowSphereOffset(camera);
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    // The camera looks down its negative z axis.
    const Vector3f forward = -cameraToWorld.GetAxisZ();
    centre = cameraToWorld.GetPosition() + forward * (k * distance);
    radius = (1.0f - k) * distance;
    return true;
}

void ComputeLightShadowData(const Camera& camera, float shadowStrength, Vector4f& data, Vector4f& fadeCenterAndType)
{
    const float distance = std::min(camera.GetFar(), GetShadowQualitySettings().shadowDistance);
    // Defaults for when there is no fade sphere: a sphere around the camera with the full distance
    // as its radius.
    Vector3f centre = camera.GetPosition();
    float radius = distance;
    const bool sphere = ComputeShadowFadeSphere(camera, centre, radius);
    if (radius > 0.0f)
    {
        // The fade takes up the last 20% of the shadow distance. The z and w components form a
        // ramp, distance * z + w: for distance 100 and radius 80 it starts at 60 with z = 0.05 and
        // w = -3, giving 0 at 60 and 1 at 80.
        const float fadeStart = radius - kFadeShare * distance;
        data = Vector4f(1.0f - shadowStrength, camera.GetFar() / distance, 1.0f / (radius - fadeStart),
                        -fadeStart / (radius - fadeStart));
    }
    else
        data = Vector4f(1.0f - shadowStrength, std::numeric_limits<float>::infinity(), 0.0f, 1.0f);
    fadeCenterAndType = Vector4f(centre.x, centre.y, centre.z, sphere ? 1.0f : 0.0f);
}

// Reads all five distances and all four spheres, so unused slots must be filled too, as
// RenderShadowMap does. Matrix 0 is not set here, since the loop starts at 1. The parameter
// indices for matrices and spheres must be consecutive.
void SetCascadeShadowParameters(const Matrix4x4f matrices[kMaxShadowCascades],
                                const float splitDistances[kMaxShadowCascades + 1],
                                const Vector4f splitSpheres[kMaxShadowCascades])
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    BuiltinShaderParams& params = device->GetBuiltinParamValues();
    for (int i = 1; i < kMaxShadowCascades; ++i)
        params.SetMatrixParam(kShaderMatWorldToShadow + i, matrices[i]);
    const float* d = splitDistances;
    // Near and far are the same list shifted by one, so each split begins where the one before it
    // ends.
    params.SetVectorParam(kShaderVecLightSplitsNear, Vector4f(d[0], d[1], d[2], d[3]));
    params.SetVectorParam(kShaderVecLightSplitsFar, Vector4f(d[1], d[2], d[3], d[4]));
    for (int i = 0; i < kMaxShadowCascades; ++i)
        params.SetVectorParam(kShaderVecShadowSplitSpheres0 + i, splitSpheres[i]);
    params.SetVectorParam(kShaderVecShadowSplitSqRadii, Vector4f(splitSpheres[0].w, splitSpheres[1].w,
                                                                 splitSpheres[2].w, splitSpheres[3].w));
}

// Replaces the whole set by copy. A default-constructed or partly null set is accepted, because
// each pointer is tested before use.
void SetShadowCasterBatchFunctions(const ShadowCasterBatchFunctions& functions)
{
    s_Batch = functions;
}
