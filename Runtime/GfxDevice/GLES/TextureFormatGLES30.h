// The texture formats of OpenGL ES 3.0: the upload table that says, per texture format number,
// whether GL takes the data as it is, after conversion to another format or compressed; and the
// table of valid sized internal formats with the format and type that go with each in
// glTexImage2D (where several types are allowed, the one matching the format's bit layout).
#pragma once

#include "Platform/GL/GLES.h"

#include <cstdint>

/// How the OpenGL ES 3.0 device hands a texture format to GL.
enum TextureFormatKindGLES30 : int32_t {
    kTexFormatKindNone = 0,
    kTexFormatKindNative = 1,
    kTexFormatKindConverted = 2,
    kTexFormatKindCompressed = 3
};

/// One row of the upload table (24 bytes); GL values are 0 where the kind has none.
struct TextureFormatGLES30 {
    int32_t kind;
    GLenum internalFormat;
    /// 0 when the format has no sRGB form.
    GLenum srgbInternalFormat;
    GLenum format;
    GLenum type;
    /// The texture format converted formats become.
    int32_t target;
};
static_assert(sizeof(TextureFormatGLES30) == 24, "one table row");

/// The row of a texture format number; numbers outside 0..59 and formats without a row give
/// kind none.
const TextureFormatGLES30& GetTextureFormatGLES30(int format);

struct SizedFormatGLES30 {
    GLenum internalFormat;
    GLenum format;
    GLenum type;
};

/// The format and type of a sized internal format; both 0 for one outside the table.
SizedFormatGLES30 GetSizedFormatGLES30(GLenum internalFormat);
