// Shadow maps: the map of one light for one camera (size and format from the light, the view and
// the device's memory; the casters culled and drawn with their shadow-caster passes into
// orthographic splits, a spot frustum or six cube faces) with its world-to-shadow matrices, and
// the receiver side: the shadow keywords, the light's shadow data and fade vectors and the
// per-split parameters. Maps are temporaries of the render-texture pool that the caller releases.
// Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/Vector4f.h"

class BaseRenderer;
class Camera;
class RenderTexture;
struct ActiveLight;
struct GraphicsCaps;
struct VertexChannelBindings;

/// Render-texture format codes of shadow maps.
enum { kShadowMapFormatCube = 0, kShadowMapFormatDepth = 1, kShadowMapFormatNative = 3 };

/// The property ID of "_ShadowProjectionParams" is taken; the keywords have fixed indices.
void RegisterShadowKeywords();
/// "SHADOWS_OFF" on, the other six shadow keywords off.
void ResetShadowKeywords();
void SetShadowKeywords(int lightType, int shadowType, bool screenSpace, bool softShadows);
bool IsShadowRenderingSupported();
bool AreSoftShadowsEnabled();

/// Split boundaries as camera distances (d) and shadow-range fractions (f), count + 1 each.
void CalculateCascadeSplits(float nearPlane, float farPlane, int count, float d[], float f[]);
/// The map size before the memory fit: the view (W × H) for directional lights, the light's
/// screen rectangle (fractions w × h) for spot and point lights, divided by 2^shift.
int CalculateShadowMapSize(int lightType, float viewWidth, float viewHeight, float rectWidth, float rectHeight,
                           int shift, const GraphicsCaps& caps);
/// kShadowMapFormat*, or -1 when the light can have no map on the device.
int ChooseShadowMapFormat(int lightType, const GraphicsCaps& caps);
/// Halves the size until the map takes less than 30 percent of the video memory not in use;
/// false when a side would drop below 10 first or ends below 5.
bool FitShadowMapToMemoryBudget(int& width, int& height, int format, bool cube, float videoMemoryMB,
                                int64_t bytesInUse);

/// The light's map for the receivers in receiverBounds, or null (nothing stays allocated).
/// outMatrices: world-to-shadow of each split (matrix 0 for a spot light); zero after the last.
RenderTexture* RenderShadowMap(ShadowCullingData& data, const ActiveLight& activeLight,
                               const MinMaxAABB& receiverBounds, Matrix4x4f outMatrices[kMaxShadowCascades]);
/// Draws the casters whose split mask has the bit into the current target.
void RenderShadowCasters(int splitIndex, const ShadowCasters& casters, const ShadowCasterPasses& passes,
                         const ShadowCullingData& data);

float GetShadowSphereOffset(const Camera& camera);
/// The stable-fit fade sphere; false (outputs untouched) with close fit.
bool ComputeShadowFadeSphere(const Camera& camera, Vector3f& centre, float& radius);
void ComputeLightShadowData(const Camera& camera, float shadowStrength, Vector4f& data, Vector4f& fadeCenterAndType);
void SetCascadeShadowParameters(const Matrix4x4f matrices[kMaxShadowCascades],
                                const float splitDistances[kMaxShadowCascades + 1],
                                const Vector4f splitSpheres[kMaxShadowCascades]);

/// How casters reach the batch renderer; installed by the renderers. Without it each caster is
/// drawn at once.
struct ShadowCasterBatchFunctions {
    void (*add)(BaseRenderer& renderer, int subsetIndex, const VertexChannelBindings* channels,
                const Matrix4x4f& matrix, int transformType) = nullptr;
    void (*flush)() = nullptr;
    /// The renderer's own property overrides, before its draw.
    void (*applyProperties)(BaseRenderer& renderer) = nullptr;
};
void SetShadowCasterBatchFunctions(const ShadowCasterBatchFunctions& functions);
