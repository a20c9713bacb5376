/*
 * Two lookups answer how pixel data is given to GL. One goes from an engine format number to a row
 * saying whether data is uploaded as it is, uploaded compressed or first converted to another
 * format; the other goes from a sized internal format to a matching format and type. Both tables
 * are constant once built, and a format missing from them gives zeros instead of an error.
 */
#include "Runtime/GfxDevice/GLES/TextureFormatGLES30.h"

#include "Runtime/Image/TextureFormat.h"

namespace {
// Rows are indexed by format number, so every number assigned below must stay under 60, including
// the last of each ASTC run, its first number plus 5.
const int kTableFormats = 60;
/// A format number without a name of its own that GL takes as RGBA32.
const int kFormatConvertedToRGBA = 37;

// An `srgb` of 0 means that the row names no sRGB format.
TextureFormatGLES30 Native(GLenum internalFormat, GLenum srgb, GLenum format, GLenum type)
{
    return {kTexFormatKindNative, internalFormat, srgb, format, type, 0};
}

// The GL fields stay 0, so the caller must look up the row of `target` for them: ARGB32 leads to
// RGBA32, whose row is native.
TextureFormatGLES30 Converted(int target)
{
    return {kTexFormatKindConverted, 0, 0, 0, 0, target};
}

// Format and type stay 0 because glCompressedTexImage2D takes the internal format alone.
TextureFormatGLES30 Compressed(GLenum internalFormat, GLenum srgb = 0)
{
    return {kTexFormatKindCompressed, internalFormat, srgb, 0, 0, 0};
}

// Filled by assignment in the constructor, so rows can be listed in any order and numbers without
// a row keep their zeros.
struct UploadTableGLES30 {
    TextureFormatGLES30 rows[kTableFormats] = {};

    UploadTableGLES30()
    {
        // An unsized format, given as both internal format and format: core OpenGL ES 3.0 has no
        // sized form of alpha or luminance-alpha.
        rows[kTexFormatAlpha8] = Native(GL_ALPHA, 0, GL_ALPHA, GL_UNSIGNED_BYTE);
        rows[kTexFormatARGB4444] = Native(GL_RGBA4, 0, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
        rows[kTexFormatRGB24] = Native(GL_RGB8, GL_SRGB8, GL_RGB, GL_UNSIGNED_BYTE);
        rows[kTexFormatRGBA32] = Native(GL_RGBA8, GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE);
        rows[kTexFormatARGB32] = Converted(kTexFormatRGBA32);
        // Four half floats, 8 bytes a texel; source data with 32-bit floats would not fit this
        // row.
        rows[kTexFormatARGBFloat] = Native(GL_RGBA16F, 0, GL_RGBA, GL_HALF_FLOAT);
        rows[kTexFormatRGB565] = Native(GL_RGB565, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
        // The target keeps three channels, so the conversion reorders bytes without adding alpha.
        rows[kTexFormatBGR24] = Converted(kTexFormatRGB24);
        rows[kTexFormatFormat9] = Native(GL_LUMINANCE_ALPHA, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE);
        rows[kTexFormatDXT1] = Compressed(GL_COMPRESSED_RGB_S3TC_DXT1_EXT, GL_COMPRESSED_SRGB_S3TC_DXT1_EXT);
        rows[kTexFormatDXT3] = Compressed(GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT);
        rows[kTexFormatDXT5] = Compressed(GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT);
        rows[kTexFormatRGBA4444] = Native(GL_RGBA4, 0, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
        rows[kTexFormatPVRTC_RGB2] = Compressed(GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG);
        rows[kTexFormatPVRTC_RGBA2] = Compressed(GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG);
        rows[kTexFormatPVRTC_RGB4] = Compressed(GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG);
        rows[kTexFormatPVRTC_RGBA4] = Compressed(GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG);
        // ETC2 decodes ETC1 data.
        rows[kTexFormatETC1_RGB] = Compressed(GL_COMPRESSED_RGB8_ETC2);
        // The ATC, PVRTC and S3TC constants come from extensions; a row here does not mean that
        // the GPU supports the format.
        rows[kTexFormatATC_RGB] = Compressed(GL_ATC_RGB_AMD);
        rows[kTexFormatATC_RGBA] = Compressed(GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD);
        rows[kFormatConvertedToRGBA] = Converted(kTexFormatRGBA32);
        rows[kTexFormatEAC_R] = Compressed(GL_COMPRESSED_R11_EAC);
        rows[kTexFormatEAC_R_SIGNED] = Compressed(GL_COMPRESSED_SIGNED_R11_EAC);
        rows[kTexFormatEAC_RG] = Compressed(GL_COMPRESSED_RG11_EAC);
        rows[kTexFormatEAC_RG_SIGNED] = Compressed(GL_COMPRESSED_SIGNED_RG11_EAC);
        rows[kTexFormatETC2_RGB] = Compressed(GL_COMPRESSED_RGB8_ETC2);
        rows[kTexFormatETC2_RGBA1] = Compressed(GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2);
        rows[kTexFormatETC2_RGBA8] = Compressed(GL_COMPRESSED_RGBA8_ETC2_EAC);
        // The order must be that of the format numbers, since the loop adds the index to the first
        // one: index 3, the 8x8 block, goes to kTexFormatASTC_4x4 + 3.
        const GLenum astc[] = {GL_COMPRESSED_RGBA_ASTC_4x4_KHR, GL_COMPRESSED_RGBA_ASTC_5x5_KHR,
                               GL_COMPRESSED_RGBA_ASTC_6x6_KHR, GL_COMPRESSED_RGBA_ASTC_8x8_KHR,
                               GL_COMPRESSED_RGBA_ASTC_10x10_KHR, GL_COMPRESSED_RGBA_ASTC_12x12_KHR};
        for (int block = 0; block < 6; ++block) {
            rows[kTexFormatASTC_4x4 + block] = Compressed(astc[block]);
            // The second run of numbers gets the same GL formats as the first, so GL sees no
            // difference between them.
            rows[kTexFormatASTC_4x4_B + block] = Compressed(astc[block]);
        }
    }
};
const SizedFormatGLES30 kSizedFormats[] = {
    {GL_R8, GL_RED, GL_UNSIGNED_BYTE},
    {GL_R8_SNORM, GL_RED, GL_BYTE},
    {GL_R16F, GL_RED, GL_HALF_FLOAT},
    {GL_R32F, GL_RED, GL_FLOAT},
    {GL_R8UI, GL_RED_INTEGER, GL_UNSIGNED_BYTE},
    {GL_R8I, GL_RED_INTEGER, GL_BYTE},
    {GL_R16UI, GL_RED_INTEGER, GL_UNSIGNED_SHORT},
    {GL_R16I, GL_RED_INTEGER, GL_SHORT},
    {GL_R32UI, GL_RED_INTEGER, GL_UNSIGNED_INT},
    {GL_R32I, GL_RED_INTEGER, GL_INT},
    {GL_RG8, GL_RG, GL_UNSIGNED_BYTE},
    {GL_RG8_SNORM, GL_RG, GL_BYTE},
    {GL_RG16F, GL_RG, GL_HALF_FLOAT},
    {GL_RG32F, GL_RG, GL_FLOAT},
    {GL_RG8UI, GL_RG_INTEGER, GL_UNSIGNED_BYTE},
    {GL_RG8I, GL_RG_INTEGER, GL_BYTE},
    {GL_RG16UI, GL_RG_INTEGER, GL_UNSIGNED_SHORT},
    {GL_RG16I, GL_RG_INTEGER, GL_SHORT},
    {GL_RG32UI, GL_RG_INTEGER, GL_UNSIGNED_INT},
    {GL_RG32I, GL_RG_INTEGER, GL_INT},
    {GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE},
    {GL_SRGB8, GL_RGB, GL_UNSIGNED_BYTE},
    {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
    {GL_RGB8_SNORM, GL_RGB, GL_BYTE},
    {GL_R11F_G11F_B10F, GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV},
    {GL_RGB9_E5, GL_RGB, GL_UNSIGNED_INT_5_9_9_9_REV},
    {GL_RGB16F, GL_RGB, GL_HALF_FLOAT},
    {GL_RGB32F, GL_RGB, GL_FLOAT},
    {GL_RGB8UI, GL_RGB_INTEGER, GL_UNSIGNED_BYTE},
    {GL_RGB8I, GL_RGB_INTEGER, GL_BYTE},
    {GL_RGB16UI, GL_RGB_INTEGER, GL_UNSIGNED_SHORT},
    {GL_RGB16I, GL_RGB_INTEGER, GL_SHORT},
    {GL_RGB32UI, GL_RGB_INTEGER, GL_UNSIGNED_INT},
    {GL_RGB32I, GL_RGB_INTEGER, GL_INT},
    {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE},
    {GL_SRGB8_ALPHA8, GL_RGBA, GL_UNSIGNED_BYTE},
    {GL_RGBA8_SNORM, GL_RGBA, GL_BYTE},
    {GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1},
    {GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
    {GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV},
    {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT},
    {GL_RGBA32F, GL_RGBA, GL_FLOAT},
    {GL_RGBA8UI, GL_RGBA_INTEGER, GL_UNSIGNED_BYTE},
    {GL_RGBA8I, GL_RGBA_INTEGER, GL_BYTE},
    {GL_RGB10_A2UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT_2_10_10_10_REV},
    {GL_RGBA16UI, GL_RGBA_INTEGER, GL_UNSIGNED_SHORT},
    {GL_RGBA16I, GL_RGBA_INTEGER, GL_SHORT},
    {GL_RGBA32UI, GL_RGBA_INTEGER, GL_UNSIGNED_INT},
    {GL_RGBA32I, GL_RGBA_INTEGER, GL_INT},
    {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT},
    {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT},
    {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT},
    {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8},
    {GL_DEPTH32F_STENCIL8, GL_DEPTH_STENCIL, GL_FLOAT_32_UNSIGNED_INT_24_8_REV}};
}

// Numbers outside 0 to 59 share one zero row, and numbers inside without an entry read as zeros
// too, so callers need no range check of their own.
const TextureFormatGLES30& GetTextureFormatGLES30(int format)
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const UploadTableGLES30 table;
    static const TextureFormatGLES30 none = {};
    return format >= 0 && format < kTableFormats ? table.rows[format] : none;
}

// A linear search that returns a copy of the matching row.
SizedFormatGLES30 GetSizedFormatGLES30(GLenum internalFormat)
{
    for (const SizedFormatGLES30& entry : kSizedFormats)
        if (entry.internalFormat == internalFormat)
            return entry;
    // The unknown format is passed back with format and type 0, and a caller can recognise the
    // failure by these zeros.
    return {internalFormat, 0, 0};
}
