// Texture upload of the OpenGL ES 2.0 device: the GL format of every texture format, the CPU
// fallback (conversion, or decompression of compressed formats the GPU lacks), and the checks
// that keep an upload inside the data it was given.
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/GLESConstants.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/TextureFormatGLES20.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/TextureUploadGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Image/CompressedImageDecoding.h"
#include "Runtime/Image/TextureFormat.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// The fields are the GL format, the sRGB internal format, the component type and a fallback
// texture format. A zero GL format means the format cannot go to GL as it stands;
// ChooseUploadFormat then takes the fallback, or RGBA32 where that is zero too. Compressed entries
// leave the type at zero, since a compressed upload passes none.
GLTextureFormat GetGLTextureFormat(int format)
{
    switch (format) {
        case kTexFormatAlpha8:
            return {GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 0};
        case kTexFormatARGB4444:
        case kTexFormatRGBA4444:
            return {GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 0};
        case kTexFormatRGB24:
            return {GL_RGB, GL_SRGB_EXT, GL_UNSIGNED_BYTE, 0};
        case kTexFormatRGBA32:
            return {GL_RGBA, GL_SRGB_ALPHA_EXT, GL_UNSIGNED_BYTE, 0};
        case kTexFormatARGB32:
            return {0, 0, 0, kTexFormatRGBA32};
        case kTexFormatARGBFloat:
            return {GL_RGBA, GL_SRGB_ALPHA_EXT, GL_HALF_FLOAT_OES, kTexFormatRGBA32};
        case kTexFormatRGB565:
            return {GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 0};
        case kTexFormatBGR24:
            return {0, 0, 0, kTexFormatRGB24};
        case kTexFormatFormat9:
            return {0, 0, 0, kTexFormatAlpha8};
        case kTexFormatDXT1:
            return {GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 0x8C4C, 0, 0};
        case kTexFormatDXT3:
            return {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0x8C4E, 0, 0};
        case kTexFormatDXT5:
            return {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0x8C4F, 0, 0};
        case kTexFormatBGRA32:
            return {GL_BGRA_EXT, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 0};
        case kTexFormatPVRTC_RGB2:
            return {GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 0, 0, 0};
        case kTexFormatPVRTC_RGBA2:
            return {GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0, 0, 0};
        case kTexFormatPVRTC_RGB4:
            return {GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 0, 0, 0};
        case kTexFormatPVRTC_RGBA4:
            return {GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0, 0, 0};
        case kTexFormatETC1_RGB:
            return {GL_ETC1_RGB8_OES, 0, 0, 0};
        case kTexFormatATC_RGB:
            return {GL_ATC_RGB_AMD, 0, 0, 0};
        case kTexFormatATC_RGBA:
            return {GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD, 0, 0, 0};
        default:
            return {0, 0, 0, 0};
    }
}

namespace {
// Smallest width and height a level is decoded at: a 2x1 level still gets a 4x4 RGBA buffer of 64
// bytes.
const int kMinDecodeSize = 4;
const int kColorSpaceLinear = 0;


// The range test stands before the array access, so an out-of-range number gives false instead of
// reading past the caps table.
bool IsUsable(int format)
{
    return GetGLTextureFormat(format).format != 0 && format >= 0 && format < kGraphicsCapsTextureFormatCount &&
           GetGraphicsCaps().supportsTextureFormat[format];
}

struct UploadFormat {
    int target;
    bool decompress;
};

// Picks the format GL will receive and whether the decoder must produce it. ARGB32 gives {RGBA32,
// false} and goes through the pixel converter; DXT5 on a GPU without it gives {RGBA32, true}. The
// fallback itself is not checked against the caps.
UploadFormat ChooseUploadFormat(int format, bool offerDecompression)
{
    if (IsUsable(format))
        return {format, false};
    const int fallback = GetGLTextureFormat(format).fallback;
    UploadFormat chosen = {fallback != 0 ? fallback : int(kTexFormatRGBA32), false};
    if (IsCompressedTextureFormat(format) && offerDecompression) {
        chosen.decompress = true;
        if (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatPVRTC_RGBA4)
            PrintToConsole("WARNING: PVRTC texture format is not supported, decompressing texture\n");
        else if (format >= kTexFormatDXT1 && format <= kTexFormatDXT5)
            PrintToConsole("WARNING: DXT texture format is not supported, decompressing texture\n");
        else if (format == kTexFormatETC1_RGB)
            PrintToConsole("WARNING: ETC texture format is not supported, decompressing texture\n");
        else if (format == kTexFormatATC_RGB || format == kTexFormatATC_RGBA)
            PrintToConsole("WARNING: ATC texture format is not supported, decompressing texture\n");
    }
    return chosen;
}

/// Bytes of mipCount levels from width x height; -1 when the chain is not computable.
int64_t ChainBytes(int width, int height, int format, int mipCount)
{
    // Summed in 64 bits because each level fits an int while a chain of large ones may not. A
    // count of 0 gives 0, which the full uploads accept as an empty chain.
    int64_t total = 0;
    for (int level = 0; level < mipCount; ++level) {
        const int32_t size = ComputeTextureSize(width, height, format);
        if (size <= 0 || size == INT32_MAX)
            return -1;
        total += size;
        // Each side halves on its own and stops at 1, so 8x2 is followed by 4x1, 2x1 and 1x1. The
        // upload loops must step the same way for this total to cover their reads.
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
    return total;
}

/// Turns one source level into pixels of the target format; null when that fails.
const uint8_t* PrepareLevel(int source, const UploadFormat& upload, int width, int height, const uint8_t* data,
                            std::vector<uint8_t>& buffer)
{
    if (upload.decompress) {
        // The decoder writes every format's texels in RGBA byte order, DXT3 and DXT5 included,
        // so their bytes are not reversed (no "swapping DXT channels" step): reversing them would
        // upload ABGR as RGBA.
        const int w = std::max(width, kMinDecodeSize);
        const int h = std::max(height, kMinDecodeSize);
        buffer.resize(size_t(w) * size_t(h) * 4);
        if (!DecodeCompressedImage(source, width, height, data, w, h, buffer.data()))
            return nullptr;
        return buffer.data();
    }
    // No copy is made here: the result points into the caller's data. In the other cases it points
    // into buffer and holds until the next call with the same buffer.
    if (upload.target == source)
        return data;
    if (IsCompressedTextureFormat(source))
        return nullptr;
    const int32_t size = ComputeTextureSize(width, height, upload.target);
    // The clamp stops a negative size from turning into a huge size_t, and the extra pixel leaves
    // room past the level's end for the converter.
    buffer.resize(size_t(std::max(size, 0)) + kMaxBytesPerPixel);
    ConvertTextureLevel(source, upload.target, width, height, data, buffer.data());
    return buffer.data();
}

}

// Defines one level of the bound texture; level counts from the top of the GL chain, not of the
// source data. The flag is raised on an error and left alone otherwise, so callers start it at
// false and test it before going on.
void GfxDeviceGLES20::UploadLevel(GLenum target, int level, int format, int width, int height, const uint8_t* pixels,
                                  int colorSpace, bool& failed)
{
    const GLTextureFormat gl = GetGLTextureFormat(format);
    // Any colour space but linear picks the sRGB format if there is one: RGB24 then becomes
    // GL_SRGB_EXT, while RGB565 lists GL_RGB in both places and stays as it is.
    const GLenum internal = colorSpace != kColorSpaceLinear && gl.srgbFormat != 0 ? gl.srgbFormat : gl.format;
    // A null from PrepareLevel is caught here, so a failed decode is reported under the target
    // format's number.
    if (internal == 0 || pixels == nullptr) {
        ErrorString(FormatString("Format not supported: %u!", unsigned(format)).c_str());
        failed = true;
        return;
    }
    if (IsCompressedTextureFormat(format)) {
        GetGLESStateFunctions().compressedTexImage2D(target, level, internal, width, height, 0,
                                                     ComputeTextureSize(width, height, format), pixels);
    } else {
        // The BGRA extension takes RGBA as the internal format.
        const GLint internalFormat = format == kTexFormatBGRA32 ? GL_RGBA : GLint(internal);
        GetGLESStateFunctions().texImage2D(target, level, internalFormat, width, height, 0, gl.format, gl.type, pixels);
    }
}

// Checks the arguments before anything is changed, so an upload refused by these checks leaves the
// texture and its memory record as they were.
void GfxDeviceGLES20::UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize, int width,
                                      int height, int format, int mipCount, uint32_t, int skipMipLevels, int,
                                      int colorSpace)
{
    if (dimension != kTexDim2D) {
        ErrorString(FormatString("Incorrect texture dimension! (dimension = %d)", dimension).c_str());
        return;
    }
    if (width <= 0 || height <= 0 || mipCount < 0) {
        ErrorString(
            FormatString("Texture upload of %dx%d with %d mip levels has no image", width, height, mipCount).c_str());
        return;
    }
    const int64_t chain = ChainBytes(width, height, format, mipCount);
    // Compared in 64 bits, so a chain beyond the int range is refused instead of wrapping. A
    // negative dataSize fails here too.
    if (chain < 0 || data == nullptr || chain > dataSize) {
        ErrorString(FormatString("Texture data of %d bytes is shorter than its %d mip levels of %dx%d (format %d)",
                                 dataSize, mipCount, width, height, format)
                        .c_str());
        return;
    }
    const UploadFormat upload = ChooseUploadFormat(format, true);
    ClearTextureMemoryRecord(texture);
    GetOrCreateTextureName(texture);
    SetTexture(kShaderStageFragment, 0, 0, texture, kTexDim2D, 0.0f);
    // Source rows are tightly packed. Under GL's default alignment of 4, an RGB24 row of 3 pixels
    // would be stepped over as 12 bytes instead of 9, slanting the image and reading past the
    // data.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (mipCount == 0) {
        SetTextureMemoryRecord(texture, 0);
        return;
    }
    const GraphicsCaps& caps = GetGraphicsCaps();
    // At least the last level is kept: with 5 levels and 9 to skip, skip is 4. The upper bound
    // cannot be negative, as a count of 0 has returned above.
    const int skip = std::max(0, std::min(mipCount - 1, skipMipLevels));
    std::vector<uint8_t> buffer;
    int oversized = 0;
    int uploaded = 0;
    bool failed = false;
    for (int level = 0; level < mipCount && !failed; ++level) {
        if (level >= skip) {
            if (width > caps.maxTextureSize || height > caps.maxTextureSize) {
                ++oversized;
            } else {
                const uint8_t* pixels = PrepareLevel(format, upload, width, height, data, buffer);
                // Renumbers the levels so that the first one sent is GL level 0. With a limit of
                // 2048, a width of 8192 and skip 1, level 1 (4096) counts as oversized and level 2
                // (2048) becomes 2 - 1 - 1 = 0.
                UploadLevel(GL_TEXTURE_2D, level - skip - oversized, upload.target, width, height, pixels, colorSpace,
                            failed);
                if (!failed)
                    ++uploaded;
            }
        }
        if (caps.flushAfterTextureUpload)
            glFlush();
        // Steps by the source format's size, not the target's, and before width and height are
        // halved. Levels that were not sent must be stepped over too, or the next one would start
        // at the wrong byte.
        data += ComputeTextureSize(width, height, format);
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
    // Set from the levels that went to GL, so that dropped levels leave no hole in the chain.
    if (caps.hasMipMaxLevel && uploaded > 0)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL_APPLE, uploaded - 1);
    SetTextureMemoryRecord(texture, chain);
}

void GfxDeviceGLES20::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x,
                                             int y, int width, int height, int format, int colorSpace)
{
    (void)colorSpace;
    if (GetNativeTextureName(texture) == 0)
        return;
    const int64_t bytes = ChainBytes(width, height, format, 1);
    if (width <= 0 || height <= 0 || bytes < 0 || data == nullptr || bytes > dataSize) {
        ErrorString(FormatString("Texture sub-data of %d bytes is shorter than its %dx%d rectangle (format %d)",
                                 dataSize, width, height, format)
                        .c_str());
        return;
    }
    // Block data cannot go through the pixel converter: decompress it, as an upload does.
    const UploadFormat upload = ChooseUploadFormat(format, true);
    SetTexture(kShaderStageFragment, 0, 0, texture, kTexDim2D, 0.0f);
    // glTexSubImage2D writes to the texture on the active unit, so unit 0 is made active here
    // whatever SetTexture did.
    GetGLESStateFunctions().activeTexture(GL_TEXTURE0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<uint8_t> buffer;
    const uint8_t* pixels = PrepareLevel(format, upload, width, height, data, buffer);
    const GLTextureFormat gl = GetGLTextureFormat(upload.target);
    // The uncompressed sub-image call cannot take blocks: DXT5 data on a GPU that supports DXT5 is
    // refused here, while on one that does not it arrives as RGBA32 and goes through.
    if (pixels == nullptr || gl.format == 0 || IsCompressedTextureFormat(upload.target)) {
        ErrorString(FormatString("Format not supported: %u!", unsigned(upload.target)).c_str());
        return;
    }
    glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, gl.format, gl.type, pixels);
    if (GetGraphicsCaps().flushAfterTextureUpload)
        glFlush();
}

void GfxDeviceGLES20::UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize,
                                        int size, int format, int mipCount, uint32_t, int colorSpace)
{
    const int64_t chain = size > 0 && mipCount >= 0 ? ChainBytes(size, size, format, mipCount) : -1;
    // Faces lie faceDataSize bytes apart, and the last needs only its own chain. For two RGBA32
    // levels of size 2 the chain is 16 + 4 = 20 bytes, so with a stride of 24 the data must hold 5
    // * 24 + 20 = 140.
    if (chain < 0 || data == nullptr || chain > faceDataSize ||
        int64_t(faceDataSize) * (kCubeFaces - 1) + chain > dataSize) {
        ErrorString(FormatString("Cube texture data of %d bytes is shorter than six faces of %d mip levels of %d "
                                 "(format %d)",
                                 dataSize, mipCount, size, format)
                        .c_str());
        return;
    }
    const UploadFormat upload = ChooseUploadFormat(format, true);
    ClearTextureMemoryRecord(texture);
    GetOrCreateTextureName(texture);
    SetTexture(kShaderStageFragment, 0, 0, texture, kTexDimCubeGLES, 0.0f);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool flush = GetGraphicsCaps().flushAfterTextureUpload;
    std::vector<uint8_t> buffer;
    bool failed = false;
    for (int face = 0; face < kCubeFaces && !failed; ++face) {
        // Each face starts at its own stride, so padding after a face's chain is passed over.
        const uint8_t* levelData = data + size_t(face) * size_t(faceDataSize);
        int levelSize = size;
        for (int level = 0; level < mipCount && !failed; ++level) {
            const uint8_t* pixels = PrepareLevel(format, upload, levelSize, levelSize, levelData, buffer);
            UploadLevel(GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(face), level, upload.target, levelSize, levelSize,
                        pixels, colorSpace, failed);
            if (flush)
                glFlush();
            levelData += ComputeTextureSize(levelSize, levelSize, format);
            levelSize = std::max(levelSize / 2, 1);
        }
    }
    SetTextureMemoryRecord(texture, chain * kCubeFaces);
}
