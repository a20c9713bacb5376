/*
 * Each translation is an array lookup by the engine's enumeration value, with a bounds check that
 * turns unknown values into a valid GL constant; primitives go through a switch instead. Nothing
 * here calls GL or keeps state.
 */
#include "Runtime/GfxDevice/GLES/StateTranslationGLES.h"

#include <cstddef>

namespace {
// The position is the enumeration value, so 4 gives GL_LEQUAL. If a count grows without a new
// entry in its table, the language fills the gap with 0, and the fallback is not used.
const GLenum kCompareFunctions[kFuncCount] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                              GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
const GLenum kStencilOps[kStencilOpCount] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                             GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
const GLenum kBlendFactors[kBlendCount] = {GL_ZERO,
                                           GL_ONE,
                                           GL_DST_COLOR,
                                           GL_SRC_COLOR,
                                           GL_ONE_MINUS_DST_COLOR,
                                           GL_SRC_ALPHA,
                                           GL_ONE_MINUS_SRC_COLOR,
                                           GL_DST_ALPHA,
                                           GL_ONE_MINUS_DST_ALPHA,
                                           GL_SRC_ALPHA_SATURATE,
                                           GL_ONE_MINUS_SRC_ALPHA};
const GLenum kBlendOps[kBlendOpCount] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX};
const GLenum kMipFilters[] = {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR};

// The array's size is deduced, so the bound follows the table. The sign is tested before the cast;
// with the five blend operations, 5 and -1 both give the fallback.
template <size_t N>
GLenum Lookup(const GLenum (&table)[N], int value, GLenum fallback)
{
    return value >= 0 && static_cast<size_t>(value) < N ? table[value] : fallback;
}
}

// The disabled value is handled before the table, so entry 0 of kCompareFunctions is not reached
// from here.
GLenum TranslateCompareFunctionGLES(int function, GLenum fallback, GLenum disabledFunction)
{
    return function == kFuncDisabled ? disabledFunction : Lookup(kCompareFunctions, function, fallback);
}

GLenum TranslateStencilOpGLES(int operation)
{
    return Lookup(kStencilOps, operation, GL_KEEP);
}

GLenum TranslateBlendFactorGLES(int factor, GLenum fallback)
{
    return Lookup(kBlendFactors, factor, fallback);
}

GLenum TranslateBlendOpGLES(int operation)
{
    return Lookup(kBlendOps, operation, GL_FUNC_ADD);
}

// An unknown filter mode is treated as trilinear.
GLenum TranslateMipFilterGLES(int filter)
{
    return Lookup(kMipFilters, filter, GL_LINEAR_MIPMAP_LINEAR);
}

GLenum TranslatePrimitiveGLES(GfxPrimitiveType topology)
{
    switch (topology) {
        case kPrimitiveTriangleStripDeprecated:
            return GL_TRIANGLE_STRIP;
        case kPrimitiveLines:
            return GL_LINES;
        case kPrimitiveLineStrip:
            return GL_LINE_STRIP;
        case kPrimitivePoints:
            return GL_POINTS;
        default:
            return GL_TRIANGLES;
    }
}
