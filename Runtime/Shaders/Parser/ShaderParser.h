// The parser of the shader language: reads the tokens of a ShaderLexer and builds the parse tree
// of one shader, with render state inherited from enclosing Category, SubShader and Pass blocks.
// There is no error recovery: the first syntax error ends the parse. Each call keeps its parse
// state to itself (no fixed buffers, no globals), but the keyword table that sub-program keyword
// lists enter names into is main-thread only, so shaders are parsed on the main thread.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Shaders/Parser/ParserShader.h"

#include <cstddef>
#include <memory>

class ShaderErrors;

enum ShaderParseResult {
    kShaderParseOK = 0,
    kShaderParseSyntaxError = 1,
    /// Blocks nested deeper than the parser allows.
    kShaderParseExhausted = 2
};

/// Deepest nesting of blocks a shader may use.
const int kMaxShaderBlockNesting = 1000;

struct ShaderParseOutput {
    /// Null unless the parse succeeded.
    std::unique_ptr<Quelmar::ParserShader> shader;
    /// The name the parse read, also after a failure once the name was read.
    EngineString shaderName;
};

/// Parses `length` bytes of `text` (need not be terminated). Messages go to `errors`; sub-programs
/// whose platform text does not name `targetRenderer` are dropped.
ShaderParseResult ParseShaderText(const char* text, size_t length, int targetRenderer, ShaderErrors& errors,
                                  ShaderParseOutput& output);
