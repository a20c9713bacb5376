// libFuzzer target of the shader-language scanner and parser. The first input byte picks the
// target renderer; the rest is the shader text. A parse must either give a tree and no syntax
// error, or no tree and at least one error; the tree must dump.
#include <cstdint>
#include <cstdlib>

#include "Runtime/Shaders/Parser/ParseTreeDump.h"
#include "Runtime/Shaders/Parser/ShaderErrors.h"
#include "Runtime/Shaders/Parser/ShaderParser.h"
#include "Tools/FuzzSupport/FuzzTarget.h"

using fuzzlimits::Require;

namespace {

/// Renderer numbers tried, the unnamed ones included.
constexpr int kRendererRange = 16;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzlimits::StartFuzzTarget();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzlimits::InputCpuTimeScope limit;
    if (size == 0)
        return 0;
    const int renderer = data[0] % kRendererRange;
    ShaderErrors errors;
    ShaderParseOutput output;
    const ShaderParseResult result =
        ParseShaderText(reinterpret_cast<const char*>(data + 1), size - 1, renderer, errors, output);
    if (result == kShaderParseOK)
    {
        Require(output.shader != nullptr);
        for (const ShaderError& error : errors)
            Require(error.message.compare(0, 25, "Parse error: syntax error") != 0);
        Require(!DumpParseTree(*output.shader).empty());
    }
    else
    {
        Require(output.shader == nullptr);
        Require(errors.HasErrors());
    }
    return 0;
}
