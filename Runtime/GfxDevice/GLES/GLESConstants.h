// The GL numbers the OpenGL ES device files share (texture kinds, the fragment stage, vertex
// attribute locations and shader inputs, fixed sizes), the GL state functions' accessor and a few
// small helpers of the GLES side.
#pragma once

#include "Platform/GL/GLES.h"
#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GfxDeviceInternal.h"

#include <limits>

/// Texture kinds as the device interface numbers them.
const int kTexDim2D = 2;
const int kTexDim3D = 3;
const int kTexDimCube = 4;
const int kCubeFaces = 6;
/// The fragment stage in the device's texture-binding calls.
const int kShaderFragment = 1;
/// A mip bias that leaves the sampler's bias as it is.
const float kNoMipBias = std::numeric_limits<float>::infinity();

/// Attribute locations the programs bind their vertex inputs to.
const int kAttribPosition = 0;
const int kAttribColor = 1;
const int kAttribNormal = 2;
const int kAttribFirstTexCoord = 3;
/// The shader input of the vertex colour.
const int kInputColor = 2;
/// Components of a colour packed into four bytes.
const int kPackedColorComponents = 4;

const int kMatrix3Rows = 3;
/// Floats of one bone's 3x4 matrix.
const int kFloatsPerBone = 12;
const int kReadbackBytesPerPixel = 4;

typedef void* (*MapBufferFunction)(GLenum target, GLenum access);
typedef GLboolean (*UnmapBufferFunction)(GLenum target);

inline GLESStateFunctions& GL()
{
    return GetGLESStateFunctions();
}

inline int GLInteger(GLenum name, int fallback)
{
    GLint value = fallback;
    glGetIntegerv(name, &value);
    return value;
}

inline bool Contains(const EngineString& text, const char* part)
{
    return text.find(part) != EngineString::npos;
}

/// Whether a dynamic chunk of this mode is drawn from an index list.
inline bool IsIndexedMode(DynamicVBORenderMode mode)
{
    return mode != kDrawTriangleStrip && mode != kDrawQuads;
}
