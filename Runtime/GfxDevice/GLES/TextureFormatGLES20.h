// How each texture format is given to OpenGL ES 2.0: GL format (also the internal format), the
// format for sRGB colour space, GL type, and the format to convert to when the GPU lacks it.
#pragma once

#include "Platform/GL/GLES.h"

struct GLTextureFormat {
    GLenum format;
    GLenum srgbFormat;
    GLenum type;
    /// The texture format to convert to when this one is not usable; 0 means RGBA32.
    int fallback;
};

/// The row of a texture format number; formats without a GL format give zeros.
GLTextureFormat GetGLTextureFormat(int format);
