// Texture upload of the OpenGL ES 3.0 device: the upload table decides per texture format whether
// GL takes the data as it is, converted to another format or compressed; compressed data of a
// format the GPU lacks is decoded on the CPU into RGBA8. Every level read lies inside the data
// the caller gave, and the maximum level follows the levels that went to GL.
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES30.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/GfxDevice/GLES/GLESConstants.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/TextureFormatGLES30.h"
#include "Runtime/GfxDevice/GLES/TextureUploadGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Image/CompressedImageDecoding.h"
#include "Runtime/Image/TextureFormat.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {
// Decoded levels are padded to whole blocks of this many pixels in both directions; buffer sizes,
// row lengths and the decoder call must all use the same value.
const int kDecodeBlock = 4;
const int kRGBA8Bytes = 4;
// Shifting a 32-bit int by 32 or more is undefined, so MipSize caps the shift here; a positive
// size shifted by 31 is already 0.
const int kMaxMipShift = 31;

// Color space values 1 and 2 both select sRGB storage; any other value keeps the linear format.
bool UsesSRGB(int colorSpace)
{
    return colorSpace == 1 || colorSpace == 2;
}

GLenum InternalFormat(const TextureFormatGLES30& row, int colorSpace)
{
    // A row with no sRGB variant holds 0 there and falls back to its linear internal format, even
    // when sRGB was asked for.
    return UsesSRGB(colorSpace) && row.srgbInternalFormat != 0 ? row.srgbInternalFormat : row.internalFormat;
}

int MipSize(int size, int level)
{
    // Sizes halve rounding down and stop at 1, as GL expects of a mip chain: 5 gives 5, 2, 1, 1.
    // Without the lower bound, the short side of a non-square texture would reach 0 before the
    // long side does.
    return std::max(1, size >> std::min(level, kMaxMipShift));
}

int RoundUpToBlock(int size)
{
    // The sum is made in 64 bits so that adding 3 cannot overflow an int. A size of 5 becomes 8,
    // while 8 stays 8.
    return int((int64_t(size) + kDecodeBlock - 1) / kDecodeBlock * kDecodeBlock);
}

bool IsSupportedFormat(int format)
{
    // The range test comes first because format indexes the capability table directly.
    return format >= 0 && format < kGraphicsCapsTextureFormatCount && GetGraphicsCaps().supportsTextureFormat[format];
}

/// How one upload call hands its format to GL.
struct UploadPlan {
    int format = 0;
    TextureFormatGLES30 row = {};
    /// The row of the format converted data becomes.
    TextureFormatGLES30 targetRow = {};
    /// Compressed data the GPU lacks, decoded to RGBA8.
    bool decode = false;
};

/// The plan of the format, with the warnings of a decoded or converted format printed; false,
/// with an error, for a format GL has no form of.
bool PlanUpload(int format, UploadPlan& plan)
{
    plan.format = format;
    plan.row = GetTextureFormatGLES30(format);
    switch (plan.row.kind) {
        case kTexFormatKindCompressed:
            // Compressed formats depend on the GPU, so only this kind asks the capability table;
            // the plan still succeeds, with decode set to steer the upload to the RGBA8 path.
            if (!IsSupportedFormat(format)) {
                PrintToConsole("WARNING: %s compressed texture format not supported, decompressing!\n",
                               GetCompressionTypeString(format));
                plan.decode = true;
            }
            return true;
        case kTexFormatKindConverted:
            PrintToConsole("WARNING: no native support for texture format %d, converting to %d!\n", format,
                           plan.row.target);
            // The upload calls describe the converted pixels to GL with this second row, since the
            // source row's format and type no longer match the buffer.
            plan.targetRow = GetTextureFormatGLES30(plan.row.target);
            return true;
        case kTexFormatKindNative:
            return true;
        // Callers return on false before they bind the texture or touch its memory record, so a
        // refused format leaves both as they were.
        default:
            ErrorString(FormatString("Format not supported: %u!", unsigned(format)).c_str());
            return false;
    }
}

/// Bytes of the buffer a decoded or converted level of width x height needs; 0 when none does.
size_t LevelBufferBytes(const UploadPlan& plan, int width, int height)
{
    // Both sides are widened before multiplying. A 5x5 level decodes to 8x8 pixels and needs 8 * 8
    // * 4 = 256 bytes.
    if (plan.decode)
        return size_t(RoundUpToBlock(width)) * size_t(RoundUpToBlock(height)) * kRGBA8Bytes;
    // A negative size is raised to 0 first, because the cast to size_t would turn it into an
    // enormous allocation.
    if (plan.row.kind == kTexFormatKindConverted)
        return size_t(std::max(ComputeTextureSize(width, height, plan.row.target), 0));
    return 0;
}

/// Decodes a level into the buffer (padded to whole blocks, so its rows are the padded width
/// long); a failure is logged and the buffer goes up as it is.
void DecodeLevel(const UploadPlan& plan, int width, int height, const uint8_t* data, std::vector<uint8_t>& buffer,
                 const char* failure)
{
    if (!DecodeCompressedImage(plan.format, width, height, data, RoundUpToBlock(width), RoundUpToBlock(height),
                               buffer.data()))
        ErrorString(failure);
}

// What a chain left in GL: bytes counts the data in the form handed to GL, not the source bytes
// read, and levels counts uploaded levels from level 0 without gaps.
struct ChainResult {
    int64_t bytes = 0;
    int levels = 0;
};

/// Uploads up to mipCount levels of width x height to one target, stopping at the first level
/// that does not fit in `available` bytes.
ChainResult UploadMipChain(GLenum target, const UploadPlan& plan, const uint8_t* data, size_t available, int width,
                           int height, int mipCount, int colorSpace, std::vector<uint8_t>& buffer)
{
    ChainResult result;
    // Never exceeds available, since a level is added only after it passed the size check; the
    // unsigned subtraction below therefore cannot wrap.
    size_t consumed = 0;
    for (int level = 0; level < mipCount; ++level) {
        const int w = MipSize(width, level);
        const int h = MipSize(height, level);
        const int32_t size = ComputeTextureSize(w, h, plan.format);
        // The negative test must precede the cast to size_t. With 80 bytes of a tightly packed
        // 4-byte format, a 4x4 level takes 64 and the 2x2 level 16; the 1x1 level finds 0 bytes
        // left and ends the chain with two levels.
        if (data == nullptr || size < 0 || size_t(size) > available - consumed)
            break;
        if (plan.decode) {
            DecodeLevel(plan, w, h, data, buffer, FormatString("Decompressing level %d failed!", level).c_str());
            const GLint internal = UsesSRGB(colorSpace) ? GL_SRGB8_ALPHA8 : GL_RGBA8;
            // The decoded rows are as long as the padded width, so GL has to be told to skip the
            // rest: a 5 pixel wide level sits in rows of 8. The setting belongs to the context and
            // would skew later uploads, hence the return to 0 after the call.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, RoundUpToBlock(w));
            GL().texImage2D(target, level, internal, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, buffer.data());
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            result.bytes += int64_t(RoundUpToBlock(w)) * RoundUpToBlock(h) * kRGBA8Bytes;
        } else if (plan.row.kind == kTexFormatKindCompressed) {
            GL().compressedTexImage2D(target, level, InternalFormat(plan.row, colorSpace), w, h, 0, size, data);
            result.bytes += size;
        } else if (plan.row.kind == kTexFormatKindConverted) {
            // The one buffer was sized for the chain's first level; later levels are no larger, so
            // each overwrites the last one's pixels.
            ConvertTextureLevel(plan.format, plan.row.target, w, h, data, buffer.data());
            const TextureFormatGLES30& to = plan.targetRow;
            GL().texImage2D(target, level, GLint(InternalFormat(to, colorSpace)), w, h, 0, to.format, to.type,
                            buffer.data());
            result.bytes += int64_t(GetRowBytesFromWidthAndFormat(w, plan.row.target)) * h;
        } else {
            GL().texImage2D(target, level, GLint(InternalFormat(plan.row, colorSpace)), w, h, 0, plan.row.format,
                            plan.row.type, data);
            result.bytes += size;
        }
        // The source advances by the size of the level in its own format, whichever branch ran,
        // because the caller's data is never in the decoded or converted layout.
        data += size;
        consumed += size_t(size);
        ++result.levels;
    }
    return result;
}

/// The bytes of a buffer from `offset` on, at most `limit`; 0 when the offset is past its end.
size_t BytesFrom(int dataSize, int64_t offset, int64_t limit)
{
    // A zero or negative dataSize also ends here. With 100 bytes, offset 80 and limit 64, 20 bytes
    // remain.
    if (offset < 0 || offset >= dataSize)
        return 0;
    return size_t(std::min<int64_t>(dataSize - offset, limit));
}

void ReportShortData(const char* what, int dataSize, int levels, int mipCount, int width, int height, int format)
{
    ErrorString(FormatString("%s data of %d bytes holds %d of its %d mip levels of %dx%d (format %d); only those "
                             "are uploaded",
                             what, dataSize, levels, mipCount, width, height, format)
                    .c_str());
}

// Rejects sizes the later arithmetic is not made for; with mipCount of at least 1, for example,
// the clamp of skipped levels cannot go negative. Uploads of 2D images pass a depth of 1.
bool HasImage(const char* what, int width, int height, int depth, int mipCount)
{
    if (width > 0 && height > 0 && depth > 0 && mipCount > 0)
        return true;
    ErrorString(FormatString("%s upload of %dx%dx%d with %d mip levels has no image", what, width, height, depth,
                             mipCount)
                    .c_str());
    return false;
}
}

// Uploads a 2D texture, leaving out its largest skipMipLevels levels. The first level kept becomes
// GL level 0, so sizes, buffer and maximum level are all counted from there.
void GfxDeviceGLES30::UploadTexture2D(TextureID texture, int, const uint8_t* data, int dataSize, int width,
                                      int height, int format, int mipCount, uint32_t, int skipMipLevels, int,
                                      int colorSpace)
{
    UploadPlan plan;
    if (!PlanUpload(format, plan) || !HasImage("Texture", width, height, 1, mipCount))
        return;
    // At least the last level stays.
    const int skip = std::max(0, std::min(skipMipLevels, mipCount - 1));
    // The skipped levels are still present at the front of the data and have to be stepped over.
    // For a 4-byte format of 8x8, skipping one level starts the read at byte 256 with a 4x4 level.
    int64_t offset = 0;
    for (int level = 0; level < skip; ++level)
        offset += ComputeTextureSize(MipSize(width, level), MipSize(height, level), format);
    const size_t available = data != nullptr ? BytesFrom(dataSize, offset, dataSize) : 0;
    const int levels = mipCount - skip;
    const int levelWidth = MipSize(width, skip);
    const int levelHeight = MipSize(height, skip);

    BindTextureForUpdate(texture, kTexDim2D, kNoMipBias);
    // Source rows are tightly packed. At GL's default alignment of 4, a row of five 3-byte pixels
    // would be read as 16 bytes instead of 15, shearing the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<uint8_t> buffer(LevelBufferBytes(plan, levelWidth, levelHeight));
    // The offset is added only when bytes remain behind it, so neither a null pointer nor one
    // beyond the data is formed; the chain then uploads nothing.
    const ChainResult result = UploadMipChain(GL_TEXTURE_2D, plan, available > 0 ? data + offset : nullptr, available,
                                              levelWidth, levelHeight, levels, colorSpace, buffer);
    if (result.levels < levels)
        ReportShortData("Texture", dataSize, result.levels, levels, levelWidth, levelHeight, format);
    // GL treats a mipmapped texture as incomplete if a level up to the maximum is absent, so the
    // limit stops at the last level uploaded.
    if (result.levels > 0)
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, result.levels - 1);
    SetTextureMemoryRecord(texture, result.bytes);
}

// Replaces a rectangle of one existing level. Format handling matches the full upload, but storage
// and memory record stay as they are.
void GfxDeviceGLES30::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x,
                                             int y, int width, int height, int format, int)
{
    // A texture without storage has nothing to update.
    if (GetNativeTextureName(texture) == 0)
        return;
    UploadPlan plan;
    if (!PlanUpload(format, plan) || !HasImage("Texture sub-data", width, height, 1, 1))
        return;
    const int32_t size = ComputeTextureSize(width, height, format);
    // A rectangle goes up whole or not at all: there is no smaller level to fall back on, and GL
    // would read past the end of short data.
    if (data == nullptr || size < 0 || size > dataSize) {
        ReportShortData("Texture rectangle", dataSize, 0, 1, width, height, format);
        return;
    }
    BindTextureForUpdate(texture, kTexDim2D, kNoMipBias);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<uint8_t> buffer(LevelBufferBytes(plan, width, height));
    if (plan.decode) {
        DecodeLevel(plan, width, height, data, buffer, "Decompressing texture data failed!");
        // The rectangle was decoded as an image of its own with padded rows, so the same row
        // length is needed here, and the same reset afterwards.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, RoundUpToBlock(width));
        GL().texSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, buffer.data());
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    } else if (plan.row.kind == kTexFormatKindCompressed) {
        GL().compressedTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, plan.row.internalFormat, size,
                                     data);
    } else if (plan.row.kind == kTexFormatKindConverted) {
        ConvertTextureLevel(format, plan.row.target, width, height, data, buffer.data());
        GL().texSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, plan.targetRow.format, plan.targetRow.type,
                           buffer.data());
    } else {
        GL().texSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, plan.row.format, plan.row.type, data);
    }
}

// Uploads six faces stored one after another, each with its complete mip chain and each starting
// faceDataSize bytes after the previous one.
void GfxDeviceGLES30::UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize,
                                        int size, int format, int mipCount, uint32_t, int colorSpace)
{
    UploadPlan plan;
    if (!PlanUpload(format, plan) || !HasImage("Cube texture", size, size, 1, mipCount))
        return;
    BindTextureForUpdate(texture, kTexDimCube, kNoMipBias);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    std::vector<uint8_t> buffer(LevelBufferBytes(plan, size, size));
    int64_t bytes = 0;
    int levels = mipCount;
    for (int face = 0; face < kCubeFaces; ++face) {
        // Each face reads its own data only.
        const int64_t start = int64_t(face) * std::max(faceDataSize, 0);
        // The limit of one face's size keeps a short chain from running on into the next face's
        // pixels; the last face may also be cut off by the end of the data.
        const size_t available = data != nullptr ? BytesFrom(dataSize, start, std::max(faceDataSize, 0)) : 0;
        const ChainResult result =
            UploadMipChain(GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(face), plan,
                           available > 0 ? data + start : nullptr, available, size, size, mipCount, colorSpace, buffer);
        bytes += result.bytes;
        // The maximum level applies to the cube as a whole, so the shortest face decides: if five
        // faces hold 4 levels and one holds 3, the limit becomes level 2.
        levels = std::min(levels, result.levels);
    }
    if (levels < mipCount)
        ReportShortData("Cube texture", dataSize, levels, mipCount, size, size, format);
    if (levels > 0)
        glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAX_LEVEL, levels - 1);
    SetTextureMemoryRecord(texture, bytes);
}

void GfxDeviceGLES30::UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height,
                                      int depth, int format, int mipCount, uint32_t)
{
    // Tested before PlanUpload, which would accept a compressed format and announce a
    // decompression that this path does not perform.
    if (GetTextureFormatGLES30(format).kind == kTexFormatKindCompressed) {
        ErrorString("Compressed 3D textures are not supported!");
        SetTextureMemoryRecord(texture, 0);
        return;
    }
    UploadPlan plan;
    if (!PlanUpload(format, plan) || !HasImage("3D texture", width, height, depth, mipCount))
        return;
    BindTextureForUpdate(texture, kTexDim3D, kNoMipBias);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const bool converted = plan.row.kind == kTexFormatKindConverted;
    // Unlike the 2D buffer, this one holds all slices of the first level at once, since texImage3D
    // takes a level in one call.
    std::vector<uint8_t> buffer(converted ? LevelBufferBytes(plan, width, height) * size_t(depth) : 0);
    int64_t bytes = 0;
    int levels = 0;
    size_t consumed = 0;
    // Null data counts as zero bytes, so a level with a positive size fails the check below before
    // its pointer is read.
    const size_t available = data != nullptr ? size_t(std::max(dataSize, 0)) : 0;
    for (int level = 0; level < mipCount; ++level) {
        const int w = MipSize(width, level);
        const int h = MipSize(height, level);
        // Depth halves along with width and height: 8x8x4 is followed by 4x4x2 and 2x2x1.
        const int d = MipSize(depth, level);
        const int64_t slice = ComputeTextureSize(w, h, format);
        if (slice * d > int64_t(available - consumed))
            break;
        const uint8_t* levelData = data + consumed;
        if (converted) {
            const int64_t targetSlice = ComputeTextureSize(w, h, plan.row.target);
            // The converter handles one 2D image, so slices are converted singly. Source and
            // target advance by different strides, as the two formats can differ in bytes per
            // pixel.
            for (int z = 0; z < d; ++z)
                ConvertTextureLevel(format, plan.row.target, w, h, levelData + slice * z,
                                    buffer.data() + targetSlice * z);
            GL().texImage3D(GL_TEXTURE_3D, level, GLint(plan.targetRow.internalFormat), w, h, d, 0,
                            plan.targetRow.format, plan.targetRow.type, buffer.data());
            bytes += targetSlice * d;
        } else {
            GL().texImage3D(GL_TEXTURE_3D, level, GLint(plan.row.internalFormat), w, h, d, 0, plan.row.format,
                            plan.row.type, levelData);
            bytes += slice * d;
        }
        consumed += size_t(slice * d);
        ++levels;
    }
    if (levels < mipCount)
        ReportShortData("3D texture", dataSize, levels, mipCount, width, height, format);
    if (levels > 0)
        glTexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    SetTextureMemoryRecord(texture, bytes);
}
