// GLSL text for draws without GPU programs: a vertex shader (transform, texture coordinates and
// their generation, per-vertex lighting, fog factors) and a fragment shader (texture combiners,
// fog blend, alpha test) generated from the fixed-function state. The version is 200 for
// OpenGL ES 2.0 and 300 for 3.0.
#pragma once

#include "Runtime/GfxDevice/GLES/FixedFunctionStateGLES.h"

#include <sstream>
#include <string>

enum CombinerPartGLES { kCombinerWhole = 0, kCombinerRGB = 1, kCombinerAlpha = 2 };

/// Parts of a combiner word.
enum CombinerSourceGLES { kCombinerSrcPrevious = 0, kCombinerSrcTexture = 1, kCombinerSrcConstant = 2, kCombinerSrcPrimary = 3 };
enum CombinerOperationGLES {
    kCombinerReplace = 0,
    kCombinerModulate,
    kCombinerAdd,
    kCombinerAddSigned,
    kCombinerSubtract,
    kCombinerLerp,
    kCombinerDot3,
    kCombinerDot3RGBA,
    kCombinerMultiplyAdd,
    kCombinerMultiplySubtract
};

/// A combiner word from its parts (two-operand form); `scale` 1, 2 or 4.
uint32_t MakeCombinerWord(int operation, int sourceA, int modifierA, int sourceB, int modifierB, int scale);
/// The three-operand form: operation selector (0 lerp, 1 multiply-add, 3 multiply-subtract),
/// operand C with its modifier selector (C's modifier is 1 + 2 x selector).
uint32_t MakeCombinerWord3(int selector, int sourceA, int modifierA, int sourceB, int modifierB, int sourceC,
                           int modifierCSelector, int scale);

std::string GenerateFixedFunctionVertexShader(const FixedFunctionStateGLES& state, int version);
std::string GenerateFixedFunctionFragmentShader(const FixedFunctionStateGLES& state, int version);

void WriteCombiner(std::ostringstream& out, int unit, uint32_t combiner, int part);
void WriteCombinerSource(std::ostringstream& out, int unit, int part, int modifier, int source);
