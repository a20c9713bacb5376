/*
 * Fills a sub-program record one declaration at a time, in source order. AddConstantBuffer opens a
 * buffer, and later vector and matrix parameters go into the newest one; textures, buffers and
 * bindings stay on the record itself. Nothing closes a buffer, so parameters meant for the record
 * must be added before the first buffer.
 */
#include "Runtime/Shaders/Parser/ParserSubProgram.h"

#include "Runtime/Shaders/ShaderKeywords.h"

namespace Quelmar {

namespace {
constexpr int kKeywordMaskBits = 64;
}

void SetSubProgramKeywords(ParserSubProgram& record, const std::vector<EngineString>& names)
{
    record.keywordMask = 0;
    for (const EngineString& name : names)
    {
        int index = GetShaderKeywordIndex(name);
        // Shifting a 64-bit value by a negative count or by 64 and more is undefined, hence the
        // range test. The one is widened first so that an index such as 40 also works.
        if (index >= 0 && index < kKeywordMaskBits)
            record.keywordMask |= uint64_t(1) << index;
    }
}

void AddConstantBuffer(ParserSubProgram& record, const EngineString& name, int size)
{
    ParserConstantBuffer buffer;
    buffer.name = name;
    buffer.size = size;
    record.constantBuffers.push_back(buffer);
}

// The name is not looked up among constantBuffers, so a binding may come before its buffer.
void AddConstantBufferBind(ParserSubProgram& record, const EngineString& name, int index)
{
    record.constantBufferBindings.push_back({name, index});
}

void AddVectorParameter(ParserSubProgram& record, int type, int index, int dimension, const EngineString& name)
{
    ParserVectorParameter parameter;
    parameter.name = name;
    parameter.type = type;
    parameter.index = index;
    parameter.dimension = dimension;
    // The test also guards back(), which must not be called on an empty vector.
    if (record.constantBuffers.empty())
        record.vectorParams.push_back(parameter);
    else
        record.constantBuffers.back().vectorParams.push_back(parameter);
}

void AddMatrixParameter(ParserSubProgram& record, int index, const EngineString& name, int rowCount)
{
    ParserMatrixParameter parameter;
    parameter.name = name;
    parameter.index = index;
    parameter.rowCount = rowCount;
    if (record.constantBuffers.empty())
        record.matrixParams.push_back(parameter);
    else
        record.constantBuffers.back().matrixParams.push_back(parameter);
}

void AddTextureParameter(ParserSubProgram& record, int index, const EngineString& name, int samplerIndex, int dimension)
{
    ParserTextureParameter parameter;
    parameter.name = name;
    parameter.index = index;
    parameter.samplerIndex = samplerIndex;
    parameter.dimension = dimension;
    record.textureParams.push_back(parameter);
}

void AddBufferParameter(ParserSubProgram& record, int index, const EngineString& name)
{
    record.bufferParams.push_back({name, index});
}

}  // namespace Quelmar
