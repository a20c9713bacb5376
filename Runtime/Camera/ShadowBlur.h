// The screen-space shadow blur: one full-screen pass of an eight-tap kernel over a light's
// collected screen-space shadow term, its radius following the light's softness and the screen
// size. Main thread only.
#pragma once

#include "Runtime/Core/Math/Vector4f.h"

class RenderTexture;

/// The blur kernel's radius factor for a viewport: 1 up to 640 × 480, growing with the area up to 2.
float ShadowBlurScreenScale(int viewportWidth, int viewportHeight);
/// "orvel_ShadowBlurParams" for the camera's far clip distance and the light's softness fade.
Vector4f ShadowBlurParams(float farClip, float softnessFade);
/// The offset of tap 0..7 for a radius and the source's texel size.
Vector4f ShadowBlurTapOffset(int tap, float radius, float texelWidth, float texelHeight);

/// A new pool temporary holding the blurred term (the active target on return); source goes back
/// to the pool. Without either blur shader the result is the cleared texture.
RenderTexture* BlurScreenSpaceShadowMap(RenderTexture* source, float farClip, float softness, float softnessFade);
/// Forgets the two blur materials kept between renders (they are looked up again by shader name).
void ResetShadowBlurMaterials();
