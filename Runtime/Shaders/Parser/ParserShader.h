// The parse tree of one shader: properties, subshaders with their passes, and for every normal
// pass a full copy of the render state in force, its texture stages and its program blocks.
// Every object owns what it holds.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Shaders/Parser/ParserProperty.h"
#include "Runtime/Shaders/Parser/ParserState.h"
#include "Runtime/Shaders/Parser/ParserSubProgram.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Quelmar {

/// Program kinds index the program slots of a pass: 1 "vp", 2 "fp", 3 "gp", 4 "hp", 5 "dp".
enum { kParserProgramSlotCount = 6 };

/// Combiner word: bits 24-31 scale, 16-23 first operand, 8-15 operation, 0-7 second operand.
const uint32_t kCombinerTextureColor = 0x01010000u;
const uint32_t kCombinerTextureAlpha = 0x01050004u;

struct ParserTextureStage {
    ShaderPropertyID texture = kNoShaderPropertyID;
    ShaderPropertyID matrix = kNoShaderPropertyID;
    uint32_t colorCombiner = kCombinerTextureColor;
    uint32_t alphaCombiner = kCombinerTextureAlpha;
    StateColor constantColor = StateColor(0.0f, 0.0f, 0.0f, 0.0f);
    bool hasConstantColor = false;
};

enum ParserPassKind { kParserPassNormal = 0, kParserPassUse = 1, kParserPassGrab = 2 };

struct ParserBasePass {
    explicit ParserBasePass(ParserPassKind passKind) : kind(passKind) {}
    virtual ~ParserBasePass() = default;
    ParserPassKind kind;
};

struct ParserPass : ParserBasePass {
    ParserPass() : ParserBasePass(kParserPassNormal) {}
    ParserState state;
    std::vector<ParserTextureStage> stages;
    std::unique_ptr<ParserProgram> programs[kParserProgramSlotCount];
};

struct ParserUsePass : ParserBasePass {
    explicit ParserUsePass(const EngineString& passPath) : ParserBasePass(kParserPassUse), path(passPath) {}
    EngineString path;
};

struct ParserGrabPass : ParserBasePass {
    ParserGrabPass() : ParserBasePass(kParserPassGrab) {}
    /// Upper-cased.
    EngineString name;
    EngineString textureName;
    ShaderTagMap tags;
};

struct ParserSubShader {
    std::vector<std::unique_ptr<ParserBasePass>> passes;
    ShaderTagMap tags;
    int lod = 0;
};

struct ParserShader {
    ParserPropertyList properties;
    std::vector<std::unique_ptr<ParserSubShader>> subShaders;
    EngineString name;
    EngineString customEditor;
    /// Empty when none.
    EngineString fallback;
    /// (dependency name, shader name).
    std::vector<std::pair<EngineString, EngineString>> dependencies;
    uint8_t fallbackOff = 0;
};

}  // namespace Quelmar
