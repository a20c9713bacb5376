/*
 * Turns JPEG or PNG bytes into texture pixels by letting the codec write into the texture itself.
 * Each attempt wraps the texture in a decode target, through which the codec announces size and
 * format and gets the memory of level 0. LoadImageIntoTexture tries JPEG, then PNG, then the
 * built-in picture, and all three end in the same update of the texture. As there is no buffer in
 * between, a failed attempt may already have reinitialised the texture.
 */
#include "Runtime/Textures/ImageFileLoading.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Image/ImageDecodeTarget.h"
#include "Runtime/Image/JPEGCodec.h"
#include "Runtime/Image/PNGCodec.h"
#include "Runtime/Objects/ObjectDescription.h"
#include "Runtime/Textures/Texture2D.h"

#include <cstring>

namespace {
/// The start-of-image marker every JPEG begins with.
const uint8_t kJPEGStart[2] = {0xFF, 0xD8};

/// Hands the decoder the texture's level 0, reinitialising the texture when its size or format differs.
class TextureDecodeTarget : public ImageDecodeTarget {
public:
    explicit TextureDecodeTarget(Texture2D& texture) : m_Texture(texture) {}
    bool PrepareImage(int width, int height, int format, PixelImage& out) override
    {
        // Matching storage is reused. A 64 x 64 image in another format still needs new storage,
        // and so does a texture of the right size that holds no pixels.
        if (m_Texture.GetDataWidth() != width || m_Texture.GetDataHeight() != height ||
            m_Texture.GetTextureFormat() != format || m_Texture.GetRawImageData() == nullptr) {
            // InitTexture takes the mip setting from the flags, so it is read from the texture
            // first and carried over.
            const int flags = m_Texture.HasMipMap() ? kTextureCreateMipMaps : 0;
            if (!m_Texture.InitTexture(width, height, format, flags, 1, 0))
                return false;
        }
        return m_Texture.GetImageReference(out, 0, 0);
    }

private:
    Texture2D& m_Texture;
};
}

// Rows from the bottom: red on white; shown top row first it is a question mark.
#define R 255, 0, 0
#define W 255, 255, 255
// Rows 0 and 1 are the dot, row 2 the gap and rows 3 to 7 the hook. At 8 * 8 * 3 the array has 192
// bytes.
const uint8_t kFallbackImagePixels[kFallbackImageSize * kFallbackImageSize * 3] = {
    W, W, W, R, R, W, W, W,  // row 0
    W, W, W, R, R, W, W, W,  // row 1
    W, W, W, W, W, W, W, W,  // row 2
    W, W, W, R, R, W, W, W,  // row 3
    W, W, W, W, R, R, W, W,  // row 4
    W, R, R, W, W, R, R, W,  // row 5
    W, R, R, W, W, R, R, W,  // row 6
    W, W, R, R, R, R, W, W,  // row 7
};
#undef R
#undef W

bool DecodeJPEGIntoTexture(Texture2D& texture, const uint8_t* data, size_t size, EngineString* reason)
{
    TextureDecodeTarget target(texture);
    return DecodeJPEGImage(data, size, target, reason);
}

bool DecodePNGIntoTexture(Texture2D& texture, const uint8_t* data, size_t size, EngineString* reason)
{
    TextureDecodeTarget target(texture);
    return DecodePNGImage(data, size, target, reason);
}

bool LoadImageIntoTexture(Texture2D& texture, const uint8_t* data, size_t size, bool markNonReadable)
{
    EngineString jpegReason;
    EngineString pngReason;
    // The PNG attempt runs only after the JPEG one failed, so both reasons are available below.
    const bool decoded = DecodeJPEGIntoTexture(texture, data, size, &jpegReason) ||
                         DecodePNGIntoTexture(texture, data, size, &pngReason);
    if (!decoded) {
        // The reason of the format the data claims to be.
        EngineString reason;
        // Both codecs have refused by now, and the start of the data decides whose reason is
        // useful: for a damaged PNG, the JPEG reason would only mislead.
        if (HasPNGSignature(data, size))
            reason = "the PNG can not be read: " + pngReason;
        else if (data != nullptr && size >= sizeof(kJPEGStart) && std::memcmp(data, kJPEGStart, sizeof(kJPEGStart)) == 0)
            reason = "the JPEG can not be read: " + jpegReason;
        else
            reason = "the data is neither a JPEG nor a PNG";
        ErrorStringObject(FormatString("%s: %s; the texture shows the fallback picture",
                                       DescribeObjectAndFile(texture).c_str(), reason.c_str())
                              .c_str(),
                          &texture);
        // Without the mip flag the texture needs just the 192 bytes of level 0. If even this
        // fails, the copy is skipped.
        if (texture.InitTexture(kFallbackImageSize, kFallbackImageSize, kTexFormatRGB24, 0, 1, 0))
            std::memcpy(texture.GetRawImageData(), kFallbackImagePixels, sizeof(kFallbackImagePixels));
    }
    // Both marks are set before the update, because the upload in it is followed by dropping the
    // pixels of a non-readable texture.
    if (markNonReadable) {
        texture.SetIsReadable(false);
        texture.SetIsUnreloadable(true);
    }
    texture.UpdateImageData();
    return decoded;
}
