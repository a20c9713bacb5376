/*
 * Turns the driver's strings, extension list and integer limits into a GraphicsCaps record.
 * ProbeGraphicsCapsGLES runs the steps in a fixed order: it reads the strings, derives flags from
 * them, loads optional entry points and narrows some flags by them, then queries the GL limits.
 * Later steps use fields that earlier ones wrote, such as hasMultiSample and maxSamplesQuery, so
 * they cannot be swapped freely. Extension tests end in one whole-word search, run on a list the
 * caller passes or on the list this file keeps between calls.
 */
#include "Runtime/GfxDevice/GLES/GraphicsCapsProbeGLES.h"

#include "Platform/GL/GLES.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/GfxDevice/GLES/GLESConstants.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/ShaderBinaryCacheGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>

namespace {
const char* const kUnknownString = "<unknown>";
const char* const kNoDriverLibrary = "n/a";
const int kGLESShaderCaps = 30;
const int kGLESMaxLights = 4;
const int kMaxTextureUnits = 16;
const int kMaxColorAttachments = 4;
const int kMaxGLES3VertexAttribs = 11;

// glGetString answers null when it fails, for example without a current context, and a string must
// not be built from a null pointer, so the fallback stands in.
EngineString GLString(GLenum name, const char* fallback)
{
    const GLubyte* text = glGetString(name);
    return text != nullptr ? EngineString(reinterpret_cast<const char*>(text)) : EngineString(fallback);
}

}

GLProbeStrings ReadGLProbeStrings()
{
    GLProbeStrings strings;
    strings.renderer = GLString(GL_RENDERER, kUnknownString);
    strings.vendor = GLString(GL_VENDOR, kUnknownString);
    strings.version = GLString(GL_VERSION, kUnknownString);
    // Kept as its own flag because the fallback below makes a null answer and a truly empty list
    // look the same in the extensions field.
    strings.extensionsMissing = glGetString(GL_EXTENSIONS) == nullptr;
    strings.extensions = GLString(GL_EXTENSIONS, "");
    return strings;
}

bool HasGLExtensionWord(const EngineString& extensions, const char* name)
{
    // An empty name would match at the first position, and a name with a blank could match across
    // two neighbouring list entries.
    if (name == nullptr || name[0] == '\0' || std::strchr(name, ' ') != nullptr)
        return false;
    const size_t length = std::strlen(name);
    // A hit inside a longer name does not end the search. Looking for "GL_OES_depth_texture" in
    // "GL_OES_depth_texture_cube_map GL_OES_depth_texture", the hit at 0 fails because '_' follows
    // it, and the hit at 30 ends exactly at the list's end and counts.
    for (size_t at = extensions.find(name); at != EngineString::npos; at = extensions.find(name, at + 1)) {
        // The position test comes first so that a hit at 0 does not index in front of the string.
        const bool startsWord = at == 0 || extensions[at - 1] == ' ';
        const bool endsWord = at + length == extensions.size() || extensions[at + length] == ' ';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

namespace {
EngineString s_KeptExtensions;
// Separate from the string so that an empty but valid answer also counts as read and is not asked
// for again.
bool s_ExtensionsKept = false;
}

bool QueryGLExtension(const char* name)
{
    if (!s_ExtensionsKept) {
        const GLubyte* extensions = glGetString(GL_EXTENSIONS);
        if (extensions == nullptr)
            return false;
        s_KeptExtensions = reinterpret_cast<const char*>(extensions);
        s_ExtensionsKept = true;
    }
    return HasGLExtensionWord(s_KeptExtensions, name);
}

void ForgetGLExtensionList()
{
    s_KeptExtensions.clear();
    s_ExtensionsKept = false;
}

// Reads three blank-separated words and returns what follows them. "OpenGL ES 3.0 Mesa 10.1" gives
// "Mesa 10.1", while "OpenGL ES-CM 1.1" gives "n/a" because its second word is not exactly "ES".
EngineString ParseDriverLibraryString(const EngineString& version)
{
    std::istringstream words(version);
    std::string api, es, number;
    words >> api >> es >> number;
    // The empty test guards number[0], and the cast keeps isdigit defined for bytes above 127.
    // Only the first six characters of the first word are compared.
    if (api.compare(0, 6, "OpenGL") != 0 || es != "ES" || number.empty() ||
        !std::isdigit(static_cast<unsigned char>(number[0])))
        return kNoDriverLibrary;
    std::string rest;
    std::getline(words, rest);
    const size_t start = rest.find_first_not_of(' ');
    // A well-formed version with nothing after the number, such as "OpenGL ES 2.0", gives an empty
    // string rather than "n/a".
    return start == std::string::npos ? EngineString() : EngineString(rest.substr(start));
}

void ProbeGraphicsCapsFromStrings(GraphicsCaps& caps, int apiLevel, const GLProbeStrings& strings)
{
    const EngineString& ext = strings.extensions;
    const bool gles3 = apiLevel >= 3;
    caps.rendererString = strings.renderer;
    caps.vendorString = strings.vendor;
    caps.driverVersionString = strings.version;
    caps.fixedVersionString = strings.version;
    caps.driverLibraryString = ParseDriverLibraryString(strings.version);
    caps.shaderCaps = kGLESShaderCaps;
    caps.maxLights = kGLESMaxLights;

    caps.isPowerVR = Contains(strings.renderer, "PowerVR");
    caps.isMali = Contains(strings.renderer, "Mali");
    caps.isAdreno = Contains(strings.renderer, "Adreno");
    caps.isTegra = Contains(strings.renderer, "Tegra");
    // Every device is treated as one with the PowerVR quirks.
    caps.isPowerVR = true;

    caps.hasRenderToTexture = true;
    caps.hasRenderToCubemap = true;
    caps.hasAllBlendFactors = caps.hasSeparateAlphaBlend = caps.hasBlendSubtract = true;
    caps.hasShadowCollectorPass = false;
    caps.hasRGBMLightmaps = false;
    caps.clearRenderTargetOnFirstUse = true;
    // A first answer from the list alone; ProbeGLFunctionCaps later overwrites it with one that
    // also requires the marker entry points.
    caps.hasDebugMarker = HasGLExtensionWord(ext, "GL_EXT_debug_marker");
    caps.hasAnisoFilter = HasGLExtensionWord(ext, "GL_EXT_texture_filter_anisotropic");
    caps.supportsRenderTextureFormat[kRTFormatARGB32] = true;
    // At API level 3 these features are set from the level itself; below it, most of the same
    // flags have to be earned through extension words.
    if (gles3) {
        caps.hasPackedDepthStencil = caps.hasStencilInDepthTexture = caps.hasTwoSidedStencil = true;
        caps.hasNativeDepthTexture = caps.hasDepthStencilTexture = caps.hasNativeShadowMap = true;
        caps.hasSRGBReadWrite = false;
        caps.npot = caps.npotRT = 2;
        caps.has3DTextures = true;
        caps.hasUniformBuffers = true;
        caps.useHighPrecisionFragment = true;
        caps.hasMultiSample = true;
        caps.maxSamplesQuery = kMaxSamplesQueryDefault;
        // Adreno gets the opposite choice on both lines: no mapped writes and no uniform buffer
        // skinning, but mapped dynamic buffers avoided. This relies on isAdreno having been set
        // above.
        caps.useMappedBufferWrites = caps.useUniformBufferSkinning = !caps.isAdreno;
        caps.avoidMappedDynamicBuffers = caps.isAdreno;
        caps.isMaliEmulator = Contains(strings.renderer, "Mali OpenGL ES Emulator");
        caps.supportsRenderTextureFormat[kRTFormatDepth] = true;
        caps.supportsRenderTextureFormat[kRTFormatShadowMap] = true;
    } else {
        caps.hasPackedDepthStencil = HasGLExtensionWord(ext, "GL_OES_packed_depth_stencil");
        // Adreno needs a second extension here. With only GL_OES_packed_depth_stencil listed, an
        // Adreno renderer gets false and a Mali renderer gets true.
        caps.hasStencilInDepthTexture =
            caps.hasPackedDepthStencil && !(caps.isAdreno && !HasGLExtensionWord(ext, "GL_OES_depth_texture_cube_map"));
        caps.hasTwoSidedStencil = caps.hasPackedDepthStencil;
        caps.hasNativeDepthTexture =
            HasGLExtensionWord(ext, "GL_OES_depth_texture") || HasGLExtensionWord(ext, "GL_GOOGLE_depth_texture");
        // Combines the two flags just computed, so it has to stay below them.
        caps.hasDepthStencilTexture = caps.hasStencilInDepthTexture && caps.hasNativeDepthTexture;
        caps.hasNativeShadowMap = HasGLExtensionWord(ext, "GL_EXT_shadow_samplers");
        caps.hasSRGBReadWrite = HasGLExtensionWord(ext, "GL_EXT_sRGB") && HasGLExtensionWord(ext, "GL_NV_sRGB_formats");
        caps.npot = HasGLExtensionWord(ext, "GL_OES_texture_npot") ||
                            HasGLExtensionWord(ext, "GL_ARB_texture_non_power_of_two")
                        ? 2
                        : 1;
        caps.npotRT = caps.npot;
        caps.useHighPrecisionFragment = caps.isTegra || caps.isAdreno;
        caps.hasRenderToMipmaps = true;
        caps.disableSoftShadows = true;
        caps.useClientIndexArrays = true;
        caps.dropNearZeroAlphaTest = caps.isPowerVR || caps.isAdreno;
        caps.useClientArraysForDynamic = caps.isPowerVR || caps.isAdreno || caps.isMali;
        caps.flushAfterTextureUpload = (caps.isPowerVR || caps.isAdreno) && caps.isAdreno;
        // The depth and shadow-map render formats mirror the flags derived above, so the format
        // table and the flags cannot disagree.
        caps.supportsRenderTextureFormat[kRTFormatDepth] = caps.hasNativeDepthTexture;
        caps.supportsRenderTextureFormat[kRTFormatShadowMap] = caps.hasNativeShadowMap;
        for (int format : {kTexFormatARGB32, kTexFormatBGR24, kTexFormatFormat9})
            caps.supportsTextureFormat[format] = false;
    }
}

// Must run after ProbeGraphicsCapsFromStrings, whose hasDebugMarker it replaces. A listed
// extension whose entry point is null counts as absent, so code that checks the flag does not call
// through a null pointer.
void ProbeGLFunctionCaps(GraphicsCaps& caps, const EngineString& extensions, const GLESCommonFunctions& functions)
{
    caps.hasDebugMarker = HasGLExtensionWord(extensions, "GL_EXT_debug_marker") &&
                          functions.pushGroupMarker != nullptr && functions.popGroupMarker != nullptr;
    caps.hasAlphaTestQCOM = HasGLExtensionWord(extensions, "GL_QCOM_alpha_test") && functions.alphaFuncQCOM != nullptr;
    caps.hasKHRDebug = HasGLExtensionWord(extensions, "GL_KHR_debug") && functions.debugMessageControl != nullptr &&
                       functions.debugMessageCallback != nullptr;
    caps.useBufferDataForUpdates = false;
}

// One console line each, like the device's creation line: no file and line of the report.
void LogGLDriverStrings(const GLProbeStrings& strings)
{
    PrintToConsole("Renderer: %s\n", strings.renderer.c_str());
    PrintToConsole("Vendor:   %s\n", strings.vendor.c_str());
    PrintToConsole("Version:  %s\n", strings.version.c_str());
}

void LogGLProbeStrings(const GLProbeStrings& strings)
{
    LogGLDriverStrings(strings);
    // Tests the flag and not the length, so an empty list is not reported as a failure.
    if (strings.extensionsMissing)
        LogString("glGetString(GL_EXTENSIONS) - failure");
    else
        PrintLongTextToConsole(strings.extensions.c_str());
}

void ProbeGraphicsCapsGLES(GraphicsCaps& caps, int apiLevel, int systemMemoryMB, GLESCommonFunctions* functions)
{
    const GLProbeStrings strings = ReadGLProbeStrings();
    ProbeGraphicsCapsFromStrings(caps, apiLevel, strings);
    // The lookup goes into a local table because the flags need it even when the caller passes no
    // table to fill.
    GLESCommonFunctions found;
    LoadCommonGLFunctions(found);
    ProbeGLFunctionCaps(caps, strings.extensions, found);
    if (functions != nullptr)
        *functions = found;
    LoadProgramBinaryFunctions(apiLevel);
    caps.hasProgramBinary = SetupShaderBinaryCache(apiLevel, strings.renderer, strings.extensions);
    caps.videoMemoryMB = ComputeVideoMemoryMB(systemMemoryMB);
    const int units = GLInteger(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, kMaxTextureUnits);
    // Keeps the unit count within 1 to 16: a driver reporting 32 gives 16, and one reporting 0
    // gives 1.
    caps.maxTexUnits = caps.maxTexImageUnits = caps.maxTexCoords = std::max(1, std::min(units, kMaxTextureUnits));
    caps.maxTextureSize = GLInteger(GL_MAX_TEXTURE_SIZE, caps.maxTextureSize);
    caps.maxCubeMapSize = GLInteger(GL_MAX_CUBE_MAP_TEXTURE_SIZE, caps.maxCubeMapSize);
    caps.maxRenderTextureSize = GLInteger(GL_MAX_RENDERBUFFER_SIZE, caps.maxRenderTextureSize);
    caps.maxVertexAttribs = GLInteger(GL_MAX_VERTEX_ATTRIBS, 0);
    caps.maxVaryings = GLInteger(GL_MAX_VARYING_VECTORS, 0);
    caps.maxVertexTextureUnits = GLInteger(GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS, 0);
    if (apiLevel >= 3) {
        // Caps applied only at level 3: 16 reported attributes become 11, and 8 colour attachments
        // become 4. At level 2 maxMRTs is left untouched here.
        caps.maxVertexAttribs = std::min(caps.maxVertexAttribs, kMaxGLES3VertexAttribs);
        caps.maxMRTs = std::min(GLInteger(GL_MAX_COLOR_ATTACHMENTS, 1), kMaxColorAttachments);
        caps.halfFloatType = GL_HALF_FLOAT;
    } else {
        // The extension's half-float enum has a different value from the core GL_HALF_FLOAT, so
        // the type has to match the API level of the context.
        caps.halfFloatType = GL_HALF_FLOAT_OES;
    }
    // At level 3 the query enum is already set from the strings step. At level 2 a value set
    // before this call is kept, and only zero is replaced.
    if (caps.maxSamplesQuery == 0)
        caps.maxSamplesQuery = kMaxSamplesQueryDefault;
    // Nothing in this function sets hasMultiSample at level 2, so there the value the record came
    // in with decides whether the sample limit is asked for.
    if (caps.hasMultiSample)
        caps.maxSamples = GLInteger(GLenum(caps.maxSamplesQuery), 0);
}
