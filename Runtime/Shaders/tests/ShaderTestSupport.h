// Shared helpers of the shader-side tests: a texture of a chosen dimension and size that needs
// no device or class registration, and a global property sheet of a test's own.
#pragma once

#include "Runtime/Shaders/GlobalPropertySheet.h"
#include "Runtime/Shaders/PropertySheet.h"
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

/// A sheet of the test's own entered as the global one for the holder's life. The one it replaces
/// (the shader system makes one at its first start-up and keeps it for the process, so an earlier
/// test's set-up may have made it) goes back at the end instead of being dropped.
class ScopedGlobalPropertySheet {
public:
    ScopedGlobalPropertySheet() : m_Previous(GetGlobalProperties()) { SetGlobalProperties(m_Sheet); }
    ~ScopedGlobalPropertySheet()
    {
        SetGlobalProperties(m_Previous);
        m_Sheet->Release();
    }
    ScopedGlobalPropertySheet(const ScopedGlobalPropertySheet&) = delete;
    ScopedGlobalPropertySheet& operator=(const ScopedGlobalPropertySheet&) = delete;

    Quelmar::PropertySheet* Get() const { return m_Sheet; }

private:
    Quelmar::PropertySheet* m_Sheet = new Quelmar::PropertySheet();
    Quelmar::PropertySheet* m_Previous;
};
