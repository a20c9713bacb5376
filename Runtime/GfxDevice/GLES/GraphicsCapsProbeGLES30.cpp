/*
 * Probes an ES 3.0 context: the entry-point table and the common probe come first, then flags and
 * both format tables are overwritten with level 3 answers. Features that ES 3.0 guarantees are set
 * outright, and the others follow extension words. No trial framebuffers are built here. The
 * overrides must stay after the common probe, which writes some of the same fields and sets the
 * vendor flags read at the end.
 */
#include "Runtime/GfxDevice/GLES/GraphicsCapsProbeGLES30.h"

#include "Platform/GL/GLES.h"
#include "Runtime/GfxDevice/GLES/GLESConstants.h"
#include "Runtime/GfxDevice/GLES/GLESEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GraphicsCapsProbeGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Image/TextureFormat.h"

#include <algorithm>

namespace {
const int kApiLevel = 3;

}

void InitGraphicsCapsGLES30(GraphicsCaps& caps, int systemMemoryMB)
{
    FillGLESEntryPointsGLES3();
    caps.hasMultiSample = true;
    ProbeGraphicsCapsGLES(caps, kApiLevel, systemMemoryMB);
    const GLProbeStrings strings = ReadGLProbeStrings();
    LogGLDriverStrings(strings);
    const EngineString& ext = strings.extensions;
    const auto has = [&ext](const char* name) { return HasGLExtensionWord(ext, name); };

    // The anisotropy limit is an extension enum, so it is queried only when the extension is
    // listed. Otherwise the level is 1, and a smaller answer is also raised to 1.
    caps.maxAnisoLevel = caps.hasAnisoFilter ? std::max(1, GLInteger(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, 1)) : 1;
    caps.hasMipLevelBias = true;
    caps.hasMipMaxLevel = true;
    caps.hasBlendMinMax = true;
    caps.hasRenderToMipmaps = false;
    caps.hasVertexHalfFloat = true;
    caps.disableSoftShadows = false;
    caps.hasMultisampleRenderToTexture = false;

    bool* formats = caps.supportsTextureFormat;
    // Starts from an empty table, so a sampled format not named below stays off whatever the
    // record held before.
    std::fill(formats, formats + kGraphicsCapsTextureFormatCount, false);
    for (int format = kTexFormatAlpha8; format <= kTexFormatRGBA4444; ++format)
        formats[format] = true;
    const bool s3tc = has("GL_EXT_texture_compression_s3tc");
    formats[kTexFormatDXT1] = s3tc || has("GL_EXT_texture_compression_dxt1");
    formats[kTexFormatDXT3] = s3tc || has("GL_CHROMIUM_texture_compression_dxt3");
    formats[kTexFormatDXT5] = s3tc || has("GL_CHROMIUM_texture_compression_dxt5");
    formats[kTexFormatBGRA32] = has("GL_APPLE_texture_format_BGRA8888");
    const bool pvrtc = has("GL_IMG_texture_compression_pvrtc");
    for (int format = kTexFormatPVRTC_RGB2; format <= kTexFormatPVRTC_RGBA4; ++format)
        formats[format] = pvrtc;
    formats[kTexFormatETC1_RGB] = true;
    formats[kTexFormatATC_RGB] = formats[kTexFormatATC_RGBA] =
        has("GL_AMD_compressed_ATC_texture") || has("GL_ATI_texture_compression_atitc");
    // EAC and ETC2 are part of core ES 3.0, so no extension is asked for. The loop relies on these
    // enum values being consecutive.
    for (int format = kTexFormatEAC_R; format <= kTexFormatETC2_RGBA8; ++format)
        formats[format] = true;
    // One extension word decides the whole run of ASTC block sizes.
    const bool astc = has("GL_KHR_texture_compression_astc_ldr");
    for (int format = kTexFormatASTC_4x4; format <= kTexFormatASTC_12x12_B; ++format)
        formats[format] = astc;

    bool* renderFormats = caps.supportsRenderTextureFormat;
    const bool floatBuffers = has("GL_EXT_color_buffer_float");
    // Render formats work the other way round from sampled ones: all start on, and exceptions are
    // taken out afterwards.
    for (int format = 0; format < kRTFormatCount; ++format)
        renderFormats[format] = true;
    renderFormats[10] = false;
    // All six float and half-float formats depend on this one extension; without it they are all
    // off.
    for (int format : {kRTFormatARGBHalf, kRTFormatARGBFloat, kRTFormatRGFloat, kRTFormatRGHalf, kRTFormatRFloat,
                       kRTFormatRHalf})
        renderFormats[format] = floatBuffers;

    caps.maxUniformBlockSize = GLInteger(GL_MAX_UNIFORM_BLOCK_SIZE, 0);
    caps.maxVertexUniformComponents = GLInteger(GL_MAX_VERTEX_UNIFORM_COMPONENTS, 0);
    caps.useMappedBufferWrites = !caps.isAdreno;
    caps.hasTransformFeedbackSkinning = true;
    caps.useUniformBufferSkinning = !caps.isAdreno;
    caps.avoidMappedDynamicBuffers = caps.isAdreno;
}
