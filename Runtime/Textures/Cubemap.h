// Cubemap (class 89): a Texture2D whose six images are the faces of a cube, each a square
// power-of-two image with the same mip chain. It uploads all faces at once and keeps the
// references of the textures the faces were made from. Main thread only.
#pragma once

#include "Runtime/Objects/PPtr.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureDimension.h"

#include <vector>

const int kCubemapFaceCount = 6;

class Cubemap : public Texture2D {
public:
    typedef Texture2D Super;
    enum { kClassID = kCubemapClassID };

    explicit Cubemap(MemoryLabel label);

    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    int GetDimension() const override { return kTexDimCube; }

    DECLARE_OBJECT_SERIALIZE()

    /// Square power-of-two faces only; always six images (imageCount is not used).
    bool InitTexture(int width, int height, int format, int flags, int imageCount, uint32_t nativeTexture) override;
    /// Uploads the six faces; a cube map without six square faces is refused.
    void UploadTexture(bool dontUseSubImage) override;
    void RebuildMipMap() override;

    std::vector<PPtr<Texture2D>>& GetSourceTextures() { return m_SourceTextures; }

private:
    std::vector<PPtr<Texture2D>> m_SourceTextures;
};

template <class TransferFunction>
void Cubemap::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SourceTextures, "m_SourceTextures");
    transfer.Align();
}

void RegisterClass_Cubemap();
