/*
 * Owns the colour, depth and optional resolve surfaces of a texture that can be rendered into, and
 * tracks which texture is the current target. Create checks the settings against the device's
 * capabilities, may shrink the size, and builds the surfaces; Release destroys them and takes
 * their bytes out of the frame statistics. Most setters refuse changes while surfaces exist, so a
 * texture is configured first and created afterwards, at the latest by SetActive or GrabPixels.
 * SetActive picks the surfaces and hands them to SetActiveTargets, which resolves the previous
 * multisampled target before switching. Awakened textures are linked into a shared list that
 * ReleaseAll walks.
 */
#include "Runtime/Textures/RenderTexture.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Image/BitUtility.h"
#include "Runtime/Image/TextureFormat.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Textures/ActiveColorSpace.h"
#include "Runtime/Textures/TextureIdRegistry.h"

#include <algorithm>

namespace {
// Indexed by the colour format's value, so the order of the entries has to follow the format
// enumeration.
const int kColorBytesPerPixel[] = {4, 4, 8, 4, 2, 2, 2, 4, 4, 8, 8, 16, 8, 4, 4, 2, 1, 16, 8, 4, 4};
// Indexed by the depth format's value. The accessor accepts values up to kDepthFormat24, so a
// later format needs an entry here and a wider check there.
const int kDepthBytesPerPixel[] = {0, 2, 4};
const int kMaxAntiAliasing = 8;
const int kCubeFaceCount = 6;
/// The smallest side the size fallback halves down to.
const int kMinFallbackSize = 4;
/// Devices whose render textures cannot be at least this large cannot fall back at all.
const int kMinUsableMaxRenderTextureSize = 4;
/// Colour create flag the texture passes through when asked to.
const uint32_t kSurfaceCreateExtraColor = 16;
/// Depth create flag the temporary pool sets and matches.
const uint32_t kSurfaceCreatePoolDepth = 32;
/// Device flag of SetRenderTargets that asks for a resolve of the previous target.
const uint32_t kDeviceTargetForceResolve = 8;
// Bits 2 and 3 of the caller's activation flags are the ones forwarded to the device, where they
// arrive as bits 0 and 1.
const uint32_t kActiveFlagsPassedShift = 2;
const uint32_t kActiveFlagsPassedMask = 3;

// Not an owning pointer; null stands for the back buffer. A texture must be taken out of here
// before it dies, which ReleaseAndClearActive does.
RenderTexture* s_Active = nullptr;
// Head of a doubly linked list threaded through the textures themselves. The list owns nothing, so
// each texture unlinks itself before it is destroyed.
RenderTexture* s_ListHead = nullptr;
int s_ListCount = 0;
RenderTargetWindowQueries s_WindowQueries;

// The formats whose filter mode AwakeAfterLoad drops to nearest when the device cannot filter
// half-float textures linearly.
bool FilterNeedsHalfFloatLinear(int format)
{
    return format == kRTFormatDepth || format == kRTFormatARGBHalf || format == kRTFormatShadowMap ||
           format == kRTFormatRGHalf || format == kRTFormatRHalf;
}

// The range test must come first, because the format is a plain int that then indexes the
// capability array.
bool IsRenderFormatSupported(int format)
{
    return format >= 0 && format < kRTFormatCount && GetGraphicsCaps().supportsRenderTextureFormat[format];
}
}

int GetRenderTextureColorBytesPerPixel(int format)
{
    const int count = int(sizeof(kColorBytesPerPixel) / sizeof(kColorBytesPerPixel[0]));
    return format >= 0 && format < count ? kColorBytesPerPixel[format] : 0;
}

int GetRenderTextureDepthBytesPerPixel(int depthFormat)
{
    return depthFormat >= 0 && depthFormat <= kDepthFormat24 ? kDepthBytesPerPixel[depthFormat] : 0;
}

void SetRenderTargetWindowQueries(const RenderTargetWindowQueries& queries)
{
    s_WindowQueries = queries;
}

const RenderTargetWindowQueries& GetRenderTargetWindowQueries()
{
    return s_WindowQueries;
}

// The second texture ID is reserved for the object's whole life and serves the depth surface when
// Create makes depth readable as a texture. It stays the same over repeated Create and Release
// calls.
RenderTexture::RenderTexture(MemoryLabel label) : Texture(label), m_SecondaryTexID(GfxDevice::CreateTextureID())
{
    GetWritableSettings().m_WrapMode = kTexWrapClamp;
}

RenderTexture::~RenderTexture()
{
    // CleanupBeforeDelete may already have done this work; unlinking twice is harmless because
    // RemoveFromList tests m_Listed.
    ReleaseAndClearActive();
    RemoveFromList();
}

bool RenderTexture::CleanupBeforeDelete()
{
    // Sampled before the release, because the return value reports whether there were surfaces to
    // begin with.
    const bool hadSurfaces = IsCreated();
    ReleaseAndClearActive();
    RemoveFromList();
    // The registry entry goes even without a device. Setting the ID to 0 keeps a second call from
    // freeing it again.
    if (m_SecondaryTexID != 0) {
        TextureIdRegistry::Erase(m_SecondaryTexID);
        if (GfxDevice* device = GetGfxDevice())
            device->FreeTextureID(m_SecondaryTexID);
        m_SecondaryTexID = 0;
    }
    // The base cleanup stands on the left of the operator so that it always runs; with the
    // operands swapped it would be skipped whenever surfaces had existed.
    return Super::CleanupBeforeDelete() || hadSurfaces;
}

void RenderTexture::Reset()
{
    Super::Reset();
    // Repeated after the base reset so that clamping, the constructor's choice, is what remains.
    GetWritableSettings().m_WrapMode = kTexWrapClamp;
}

// Adds colour and depth bytes and multiplies by the sample count. A 256 x 256 2D texture with 4
// colour bytes, 4 depth bytes, no mipmaps and 4 samples gives (262144 + 262144) * 4 = 2097152.
int64_t EstimateRenderTextureBytes(int width, int height, int volumeDepth, int colorFormat, int depthFormat,
                                   int dimension, bool mipmap, int antiAliasing)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    int64_t colorBytes = GetRenderTextureColorBytesPerPixel(colorFormat);
    // With native depth or shadow map support the image lives in the depth surface, so the colour
    // part counts nothing.
    if ((colorFormat == kRTFormatDepth && caps.hasNativeDepthTexture) ||
        (colorFormat == kRTFormatShadowMap && caps.hasNativeShadowMap))
        colorBytes = 0;
    // Widened before the multiplication, so large sizes do not overflow an int.
    const int64_t pixels = int64_t(width) * height;
    int64_t bytes = colorBytes * pixels;
    if (dimension == kTexDimCube)
        bytes *= kCubeFaceCount;
    else if (dimension == kTexDim3D)
        bytes *= volumeDepth;
    // Each mip level has a quarter of the pixels of the one above, and 1/4 + 1/16 + ... tends to
    // 1/3. Depth is added afterwards because it gets no such share.
    if (caps.hasRenderToMipmaps && mipmap)
        bytes += bytes / 3;
    bytes += pixels * GetRenderTextureDepthBytesPerPixel(depthFormat);
    return bytes * antiAliasing;
}

int RenderTexture::GetRuntimeMemoryBytes() const
{
    const int64_t bytes = EstimateRenderTextureBytes(m_Width, m_Height, m_VolumeDepth, m_ColorFormat, m_DepthFormat,
                                                     m_Dimension, m_MipMap, m_AntiAliasing);
    // Saturates instead of wrapping: 16384 x 16384 at 16 bytes per pixel is 4294967296 bytes and
    // is reported as 2147483647.
    return int(std::min<int64_t>(bytes, INT32_MAX));
}

void RenderTexture::AddToList()
{
    // A texture can be awakened more than once; linking it a second time would corrupt the list.
    if (m_Listed)
        return;
    m_Listed = true;
    m_PrevInList = nullptr;
    m_NextInList = s_ListHead;
    if (s_ListHead != nullptr)
        s_ListHead->m_PrevInList = this;
    s_ListHead = this;
    ++s_ListCount;
}

void RenderTexture::RemoveFromList()
{
    if (!m_Listed)
        return;
    // No predecessor means this texture is the head, so the head moves on to the next one.
    if (m_PrevInList != nullptr)
        m_PrevInList->m_NextInList = m_NextInList;
    else
        s_ListHead = m_NextInList;
    if (m_NextInList != nullptr)
        m_NextInList->m_PrevInList = m_PrevInList;
    m_PrevInList = m_NextInList = nullptr;
    m_Listed = false;
    --s_ListCount;
}

int RenderTexture::GetListedCount()
{
    return s_ListCount;
}

void RenderTexture::UpdateTexelSize()
{
    SetUVScale(1.0f, 1.0f);
    NotifyUVScaleChanged();
    // A zero side would divide by zero, so the former texel size is kept. A 256 x 128 texture gets
    // 0.00390625 and 0.0078125.
    if (m_Width != 0 && m_Height != 0)
        SetTexelSize(1.0f / float(m_Width), 1.0f / float(m_Height));
}

// Brings loaded values into the ranges the rest of the class expects. The size corrections come
// before the power-of-two test and the texel size, which both depend on them.
void RenderTexture::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    m_Width = std::max(m_Width, 1);
    m_Height = std::max(m_Height, 1);
    m_VolumeDepth = std::max(m_VolumeDepth, 1);
    m_AntiAliasing = std::clamp(m_AntiAliasing, 1, kMaxAntiAliasing);
    const bool depthOnly = IsDepthRenderTextureFormat(m_ColorFormat);
    if (depthOnly)
        m_MipMap = false;
    // Cube faces are square, so the width decides.
    if (m_Dimension == kTexDimCube)
        m_Height = m_Width;
    GLTextureSettings& settings = GetWritableSettings();
    // Repeat wrapping is kept only for power-of-two sizes: a 100 x 64 texture set to repeat is
    // switched to clamp. Depth formats clamp at any size.
    if (((!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height)) && settings.m_WrapMode == kTexWrapRepeat) || depthOnly)
        settings.m_WrapMode = kTexWrapClamp;
    if (FilterNeedsHalfFloatLinear(m_ColorFormat) && !GetGraphicsCaps().hasHalfFloatLinear)
        settings.m_FilterMode = kTexFilterNearest;
    AddToList();
    UpdateTexelSize();
}

bool RenderTexture::IsEnabled()
{
    return GetGraphicsCaps().hasRenderToTexture;
}

// Logs and returns false, so that each check in Create can fail in a single statement.
bool RenderTexture::FailCreate(const char* message)
{
    ErrorStringObject(message, this);
    return false;
}

// Returns false without logging when render textures are disabled or there is no device; the later
// failures log an error. Existing surfaces are released before the checks, so a failed call on a
// created texture does not keep the old ones.
bool RenderTexture::Create()
{
    if (!IsEnabled())
        return false;
    Release();
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return false;
    const GraphicsCaps& caps = GetGraphicsCaps();

    if (m_Width <= 0 || m_Height <= 0)
        return FailCreate("RenderTexture.Create failed: width & height must be larger than 0");
    const bool isCube = m_Dimension == kTexDimCube;
    const bool is3D = m_Dimension == kTexDim3D;
    // Computed before the size fallback and still valid after it, since only power-of-two sizes
    // are halved and the floor of 4 is itself a power of two.
    const bool powerOfTwo = IsPowerOfTwo(m_Width) && IsPowerOfTwo(m_Height);
    if (isCube && (!IsPowerOfTwo(m_Width) || m_Width != m_Height))
        return FailCreate(
            "RenderTexture.Create failed: cube maps must be power of two and width must match height");
    if (!device->IsRenderTargetSizeSupported(m_Width, m_Height)) {
        if (!powerOfTwo)
            return FailCreate("RenderTexture.Create failed: requested size is too large.");
        // The halving stops at 4, so the loop would never end on a device that supports no size
        // that large.
        if (caps.maxRenderTextureSize < kMinUsableMaxRenderTextureSize)
            return FailCreate("RenderTexture.Create failed: maxRenderTextureSize is too small");
        // Both sides are halved together, and the reduced size stays in the texture: 8192 x 2048
        // on a device limited to 4096 becomes 4096 x 1024.
        while (!device->IsRenderTargetSizeSupported(m_Width, m_Height)) {
            m_Width = std::max(m_Width / 2, kMinFallbackSize);
            m_Height = std::max(m_Height / 2, kMinFallbackSize);
        }
    }
    if (!IsRenderFormatSupported(m_ColorFormat))
        return FailCreate("RenderTexture.Create failed: format unsupported.");
    if (!powerOfTwo && caps.npotRT == 0)
        return FailCreate("RenderTexture.Create failed: non-power-of-two sizes not supported.");
    if (isCube && (!caps.hasRenderToCubemap || IsDepthRenderTextureFormat(m_ColorFormat)))
        return FailCreate("RenderTexture.Create failed: cubemap not supported.");
    if (is3D && (!caps.has3DTextures || !caps.hasRenderTo3D))
        return FailCreate("RenderTexture.Create failed: volume texture not supported.");

    const bool is2D = m_Dimension == kTexDim2D;
    // Only 2D textures are multisampled. A cube or volume texture with an anti-aliasing setting of
    // 4 is still created with 1 sample.
    const int samples = is2D && caps.hasMultisampleRenderToTexture && m_AntiAliasing > 0
                            ? std::min(m_AntiAliasing, kMaxAntiAliasing)
                            : 1;
    const bool mipmapped = caps.hasRenderToMipmaps && m_MipMap && (!isCube || !caps.noCubeRenderTextureMips);

    TextureID colorTexture = 0;
    TextureID resolveTexture = 0;
    TextureID depthTexture = 0;
    m_DepthIsTexture = false;
    // The texture's own ID goes to the depth surface here, so sampling the texture reads depth and
    // the colour surface gets no ID.
    if ((m_ColorFormat == kRTFormatDepth && caps.hasNativeDepthTexture) ||
        (m_ColorFormat == kRTFormatShadowMap && caps.hasNativeShadowMap)) {
        depthTexture = GetTextureID();
    } else {
        // The main ID has to name an image that can be sampled. If the device cannot render
        // multisampled into a texture, the ID goes to a separate single-sample resolve surface and
        // the colour surface has none.
        if (samples == 1 || caps.hasRenderToTextureMSAA)
            colorTexture = GetTextureID();
        else
            resolveTexture = GetTextureID();
        // Depth becomes readable through the second ID only for single-sample 2D textures;
        // otherwise the depth surface is created with ID 0.
        if (samples == 1 && is2D && m_DepthFormat != kDepthFormatNone && caps.hasDepthStencilTexture &&
            !caps.noRenderTextureDepthTexture) {
            depthTexture = m_SecondaryTexID;
            m_DepthIsTexture = true;
        }
    }

    uint32_t colorFlags = 0;
    if (m_GenerateMips)
        colorFlags |= kSurfaceCreateAutoGenMips;
    // Stricter than the mipmapped test alone: volume textures need their own capability, and
    // non-power-of-two or multisampled surfaces get no mip chain.
    if (mipmapped && (!is3D || caps.has3DRenderTextureMips) && powerOfTwo && samples == 1)
        colorFlags |= kSurfaceCreateMipmap;
    if (m_SRGB)
        colorFlags |= kSurfaceCreateSRGB;
    if (m_ExtraColorFlag)
        colorFlags |= kSurfaceCreateExtraColor;
    // Copied before the never-used flag can be added, since that flag concerns the colour surface
    // alone.
    const uint32_t resolveFlags = colorFlags;
    // Without an ID and without samples to resolve, the colour surface only accompanies a depth
    // image that is the real result.
    if (colorTexture == 0 && samples == 1)
        colorFlags |= kSurfaceCreateNeverUsed;

    const RenderTextureFormat format = RenderTextureFormat(m_ColorFormat);
    m_ColorSurface = device->CreateRenderColorSurface(colorTexture, m_Width, m_Height, samples, m_VolumeDepth,
                                                      m_Dimension, format, colorFlags);
    if (resolveTexture != 0)
        m_ResolveSurface = device->CreateRenderColorSurface(resolveTexture, m_Width, m_Height, 1, m_VolumeDepth,
                                                            m_Dimension, format, resolveFlags);
    uint32_t depthFlags = 0;
    if (m_PoolDepthFlag)
        depthFlags |= kSurfaceCreatePoolDepth;
    if (m_ColorFormat == kRTFormatShadowMap)
        depthFlags |= kSurfaceCreateShadowMap;
    m_DepthSurface = device->CreateRenderDepthSurface(depthTexture, m_Width, m_Height, samples, m_Dimension,
                                                      DepthBufferFormat(m_DepthFormat), depthFlags);

    // One of the two surfaces is enough to go on; only when both are null does creation count as
    // failed, and then a resolve surface must not be left behind.
    if (m_ColorSurface == nullptr && m_DepthSurface == nullptr) {
        if (m_ResolveSurface != nullptr)
            device->DestroyRenderSurface(m_ResolveSurface);
        m_DepthIsTexture = false;
        return FailCreate("RenderTexture.Create failed");
    }
    // The pool's discard hint would go to the device's surface hint, which the OpenGL ES devices
    // do not have: it stays with the texture.
    m_RecordedMemory = GetRuntimeMemoryBytes();
    // Release subtracts this recorded amount and does not estimate again, so the statistic
    // balances even if the settings behind the estimate change in between.
    device->GetFrameStats().renderTextureBytes += m_RecordedMemory;
    SetStoredColorSpaceNoDirty(m_SRGB ? 1 : 0);
    // Has to follow the choice of m_DepthIsTexture, which decides whether the second ID receives
    // the settings too.
    ApplySettings();
    // The size fallback may have changed width and height, so the texel size is derived again.
    UpdateTexelSize();
    return true;
}

void RenderTexture::Release()
{
    // The resolve surface is tested on its own, so that it is released even if the texture does
    // not count as created.
    if (!IsCreated() && m_ResolveSurface == nullptr)
        return;
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr) {
        // The device that owned the surfaces is gone with them.
        m_ColorSurface = m_ResolveSurface = m_DepthSurface = nullptr;
        m_RecordedMemory = 0;
        return;
    }
    device->GetFrameStats().renderTextureBytes -= m_RecordedMemory;
    // Zeroed so that another release cannot subtract the same bytes twice.
    m_RecordedMemory = 0;
    if (m_ColorSurface != nullptr)
        device->DestroyRenderSurface(m_ColorSurface);
    if (m_ResolveSurface != nullptr)
        device->DestroyRenderSurface(m_ResolveSurface);
    if (m_DepthSurface != nullptr)
        device->DestroyRenderSurface(m_DepthSurface);
}

void RenderTexture::ReleaseAndClearActive()
{
    // The global pointer and the device's active texture are cleared before the surfaces go, so
    // neither refers to a destroyed target.
    if (s_Active == this) {
        ErrorStringObject("Releasing render texture that is set to be RenderTexture.active!", this);
        s_Active = nullptr;
        if (GfxDevice* device = GetGfxDevice())
            device->SetActiveRenderTexture(nullptr);
    }
    Release();
}

void RenderTexture::DiscardContents()
{
    DiscardContents(true, true);
}

// Colour and depth can be discarded separately. The surfaces themselves stay, and a missing one is
// skipped.
void RenderTexture::DiscardContents(bool discardColor, bool discardDepth)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    if (discardColor && m_ColorSurface != nullptr)
        device->DiscardContents(m_ColorSurface);
    if (discardDepth && m_DepthSurface != nullptr)
        device->DiscardContents(m_DepthSurface);
}

void RenderTexture::ApplySettings()
{
    // Anisotropy is forced to 0 when depth is sampled, either as the main image or through the
    // second ID, before the settings are sent out.
    if (IsDepthRenderTextureFormat(m_ColorFormat) || m_DepthIsTexture)
        GetWritableSettings().m_Aniso = 0;
    ApplySettingsToTextureID(GetTextureID());
    if (m_DepthIsTexture)
        ApplySettingsToTextureID(m_SecondaryTexID);
    for (int i = 0; i < GetSheetEntryCount(); ++i)
        GetSheetEntry(i)->SetMipBias(GetMipMapBias());
}

RenderTexture* RenderTexture::GetActive()
{
    return s_Active;
}

// Creates the texture on first use and falls back to the back buffer if that fails. False does not
// always mean failure: it is also returned when the requested targets were already set.
bool RenderTexture::SetActive(RenderTexture* texture, int mipLevel, int face, uint32_t flags)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return false;
    if (!IsEnabled())
        texture = nullptr;
    if (texture != nullptr && !texture->IsCreated())
        texture->Create();
    // Tested again because Create may have failed; the null texture then selects the back buffer
    // below.
    if (texture != nullptr && !texture->IsCreated())
        texture = nullptr;

    RenderSurfaceBase* color;
    RenderSurfaceBase* depth;
    if (texture != nullptr) {
        color = texture->m_ColorSurface;
        depth = texture->m_DepthSurface;
        // Without mipmaps there is only the base level, whatever level the caller asked for.
        if (!texture->m_MipMap)
            mipLevel = 0;
    } else {
        color = device->GetBackBufferColorSurface();
        depth = device->GetBackBufferDepthSurface();
        mipLevel = 0;
    }
    return SetActiveTargets(1, &color, depth, texture, mipLevel, face, flags);
}

bool RenderTexture::SetActiveTargets(int count, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                                     RenderTexture* texture, int mipLevel, int face, uint32_t flags)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return false;
    RenderSurfaceBase* backBufferColor = device->GetBackBufferColorSurface();
    // The caller's targets are replaced as a whole by the back buffer. The local variable gives
    // colors an array of one entry to point at.
    if (!IsEnabled()) {
        count = 1;
        colors = &backBufferColor;
        depth = device->GetBackBufferDepthSurface();
        texture = nullptr;
    }
    RenderSurfaceBase* firstColor = count > 0 ? colors[0] : nullptr;
    const bool isBackBuffer = texture == nullptr;

    // Back buffer and depth-only targets keep 1 x 1 here, which limits the mip level to that of a
    // single-pixel image.
    int width = 1;
    int height = 1;
    if (!isBackBuffer && firstColor != nullptr) {
        width = firstColor->width;
        height = firstColor->height;
    }
    const int mipCount = ComputeMipLevelCount(width, height, 1);
    // With nine levels, a request for level 12 becomes level 8 and a negative one becomes 0.
    mipLevel = std::clamp(mipLevel, 0, std::max(mipCount - 1, 0));

    // Read before the device call below replaces them, because both the resolve and the early
    // return compare against them.
    RenderSurfaceBase* previousColor = device->GetActiveRenderColorSurface(0);
    RenderSurfaceBase* previousDepth = device->GetActiveRenderDepthSurface();
    // s_Active still names the outgoing texture at this point. Its samples are resolved before the
    // switch, as its texture ID belongs to the resolve surface, which would otherwise keep old
    // contents.
    if (firstColor != previousColor || (flags & kRTActiveForceResolve)) {
        RenderTexture* previous = s_Active;
        if (previous != nullptr && previous->m_ResolveSurface != nullptr && previous->m_ColorSurface != nullptr &&
            previous->m_ColorSurface->samples > 1)
            device->ResolveColorSurface(previous->m_ColorSurface, previous->m_ResolveSurface);
    }

    // Flags of 12 have bits 2 and 3 set and give 12 >> 2 = 3, so both device bits are on; flags of
    // 4 give 1.
    uint32_t deviceFlags = (flags >> kActiveFlagsPassedShift) & kActiveFlagsPassedMask;
    if (flags & kRTActiveForceResolve)
        deviceFlags |= kDeviceTargetForceResolve;
    device->SetRenderTargetsWithFlags(count, colors, depth, mipLevel, face, deviceFlags);

    // Unchanged targets need no new active texture or viewport, and the device call above has
    // already passed on the mip level and face. The back buffer always continues, so its viewport
    // is set afresh.
    if (firstColor == previousColor && depth == previousDepth && !isBackBuffer)
        return false;

    s_Active = texture;
    device->SetActiveRenderTexture(isBackBuffer ? nullptr : firstColor);

    // The flip and sRGB-write switches a device may offer are not handed on here (nor the sRGB
    // switch by a separate call): the OpenGL ES devices have neither.
    if (!(flags & kRTActiveKeepViewport)) {
        if (isBackBuffer) {
            // This 1 x 1 rectangle is used as it is when no window query has been registered.
            int viewport[4] = {0, 0, 1, 1};
            if (s_WindowQueries.getBackBufferViewport != nullptr)
                s_WindowQueries.getBackBufferViewport(viewport);
            device->SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        } else {
            // The viewport covers the chosen mip level: 256 x 64 at level 3 is 32 x 8, and at
            // level 8 the height would shift to 0 and is held at 1.
            device->SetViewport(0, 0, std::max(width >> mipLevel, 1), std::max(height >> mipLevel, 1));
        }
    }
    return true;
}

// For a device that loses its context; the one context of the run is never lost (see the devices'
// RecreateGraphicsResources), so nothing in the player calls it.
void RenderTexture::ReleaseAll()
{
    // Switching to the back buffer first keeps the loop from destroying surfaces that are still
    // bound.
    SetActive(nullptr);
    // Release leaves the list links alone, so the next pointer can still be read after it and the
    // textures remain listed.
    for (RenderTexture* texture = s_ListHead; texture != nullptr; texture = texture->m_NextInList)
        texture->Release();
}

void RenderTexture::GrabPixels(int x, int y, int width, int height)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    if (!IsCreated())
        Create();
    // With multisampling the grab goes to the resolve surface, the single-sample image that the
    // texture ID names.
    RenderSurfaceBase* target = m_AntiAliasing > 1 && m_ResolveSurface != nullptr ? m_ResolveSurface : m_ColorSurface;
    if (target == nullptr)
        return;
    // A negative origin is cut off along with its share of the size: x = -10 with width 100
    // becomes x = 0 with width 90.
    if (x < 0) {
        width += x;
        x = 0;
    }
    if (y < 0) {
        height += y;
        y = 0;
    }
    width = std::min(width, m_Width);
    height = std::min(height, m_Height);
    // Trimming can use up the whole area, as x = -10 with width 5 leaves -5.
    if (width <= 0 || height <= 0)
        return;
    device->GrabIntoRenderTexture(target, m_DepthSurface, x, y, width, height);
    // A grab counts as a change of render target in the frame's statistics.
    ++device->GetFrameStats().counters.renderTargetChanges;
}

void RenderTexture::CorrectVerticalTexelSize(bool shouldFlip)
{
    GfxDevice* device = GetGfxDevice();
    // Devices with bottom-up texture coordinates never flip render textures.
    if (device == nullptr || device->UsesOpenGLTextureCoords())
        return;
    // The absolute value makes repeated calls give the same result whatever sign is stored. At
    // height 128 the outcome is 0.0078125 with shouldFlip and -0.0078125 without.
    const float size = std::abs(GetTexelSizeY());
    SetTexelSize(GetTexelSizeX(), shouldFlip ? size : -size);
}

void RenderTexture::SetWidth(int width)
{
    // Existing surfaces have their size fixed, so the texture must be released before it can be
    // resized.
    if (IsCreated()) {
        ErrorStringObject("Resizing of render texture that is loaded not supported!", this);
        return;
    }
    m_Width = width;
    UpdateTexelSize();
}

void RenderTexture::SetHeight(int height)
{
    if (IsCreated()) {
        ErrorStringObject("Resizing of render texture that is loaded not supported!", this);
        return;
    }
    m_Height = height;
    UpdateTexelSize();
}

void RenderTexture::SetAntiAliasing(int samples)
{
    if (samples != 1 && samples != 2 && samples != 4 && samples != 8) {
        ErrorStringObject("Invalid antiAliasing value (must be 1, 2, 4 or 8)", this);
        return;
    }
    // Setting the current value again is accepted silently, even on a created texture; only a real
    // change is refused.
    if (samples == m_AntiAliasing)
        return;
    if (IsCreated()) {
        ErrorStringObject("Setting anti-aliasing of already created render texture is not supported!", this);
        return;
    }
    m_AntiAliasing = samples;
}

void RenderTexture::SetDimension(int dimension)
{
    if (dimension == m_Dimension)
        return;
    if (IsCreated()) {
        ErrorStringObject("Setting dimension of already created render texture is not supported!", this);
        return;
    }
    m_Dimension = dimension;
}

void RenderTexture::SetMipMap(bool mipmap)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // The comparison below uses what the device can deliver, so asking for unsupported mipmaps on
    // a created texture without them is no error. The dimension matters here and should be set
    // before.
    const bool value = mipmap && caps.hasRenderToMipmaps && !(m_Dimension == kTexDimCube && caps.noCubeRenderTextureMips) &&
                       !(m_Dimension == kTexDim3D && !caps.has3DRenderTextureMips);
    if (value == m_MipMap)
        return;
    if (IsCreated()) {
        ErrorStringObject("Setting mipmap mode of render texture that is loaded not supported!", this);
        return;
    }
    m_MipMap = value;
}

void RenderTexture::SetSRGBReadWrite(bool sRGB)
{
    if (IsCreated()) {
        ErrorStringObject("Changing srgb mode of render texture that is loaded not supported!", this);
        return;
    }
    GfxDevice* device = GetGfxDevice();
    const int hdrFormat = device != nullptr ? device->GetDefaultHDRRenderTextureFormat() : kRTFormatARGBHalf;
    // Conversion applies only in linear colour space and not to the HDR format. The colour format
    // is read at this moment, so it has to be chosen before this call.
    m_SRGB = sRGB && IsActiveColorSpaceLinear() && m_ColorFormat != hdrFormat;
}

void RenderTexture::SetColorFormat(int format)
{
    if (IsCreated()) {
        ErrorStringObject("Changing format of render texture that is loaded not supported!", this);
        return;
    }
    // The default is resolved right away, so m_ColorFormat holds the device's concrete format, or
    // ARGB32 when there is no device.
    if (format == kRTFormatDefault) {
        GfxDevice* device = GetGfxDevice();
        format = device != nullptr ? device->GetDefaultRenderTextureFormat() : kRTFormatARGB32;
    }
    m_ColorFormat = format;
    if (IsDepthRenderTextureFormat(format))
        GetWritableSettings().m_Aniso = 0;
}

void RenderTexture::SetDepthFormat(int depthFormat)
{
    // The depth surface was built with the old format, so the change has to wait for a release.
    if (IsCreated()) {
        ErrorStringObject("Setting depth of render texture that is loaded not supported!", this);
        return;
    }
    m_DepthFormat = depthFormat;
}

IMPLEMENT_OBJECT_SERIALIZE(RenderTexture)

void RegisterClass_RenderTexture()
{
    // The base class has to be known first, because the registration below names it as the parent.
    if (!Object::IsClassIDRegistered(Texture::kClassID))
        RegisterClass_Texture();
    Object::RegisterClass(RenderTexture::kClassID, Texture::kClassID, "RenderTexture", sizeof(RenderTexture),
                          CreateObjectOfClass<RenderTexture>, false);
}
