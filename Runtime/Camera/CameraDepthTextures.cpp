// The camera's depth and depth-normals textures: the soft-particles keyword, and pool temporaries
// drawn with the built-in depth shaders through replacement rendering.
#include "Runtime/Camera/Camera.h"

#include "Runtime/Camera/CameraFrameQueries.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTexturePool.h"

namespace {
const int kMinDepthTextureShaderCaps = 20;
}

void Camera::UpdateDepthTextures(CullResults& results)
{
    ShaderKeywordSet& keywords = ActiveShaderKeywords();
    // The keyword set is shared by all rendering, so the keyword is switched off before any early
    // return; otherwise a camera that gets no depth texture would keep the state left by the one
    // rendered before it.
    keywords.Disable(kKeywordSoftParticlesOn);
    const CameraFrameQueries& queries = GetCameraFrameQueries();
    const bool soft = queries.softParticles != nullptr && queries.softParticles();
    const int path = CalculateRenderingPath();
    if (soft && path == kRenderPathPrePass)
        keywords.Enable(kKeywordSoftParticlesOn);

    int mode = m_DepthTextureMode;
    if (path == kRenderPathPrePass)
    {
        // On the pre-pass path the requested bits are overruled: depth is drawn here only when the
        // device has no depth-stencil texture, and depth-normals never. With such a texture, a
        // request for both bits ends as neither.
        if (!GetGraphicsCaps().hasDepthStencilTexture)
            mode |= kDepthTexDepthBit;
        else
            mode &= ~kDepthTexDepthBit;
        mode &= ~kDepthTexDepthNormalsBit;
    }
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (mode == 0 || !RenderTexture::IsEnabled() || caps.shaderCaps < kMinDepthTextureShaderCaps ||
        !caps.supportsRenderTextureFormat[kRTFormatDepth])
        return;
    // Off the pre-pass path soft particles need the depth texture, so they are switched on only
    // after the device tests above have passed.
    if (soft && (mode & kDepthTexDepthBit) != 0)
        keywords.Enable(kKeywordSoftParticlesOn);
    if (!IsValidToRender())
        return;
    const bool drew = RenderDepthTextures(results, mode);
    if (drew)
        RenderTexture::SetActive(dynamic_cast<RenderTexture*>(m_CurrentTargetTexture));
}

void Camera::CleanupDepthTextures()
{
    if (m_DepthTexture != nullptr)
        GetRenderTexturePool().ReleaseTemporary(m_DepthTexture);
    if (m_DepthNormalsTexture != nullptr)
        GetRenderTexturePool().ReleaseTemporary(m_DepthNormalsTexture);
    // Clearing both pointers keeps a later call from releasing the same temporaries twice when no
    // new ones were drawn.
    m_DepthTexture = m_DepthNormalsTexture = nullptr;
}
