/*
 * Builds the list of active lights for one camera and tests single objects against it. CullLights
 * filters the light manager's lights, sorts local ones into visible and off-screen by bounding
 * sphere, and appends entries in a fixed order through AddDirectional and AddLocal, with
 * CalculateLightScreenBounds supplying the screen rectangles. CullPerObjectLights then walks that
 * finished list and outputs indices into it, so the list must not be reordered or rebuilt while
 * those indices are in use. The entries hold plain pointers to the lights, which must outlive
 * them. The last two functions turn a light's screen rectangle into a device scissor and put the
 * earlier scissor state back.
 */
#include "Runtime/Camera/LightCulling.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/Camera/CameraProjection.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/FrustumHelpers.h"
#include "Runtime/Core/Math/Intersection.h"
#include "Runtime/Core/Math/MatrixKernels.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace {
const float kMinActiveIntensity = 0.01f;
const float kMinScreenRectSize = 1e-5f;
const float kNearPlaneShrink = 1e-4f;
/// How far past its radius a point or spot volume may reach the near or far plane.
const float kVolumeCrossingScale = 1.27f;
const float kNearCrossingSlack = 1.001f;
const float kFarCrossingSlack = 0.999f;
const float kShadowedDirectionalImportance = 16.0f;
const float kMinSpotFrustumNearFraction = 1e-5f;
const float kMinSpotFrustumNear = 1e-4f;
/// Axis lengths closer than this to each other count as one uniform scale.
const float kAxisScaleTolerance = 1e-5f;

// A point or spot light under consideration within one CullLights call. The fade is 1 for lights
// that touch the view and falls towards 0 for those whose sphere lies outside it.
struct LocalLight {
    Light* light;
    Sphere sphere;
    float fade;
};

float Luminance(const ColorRGBA& c)
{
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// The authored mode counts only once the light is flagged as actually lightmapped; until then a
// light set to auto or baked is treated as realtime. Area lights are baked whatever their flag
// says.
int EffectiveLightmapping(const Light& light)
{
    if (light.GetType() == kLightArea)
        return kLightmappingBakedOnly;
    return light.GetActuallyLightmapped() ? light.GetLightmappingMode() : kLightmappingRealtimeOnly;
}

bool IsBakedOnly(const Light& light)
{
    return light.GetActuallyLightmapped() && light.GetLightmappingMode() == kLightmappingBakedOnly;
}

// Ranks directional lights for the main light slot. A white light of intensity 0.5 with shadows
// scores 0.5 × 1 × 16 = 8 and so beats an unshadowed white one of intensity 2. A score of 0 can't
// win, because CullLights asks for more than 0.
float MainLightImportance(const Light& light)
{
    if (light.GetRenderMode() == kLightRenderModeNotImportant || light.GetType() == kLightArea || IsBakedOnly(light))
        return 0.0f;
    float importance = light.GetIntensity() * Luminance(light.GetColor());
    if (light.GetShadowSettings().m_Type != 0)
        importance *= kShadowedDirectionalImportance;
    return importance;
}

// Copies the settings that don't depend on the camera; the caller fills in visibility, bounds and
// fade. The copies are a snapshot: a culling mask changed after this takes effect at the next
// cull, while CullPerObjectLights reads range and position from the light itself.
ActiveLight MakeEntry(Light& light)
{
    ActiveLight entry;
    entry.light = &light;
    entry.lightmapping = EffectiveLightmapping(light);
    entry.cullingMask = light.GetCullingMask();
    entry.hasCookie = light.GetCookie() != nullptr;
    entry.renderMode = light.GetRenderMode();
    entry.type = light.GetType();
    return entry;
}

void AddDirectional(Light& light, ActiveLights& out)
{
    ActiveLight entry = MakeEntry(light);
    entry.shadowsVisible = true;
    entry.onScreen = true;
    // A directional light reaches everywhere, hence the infinite extent and the full-screen
    // rectangle. CullPerObjectLights skips the bounds test for this type.
    const float infinity = std::numeric_limits<float>::infinity();
    entry.bounds = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(infinity, infinity, infinity));
    entry.screenRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    entry.fade = 1.0f;
    entry.offScreen = false;
    out.lights.push_back(entry);
}

// Appends one point or spot entry. The flag and rectangle passed in are a starting point: the
// far-plane and lightmapping checks below can still take a light off screen, but the entry stays
// in the group the caller counts it in.
void AddLocal(const LightCullingParameters& p, const Plane& eyePlane, bool shadowsPossible, const LocalLight& local,
              bool onScreen, const Rectf& rect, ActiveLights& out)
{
    Light& light = *local.light;
    ActiveLight entry = MakeEntry(light);
    entry.onScreen = onScreen;
    entry.offScreen = !onScreen;
    entry.fade = local.fade;
    entry.screenRect = rect;
    const Vector3f& centre = local.sphere.center;
    const float radius = local.sphere.radius;
    const float dist = eyePlane.GetDistanceToPoint(centre);
    float nearest;
    if (light.GetType() == kLightPoint)
    {
        entry.bounds = AABB(centre, Vector3f(radius, radius, radius));
        // The radius is enlarged so that a volume close to the plane already counts as crossing
        // it. With radius 10 and a near plane at 0.3, the light crosses up to a distance of 12.7 +
        // 0.3003 = 13.0003.
        entry.crossesNear = dist - kVolumeCrossingScale * radius <= kNearCrossingSlack * p.nearClip;
        entry.crossesFar = dist + kVolumeCrossingScale * radius >= kFarCrossingSlack * p.farClip;
        nearest = dist - radius;
    }
    else
    {
        Vector3f points[5];
        SpotLightPyramidPoints(light.GetRange(), light.GetCotanHalfSpotAngle(), light.GetLocalToWorldMatrixNoScale(),
                               points);
        MinMaxAABB box;
        float smallest = std::numeric_limits<float>::infinity();
        float largest = -std::numeric_limits<float>::infinity();
        for (const Vector3f& point : points)
        {
            box.Encapsulate(point);
            const float d = eyePlane.GetDistanceToPoint(point);
            smallest = std::min(smallest, d);
            largest = std::max(largest, d);
        }
        entry.bounds = AABB(box.GetCenter(), (box.GetMax() - box.GetMin()) * 0.5f);
        entry.crossesNear = smallest <= kNearCrossingSlack * p.nearClip;
        entry.crossesFar = largest >= kFarCrossingSlack * p.farClip;
        // Both values are lower bounds on the depth of the lit volume, one from the pyramid's
        // points and one from the sphere, so the larger is the tighter. A spot facing away from
        // the camera gains from the first, as its sphere also reaches back towards the viewer.
        nearest = std::max(smallest, dist - radius);
        if (nearest > p.farClip)
        {
            entry.onScreen = false;
            entry.screenRect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
        }
    }

    // Shadows need the nearest lit depth to be inside the shadow distance. The fade sphere and the
    // callback are consulted only when useFadeSphere is set; a null callback accepts the light.
    if (nearest >= p.shadowDistance)
        entry.shadowsVisible = false;
    else
    {
        entry.shadowsVisible = shadowsPossible;
        if (shadowsPossible && p.useFadeSphere)
        {
            // Two spheres touch when their centres are no further apart than the sum of the radii:
            // a fade radius of 50 and a light radius of 10 allow 60. Comparing squares avoids the
            // root.
            const float reach = p.fadeSphereRadius + radius;
            if (SqrMagnitude(centre - p.fadeSphereCenter) > reach * reach)
                entry.shadowsVisible = false;
            else
                entry.shadowsVisible =
                    p.isInShadowRange == nullptr || p.isInShadowRange(entry.bounds, p.shadowRangeContext);
        }
    }
    // An auto-lightmapped light without visible shadows loses its on-screen state and rectangle,
    // yet it is still appended, so that CullPerObjectLights can pick it for objects.
    if (entry.lightmapping == kLightmappingAuto && !entry.shadowsVisible)
    {
        entry.onScreen = false;
        entry.screenRect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    }
    out.lights.push_back(entry);
}
}

// Appends in this order: main light, other directional lights, visible spots, visible points,
// off-screen spots, off-screen points. The counts written to the output describe consecutive runs
// of that order, so a change to one must be matched in the other.
void CullLights(const LightCullingParameters& p, ActiveLights& out)
{
    out.Clear();
    // The plane passes through the camera and faces forward, so a point's distance to it is its
    // view depth. With the camera at z = 5 looking along +z, a point at z = 12 gives 7. The
    // forward vector must have unit length for this to be in world units.
    const Plane eyePlane(p.cameraForward, -Dot(p.cameraPosition, p.cameraForward));
    const bool shadowsPossible = p.shadowDistance > p.nearClip;

    std::vector<Light*> directional;
    std::vector<LocalLight> candidates;
    for (Light* light : GetLightManager().GetAllLights())
    {
        if (light->GetType() == kLightArea || IsBakedOnly(*light) ||
            (light->GetCullingMask() & p.cameraCullingMask) == 0 || light->GetIntensity() < kMinActiveIntensity ||
            !light->IsValidToRender())
            continue;
        switch (light->GetType())
        {
        case kLightDirectional:
            directional.push_back(light);
            break;
        case kLightPoint:
            candidates.push_back({light, Sphere(light->GetWorldPosition(), light->GetRange()), 1.0f});
            break;
        case kLightSpot:
            // The sphere is centred on the tip of the cone, so its radius is the slanted edge, not
            // the range: range 10 at a 30° angle gives 10 × 1.035276 = 10.35.
            candidates.push_back(
                {light, Sphere(light->GetWorldPosition(), light->GetRange() * light->GetInvCosHalfSpotAngle()), 1.0f});
            break;
        default:
            ErrorStringObject("Unsupported light type", light);
            break;
        }
    }

    std::vector<LocalLight> visible;
    std::vector<LocalLight> offScreen;
    for (LocalLight& local : candidates)
    {
        const float d = NearestViolatedPlaneDistance(local.sphere.center, p.planes, p.planeCount);
        const float r = local.sphere.radius;
        if (d < r)
            visible.push_back(local);
        else if (d < 2.0f * r)
        {
            // Fades with the gap between sphere and frustum: radius 10 at distance 15 gives 1 − 5
            // / 10 = 0.5. This branch implies r > 0, since r ≤ d < 2r, so the division is defined.
            // Lights at 2r or beyond are dropped.
            local.fade = 1.0f - (d - r) / r;
            offScreen.push_back(local);
        }
    }

    out.lights.reserve(visible.size() + offScreen.size() + directional.size());

    Light* mainLight = nullptr;
    float bestImportance = 0.0f;
    for (Light* light : directional)
    {
        const float importance = MainLightImportance(*light);
        // The strict comparison gives a tie to the light that comes first in the manager's list.
        if (importance > bestImportance)
        {
            bestImportance = importance;
            mainLight = light;
        }
    }
    if (mainLight != nullptr)
        AddDirectional(*mainLight, out);
    out.hasMainLight = mainLight != nullptr;
    for (Light* light : directional)
        if (light != mainLight)
            AddDirectional(*light, out);
    // Must be taken before any local light is appended.
    out.directionalCount = int(out.lights.size());

    std::vector<LocalLight> movedOffScreen;
    for (int type : {int(kLightSpot), int(kLightPoint)})
        for (const LocalLight& local : visible)
        {
            if (local.light->GetType() != type)
                continue;
            Rectf rect;
            if (!CalculateLightScreenBounds(p.worldToClip, *local.light, local.light->GetLocalToWorldMatrixNoScale(),
                                            rect))
            {
                // The sphere touched the frustum but the tighter shape projects to nothing, so the
                // light is kept as off-screen at full fade: it can still light objects that reach
                // outside the view.
                movedOffScreen.push_back({local.light, local.sphere, 1.0f});
                continue;
            }
            // A sliver is dropped altogether rather than moved off screen. Written as a negated
            // test, it also rejects a rectangle containing NaN.
            if (!(rect.width > kMinScreenRectSize && rect.height > kMinScreenRectSize))
                continue;
            AddLocal(p, eyePlane, shadowsPossible, local, true, rect, out);
            ++(type == kLightSpot ? out.visibleSpotCount : out.visiblePointCount);
        }

    offScreen.insert(offScreen.end(), movedOffScreen.begin(), movedOffScreen.end());
    for (int type : {int(kLightSpot), int(kLightPoint)})
        for (const LocalLight& local : offScreen)
        {
            if (local.light->GetType() != type)
                continue;
            AddLocal(p, eyePlane, shadowsPossible, local, false, Rectf(0.0f, 0.0f, 0.0f, 0.0f), out);
            ++(type == kLightSpot ? out.offScreenSpotCount : out.offScreenPointCount);
        }
}

// Projects a box around a point light, or the pyramid around a spot, and returns its bounds with
// the viewport mapped to 0..1. The result is false when the bounds have no positive extent on
// either axis; a shape flat on one axis still passes, which is why the caller checks the size of
// both.
bool CalculateLightScreenBounds(const Matrix4x4f& m, const Light& light, const Matrix4x4f& lightToWorld, Rectf& rect)
{
    // The sum of the matrix's fourth and third rows is the plane w + z = 0, the near plane of a
    // clip space where z runs from −w to w.
    Plane nearPlane(m.Get(3, 0) + m.Get(2, 0), m.Get(3, 1) + m.Get(2, 1), m.Get(3, 2) + m.Get(2, 2),
                    m.Get(3, 3) + m.Get(2, 3));
    nearPlane.Normalize();
    // Moves the plane slightly further into the view, whatever the sign of its distance. For a
    // camera at the origin with the near plane 0.3 ahead, the distance goes from −0.3 to −0.30003.
    nearPlane.distance -= kNearPlaneShrink * std::fabs(nearPlane.distance);

    Vector3f vertices[24];
    uint8_t counts[6];
    int polygonCount = 0;
    if (light.GetType() == kLightPoint)
    {
        const Vector3f c = light.GetWorldPosition();
        const float r = light.GetRange();
        Vector3f corners[8];
        for (int i = 0; i < 8; ++i)
            corners[i] = c + Vector3f((i & 1) ? r : -r, (i & 2) ? r : -r, (i & 4) ? r : -r);
        // Each bit of a corner's index picks the sign on one axis: corner 5 (binary 101) is +x,
        // −y, +z. Neighbours within a face differ in one bit, so each row walks around the outline
        // instead of crossing it.
        static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        int v = 0;
        for (const auto& face : kFaces)
        {
            for (int corner : face)
                vertices[v++] = corners[corner];
            counts[polygonCount++] = 4;
        }
    }
    else
    {
        Vector3f points[5];
        SpotLightPyramidPoints(light.GetRange(), light.GetCotanHalfSpotAngle(), lightToWorld, points);
        int v = 0;
        for (int i = 1; i <= 4; ++i)
            vertices[v++] = points[i];
        counts[polygonCount++] = 4;
        for (int i = 1; i <= 4; ++i)
        {
            vertices[v++] = points[0];
            vertices[v++] = points[i];
            // Wraps the last side back to the first base point: i = 4 gives 4 % 4 + 1 = 1.
            vertices[v++] = points[i % 4 + 1];
            counts[polygonCount++] = 3;
        }
    }
    MinMaxAABB bounds;
    ProjectClippedPolygonsBounds(counts, polygonCount, vertices, nearPlane, m, bounds);
    const Vector3f& lo = bounds.m_Min;
    const Vector3f& hi = bounds.m_Max;
    // Maps −1..1 to 0..1: x from −0.5 to 0.5 becomes a start of 0.25 and a width of 0.5.
    rect = Rectf((lo.x + 1.0f) * 0.5f, (lo.y + 1.0f) * 0.5f, (hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f);
    return lo.x < hi.x || lo.y < hi.y;
}

// Leaves axisScale untouched when it returns false.
bool GetNonUniformAxisScale(const Matrix4x4f& objectToWorld, Vector3f& axisScale)
{
    float uniformScale = 1.0f;
    if (objectToWorld.ClassifyScale(kAxisScaleTolerance, uniformScale) != kNonUniformScale)
        return false;
    axisScale = Vector3f(Magnitude(objectToWorld.GetAxisX()), Magnitude(objectToWorld.GetAxisY()),
                         Magnitude(objectToWorld.GetAxisZ()));
    return true;
}

// Appends to the output without clearing it. Directional lights need to pass only the lightmap and
// layer tests; local ones face a cheap world box test first, then an exact-shape test in the
// object's space.
void CullPerObjectLights(const ActiveLights& activeLights, const AABB& worldBounds, const AABB& localBounds,
                         const Matrix4x4f& objectToWorld, float inverseScale, uint32_t layerMask, bool lightmapped,
                         bool dualLightmaps, dynamic_array<int32_t>& output)
{
    for (size_t i = 0; i < activeLights.lights.size(); ++i)
    {
        const ActiveLight& active = activeLights.lights[i];
        // Without dual lightmaps, a lightmapped object gets no realtime contribution from auto
        // lights.
        if (lightmapped && active.lightmapping == kLightmappingAuto && !dualLightmaps)
            continue;
        if ((active.cullingMask & layerMask) == 0)
            continue;
        if (active.type == kLightSpot || active.type == kLightPoint)
        {
            if (!IntersectAABBAABB(active.bounds, worldBounds))
                continue;
            const Light& light = *active.light;
            if (active.type == kLightSpot)
            {
                const float range = light.GetRange();
                Matrix4x4f projection, flip, worldToLightFlipped, lightToObject, spotFrustum;
                // The near distance must stay above zero for a valid perspective. The fixed floor
                // takes over below a range of 10, where 10 × 0.00001 equals 0.0001.
                projection.SetPerspectiveCotan(light.GetCotanHalfSpotAngle(),
                                               std::max(range * kMinSpotFrustumNearFraction, kMinSpotFrustumNear),
                                               range);
                flip.SetScale(Vector3f(1.0f, 1.0f, -1.0f));
                MultiplyMatrices4x4(&flip, &light.GetWorldToLocalMatrix(), &worldToLightFlipped);
                MultiplyMatrices4x4(&worldToLightFlipped, &objectToWorld, &lightToObject);
                // The product leads from object space through world and light space to clip space,
                // so the planes extracted from it are already in object space and the local bounds
                // can be tested without being transformed.
                MultiplyMatrices4x4(&projection, &lightToObject, &spotFrustum);
                Plane planes[6];
                ExtractProjectionPlanes(spotFrustum, planes);
                if (!IntersectAABBFrustumFull(localBounds, planes))
                    continue;
            }
            else
            {
                const Vector3f offset = light.GetWorldPosition() - objectToWorld.GetPosition();
                Vector3f axisScale;
                bool touches;
                if (GetNonUniformAxisScale(objectToWorld, axisScale))
                {
                    // In local space the light's sphere would be stretched: the test runs along
                    // the matrix's unit axes instead, where the sphere keeps its range and the
                    // local bounds take the scale.
                    const auto along = [&](const Vector3f& axis, float length) {
                        // An axis scaled to zero has no direction, so the coordinate is set to 0
                        // instead of dividing by zero. For an X axis of (2,0,0) and an offset of
                        // (6,0,0) the result is 12 / 2 = 6, still in world units.
                        return length > 0.0f ? Dot(axis, offset) / length : 0.0f;
                    };
                    const Vector3f position(along(objectToWorld.GetAxisX(), axisScale.x),
                                            along(objectToWorld.GetAxisY(), axisScale.y),
                                            along(objectToWorld.GetAxisZ(), axisScale.z));
                    const AABB scaledBounds(Scale(localBounds.GetCenter(), axisScale),
                                            Scale(localBounds.GetExtent(), axisScale));
                    touches = IntersectAABBSphere(scaledBounds, Sphere(position, light.GetRange()));
                }
                else
                {
                    // The axes carry the scale, so the dot product must be divided by it twice:
                    // once to make the axis unit length, once to reach local units. At scale 2, an
                    // offset of 6 along X gives 12 × 0.25 = 3, and a range of 10 becomes 5.
                    // inverseScale must match the matrix.
                    const float scale2 = inverseScale * inverseScale;
                    const Vector3f local(Dot(objectToWorld.GetAxisX(), offset) * scale2,
                                         Dot(objectToWorld.GetAxisY(), offset) * scale2,
                                         Dot(objectToWorld.GetAxisZ(), offset) * scale2);
                    touches = IntersectAABBSphere(localBounds, Sphere(local, light.GetRange() * inverseScale));
                }
                if (!touches)
                    continue;
            }
        }
        output.push_back(int32_t(i));
    }
}

// Rounds the two edges, not the size, so rectangles that share an edge meet without a gap. A start
// of 10.4 and a width of 5.2 give edges 10 and 16, thus 6 pixels, where rounding the width alone
// would give 5.
void SetLightScissorRect(const Rectf& screenRect, const int viewport[4], bool targetRelative, GfxDevice& device)
{
    const float w = float(viewport[2]);
    const float h = float(viewport[3]);
    float x = screenRect.x * w;
    float y = screenRect.y * h;
    if (!targetRelative)
    {
        x += float(viewport[0]);
        y += float(viewport[1]);
    }
    const float width = screenRect.width * w;
    const float height = screenRect.height * h;
    // Converting a negative float to an unsigned integer is undefined, so such an edge becomes 0
    // first.
    const auto truncateUnsigned = [](float value) { return value < 0.0f ? 0 : int(uint32_t(value)); };
    const int px = int(std::floor(x + 0.5f));
    const int py = int(std::floor(y + 0.5f));
    device.SetScissorRect(px, py, truncateUnsigned(x + width + 0.5f) - px, truncateUnsigned(y + height + 0.5f) - py);
}

// Any value of enabled other than 1 turns the scissor off, and the rectangle is then not read.
void RestoreScissor(int enabled, const int rect[4], GfxDevice& device)
{
    if (enabled == 1)
        device.SetScissorRect(rect[0], rect[1], rect[2], rect[3]);
    else
        device.DisableScissor();
}
