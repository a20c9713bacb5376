/*
 * Keeps a cube map's pixels as six images of equal size in the storage inherited from Texture2D
 * and sends them to the device in one call. InitTexture sets up that storage, RebuildMipMap fills
 * the smaller levels of each face, and UploadTexture hands over the whole block, so new levels
 * have to be built before the upload to reach the device. A texture that is not readable gives up
 * its pixels once they are uploaded.
 */
#include "Runtime/Textures/Cubemap.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Image/BitUtility.h"
#include "Runtime/Image/ImageOperations.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Textures/TextureIdRegistry.h"

Cubemap::Cubemap(MemoryLabel label) : Texture2D(label), m_SourceTextures(kCubemapFaceCount) {}

bool Cubemap::InitTexture(int width, int height, int format, int flags, int imageCount, uint32_t nativeTexture)
{
    // Both size checks come before the base call, so a refused size leaves the current storage as
    // it was.
    if (!::IsPowerOfTwo(width) || !::IsPowerOfTwo(height)) {
        ErrorStringObject("Texture has non-power of two size", this);
        return false;
    }
    if (width != height) {
        ErrorStringObject("Cubemap faces must be square", this);
        return false;
    }
    return Super::InitTexture(width, width, format, flags, kCubemapFaceCount, nativeTexture);
}

void Cubemap::UploadTexture(bool dontUseSubImage)
{
    if (m_Pixels == nullptr) {
        ErrorStringObject("No Texture memory available to upload", this);
        return;
    }
    // Fewer faces than six would make the device read past the pixels.
    if (GetGLWidth() != GetGLHeight() || m_ImageCount != kCubemapFaceCount) {
        ErrorStringObject("GetGLWidth() != GetGLHeight() || m_ImageCount != 6", this);
        return;
    }
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    // The first upload asks for a replace whatever the caller passed; later ones do so only with
    // dontUseSubImage.
    const uint32_t flags = (dontUseSubImage || !m_IsUploaded) ? kTextureUploadReplace : 0;
    // The device gets the size of the block and of one face: faces of 84 bytes make a block of
    // 504.
    device->UploadTextureCube(GetTextureID(), m_Pixels, kCubemapFaceCount * m_CompleteImageSize, m_CompleteImageSize,
                              GetGLWidth(), m_TextureFormat, CountDataMipmaps(), flags, GetColorSpaceForDevice());
    TextureIdRegistry::Insert(GetTextureID(), this);
    // With a repeating wrap, filtering at a face's border would blend in its opposite edge, so the
    // stored wrap mode is overwritten before the settings are applied.
    GetWritableSettings().m_WrapMode = kTexWrapClamp;
    ApplySettings();
    m_IsUploaded = true;
    // This has to follow the upload, which reads m_Pixels; the size is cleared together with the
    // pixels it describes.
    if (!m_IsReadable) {
        FreePixels();
        m_CompleteImageSize = 0;
    }
}

void Cubemap::RebuildMipMap()
{
    if (m_Pixels == nullptr || !m_MipMap)
        return;
    if (IsCompressedTextureFormat(m_TextureFormat)) {
        ErrorStringObject("Rebuilding mipmaps of compressed textures is not supported", this);
        return;
    }
    if (m_ImageCount != kCubemapFaceCount) {
        ErrorStringObject("Cubemap must have 6 faces", this);
        return;
    }
    // Each face has its own mip chain, so levels are made from the texels of that face alone.
    for (int face = 0; face < kCubemapFaceCount; ++face)
        GenerateMipMaps(GetImageData(face), m_Width, m_Height, 1, m_TextureFormat);
}

IMPLEMENT_OBJECT_SERIALIZE(Cubemap)

void RegisterClass_Cubemap()
{
    // The parent is registered first, and the check avoids a second registration when something
    // else already did it.
    if (!Object::IsClassIDRegistered(Texture2D::kClassID))
        RegisterClass_Texture2D();
    Object::RegisterClass(Cubemap::kClassID, Texture2D::kClassID, "Cubemap", sizeof(Cubemap),
                          CreateObjectOfClass<Cubemap>, false);
}
