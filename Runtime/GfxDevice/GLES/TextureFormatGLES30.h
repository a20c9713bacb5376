// The OpenGL ES 3.0 table of valid sized internal formats with the format and type that go with
// each in glTexImage2D; where the table allows several types, the one matching the format's bit
// layout.
#pragma once

#include "Platform/GL/GLES.h"

struct SizedFormatGLES30 {
    GLenum internalFormat;
    GLenum format;
    GLenum type;
};

/// The format and type of a sized internal format; both 0 for one outside the table.
SizedFormatGLES30 GetSizedFormatGLES30(GLenum internalFormat);
