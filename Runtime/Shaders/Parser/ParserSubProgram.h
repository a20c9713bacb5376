// A compiled sub-program of a Program block as the parser reads it: its source text, channel
// bindings, keyword mask and parameters. Parameters declared after a constant buffer belong
// to the most recent buffer.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Shaders/Parser/ChannelAssignments.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quelmar {

enum ParserValueType { kParserValueFloat = 0, kParserValueInt = 1, kParserValueBool = 2 };

struct ParserVectorParameter {
    EngineString name;
    int type = kParserValueFloat;
    int index = 0;
    int dimension = 0;
};

struct ParserMatrixParameter {
    EngineString name;
    int index = 0;
    int rowCount = 4;
};

struct ParserTextureParameter {
    EngineString name;
    int index = 0;
    int samplerIndex = 0;
    int dimension = 0;
};

struct ParserBufferBinding {
    EngineString name;
    int index = 0;
};

struct ParserConstantBuffer {
    EngineString name;
    std::vector<ParserMatrixParameter> matrixParams;
    std::vector<ParserVectorParameter> vectorParams;
    int size = 0;
};

struct ParserSubProgram {
    EngineString source;
    ChannelAssignments channels;
    uint64_t keywordMask = 0;
    std::vector<ParserVectorParameter> vectorParams;
    std::vector<ParserMatrixParameter> matrixParams;
    std::vector<ParserTextureParameter> textureParams;
    std::vector<ParserBufferBinding> bufferParams;
    std::vector<ParserConstantBuffer> constantBuffers;
    std::vector<ParserBufferBinding> constantBufferBindings;
};

/// One Program block: its kept sub-programs in source order.
struct ParserProgram {
    std::vector<std::unique_ptr<ParserSubProgram>> subPrograms;
};

/// Resets the mask, then sets the bit of each name's keyword index (names are entered into the
/// keyword table); an index beyond 63 sets nothing.
void SetSubProgramKeywords(ParserSubProgram& record, const std::vector<EngineString>& names);
void AddConstantBuffer(ParserSubProgram& record, const EngineString& name, int size);
void AddConstantBufferBind(ParserSubProgram& record, const EngineString& name, int index);
void AddVectorParameter(ParserSubProgram& record, int type, int index, int dimension, const EngineString& name);
void AddMatrixParameter(ParserSubProgram& record, int index, const EngineString& name, int rowCount);
void AddTextureParameter(ParserSubProgram& record, int index, const EngineString& name, int samplerIndex, int dimension);
void AddBufferParameter(ParserSubProgram& record, int index, const EngineString& name);

}  // namespace Quelmar
