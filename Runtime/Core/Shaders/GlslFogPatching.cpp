// Fog declarations after the preamble, the fog factor after the clip-space position is written,
// and the final blend of the fragment colour with the fog colour before the end of main.
#include "Runtime/Core/Shaders/GlslFogPatching.h"

#include <cctype>
#include <cstring>

namespace {
// From this version on "out" and "in" replace "varying".
const int kFirstVersionWithInOut = 150;

// Tests a fixed set of characters, so the result does not depend on the locale, and a negative
// char is simply not a space.
bool IsShaderSpace(char c)
{
    return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' ';
}

// Names and types of the varyings have to match FragmentDeclarations, or the program does not
// link. The vertex-colour variant passes two vec4 values and needs the fog colour in this stage;
// the other passes one float and leaves the colour to the fragment shader.
const char* VertexDeclarations(bool modern, bool vertexColor)
{
    if (vertexColor)
        return modern ? "uniform highp vec4 _orvel_FogParams;\nuniform lowp vec4 _orvel_FogColor;\n"
                        "out lowp vec4 _orvel_FogColorPreMul;\nout lowp vec4 _orvel_FogVar;\n"
                      : "uniform highp vec4 _orvel_FogParams;\nuniform lowp vec4 _orvel_FogColor;\n"
                        "varying lowp vec4 _orvel_FogColorPreMul;\nvarying lowp vec4 _orvel_FogVar;\n";
    return modern ? "uniform highp vec4 _orvel_FogParams;\nout lowp float _orvel_FogVar;\n"
                  : "uniform highp vec4 _orvel_FogParams;\nvarying lowp float _orvel_FogVar;\n";
}

const char* FragmentDeclarations(bool modern, bool vertexColor)
{
    if (vertexColor)
        return modern ? "in lowp vec4 _orvel_FogColorPreMul;\nin lowp vec4 _orvel_FogVar;\n"
                      : "varying lowp vec4 _orvel_FogColorPreMul;\nvarying lowp vec4 _orvel_FogVar;\n";
    return modern ? "uniform lowp vec4 _orvel_FogColor;\nin lowp float _orvel_FogVar;\n"
                  : "uniform lowp vec4 _orvel_FogColor;\nvarying lowp float _orvel_FogVar;\n";
}

// Null for modes that compute no fog.
const char* FogComputation(int fogMode, bool vertexColor)
{
    switch (fogMode)
    {
    case kGlslFogLinear:
        // A factor of 1 means no fog, 0 means fog colour only. With z = -0.01 and w = 1.25, a
        // position z of 50 gives 0.75. The vec4's alpha is set to 1 before the premultiplied
        // colour is computed, which makes that colour's alpha 0, so the final blend leaves the
        // fragment's alpha alone.
        return vertexColor ? "  _orvel_FogVar = vec4(clamp (_orvel_FogParams.z * gl_Position.z + _orvel_FogParams.w, "
                             "0.0, 1.0)); _orvel_FogVar.a = 1.0;\n"
                             "  _orvel_FogColorPreMul = _orvel_FogColor * (vec4(1.0)-_orvel_FogVar);\n"
                           : "  _orvel_FogVar = clamp (_orvel_FogParams.z * gl_Position.z + _orvel_FogParams.w, "
                             "0.0, 1.0);\n";
    case kGlslFogExp:
        // The factor halves for each unit of the product: 1 gives 0.5, 2 gives 0.25. A negative
        // product would give more than 1 and is clamped.
        return vertexColor ? "  float _patchFog = _orvel_FogParams.y * gl_Position.z;\n"
                             "  _orvel_FogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _orvel_FogVar.a = 1.0;\n"
                             "  _orvel_FogColorPreMul = _orvel_FogColor * (vec4(1.0)-_orvel_FogVar);\n"
                           : "  float _patchFog = _orvel_FogParams.y * gl_Position.z;\n"
                             "  _orvel_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n";
    case kGlslFogExp2:
        // Squares the product before the exponent, so a product of 2 becomes 4 and the factor
        // 1/16.
        return vertexColor ? "  float _patchFog = _orvel_FogParams.x * gl_Position.z;\n"
                             "  _patchFog = _patchFog * _patchFog;\n"
                             "  _orvel_FogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _orvel_FogVar.a = 1.0;\n"
                             "  _orvel_FogColorPreMul = _orvel_FogColor * (vec4(1.0)-_orvel_FogVar);\n"
                           : "  float _patchFog = _orvel_FogParams.x * gl_Position.z;\n"
                             "  _patchFog = _patchFog * _patchFog;\n"
                             "  _orvel_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n";
    default:
        return nullptr;
    }
}

// The position behind the ";" that ends the statement at `position` and the line breaks after
// it; npos when the source ends first.
size_t AdvancePastStatement(const EngineString& source, size_t position)
{
    size_t end = source.find(';', position);
    if (end == EngineString::npos)
        return EngineString::npos;
    ++end;
    while (end < source.size() && (source[end] == '\n' || source[end] == '\r'))
        ++end;
    // Reaching the very end counts as a failure too, since at least main's closing brace has to
    // follow. In "p;\n}" the semicolon is at 1 and the result is 3.
    return end < source.size() ? end : EngineString::npos;
}

const char* FindFragmentOutput(const EngineString& fragment)
{
    static const char* const kOutputs[] = {"gl_FragData[0]", "gl_FragColor", "_glesFragData[0]", "_glesFragColor"};
    // The first name in table order that occurs anywhere in the source wins, not the one that
    // comes first in the text.
    for (const char* output : kOutputs)
    {
        if (fragment.find(output) != EngineString::npos)
            return output;
    }
    return nullptr;
}
}

bool PatchShaderFog(EngineString& vertex, EngineString& fragment, int fogMode, bool vertexColor)
{
    // Both offsets lie behind the leading # lines, because a #version directive has to stay ahead
    // of the declarations.
    size_t vertexInsert = SkipShaderPreamble(vertex, 0);
    size_t fragmentInsert = SkipShaderPreamble(fragment, 0);
    // One source decides the syntax for both, so the two must be written for the same GLSL
    // generation.
    bool modern = GetGLSLVersion(vertexColor ? vertex : fragment) >= kFirstVersionWithInOut;
    vertex.insert(vertexInsert, VertexDeclarations(modern, vertexColor));
    fragment.insert(fragmentInsert, FragmentDeclarations(modern, vertexColor));

    // Searched only now, because inserting the declarations has shifted the text.
    size_t position = vertex.find("gl_Position");
    if (position == EngineString::npos)
        return false;
    // The first statement that names gl_Position is taken as its write; the fog code placed behind
    // it reads the value back.
    size_t computationInsert = AdvancePastStatement(vertex, position);
    if (computationInsert == EngineString::npos)
        return false;
    if (const char* computation = FogComputation(fogMode, vertexColor))
        vertex.insert(computationInsert, computation);

    const char* output = FindFragmentOutput(fragment);
    if (output == nullptr)
        return false;
    size_t mainPosition = fragment.find("main");
    size_t body = mainPosition == EngineString::npos ? EngineString::npos : fragment.find('{', mainPosition);
    if (body == EngineString::npos)
        return false;
    static const char kLocal[] = "\nlowp vec4 _patchFragColor;\n";
    fragment.insert(body + 1, kLocal);
    // Starts behind the new local, so declarations ahead of main keep the output's name while uses
    // in the body go to the local. The blend can then read the finished colour and write the real
    // output once.
    ReplaceAllOccurrences(fragment, output, "_patchFragColor", body + 1 + std::strlen(kLocal));

    // The last brace of the source is taken as the end of main, so no other function may follow
    // it. It is looked up after the replacements, which move it.
    size_t closing = fragment.rfind('}');
    if (closing == EngineString::npos || closing < body)
        return false;
    // Both forms give the same rgb: for a factor of 0.75, three quarters fragment colour and one
    // quarter fog colour.
    EngineString blend = vertexColor ? EngineString("\n  ") + output +
                                           " = _patchFragColor * _orvel_FogVar + _orvel_FogColorPreMul;\n"
                                     : EngineString("\n  _patchFragColor.rgb = mix (_orvel_FogColor.rgb, "
                                                    "_patchFragColor.rgb, _orvel_FogVar); ") +
                                           output + " = _patchFragColor;\n";
    // Directly before the brace: one character earlier would split a source ending in ";}".
    fragment.insert(closing, blend);
    return true;
}

bool CanUseVertexFogColor(const EngineString& vertexSource, int maxVaryingVectors)
{
    int varyings = 0;
    for (size_t at = vertexSource.find("varying "); at != EngineString::npos;
         at = vertexSource.find("varying ", at + 1))
        ++varyings;
    // With a limit of 8, six occurrences pass and seven do not.
    return varyings + 2 <= maxVaryingVectors;
}

int GetGLSLVersion(const EngineString& source)
{
    size_t i = 0;
    while (i < source.size() && IsShaderSpace(source[i]))
        ++i;
    if (i >= source.size() || source[i] != '#')
        return 0;
    ++i;
    while (i < source.size() && IsShaderSpace(source[i]))
        ++i;
    // Blanks after the # are already skipped, so "# version 300 es" gives 300. At the end of the
    // source the comparison simply fails.
    if (source.compare(i, 7, "version") != 0)
        return 0;
    i += 7;
    while (i < source.size() && IsShaderSpace(source[i]))
        ++i;
    int version = 0;
    for (; i < source.size() && std::isdigit(static_cast<unsigned char>(source[i])); ++i)
    {
        version = version * 10 + (source[i] - '0');
        if (version > 100000)  // no such version; keep the number from overflowing
            return 0;
    }
    return version;
}

size_t SkipShaderPreamble(const EngineString& source, size_t position)
{
    while (position < source.size())
    {
        if (IsShaderSpace(source[position]))
        {
            ++position;
        }
        else if (source[position] == '#')
        {
            // The line break belongs to the skipped line; a last line without one ends the scan at
            // the source's length.
            size_t lineEnd = source.find('\n', position);
            position = lineEnd == EngineString::npos ? source.size() : lineEnd + 1;
        }
        else
        {
            break;
        }
    }
    // Capped at the length, so the result is a valid insert position even when the given position
    // is past the end.
    return position < source.size() ? position : source.size();
}

bool IsArrayUniformName(const char* name, size_t length, int size, bool* endsWithIndex)
{
    // The length test keeps the pointer from stepping before the name and demands a character
    // ahead of the index. With size 1, "lights[0]" counts as an array and "lights" does not.
    bool endsInIndex = length >= 4 && std::strncmp(name + length - 3, "[0]", 3) == 0;
    if (endsWithIndex != nullptr)
        *endsWithIndex = endsInIndex;
    return size > 1 || endsInIndex;
}

void ReplaceAllOccurrences(EngineString& text, const EngineString& needle, const EngineString& replacement,
                           size_t start)
{
    // An empty needle matches at every position, so the loop below would not end.
    if (needle.empty())
        return;
    for (size_t at = text.find(needle, start); at != EngineString::npos;
         at = text.find(needle, at + replacement.size()))
        text.replace(at, needle.size(), replacement);
}
