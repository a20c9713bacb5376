// The GL constants of the engine's render-state and primitive enumerations, shared by the
// OpenGL ES devices. A value outside an enumeration gives the fallback named with each function.
#pragma once

#include "Platform/GL/GLES.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

/// Comparison function 0 (disabled) gives `disabledFunction`: GL_ALWAYS on OpenGL ES 2.0,
/// GL_NEVER on 3.0; an unknown one `fallback`.
GLenum TranslateCompareFunctionGLES(int function, GLenum fallback, GLenum disabledFunction = GL_ALWAYS);
/// GL_KEEP for an unknown operation.
GLenum TranslateStencilOpGLES(int operation);
/// `fallback` for an unknown factor.
GLenum TranslateBlendFactorGLES(int factor, GLenum fallback);
/// GL_FUNC_ADD for an unknown operation.
GLenum TranslateBlendOpGLES(int operation);
/// The mip-mapped minification filter of a filter mode (0 point, 1 bilinear, 2 trilinear).
GLenum TranslateMipFilterGLES(int filter);
/// Triangles for every type without a GL primitive of its own (quads arrive as triangles).
GLenum TranslatePrimitiveGLES(GfxPrimitiveType topology);
