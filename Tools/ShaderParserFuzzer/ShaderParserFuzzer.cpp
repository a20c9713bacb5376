// libFuzzer target of the shader-language scanner and parser. The first input byte picks the
// target renderer; the rest is the shader text. A parse must either give a tree and no syntax
// error, or no tree and at least one error; the tree must dump. A "#error" or "#warning" line's
// text is an entry of its own, whatever it says: only the parser's own messages count as syntax
// errors.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "Runtime/Shaders/Parser/ParseTreeDump.h"
#include "Runtime/Shaders/Parser/ShaderErrors.h"
#include "Runtime/Shaders/Parser/ShaderParser.h"
#include "Tools/FuzzSupport/FuzzTarget.h"

using fuzzlimits::Require;

namespace {

/// Renderer numbers tried, the unnamed ones included.
constexpr int kRendererRange = 16;

constexpr std::string_view kSyntaxErrorPrefix = "Parse error: syntax error";

bool EndsWithDirective(std::string_view text, std::string_view directive)
{
    if (text.size() < directive.size())
        return false;
    text.remove_prefix(text.size() - directive.size());
    for (size_t i = 0; i < directive.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != directive[i])
            return false;
    return true;
}

/// Whether `error` is the text of a "#error" line (a "#warning" one for a warning) of the shader:
/// the directive word (any letter case), blanks, the message, then a line end.
bool IsDirectiveText(std::string_view shader, const ShaderError& error)
{
    const std::string_view message(error.message.data(), error.message.size());
    const std::string_view directive = error.warning ? "#warning" : "#error";
    for (size_t at = shader.find(message); at != std::string_view::npos; at = shader.find(message, at + 1))
    {
        const size_t end = at + message.size();
        if (end >= shader.size() || (shader[end] != '\r' && shader[end] != '\n'))
            continue;
        size_t start = at;
        while (start > 0 && (shader[start - 1] == ' ' || shader[start - 1] == '\t'))
            --start;
        if (EndsWithDirective(shader.substr(0, start), directive))
            return true;
    }
    return false;
}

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
    const std::string_view shader(reinterpret_cast<const char*>(data + 1), size - 1);
    const ShaderParseResult result = ParseShaderText(shader.data(), shader.size(), renderer, errors, output);
    if (result == kShaderParseOK)
    {
        Require(output.shader != nullptr);
        for (const ShaderError& error : errors)
            Require(error.message.compare(0, kSyntaxErrorPrefix.size(), kSyntaxErrorPrefix) != 0 ||
                    IsDirectiveText(shader, error));
        Require(!DumpParseTree(*output.shader).empty());
    }
    else
    {
        Require(output.shader == nullptr);
        Require(errors.HasErrors());
    }
    return 0;
}
