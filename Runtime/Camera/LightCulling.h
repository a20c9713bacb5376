// Light culling for one camera (which registered lights are active, with bounds, screen rects,
// fades and shadow visibility) and per-renderer selection of the active lights that touch it,
// plus the scissor helpers the render paths use for additive lights. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Camera/ActiveLights.h"
#include "Runtime/Camera/SceneVisibilityQueries.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Rectf.h"

class GfxDevice;
class Light;

/// What light culling reads of the camera and of its shadow culling.
struct LightCullingParameters {
    const Plane* planes = nullptr;
    int planeCount = 0;
    uint32_t cameraCullingMask = ~0u;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Vector3f cameraPosition;
    Vector3f cameraForward = Vector3f(0.0f, 0.0f, 1.0f);
    Matrix4x4f worldToClip;
    float shadowDistance = 0.0f;
    bool useFadeSphere = false;
    Vector3f fadeSphereCenter;
    float fadeSphereRadius = 0.0f;
    /// The shadow range test of a light's bounds (consulted only with the fade sphere); null passes.
    bool (*isInShadowRange)(const AABB& bounds, const void* context) = nullptr;
    const void* shadowRangeContext = nullptr;
};

/// Builds the camera's active lights from the light manager's list.
void CullLights(const LightCullingParameters& parameters, ActiveLights& activeLights);
/// The light volume's screen rectangle (viewport fractions); false when the volume clipped by
/// the near plane projects to nothing.
bool CalculateLightScreenBounds(const Matrix4x4f& worldToClip, const Light& light, const Matrix4x4f& lightToWorld,
                                Rectf& rect);
/// The scale a world matrix keeps along each of its local axes (the lengths of its three axis
/// columns) when that scale is not uniform, as the matrices of renderers that keep a non-uniform
/// scale out of their local bounds are (sprites, meshes without vertices on the CPU, meshes drawn
/// with a matrix); false, with nothing written, for a matrix without scale or with a uniform one,
/// whose scale the inverse scale carries.
bool GetNonUniformAxisScale(const Matrix4x4f& objectToWorld, Vector3f& axisScale);
/// Appends the indices of the active lights that affect one renderer.
void CullPerObjectLights(const ActiveLights& activeLights, const AABB& worldBounds, const AABB& localBounds,
                         const Matrix4x4f& objectToWorld, float inverseScale, uint32_t layerMask, bool lightmapped,
                         bool dualLightmaps, dynamic_array<int32_t>& output);
/// Limits drawing to the light's screen rectangle within the viewport (x, y, width, height).
void SetLightScissorRect(const Rectf& screenRect, const int viewport[4], bool targetRelative, GfxDevice& device);
/// Enabled 1 sets the scissor to rect; anything else disables it.
void RestoreScissor(int enabled, const int rect[4], GfxDevice& device);
