// RenderTexture (class 84): a texture the device renders into. It keeps the requested size,
// formats, anti-aliasing, mip and sRGB choices and realises them as device surfaces: a colour
// surface, a resolve surface when multisampling needs one, and a depth surface that may be
// sampled through a second texture ID. It also owns the active render target: making a render
// texture (or the back buffer) current, with viewport and resolve handling. Every render texture
// that woke or was made is listed, so that all can be released when the device loses its
// context. Main thread only.
#pragma once

#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/TextureDimension.h"

#include <cstdint>

/// Depth-only colour formats sample as depth (kRTFormatShadowMap also compares).
inline bool IsDepthRenderTextureFormat(int format)
{
    return format == kRTFormatDepth || format == kRTFormatShadowMap;
}
/// Bytes per pixel of a colour format (0..20); 0 outside.
int GetRenderTextureColorBytesPerPixel(int format);
/// Bytes per pixel of a depth format (0..2); 0 outside.
int GetRenderTextureDepthBytesPerPixel(int depthFormat);
/// The device memory a render texture of these properties takes (depth-only formats the device
/// samples natively count only their depth buffer).
int64_t EstimateRenderTextureBytes(int width, int height, int volumeDepth, int colorFormat, int depthFormat,
                                   int dimension, bool mipmap, int antiAliasing);

/// SetActive flags: bit 0 leaves the viewport alone, bit 1 always resolves and tells the
/// device, bits 2-3 pass to the device's bits 0-1.
enum RenderTextureActiveFlags : uint32_t {
    kRTActiveKeepViewport = 1,
    kRTActiveForceResolve = 2,
};

/// What render textures need of the rendering core above them; installed by it.
struct RenderTargetWindowQueries {
    /// The back buffer's viewport: the render manager's window rectangle in device coordinates.
    void (*getBackBufferViewport)(int viewport[4]) = nullptr;
    /// The current camera's pixel rectangle; false when there is no current camera.
    bool (*getCurrentCameraPixelRect)(Rectf& rect) = nullptr;
};
void SetRenderTargetWindowQueries(const RenderTargetWindowQueries& queries);
const RenderTargetWindowQueries& GetRenderTargetWindowQueries();

class RenderTexture : public Texture {
public:
    typedef Texture Super;
    enum { kClassID = kRenderTextureClassID };

    explicit RenderTexture(MemoryLabel label);
    ~RenderTexture() override;

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    /// Releases (clearing the active target when it is this texture), leaves the list and frees
    /// the secondary texture ID.
    bool CleanupBeforeDelete() override;
    /// Clamps what a file may hold, joins the list and refreshes the texel size.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;
    int GetRuntimeMemoryBytes() const override;

    DECLARE_OBJECT_SERIALIZE()

    int GetDimension() const override { return m_Dimension; }
    bool ExtractImage(PixelImage&, int) const override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountDataMipmaps() const override { return 1; }
    /// Forces no anisotropy for depth textures and applies to both texture IDs.
    void ApplySettings() override;
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

    /// Whether the device can render to textures at all.
    static bool IsEnabled();
    /// Realises the surfaces (releasing old ones first); false with an error and no surfaces.
    bool Create();
    /// Destroys the surfaces; the texture may be created again.
    void Release();
    /// Release, first clearing the active target when it is this texture.
    void ReleaseAndClearActive();
    bool IsCreated() const { return m_ColorSurface != nullptr || m_DepthSurface != nullptr; }
    void DiscardContents();
    void DiscardContents(bool discardColor, bool discardDepth);

    /// Makes the texture (created on demand) or, for null, the back buffer the render target.
    /// False when nothing changed.
    static bool SetActive(RenderTexture* texture, int mipLevel = 0, int face = 0, uint32_t flags = 0);
    static bool SetActiveTargets(int count, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                                 RenderTexture* texture, int mipLevel, int face, uint32_t flags);
    /// The active render texture, or null for the back buffer.
    static RenderTexture* GetActive();
    /// Makes the back buffer active and releases every listed render texture.
    static void ReleaseAll();
    static int GetListedCount();

    /// Copies a rectangle of the current target into the texture (created on demand).
    void GrabPixels(int x, int y, int width, int height);
    /// On devices that flip, the vertical texel size becomes positive for shouldFlip, else negative.
    void CorrectVerticalTexelSize(bool shouldFlip);

    // Settings; each refuses changes once created, logs and keeps the field.
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    void SetWidth(int width);
    void SetHeight(int height);
    int GetAntiAliasing() const { return m_AntiAliasing; }
    /// 1, 2, 4 or 8.
    void SetAntiAliasing(int samples);
    int GetVolumeDepth() const { return m_VolumeDepth; }
    void SetVolumeDepth(int depth) { m_VolumeDepth = depth; }
    void SetDimension(int dimension);
    bool GetMipMap() const { return m_MipMap; }
    void SetMipMap(bool mipmap);
    bool GetGenerateMips() const { return m_GenerateMips; }
    void SetGenerateMips(bool generate) { m_GenerateMips = generate; }
    bool GetSRGBReadWrite() const { return m_SRGB; }
    void SetSRGBReadWrite(bool sRGB);
    int GetColorFormat() const { return m_ColorFormat; }
    /// kRTFormatDefault stores the device's default format.
    void SetColorFormat(int format);
    int GetDepthFormat() const { return m_DepthFormat; }
    void SetDepthFormat(int depthFormat);
    bool GetDiscardHint() const { return m_DiscardHint; }
    void SetDiscardHint(bool discard) { m_DiscardHint = discard; }
    bool GetPoolDepthFlag() const { return m_PoolDepthFlag; }
    void SetPoolDepthFlag(bool flag) { m_PoolDepthFlag = flag; }
    void SetExtraColorFlag(bool flag) { m_ExtraColorFlag = flag; }
    bool GetFlipWhenActive() const { return m_FlipWhenActive; }
    void SetFlipWhenActive(bool flip) { m_FlipWhenActive = flip; }

    TextureID GetSecondaryTextureID() const { return m_SecondaryTexID; }
    bool IsDepthSampleable() const { return m_DepthIsTexture; }
    RenderSurfaceBase* GetColorSurface() const { return m_ColorSurface; }
    RenderSurfaceBase* GetResolveSurface() const { return m_ResolveSurface; }
    RenderSurfaceBase* GetDepthSurface() const { return m_DepthSurface; }
    /// The bytes this texture added to the device's render-texture total (0 when released).
    int GetRecordedMemory() const { return m_RecordedMemory; }

private:
    void UpdateTexelSize();
    bool FailCreate(const char* message);
    void AddToList();
    void RemoveFromList();

    int32_t m_Width = 256;
    int32_t m_Height = 256;
    int32_t m_AntiAliasing = 1;
    int32_t m_VolumeDepth = 1;
    int32_t m_ColorFormat = kRTFormatARGB32;
    int32_t m_DepthFormat = kDepthFormat24;
    int32_t m_Dimension = kTexDim2D;
    bool m_MipMap = false;
    bool m_GenerateMips = true;
    bool m_SRGB = false;
    bool m_ExtraColorFlag = false;
    bool m_DiscardHint = false;
    bool m_PoolDepthFlag = false;
    bool m_FlipWhenActive = true;
    bool m_DepthIsTexture = false;
    bool m_Listed = false;
    TextureID m_SecondaryTexID;
    RenderSurfaceBase* m_ColorSurface = nullptr;
    RenderSurfaceBase* m_ResolveSurface = nullptr;
    RenderSurfaceBase* m_DepthSurface = nullptr;
    int32_t m_RecordedMemory = 0;
    RenderTexture* m_PrevInList = nullptr;
    RenderTexture* m_NextInList = nullptr;
};

template <class TransferFunction>
void RenderTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_AntiAliasing, "m_AntiAliasing");
    transfer.Transfer(m_DepthFormat, "m_DepthFormat");
    transfer.Transfer(m_ColorFormat, "m_ColorFormat");
    transfer.Transfer(m_MipMap, "m_MipMap");
    transfer.Transfer(m_GenerateMips, "m_GenerateMips");
    transfer.Transfer(m_SRGB, "m_SRGB");
    transfer.Align();
    transfer.Transfer(GetWritableSettings(), "m_TextureSettings");
}

void RegisterClass_RenderTexture();
