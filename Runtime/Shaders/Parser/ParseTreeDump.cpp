/*
 * A parsed shader is written out as indented text, one fact per line, so that two parse results
 * can be compared as strings. DumpParseTree walks the tree from the shader down through
 * properties, subshaders and passes, and a single Dumper collects the lines in its `text` member.
 * The static helpers format single values, while the others append whole lines at the depth they
 * are given, each nested level passing a larger depth. The tree is only read.
 */
#include "Runtime/Shaders/Parser/ParseTreeDump.h"

#include "Runtime/Shaders/Parser/ParserShader.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <utility>
#include <vector>

namespace Quelmar {
namespace {

class Dumper {
public:
    EngineString text;

    // The attribute counts the hidden `this` as argument 1, so the format is 3 and its values
    // start at 4; with it the compiler checks each call's arguments against the format.
    void Line(int depth, const char* format, ...) __attribute__((format(printf, 3, 4)))
    {
        // The formatted part is cut at 511 characters. Indent and newline are added outside the
        // buffer, so even a cut line is indented and ended properly.
        char buffer[512];
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof(buffer), format, args);
        va_end(args);
        // Two spaces per level: depth 3 indents by six.
        text.append(size_t(depth) * 2, ' ');
        text += buffer;
        text += '\n';
    }

    // A state value is either a fixed number or a reference to a property. The number prints with
    // six significant digits, so 0.1f reads 0.1, and the reference prints as the property's name
    // in square brackets, which keeps the two apart in the text.
    static EngineString Value(const StateValue& value)
    {
        char buffer[64];
        if (value.property == kNoShaderPropertyID)
            std::snprintf(buffer, sizeof(buffer), "%g", double(value.value));
        else
            return EngineString("[") + GetShaderPropertyName(value.property) + "]";
        return buffer;
    }

    static EngineString Color(const StateColor& color)
    {
        // A property for the whole colour wins over the components, which are then not printed.
        // Without one, each component is formatted on its own, so numbers and property names can
        // mix inside the parentheses.
        if (color.vectorProperty != kNoShaderPropertyID)
            return EngineString("[") + GetShaderPropertyName(color.vectorProperty) + "]";
        return "(" + Value(color.r) + ", " + Value(color.g) + ", " + Value(color.b) + ", " + Value(color.a) + ")";
    }

    // A dash marks an absent name, so the column is still filled and the words after it keep their
    // position.
    static EngineString Name(ShaderPropertyID id) { return id == kNoShaderPropertyID ? "-" : GetShaderPropertyName(id); }

    static EngineString LowerCase(EngineString text)
    {
        // The cast is needed because tolower is undefined for negative values, which a plain char
        // can hold for bytes above 127.
        for (char& c : text)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }

    // The tag table keeps the first spelling the process met and numbers texts in the order met:
    // written in lower case and in name order, the tags read the same whatever was parsed before.
    void Tags(int depth, const ShaderTagMap& tags)
    {
        std::vector<std::pair<EngineString, EngineString>> lines;
        for (const auto& tag : tags)
            lines.emplace_back(LowerCase(GetShaderTagName(tag.first)), LowerCase(GetShaderTagName(tag.second)));
        // Pairs compare by name and then by value, so names that become equal in lower case still
        // come out in a fixed order.
        std::sort(lines.begin(), lines.end());
        for (const auto& line : lines)
            Line(depth, "tag %s = %s", line.first.c_str(), line.second.c_str());
    }

    void Channels(int depth, const ChannelAssignments& channels)
    {
        // Nothing is printed for an empty record. Both masks are tested because a channel bound to
        // no input sets only its source bit.
        if (channels.targetMask == 0 && channels.sourceMask == 0)
            return;
        EngineString pairs;
        // Pairs read channel first, then input: channel 2 feeding input 5 adds " 2->5". Each pair
        // brings its own leading space, which is why the format below has none before the last %s.
        for (int input = 0; input < kVertexInputSlotCount; ++input)
            if (channels.sourceForInput[input] != kShaderChannelNone)
                pairs += " " + std::to_string(channels.sourceForInput[input]) + "->" + std::to_string(input);
        Line(depth, "channels target 0x%x source 0x%x%s", channels.targetMask, channels.sourceMask, pairs.c_str());
    }

    void State(int depth, const ParserState& s)
    {
        // The strings returned by Value and Color are temporaries that live until the end of the
        // full call, so their c_str() pointers must be used inside it and not kept in variables.
        Line(depth, "name \"%s\" lod %d gpuProgramID %d", s.name.c_str(), s.lod, s.gpuProgramID);
        Line(depth, "ztest %s zwrite %s cull %s offset %s, %s", Value(s.zTest).c_str(), Value(s.zWrite).c_str(),
             Value(s.cull).c_str(), Value(s.offsetFactor).c_str(), Value(s.offsetUnits).c_str());
        Line(depth, "alphatest %s %s alphatomask %s colormask %s", Value(s.alphaTest).c_str(),
             Value(s.alphaTestReference).c_str(), Value(s.alphaToMask).c_str(), Value(s.colorMask).c_str());
        Line(depth, "blend %s %s, %s %s op %s, %s", Value(s.srcBlend).c_str(), Value(s.dstBlend).c_str(),
             Value(s.srcBlendAlpha).c_str(), Value(s.dstBlendAlpha).c_str(), Value(s.blendOp).c_str(),
             Value(s.blendOpAlpha).c_str());
        Line(depth, "lighting %d separatespecular %d colormaterial %d color %s", s.lighting, s.separateSpecular,
             s.colorMaterialMode, Color(s.color).c_str());
        Line(depth, "material diffuse %s ambient %s specular %s emission %s shininess %s", Color(s.diffuse).c_str(),
             Color(s.ambient).c_str(), Color(s.specular).c_str(), Color(s.emission).c_str(), Value(s.shininess).c_str());
        // The order is fixed: the general face, then front, then back, each as pass, fail, depth
        // fail and compare. The groups carry no labels, so a reader tells them apart by position
        // alone.
        const ParserStencilFace* faces[3] = {&s.stencil, &s.stencilFront, &s.stencilBack};
        EngineString stencil;
        for (const ParserStencilFace* face : faces)
            stencil += " (" + Value(face->pass) + " " + Value(face->fail) + " " + Value(face->zFail) + " " + Value(face->compare) + ")";
        Line(depth, "stencil ref %s read %s write %s%s", Value(s.stencilRef).c_str(), Value(s.stencilReadMask).c_str(),
             Value(s.stencilWriteMask).c_str(), stencil.c_str());
        Line(depth, "fog mode %d color %s density %s range %s, %s", s.fogMode, Color(s.fogColor).c_str(),
             Value(s.fogDensity).c_str(), Value(s.fogStart).c_str(), Value(s.fogEnd).c_str());
        Channels(depth, s.channels);
        Tags(depth, s.tags);
    }

    void SubProgram(int depth, const ParserSubProgram& sub)
    {
        // The cast makes the mask match %llx whatever 64-bit type it is declared with.
        Line(depth, "subprogram source \"%s\" keywords 0x%llx", sub.source.c_str(), (unsigned long long)sub.keywordMask);
        Channels(depth + 1, sub.channels);
        for (const auto& v : sub.vectorParams)
            Line(depth + 1, "vector %s type %d index %d dimension %d", v.name.c_str(), v.type, v.index, v.dimension);
        for (const auto& m : sub.matrixParams)
            Line(depth + 1, "matrix %s index %d rows %d", m.name.c_str(), m.index, m.rowCount);
        for (const auto& t : sub.textureParams)
            Line(depth + 1, "texture %s index %d sampler %d dimension %d", t.name.c_str(), t.index, t.samplerIndex, t.dimension);
        for (const auto& b : sub.bufferParams)
            Line(depth + 1, "buffer %s index %d", b.name.c_str(), b.index);
        // Parameters inside a constant buffer are printed one level deeper than the sub-program's
        // loose ones, which use the same wording; the indent alone shows where they belong.
        for (const auto& cb : sub.constantBuffers)
        {
            Line(depth + 1, "constbuffer %s size %d", cb.name.c_str(), cb.size);
            for (const auto& v : cb.vectorParams)
                Line(depth + 2, "vector %s type %d index %d dimension %d", v.name.c_str(), v.type, v.index, v.dimension);
            for (const auto& m : cb.matrixParams)
                Line(depth + 2, "matrix %s index %d rows %d", m.name.c_str(), m.index, m.rowCount);
        }
        for (const auto& bind : sub.constantBufferBindings)
            Line(depth + 1, "bindcb %s %d", bind.name.c_str(), bind.index);
    }

    void Pass(int depth, const ParserBasePass& base)
    {
        // The kind must be checked before the cast, as static_cast does no check of its own. Use
        // and grab passes return early and anything else is taken for a full ParserPass, so a new
        // kind needs its own branch above that cast.
        if (base.kind == kParserPassUse)
        {
            Line(depth, "usepass \"%s\"", static_cast<const ParserUsePass&>(base).path.c_str());
            return;
        }
        if (base.kind == kParserPassGrab)
        {
            const ParserGrabPass& grab = static_cast<const ParserGrabPass&>(base);
            Line(depth, "grabpass name \"%s\" texture \"%s\"", grab.name.c_str(), grab.textureName.c_str());
            Tags(depth + 1, grab.tags);
            return;
        }
        const ParserPass& pass = static_cast<const ParserPass&>(base);
        Line(depth, "pass");
        State(depth + 1, pass.state);
        // Combiners are padded to eight hex digits so they line up. The "(set)" suffix tells a
        // constant colour that was given from one that only holds its default.
        for (const ParserTextureStage& stage : pass.stages)
            Line(depth + 1, "stage %s matrix %s combine 0x%08x 0x%08x constant %s%s", Name(stage.texture).c_str(),
                 Name(stage.matrix).c_str(), stage.colorCombiner, stage.alphaCombiner, Color(stage.constantColor).c_str(),
                 stage.hasConstantColor ? " (set)" : "");
        for (int slot = 0; slot < kParserProgramSlotCount; ++slot)
        {
            // Empty slots are skipped but the slot number is printed, so programs in slots 0 and 2
            // read "program 0" and "program 2".
            if (!pass.programs[slot])
                continue;
            Line(depth + 1, "program %d", slot);
            for (const auto& sub : pass.programs[slot]->subPrograms)
                SubProgram(depth + 2, *sub);
        }
    }
};

}  // namespace
}  // namespace Quelmar

EngineString DumpParseTree(const Quelmar::ParserShader& shader)
{
    using namespace Quelmar;
    // One Dumper serves the whole walk, so the calls below must stay in tree order: each line
    // lands after those already written.
    Dumper out;
    out.Line(0, "shader \"%s\" fallback \"%s\" fallbackOff %d customEditor \"%s\"", shader.name.c_str(),
             shader.fallback.c_str(), shader.fallbackOff, shader.customEditor.c_str());
    for (const auto& dependency : shader.dependencies)
        out.Line(1, "dependency \"%s\" = \"%s\"", dependency.first.c_str(), dependency.second.c_str());
    for (const ParserProperty& p : shader.properties)
    {
        // Attributes are gathered in stored order, each with a leading space, so a property
        // without any ends its line right after the value.
        EngineString attributes;
        for (const EngineString& attribute : p.attributes)
            attributes += " [" + attribute + "]";
        // The four default numbers are printed for every type, also where a type uses fewer, so
        // the line has one shape.
        out.Line(1, "property %s \"%s\" type %d flags %u value (%g, %g, %g, %g)%s", p.name.c_str(), p.description.c_str(),
                 p.type, p.flags, double(p.defaultValue[0]), double(p.defaultValue[1]), double(p.defaultValue[2]),
                 double(p.defaultValue[3]), attributes.c_str());
        // Texture defaults exist only for this type and go on a line of their own, one level under
        // the property.
        if (p.type == kParserPropertyTexture)
            out.Line(2, "texture \"%s\" dimension %d texgen %d matrix \"%s\"", p.textureDefault.defaultName.c_str(),
                     p.textureDefault.dimension, p.textureDefault.texGenMode, p.textureDefault.matrixName.c_str());
    }
    for (const auto& subShader : shader.subShaders)
    {
        out.Line(1, "subshader lod %d", subShader->lod);
        out.Tags(2, subShader->tags);
        // Subshaders and passes are printed in stored order and dereferenced directly, so the tree
        // must hold no null entries here, unlike the program slots.
        for (const auto& pass : subShader->passes)
            out.Pass(2, *pass);
    }
    return out.text;
}
