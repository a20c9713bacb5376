#include "Runtime/Shaders/ShaderConstruction.h"

#include "Runtime/Shaders/Parser/ShaderErrors.h"
#include "Runtime/Shaders/Parser/ShaderParser.h"
#include "Runtime/Shaders/RuntimeShader.h"

#include <cstring>

namespace Quelmar {

namespace {
const unsigned char kByteOrderMark[3] = {0xEF, 0xBB, 0xBF};

EngineString& CurrentShaderName()
{
    static EngineString s_Name;
    return s_Name;
}
}

const EngineString& GetCurrentShaderName()
{
    return CurrentShaderName();
}

void SetCurrentShaderName(const EngineString& name)
{
    CurrentShaderName() = name;
}

std::unique_ptr<ParserShader> ParseQuelmarSource(const char* text, size_t length, int targetRenderer,
                                                 ShaderErrors& errors)
{
    if (length >= sizeof(kByteOrderMark) && std::memcmp(text, kByteOrderMark, sizeof(kByteOrderMark)) == 0) {
        text += sizeof(kByteOrderMark);
        length -= sizeof(kByteOrderMark);
    }
    // No temporary string allocator is made for the scanner: its token texts are engine strings that move into
    // the parse tree or die with the next token, names short enough for the string's own storage allocate
    // nothing, and the parse-state stack and the tree are released when the parse returns, as the stack
    // allocator's single release would do.
    ShaderParseOutput output;
    const ShaderParseResult result = ParseShaderText(text, length, targetRenderer, errors, output);
    SetCurrentShaderName(output.shaderName);
    if (result != kShaderParseOK)
        return nullptr;
    return std::move(output.shader);
}

RuntimeShader* CreateRuntimeShaderFromSource(const char* text, size_t length, ShaderBuildLookup* lookup, bool baked,
                                             std::unique_ptr<ParserShader>& parsed, ShaderErrors& errors,
                                             int targetRenderer)
{
    errors.Clear();
    parsed = ParseQuelmarSource(text, length, targetRenderer, errors);
    if (!parsed || errors.HasErrors())
        return nullptr;
    RuntimeShader* shader = RuntimeShader::CreateFromParsed(*parsed, lookup, baked, errors);
    if (shader == nullptr)
        return nullptr;
    if (shader->GetSubShaderCount() > 0)
        return shader;
    if (!parsed->fallbackOff)
        errors.AddShaderError("No subshaders can run on this graphics card", -1, true);
    delete shader;
    return nullptr;
}

}  // namespace Quelmar
