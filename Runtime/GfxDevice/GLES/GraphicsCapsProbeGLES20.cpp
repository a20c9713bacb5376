/*
 * Probes an ES 2.0 context by filling the entry-point table, running the common probe at level 2,
 * and then adding or overriding flags from extension words. Several colour render formats are
 * decided by building a small framebuffer and asking GL whether it is complete, because a listed
 * extension alone does not settle that. The order matters: the half-float trials use the type the
 * common probe stored, and the buffer-mapping and draw-buffer flags read the entry-point table.
 */
#include "Runtime/GfxDevice/GLES/GraphicsCapsProbeGLES20.h"

#include "Platform/GL/GLES.h"
#include "Runtime/GfxDevice/GLES/GLESConstants.h"
#include "Runtime/GfxDevice/GLES/GLESEntryPoints.h"
#include "Runtime/GfxDevice/GLES/GraphicsCapsProbeGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Image/TextureFormat.h"

#include <algorithm>
#include <vector>

namespace {
const int kShaderLevel30 = 30;
const int kMaxLightsGLES20 = 4;
const int kTrialSize = 8;
const int kMaxDrawBuffersNV = 4;
/// The device generation whose drivers drop blending with a partial colour mask on multisampled
/// surfaces (on the system versions asked below).
const int kFullColorMaskDeviceGeneration = 10;

// Ties an index in the render-format table to the GL format and type its trial texture is made
// with.
struct TrialFormat {
    int renderTextureFormat;
    GLenum format;
    GLenum type;
};
}

bool IsTrialFramebufferComplete(unsigned format, unsigned type)
{
    // The probe has to bind its own objects, so the three bindings it disturbs are remembered
    // first.
    GLint savedFramebuffer = 0, savedRenderbuffer = 0, savedTexture = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &savedFramebuffer);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &savedRenderbuffer);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &savedTexture);
    GLuint framebuffer = 0, renderbuffer = 0, texture = 0;
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &renderbuffer);
    glGenTextures(1, &texture);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    // The depth buffer is attached so that the answer covers colour and depth together, not the
    // colour format alone.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, kTrialSize, kTrialSize);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minification filter expects mipmaps, and this texture only gets level 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // ES 2.0 requires the internal format to equal the pixel format, hence the same value twice.
    // The null pointer allocates storage without uploading pixels.
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), kTrialSize, kTrialSize, 0, format, type, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
    // Has to be read before the attachments are removed, since an empty framebuffer is not
    // complete.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Detaching acts on the bound framebuffer, so it comes before the saved binding is restored.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    // Restoring comes before deleting because deleting a bound object resets its binding to 0.
    glBindTexture(GL_TEXTURE_2D, GLuint(savedTexture));
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(savedFramebuffer));
    glBindRenderbuffer(GL_RENDERBUFFER, GLuint(savedRenderbuffer));
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &renderbuffer);
    glDeleteTextures(1, &texture);
    // A refused format leaves an error behind; it is the answer, not a fault.
    while (glGetError() != GL_NO_ERROR) {
    }
    return complete;
}

void InitGraphicsCapsGLES20(GraphicsCaps& caps, int systemMemoryMB)
{
    // Read before the common probe, which reads its own copy, because the entry-point step already
    // needs the extension list.
    const GLProbeStrings strings = ReadGLProbeStrings();
    FillGLESEntryPointsGLES2(caps, strings.extensions.c_str());
    ProbeGraphicsCapsGLES(caps, 2, systemMemoryMB);
    // The extension list is not logged: player logs are scanned for error words, and driver
    // lists name extensions such as "GL_KHR_no_error".
    LogGLDriverStrings(strings);

    const EngineString& ext = strings.extensions;
    const auto has = [&ext](const char* name) { return HasGLExtensionWord(ext, name); };
    caps.shaderCaps = kShaderLevel30;
    caps.maxLights = kMaxLightsGLES20;
    caps.hasMipLevelBias = has("GL_EXT_texture_lod_bias");
    caps.hasMipMaxLevel = has("GL_APPLE_texture_max_level");
    caps.hasBlendMinMax = has("GL_EXT_blend_minmax");
    caps.hasVertexHalfFloat = has("GL_OES_vertex_half_float");

    bool* formats = caps.supportsTextureFormat;
    // The s3tc extension turns on all three DXT formats, while the narrower ones turn on one each.
    // With only GL_EXT_texture_compression_dxt1 listed, DXT1 is on and DXT3 and DXT5 are off.
    const bool s3tc = has("GL_EXT_texture_compression_s3tc");
    formats[kTexFormatDXT1] = s3tc || has("GL_EXT_texture_compression_dxt1");
    formats[kTexFormatDXT3] = s3tc || has("GL_CHROMIUM_texture_compression_dxt3");
    formats[kTexFormatDXT5] = s3tc || has("GL_CHROMIUM_texture_compression_dxt5");
    formats[kTexFormatBGRA32] = has("GL_APPLE_texture_format_BGRA8888") || has("GL_EXT_texture_format_BGRA8888");
    const bool pvrtc = has("GL_IMG_texture_compression_pvrtc");
    for (int format = kTexFormatPVRTC_RGB2; format <= kTexFormatPVRTC_RGBA4; ++format)
        formats[format] = pvrtc;
    formats[kTexFormatETC1_RGB] = has("GL_OES_compressed_ETC1_RGB8_texture");
    formats[kTexFormatATC_RGB] = formats[kTexFormatATC_RGBA] =
        has("GL_AMD_compressed_ATC_texture") || has("GL_ATI_texture_compression_atitc");
    // Switches off the rest of the table from EAC_R on, so values already in the record do not
    // survive there.
    for (int format = kTexFormatEAC_R; format < kGraphicsCapsTextureFormatCount; ++format)
        formats[format] = false;
    for (int format : {kTexFormatARGB32, kTexFormatBGR24, kTexFormatFormat9})
        formats[format] = false;

    const bool rg = has("GL_EXT_texture_rg");
    // The three packed 16-bit formats are tried on any context. Float and half-float formats join
    // only if both the texture and the colour-buffer extension are listed, and their one- and
    // two-channel forms also need GL_EXT_texture_rg. The list thus holds 3 trials with no
    // extensions and 9 with all of them.
    std::vector<TrialFormat> trials = {{kRTFormatRGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
                                       {kRTFormatARGB4444, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
                                       {kRTFormatARGB1555, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1}};
    if (has("GL_OES_texture_float") && has("GL_EXT_color_buffer_float")) {
        trials.push_back({kRTFormatARGBFloat, GL_RGBA, GL_FLOAT});
        if (rg) {
            trials.push_back({kRTFormatRFloat, GL_RED_EXT, GL_FLOAT});
            trials.push_back({kRTFormatRGFloat, GL_RG_EXT, GL_FLOAT});
        }
    }
    if (has("GL_OES_texture_half_float") && has("GL_EXT_color_buffer_half_float")) {
        trials.push_back({kRTFormatARGBHalf, GL_RGBA, GLenum(caps.halfFloatType)});
        if (rg) {
            trials.push_back({kRTFormatRHalf, GL_RED_EXT, GLenum(caps.halfFloatType)});
            trials.push_back({kRTFormatRGHalf, GL_RG_EXT, GLenum(caps.halfFloatType)});
        }
    }
    // Only formats in the list are written; a format that was not tried keeps the value the record
    // already had.
    for (const TrialFormat& trial : trials)
        caps.supportsRenderTextureFormat[trial.renderTextureFormat] =
            IsTrialFramebufferComplete(trial.format, trial.type);
    // Decided by the extension word alone, without a trial framebuffer.
    caps.supportsRenderTextureFormat[kRTFormatR8] = rg;

    const GLESEntryPoints& entries = GetGLESEntryPoints();
    caps.hasNVDepthNonlinear = has("GL_NV_depth_nonlinear");
    caps.hasDepth24 = has("GL_OES_depth24");
    // Mapping is useless without unmapping, so both entry points must be present as well as the
    // extension word.
    caps.hasMapBuffer = has("GL_OES_mapbuffer") && entries.mapBuffer != nullptr && entries.unmapBuffer != nullptr;
    caps.hasMapBufferRange =
        has("GL_EXT_map_buffer_range") && entries.mapBufferRange != nullptr && entries.unmapBuffer != nullptr;
    caps.hasNVDrawBuffers =
        has("GL_NV_draw_buffers") && has("GL_NV_fbo_color_attachments") && entries.drawBuffers != nullptr;
    // Without the NV extensions the count is exactly 1. With them the limit is held to 1 to 4, so
    // a reported 8 gives 4.
    caps.maxMRTs = caps.hasNVDrawBuffers ? std::clamp(GLInteger(GL_MAX_DRAW_BUFFERS_NV, 1), 1, kMaxDrawBuffersNV) : 1;
    const GfxPlatformQueries& platform = GetGfxPlatformQueries();
    // The platform hooks are optional, so each pointer is tested before its call, and the version
    // range is asked only once the device generation matches.
    caps.needsFullColorMaskWhenBlending =
        platform.deviceGeneration != nullptr && platform.deviceGeneration() == kFullColorMaskDeviceGeneration &&
        platform.systemVersionInRange != nullptr && platform.systemVersionInRange("4.3", "5.0");
    caps.hasDiscardFramebuffer = has("GL_EXT_discard_framebuffer") && entries.discardFramebuffer != nullptr;
    caps.hasHalfFloatLinear = has("GL_OES_texture_half_float_linear");
}
