// The texture through which the platform layer shows a frame rendered at a lower resolution
// than the screen. It holds no pixels: its texture ID names whatever GL texture the platform
// enters for it in the device's texture name map. It answers the texture base's class ID.
#pragma once

#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/TextureDimension.h"

class LowerResBlitTexture : public Texture {
public:
    explicit LowerResBlitTexture(MemoryLabel label) : Texture(label) {}

    int GetDimension() const override { return kTexDim2D; }
    bool ExtractImage(PixelImage&, int) const override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return false; }
    int CountDataMipmaps() const override { return 1; }
    void ApplySettings() override {}
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

    /// The size of the frame it shows.
    void SetSize(int width, int height)
    {
        m_Width = width;
        m_Height = height;
    }

private:
    int32_t m_Width = 0;
    int32_t m_Height = 0;
};
