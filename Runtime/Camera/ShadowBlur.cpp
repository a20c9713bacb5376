/*
 * Draws one full-screen quad that samples a shadow texture at eight offsets and writes to a
 * temporary from the pool. BlurScreenSpaceShadowMap publishes the parameters, makes the result
 * active, chooses a material, stores the offsets in it and then draws. Past the opening null
 * check, source goes back to the pool on both return paths, so the caller must not use it
 * afterwards. The two materials are remembered between calls.
 */
#include "Runtime/Camera/ShadowBlur.h"

#include <algorithm>

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderingDeviceOperations.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/GlobalPropertySheet.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Textures/GLTextureSettings.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTexturePool.h"

namespace {
const char* const kBlurShader = "Hidden/Shadow-ScreenBlur";
const char* const kRotatedBlurShader = "Hidden/Shadow-ScreenBlurRotated";
const int kBlurTapCount = 8;
const float kBlurTaps[kBlurTapCount][2] = {{-0.957152f, -0.387798f}, {-0.799006f, 0.953368f},
                                           {0.940856f, 0.726248f},   {0.59923f, -0.8810998f},
                                           {-0.288248f, -0.8555254f}, {0.038728f, 0.890072f},
                                           {0.9541f, -0.130284f},     {-0.455428f, 0.317178f}};
const float kRotatedRadiusScale = 0.8f;
const float kReferenceWidth = 640.0f;
const float kReferenceHeight = 480.0f;
const float kMaxScreenScale = 2.0f;
const int kCameraPixelSize = -1;
const int kNoDepthBuffer = 0;
const int kBlurReadWrite = 1;
const uint32_t kBlurTargetFlags = 12;

// Instance IDs are kept rather than pointers, so a material that no longer exists resolves to null
// and BlurMaterial makes a new one. An ID of 0 stands for none.
int32_t s_BlurMaterials[2] = {0, 0};

Material* BlurMaterial(int which)
{
    if (Material* material = PPtr<Material>(s_BlurMaterials[which]))
        return material;
    ScriptMapper* mapper = GetScriptMapperPtr();
    Shader* shader = mapper != nullptr ? mapper->FindShader(EngineString(which == 0 ? kBlurShader : kRotatedBlurShader))
                                       : nullptr;
    // Nothing is remembered on this path, so a later call looks for the shader again.
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateMaterial(shader, kHideAndDontSaveHideFlags);
    s_BlurMaterials[which] = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}
}

void ResetShadowBlurMaterials()
{
    s_BlurMaterials[0] = s_BlurMaterials[1] = 0;
}

float ShadowBlurScreenScale(int viewportWidth, int viewportHeight)
{
    // The factor is a ratio of areas, not of lengths. 800 × 600 gives 1.25 × 1.25 = 1.5625, 1280 ×
    // 720 gives 2 × 1.5 = 3 and is held to 2, and 320 × 240 gives 0.25 and is raised to 1.
    const float area = (float(viewportWidth) / kReferenceWidth) * (float(viewportHeight) / kReferenceHeight);
    return area < 1.0f ? 1.0f : std::min(kMaxScreenScale, area);
}

Vector4f ShadowBlurParams(float farClip, float softnessFade)
{
    // farClip must not be 0. A far clip of 100 with a fade of 1 gives 0.002 and 0.04.
    return Vector4f(0.2f / farClip, 4.0f * softnessFade / farClip, 0.0f, 0.0f);
}

Vector4f ShadowBlurTapOffset(int tap, float radius, float texelWidth, float texelHeight)
{
    // The tap is not range-checked. Tap 0 with radius 2 and a texel width of 0.001 gives x =
    // -0.957152 × 2 × 0.001, about -0.0019.
    return Vector4f(kBlurTaps[tap][0] * radius * texelWidth, kBlurTaps[tap][1] * radius * texelHeight, 0.0f, 0.0f);
}

RenderTexture* BlurScreenSpaceShadowMap(RenderTexture* source, float farClip, float softness, float softnessFade)
{
    GfxDevice* device = GetGfxDevice();
    RenderTexturePool* pool = GetRenderTexturePoolPtr();
    if (device == nullptr || pool == nullptr || source == nullptr)
        return nullptr;
    const FastPropertyName kBlurParams("orvel_ShadowBlurParams");
    const FastPropertyName kMainTex("_MainTex");
    const FastPropertyName kOffsets[kBlurTapCount] = {
        FastPropertyName("_BlurOffsets0"), FastPropertyName("_BlurOffsets1"), FastPropertyName("_BlurOffsets2"),
        FastPropertyName("_BlurOffsets3"), FastPropertyName("_BlurOffsets4"), FastPropertyName("_BlurOffsets5"),
        FastPropertyName("_BlurOffsets6"), FastPropertyName("_BlurOffsets7")};

    const Vector4f params = ShadowBlurParams(farClip, softnessFade);
    if (Quelmar::PropertySheet* globals = GetGlobalProperties())
        globals->SetVector4(kBlurParams, params.x, params.y, params.z, params.w);
    // With nearest filtering a tap reads one texel's value instead of a mix of its neighbours.
    source->SetFilterMode(kTexFilterNearest);

    RenderTexture* result = pool->GetTemporary(kCameraPixelSize, kCameraPixelSize, kNoDepthBuffer, kRTFormatARGB32, 0,
                                               kBlurReadWrite, 1);
    if (result == nullptr)
    {
        pool->ReleaseTemporary(source);
        return nullptr;
    }
    RenderTexture::SetActive(result, 0, 0, kBlurTargetFlags);
    // The mode is read before it is switched off, so that the caller's setting can be put back
    // after the draw.
    const bool overrideMode = device->GetOverrideMode();
    device->SetOverrideMode(false);

    const int* viewport = GetRenderManager().GetCurrentViewport();
    Material* plain = BlurMaterial(0);
    Material* rotated = BlurMaterial(1);
    Material* material = plain;
    // The rotated shader wins when it is supported, with a radius reduced to 0.8: a softness of 2
    // becomes 1.6. Otherwise the plain material stays chosen, which may be null.
    if (rotated != nullptr && rotated->GetShader() != nullptr && rotated->GetShader()->IsSupported())
    {
        material = rotated;
        softness *= kRotatedRadiusScale;
    }
    const float radius = softness * ShadowBlurScreenScale(viewport[2], viewport[3]);
    if (material != nullptr)
        for (int tap = 0; tap < kBlurTapCount; ++tap)
        {
            const Vector4f offset =
                ShadowBlurTapOffset(tap, radius, source->GetTexelSizeX(), source->GetTexelSizeY());
            // These values must be in the material before SetPass below applies it for the draw.
            material->SetColor(kOffsets[tap], ColorRGBA(offset.x, offset.y, offset.z, offset.w));
        }

    {
        // The block bounds this scope: the full-screen projection and identity view set inside it
        // are undone at the closing brace, before the function returns.
        DeviceMVPMatricesState saved(*device);
        const float clearColor[4] = {1.0f, 0.0f, 1.0f, 0.0f};
        device->Clear(kGfxClearColor, clearColor, 1.0f, 0);
        // Passing true for noOffset makes the projection exactly 0..1, the range of the quad's
        // corners.
        LoadFullScreenOrthoMatrix(*device, -1.0f, 100.0f, true);
        // Without a blur shader the draw is skipped and the cleared texture returned.
        if (material != nullptr)
        {
            material->SetTexture(kMainTex, source);
            material->SetPass(0, material->GetActiveSubShaderIndex());
            device->ImmediateBegin(kPrimitiveQuads);
            const float corners[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}};
            for (const auto& corner : corners)
            {
                device->ImmediateTexCoord(0, corner[0], corner[1], 0.0f);
                device->ImmediateVertex(corner[0], corner[1], 0.0f);
            }
            device->ImmediateEnd();
        }
        // Released only after the draw has sampled it, since the pool may hand the texture out
        // again.
        pool->ReleaseTemporary(source);
    }
    device->SetOverrideMode(overrideMode);
    return result;
}
