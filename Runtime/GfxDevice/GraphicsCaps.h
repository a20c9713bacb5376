// What the GPU and its OpenGL ES driver can do and which driver quirks apply: one process-wide
// record, constructed with conservative values, filled once by the probe of the device being
// created, completed by FinishGraphicsCaps and read-only afterwards (readers need no lock).
#pragma once

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Image/TextureFormat.h"

#include <cstdint>

/// Entries of `supportsTextureFormat`: every texture format number.
const int kGraphicsCapsTextureFormatCount = kTexFormatASTC_12x12_B + 1;

/// The GL enum that reads the maximum sample count when no other path chose one.
const uint32_t kMaxSamplesQueryDefault = 36183;

struct GraphicsCaps {
    GraphicsCaps();

    /// Why the device cannot run the engine, or empty; every device this engine makes can.
    EngineString CheckGPUSupported() const { return EngineString(); }

    EngineString rendererString;
    EngineString vendorString;
    EngineString driverVersionString;
    EngineString fixedVersionString;
    EngineString driverLibraryString;
    int32_t rendererID = 0;
    int32_t vendorID = 0;

    int32_t shaderCaps = 20;
    float videoMemoryMB = 16.0f;
    int32_t maxLights = 8;
    int32_t maxAnisoLevel = 1;
    int32_t maxTexUnits = 8;
    int32_t maxTexImageUnits = 1;
    int32_t maxTexCoords = 1;
    int32_t maxTextureSize = 256;
    int32_t maxCubeMapSize = 64;
    int32_t maxRenderTextureSize = 128;
    int32_t maxMRTs = 1;

    bool hasAnisoFilter = false;
    bool hasMipLevelBias = false;
    bool hasMipMaxLevel = false;
    bool hasFixedFunction = true;
    bool hasMultiSample = false;
    bool hasMultisampleRenderToTexture = false;
    bool hasAllBlendFactors = false;
    bool hasSeparateAlphaBlend = false;
    bool hasBlendSubtract = false;
    bool hasBlendMinMax = false;
    bool hasBlendLogicOps = false;
    bool canCompressOnLoad = false;
    bool hasRenderToMipmaps = false;

    bool supportsTextureFormat[kGraphicsCapsTextureFormatCount];
    bool supportsRenderTextureFormat[kRTFormatCount];

    bool has3DTextures = false;
    int32_t npot = 0;
    int32_t npotRT = 0;
    bool noNPOTCompressedTextures = false;
    bool hasSRGBReadWrite = false;
    bool hasRenderToTexture = false;
    bool hasRenderToCubemap = false;
    bool hasRenderTo3D = false;
    bool hasPackedDepthStencil = false;
    bool hasStencilInDepthTexture = false;
    bool hasNativeDepthTexture = false;
    bool hasDepthStencilTexture = false;
    bool hasNativeShadowMap = false;
    bool hasShadowCollectorPass = true;
    bool clearRenderTargetOnFirstUse = false;
    bool applyRenderTargetsImmediately = false;
    bool hasTwoSidedStencil = false;
    bool hasRGBMLightmaps = true;
    bool hasVertexHalfFloat = false;
    bool needsColorSwizzle = false;
    bool uploadFontTexturesWhole = false;
    bool hasGrabPass = true;
    bool hasPrePassRenderLoop = false;
    bool disableSoftShadows = false;
    bool noRenderTextureDepthTexture = false;
    bool noTangentBatching = false;
    bool noCubeRenderTextureMips = false;
    bool has3DRenderTextureMips = false;
    bool noNativeShadowMapForSpotLights = false;

    int32_t maxVertexAttribs = 0;
    int32_t maxVaryings = 0;
    int32_t maxSamples = 0;
    int32_t maxVertexTextureUnits = 0;
    uint32_t maxSamplesQuery = 0;
    uint32_t halfFloatType = 0;

    bool isPowerVR = false;
    bool isMali = false;
    bool isAdreno = false;
    bool isTegra = false;
    bool hasProgramBinary = false;
    bool hasUniformBuffers = false;
    bool hasDebugMarker = false;
    bool useHighPrecisionFragment = false;
    bool useBufferDataForUpdates = false;
    bool hasAlphaTestQCOM = false;
    bool hasKHRDebug = false;
    bool useMappedDynamicBuffers = false;
    bool dropNearZeroAlphaTest = false;
    bool useClientArraysForDynamic = false;
    bool useClientIndexArrays = false;
    bool hasDepth24 = false;
    bool hasMapBuffer = false;
    bool hasMapBufferRange = false;
    bool hasDiscardFramebuffer = false;
    bool hasHalfFloatLinear = false;
    bool hasAppleMSAA = false;
    bool hasRenderToTextureMSAA = false;
    bool needsFullColorMaskWhenBlending = false;
    bool flushAfterTextureUpload = false;
    bool hasNVDepthNonlinear = false;
    bool hasNVDrawBuffers = false;
    int32_t maxUniformBlockSize = 0;
    int32_t maxVertexUniformComponents = 0;
    bool useMappedBufferWrites = false;
    bool hasTransformFeedbackSkinning = false;
    bool useUniformBufferSkinning = false;
    bool avoidMappedDynamicBuffers = false;
    bool isMaliEmulator = false;
};

/// The process-wide record.
extern GraphicsCaps gGraphicsCaps;
inline GraphicsCaps& GetGraphicsCaps()
{
    return gGraphicsCaps;
}

/// Completes the record after device creation (also when none was made): computes
/// `hasPrePassRenderLoop`. `systemMemoryMB` is the physical memory, 0 when unknown.
void FinishGraphicsCaps(GraphicsCaps& caps, int systemMemoryMB);

/// The video memory the probes assume: the smallest power of two not below the system memory,
/// divided by four.
float ComputeVideoMemoryMB(int systemMemoryMB);

/// Test support: replaces the global record for its scope (with the initial values, or a given
/// record) so that vendor and extension branches Mesa does not reach can be exercised, and puts
/// the previous record back at its end. Main thread only.
class ScopedGraphicsCapsOverride {
public:
    ScopedGraphicsCapsOverride();
    explicit ScopedGraphicsCapsOverride(const GraphicsCaps& caps);
    ~ScopedGraphicsCapsOverride();
    ScopedGraphicsCapsOverride(const ScopedGraphicsCapsOverride&) = delete;
    ScopedGraphicsCapsOverride& operator=(const ScopedGraphicsCapsOverride&) = delete;

    GraphicsCaps& Caps() { return gGraphicsCaps; }

private:
    GraphicsCaps m_Saved;
};
