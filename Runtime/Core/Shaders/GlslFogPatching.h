// Text transformations that add fog to a GLSL program's vertex and fragment sources (GLES has no
// fixed-function fog), and the small source queries the GLSL program builder shares with them.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"

#include <cstddef>

/// Fog modes the patch computes: 1 linear, 2 exponential, 3 exponential squared. Any other mode
/// gets the declarations and the final blend only.
enum GlslFogMode { kGlslFogLinear = 1, kGlslFogExp = 2, kGlslFogExp2 = 3 };

/// Patches fog into both sources in place. With `vertexColorVariant` the vertex shader computes a
/// premultiplied fog colour; otherwise it passes one factor and the fragment shader mixes. False
/// when a source has no place to patch; the strings are then partly patched and must be discarded.
bool PatchShaderFog(EngineString& vertexSource, EngineString& fragmentSource, int fogMode, bool vertexColorVariant);

/// True when the vertex shader has room for the two varyings of the vertex-colour variant:
/// occurrences of "varying " plus 2 do not exceed the device's maximum number of varying vectors.
bool CanUseVertexFogColor(const EngineString& vertexSource, int maxVaryingVectors);

/// The number of a "#version" directive that is the first non-blank text of the source, else 0.
int GetGLSLVersion(const EngineString& source);

/// The first position at or after `position` that is neither white space nor inside a line
/// beginning with "#"; the source's length when there is none.
size_t SkipShaderPreamble(const EngineString& source, size_t position);

/// True when the reported size is above 1 or the name (at least 4 characters) ends in "[0]";
/// `endsWithIndex`, when given, receives whether it ends in "[0]".
bool IsArrayUniformName(const char* name, size_t length, int size, bool* endsWithIndex);

/// Replaces every occurrence of `needle` from `start` on, searching on after each inserted
/// replacement. An empty needle does nothing.
void ReplaceAllOccurrences(EngineString& text, const EngineString& needle, const EngineString& replacement,
                           size_t start = 0);
