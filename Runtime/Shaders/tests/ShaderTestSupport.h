// Shared helpers of the shader-side tests: a texture of a chosen dimension and size that needs
// no device or class registration.
#pragma once

#include "Runtime/Textures/Texture.h"

class FakeTexture : public Texture {
public:
    FakeTexture(int dimension, int width, int height) : Texture(kMemTexture), m_Dimension(dimension), m_Width(width), m_Height(height)
    {
        SetTexelSize(1.0f / float(width), 1.0f / float(height));
    }
    int GetDimension() const override { return m_Dimension; }
    bool ExtractImage(PixelImage&, int) const override { return false; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return false; }
    int CountDataMipmaps() const override { return 1; }
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}

private:
    int m_Dimension;
    int m_Width;
    int m_Height;
};
