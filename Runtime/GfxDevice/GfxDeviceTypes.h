// The enumerations and records that pass through the graphics device interface: compare,
// stencil and blend enums, primitive and immediate-shape kinds, render-texture formats, the
// render-state descriptors, the vertex light and fog records and the render-surface handle.
// The numbers are stored in shaders, materials and serialized state.
#pragma once

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector3f.h"

#include <cstdint>

typedef int32_t TextureID;

enum CompareFunction : int32_t {
    kFuncDisabled = 0,
    kFuncNever,
    kFuncLess,
    kFuncEqual,
    kFuncLEqual,
    kFuncGreater,
    kFuncNotEqual,
    kFuncGEqual,
    kFuncAlways,
    kFuncCount
};

enum StencilOp : int32_t {
    kStencilOpKeep = 0,
    kStencilOpZero,
    kStencilOpReplace,
    kStencilOpIncrSat,
    kStencilOpDecrSat,
    kStencilOpInvert,
    kStencilOpIncrWrap,
    kStencilOpDecrWrap,
    kStencilOpCount
};

/// Blend factors.
enum BlendMode : int32_t {
    kBlendZero = 0,
    kBlendOne,
    kBlendDstColor,
    kBlendSrcColor,
    kBlendOneMinusDstColor,
    kBlendSrcAlpha,
    kBlendOneMinusSrcColor,
    kBlendDstAlpha,
    kBlendOneMinusDstAlpha,
    kBlendSrcAlphaSaturate,
    kBlendOneMinusSrcAlpha,
    kBlendCount
};

enum BlendOp : int32_t {
    kBlendOpAdd = 0,
    kBlendOpSub,
    kBlendOpRevSub,
    kBlendOpMin,
    kBlendOpMax,
    kBlendOpCount
};

enum CullMode : int32_t { kCullOff = 0, kCullFront, kCullBack, kCullCount };

enum GfxPrimitiveType : int32_t {
    kPrimitiveTriangles = 0,
    kPrimitiveTriangleStripDeprecated,
    kPrimitiveQuads,
    kPrimitiveLines,
    kPrimitiveLineStrip,
    kPrimitivePoints,
    kPrimitiveTypeCount,
    /// The name meshes give topology 1.
    kPrimitiveTriangleStrip = kPrimitiveTriangleStripDeprecated
};

/// Primitives drawn from `count` indices (or vertices) of the type.
int GetPrimitiveCount(int count, GfxPrimitiveType type);

/// The shapes of `GfxDevice::ImmediateShape`.
enum ImmediateShapeType : int32_t { kShapeCube = 0, kShapeDodecahedron = 1 };

enum RenderTextureFormat : int32_t {
    kRTFormatARGB32 = 0,
    kRTFormatDepth = 1,
    kRTFormatARGBHalf = 2,
    kRTFormatShadowMap = 3,
    kRTFormatRGB565 = 4,
    kRTFormatARGB4444 = 5,
    kRTFormatARGB1555 = 6,
    kRTFormatDefault = 7,
    kRTFormatA2R10G10B10 = 8,
    kRTFormatDefaultHDR = 9,
    kRTFormatARGBFloat = 11,
    kRTFormatRGFloat = 12,
    kRTFormatRGHalf = 13,
    kRTFormatRFloat = 14,
    kRTFormatRHalf = 15,
    kRTFormatR8 = 16,
    kRTFormatARGBInt = 17,
    kRTFormatRGInt = 18,
    kRTFormatRInt = 19,
    kRTFormatCount = 20
};

/// Colour write mask bits.
enum ColorWriteMask : uint32_t {
    kColorWriteA = 1,
    kColorWriteB = 2,
    kColorWriteG = 4,
    kColorWriteR = 8,
    kColorWriteAll = 15
};

/// `Clear` flags.
enum GfxClearFlags : uint32_t {
    kGfxClearColor = 1,
    kGfxClearDepth = 2,
    kGfxClearStencil = 4,
    kGfxClearAll = 7
};

/// Create flags of render colour and depth surfaces; the devices ignore the other bits.
enum SurfaceCreateFlags : uint32_t {
    kSurfaceCreateMipmap = 2,
    kSurfaceCreateSRGB = 4,
    kSurfaceCreateShadowMap = 8,
    kSurfaceCreateNeverUsed = 64,
    kSurfaceCreateAutoGenMips = 128
};

/// Depth formats of render targets.
enum DepthBufferFormat : int32_t { kDepthFormatNone = 0, kDepthFormat16 = 1, kDepthFormat24 = 2 };

// Render-state descriptors: callers fill one and ask the device for its state object once.
// Equal descriptors (bytewise) give the same object, so state objects compare by pointer.
// Every byte, padding included, is set by the constructors.

struct GfxBlendState {
    BlendMode srcBlend = kBlendOne;
    BlendMode dstBlend = kBlendZero;
    BlendMode srcBlendAlpha = kBlendOne;
    BlendMode dstBlendAlpha = kBlendZero;
    BlendOp blendOp = kBlendOpAdd;
    BlendOp blendOpAlpha = kBlendOpAdd;
    uint32_t renderTargetWriteMask = kColorWriteAll;
    CompareFunction alphaTest = kFuncDisabled;
    /// Only the low byte carries a flag; the GLES devices ignore it.
    uint32_t alphaToMask = 0;

    /// Blending is off exactly when colour and alpha both blend One, Zero.
    bool IsBlendingOff() const
    {
        return srcBlend == kBlendOne && dstBlend == kBlendZero && srcBlendAlpha == kBlendOne &&
               dstBlendAlpha == kBlendZero;
    }
};

struct GfxDepthState {
    uint8_t depthWrite = 1;
    uint8_t padding[3] = {0, 0, 0};
    CompareFunction depthFunc = kFuncLess;
};

struct GfxStencilState {
    uint8_t stencilEnable = 0;
    uint8_t readMask = 255;
    uint8_t writeMask = 255;
    uint8_t padding = 0;
    CompareFunction stencilFuncFront = kFuncAlways;
    StencilOp stencilPassOpFront = kStencilOpKeep;
    StencilOp stencilFailOpFront = kStencilOpKeep;
    StencilOp stencilZFailOpFront = kStencilOpKeep;
    CompareFunction stencilFuncBack = kFuncAlways;
    StencilOp stencilPassOpBack = kStencilOpKeep;
    StencilOp stencilFailOpBack = kStencilOpKeep;
    StencilOp stencilZFailOpBack = kStencilOpKeep;
};

struct GfxRasterState {
    CullMode cullMode = kCullBack;
    /// Polygon-offset units.
    float depthBias = 0.0f;
    /// Polygon-offset factor.
    float slopeScaledDepthBias = 0.0f;

    bool HasPolygonOffset() const { return depthBias != 0.0f || slopeScaledDepthBias != 0.0f; }
};

static_assert(sizeof(GfxBlendState) == 36 && sizeof(GfxDepthState) == 8 && sizeof(GfxStencilState) == 36 &&
                  sizeof(GfxRasterState) == 12,
              "descriptors are compared bytewise and must have no hidden padding");

// State objects: a descriptor and its device translation (filled by the device that made it).
struct DeviceBlendState {
    GfxBlendState sourceState;
    uint32_t deviceData[6] = {0, 0, 0, 0, 0, 0};
};
struct DeviceDepthState {
    GfxDepthState sourceState;
    uint32_t deviceData[1] = {0};
};
struct DeviceStencilState {
    GfxStencilState sourceState;
    uint32_t deviceData[8] = {0, 0, 0, 0, 0, 0, 0, 0};
};
struct DeviceRasterState {
    GfxRasterState sourceState;
};

/// A light for the fixed-function emulation.
struct GfxVertexLight {
    enum { kDirectional = 1 };
    /// Direction for a directional light.
    Vector3f position;
    Vector3f spotDirection;
    float padding = 0.0f;
    ColorRGBA color;
    float range = 0.0f;
    float quadAtten = 0.0f;
    /// Degrees; 0 or less for no spot.
    float spotAngle = 0.0f;
    int32_t type = 0;
};

/// Fog modes as shaders, the render settings and the device name them.
enum FogMode : int32_t { kFogDisabled = 0, kFogLinear = 1, kFogExp = 2, kFogExp2 = 3, kFogModeCount = 4 };

struct FogParams {
    /// A `FogMode`; -1 after InvalidateState.
    int32_t mode = kFogDisabled;
    ColorRGBA color;
    float start = 0.0f;
    float end = 0.0f;
    float density = 0.0f;
};

/// A colour or depth surface of a render texture or of the back buffer. Each device extends it.
struct RenderSurfaceBase {
    /// The engine texture whose GL texture holds the contents; 0 for a render buffer.
    TextureID textureID = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t samples = 1;
    uint32_t flags = 0;
    uint8_t colorSurface = 0;
    /// Belongs to the display's window framebuffer; never destroyed by DestroyRenderSurface.
    uint8_t backBuffer = 0;
    /// What a depth surface holds: while `cleared`, the values of its last whole depth and
    /// stencil clear, no draw having written depth or stencil since. Unknown contents count as
    /// written.
    struct DepthClearRecord {
        uint8_t cleared = 0;
        float depth = 1.0f;
        int32_t stencil = 0;
        /// The device's count of depth writes into surfaces it could not name, at the clear.
        uint32_t unnamedWrites = 0;
    } depthClear;
};
