/*
 * Parses whole shader texts and checks the verdict, the error messages and the tree that comes
 * out. Parse runs ParseShaderText and bundles its result, errors and output in a Parsed, whose
 * accessors reach into the tree; InPass wraps a pass body in the smallest shader around it. The
 * tree exists just when the result is kShaderParseOK, so a test has to assert the result before it
 * reads a pass. Some problems are reported while the parse still succeeds, which is why result and
 * messages are checked separately. The last test compares complete tree dumps with files on disk.
 */
#include "Runtime/Shaders/Parser/ParseTreeDump.h"
#include "Runtime/Shaders/Parser/ShaderErrors.h"
#include "Runtime/Shaders/Parser/ShaderParser.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

using namespace Quelmar;

namespace {

/// The OpenGL ES 2.0 renderer.
const int kGles20Renderer = 8;

// Owns all that one parse produced. References taken from Shader() or PassAt() point into it and
// die with it.
struct Parsed {
    ShaderParseResult result;
    ShaderErrors errors;
    ShaderParseOutput output;

    // Needs a successful parse; the pointer is null otherwise.
    const ParserShader& Shader() const { return *output.shader; }
    const ParserPass& PassAt(size_t subShader, size_t pass) const
    {
        // The cast is unchecked, so the indices must name a Pass block, not a UsePass or GrabPass.
        // An index out of range throws from at().
        return static_cast<const ParserPass&>(*output.shader->subShaders.at(subShader)->passes.at(pass));
    }
    std::vector<EngineString> Messages() const
    {
        std::vector<EngineString> messages;
        // Warnings are not marked here, unlike in the golden dumps.
        for (const ShaderError& error : errors)
            messages.push_back(error.message + " @" + std::to_string(error.line));
        return messages;
    }
};

std::unique_ptr<Parsed> Parse(const EngineString& text, int renderer = kGles20Renderer)
{
    std::unique_ptr<Parsed> parsed(new Parsed());
    parsed->result = ParseShaderText(text.data(), text.size(), renderer, parsed->errors, parsed->output);
    // Checked on each parse: a tree is handed out exactly when the result is OK, never a partial
    // one after an error.
    EXPECT_EQ(parsed->result == kShaderParseOK, parsed->output.shader != nullptr);
    return parsed;
}

// Adds no line ends, so line numbers in messages are those of the body itself, starting at 1.
EngineString InPass(const char* passBody)
{
    return EngineString("Shader \"A\" { SubShader { Pass { ") + passBody + " } } }";
}

// The errorLine is read for refused texts alone; accepted ones carry 0.
struct AcceptCase {
    const char* text;
    bool accepted;
    int errorLine;
};

TEST(ShaderParser, AcceptsAndRejectsTheGrammarsForms)
{
    const AcceptCase cases[] = {
        {"Shader \"A\" { }", true, 0},
        {"Shader \"A\" { SubShader { Pass { } } }", true, 0},
        {"Shader \"A\" { SubShader { Pass { } } } x", false, 1},
        {"Shader \"A\" { SubShader { } }", false, 1},
        {"Shader \"A\" {\n SubShader {\n Tags { \"Queue\"=\"Geometry\" }\n }\n }", false, 4},
        {"Shader \"A\" { SubShader { Pass { } ZWrite Off } }", false, 1},
        {"Shader \"A\" { SubShader { Pass { SetTexture [_MainTex] ZWrite Off } } }", false, 1},
        {"Shader \"A\" { SubShader { Pass { Program \"vp\" { } SetTexture [_MainTex] } } }", true, 0},
        {"Shader \"A\" { SubShader { Pass { } } Properties { } }", false, 1},
        {"Shader \"A\" { LOD 100 SubShader { Pass { } } }", false, 1},
        {"Shader \"A\" { Category { LOD 100 Fallback \"B\" SubShader { Pass { } } } }", true, 0},
        {"Shader \"A\" { Category { SubShader { Pass { } } Cull Off } }", false, 1},
        {"Shader \"A\" { SubShader { Tags { Queue = \"Geometry\" } Pass { } } }", false, 1},
        {"Shader \"A\" { SubShader { Tags { Queue = Geometry } Pass { } } }", true, 0},
        {"Shader \"A\" { Fallback Off }", true, 0},
        {"Shader \"A\" { Fallback \"B\", 1 CustomEditor \"E\" Dependency \"D\" = \"S\" }", true, 0},
        {"Shader \"A\" { SubShader { Pass { AlphaTest Off SetTexture [_MainTex] } } }", false, 1},
        {"Shader \"A\" { SubShader { Pass { ZTest On SetTexture [_MainTex] } } }", false, 1},
        {"Shader \"A\" { SubShader { Pass { AlphaTest Greater [_Cutoff] SetTexture [_MainTex] } } }", true, 0},
        {"Shader \"A\" { SubShader { Pass { Cull } } }", false, 1},
        {"Shader \"A\" { SubShader { UsePass \"B/BASE\" GrabPass { } GrabPass { \"_Grab\" Name \"g\" Tags { \"A\"=\"B\" } } } }", true, 0},
        {"Shader \"A\" { SubShader { Pass { Color (1, 2) } } }", false, 1},
        {"Shader \"A\" { Properties { [Attr] } }", false, 1},
        {"Shader \"A\" { SubShader { Pass { \xC3\xA9 } } }", false, 1},
        {"Shader \"A\" {\n\n SubShader { Pass { } } /* never closed", false, 3},
        {"", false, 1},
    };
    for (const AcceptCase& c : cases)
    {
        auto parsed = Parse(c.text);
        EXPECT_EQ(parsed->result == kShaderParseOK, c.accepted) << c.text;
        if (!c.accepted)
        {
            const std::vector<EngineString> messages = parsed->Messages();
            const EngineString prefix = "Parse error: syntax error, unexpected ";
            const EngineString line = " @" + std::to_string(c.errorLine);
            EXPECT_NE(std::find_if(messages.begin(), messages.end(),
                                   [&](const EngineString& message) {
                                       return message.compare(0, prefix.size(), prefix) == 0 &&
                                              message.size() > line.size() &&
                                              message.compare(message.size() - line.size(), line.size(), line) == 0;
                                   }),
                      messages.end())
                << c.text;
        }
    }
}

TEST(ShaderParser, ASyntaxErrorSaysWhatItMetAndWhatWasExpected)
{
    // Here the full wording counts. A word is quoted as written, a number is shown by its value,
    // and the list of what was expected depends on the place: '}' is offered in an open shader
    // block, but not in a SubShader that still lacks a pass.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"Shader { }", "Parse error: syntax error, unexpected '{', expecting a quoted string @1"},
        {"Shader \"A\"\n SubShader", "Parse error: syntax error, unexpected 'SubShader', expecting '{' @2"},
        {"Shader \"A\" { SubShader { Tags { } } }",
         "Parse error: syntax error, unexpected '}', expecting 'Pass', 'UsePass' or 'GrabPass' @1"},
        {"Shader \"A\" {\n\n LOD 100 }",
         "Parse error: syntax error, unexpected 'LOD', expecting 'SubShader', 'Category', 'Fallback', 'Dependency', "
         "'CustomEditor' or '}' @3"},
        {"Shader \"A\" { SubShader { Pass { Cull Sideways } } }",
         "Parse error: syntax error, unexpected 'Sideways', expecting a cull mode or a property name in brackets @1"},
        {"Shader \"A\" { SubShader { Pass { ZTest 3 } } }",
         "Parse error: syntax error, unexpected the number 3, expecting a comparison or a property name in brackets @1"},
        {"Shader \"A\" { } }", "Parse error: syntax error, unexpected '}', expecting end of text @1"},
        {"Shader \"A\" {", "Parse error: syntax error, unexpected end of text, expecting 'SubShader', 'Category', "
                           "'Fallback', 'Dependency', 'CustomEditor' or '}' @1"},
    };
    for (const auto& c : cases)
    {
        auto parsed = Parse(c.text);
        EXPECT_NE(kShaderParseOK, parsed->result) << c.text;
        const std::vector<EngineString> messages = parsed->Messages();
        // Parsing stops at the first syntax error, so one message is all there is. The assertion
        // also guards messages[0].
        ASSERT_EQ(1u, messages.size()) << c.text;
        EXPECT_EQ(c.message, messages[0]) << c.text;
    }
}

TEST(ShaderParser, StateIsInheritedFromEnclosingBlocks)
{
    // ZWrite Off stands before both passes and reaches both; the second pass then overrides it for
    // itself, giving 0 and 1.
    auto parsed = Parse("Shader \"A\" { SubShader { ZWrite Off Pass { } Pass { ZWrite On } } }");
    ASSERT_EQ(parsed->result, kShaderParseOK);
    EXPECT_EQ(parsed->PassAt(0, 0).state.zWrite.value, 0.0f);
    EXPECT_EQ(parsed->PassAt(0, 1).state.zWrite.value, 1.0f);

    // A Blend with two factors also sets the alpha factors, so 5 and 10 appear twice. Sub-shaders
    // are numbered through categories: the one inside the Category is 0 and the one after it is 1.
    parsed = Parse("Shader \"A\" { Category { Blend SrcAlpha OneMinusSrcAlpha SubShader { Pass { } } } SubShader { Pass { } } }");
    ASSERT_EQ(parsed->result, kShaderParseOK);
    const ParserState& blended = parsed->PassAt(0, 0).state;
    EXPECT_EQ(blended.srcBlend.value, 5.0f);
    EXPECT_EQ(blended.dstBlend.value, 10.0f);
    EXPECT_EQ(blended.srcBlendAlpha.value, 5.0f);
    EXPECT_EQ(blended.dstBlendAlpha.value, 10.0f);
    // The category's state ends with the category.
    EXPECT_EQ(parsed->PassAt(1, 0).state.srcBlend.value, 1.0f);
}

TEST(ShaderParser, TagsKeepTheOuterValueAndIgnoreCase)
{
    // Two rules meet here. The SubShader's Queue beats the one in the pass, although the pass
    // comes later and spells it differently. Inside a single Tags block it is the other way round:
    // the last LightMode wins.
    auto parsed = Parse("Shader \"A\" { SubShader { Tags { \"Queue\"=\"Transparent\" } "
                        "Pass { Tags { \"QUEUE\"=\"Geometry\" \"LightMode\"=\"Vertex\" \"LightMode\"=\"ForwardBase\" } } } }");
    ASSERT_EQ(parsed->result, kShaderParseOK);
    const ShaderTagMap& tags = parsed->PassAt(0, 0).state.tags;
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags.at(GetShaderTagID("queue")), GetShaderTagID("transparent"));
    EXPECT_EQ(tags.at(GetShaderTagID("LIGHTMODE")), GetShaderTagID("ForwardBase"));
    // Tags flow inward only: the pass's LightMode does not show up in the SubShader's own map.
    EXPECT_EQ(parsed->Shader().subShaders[0]->tags.size(), 1u);
}

TEST(ShaderParser, ColoursAndCombiners)
{
    auto parsed = Parse(InPass("Color (1, 0.5, 0) SetTexture [_MainTex] { combine texture * primary double, texture } "
                               "SetTexture [_B] { combine previous } SetTexture [_C] { combine texture * previous + - One - constant quad }"));
    ASSERT_EQ(parsed->result, kShaderParseOK);
    const ParserPass& pass = parsed->PassAt(0, 0);
    EXPECT_EQ(pass.state.color.r.value, 1.0f);
    EXPECT_EQ(pass.state.color.g.value, 0.5f);
    EXPECT_EQ(pass.state.color.b.value, 0.0f);
    // The colour was given three components, and the missing alpha is filled with 1.
    EXPECT_EQ(pass.state.color.a.value, 1.0f);
    ASSERT_EQ(pass.stages.size(), 3u);
    EXPECT_EQ(pass.stages[0].texture, GetShaderPropertyID("_MainTex"));
    // The top byte is the scale: 2 for double here, 1 without a scale word, 4 for quad. The
    // texture source is 1 in bits 16-23. In the alpha word, written after the comma, the same
    // source has 4 added and reads 5.
    EXPECT_EQ(pass.stages[0].colorCombiner, 0x02010103u);
    EXPECT_EQ(pass.stages[0].alphaCombiner, 0x01050004u);
    // Without a comma the one expression fills the colour and the alpha word alike.
    EXPECT_EQ(pass.stages[1].colorCombiner, 0x01000000u);
    EXPECT_EQ(pass.stages[1].alphaCombiner, 0x01000000u);
    // a * b +- c: a in 16-23, b in 8-11, form 0xC in 12-15, c (one minus constant) in 0-7.
    EXPECT_EQ(pass.stages[2].colorCombiner, 0x0401C00Au);

    // Frees the previous tree, so the reference named pass must not be used from here on. A colour
    // given as one bracket name is kept as a vector property, not as four separate values.
    parsed = Parse(InPass("Color [_Tint]"));
    ASSERT_EQ(parsed->result, kShaderParseOK);
    EXPECT_EQ(parsed->PassAt(0, 0).state.color.vectorProperty, GetShaderPropertyID("_Tint"));
}

TEST(ShaderParser, ProgramKindsAndRepeatsAreReported)
{
    auto parsed = Parse(InPass("Program \"xp\" { SubProgram { \"a\" } }\nProgram \"vp\" { SubProgram { \"first\" } }\n"
                               "Program \"vp\" { SubProgram { \"second\" } }"));
    ASSERT_EQ(parsed->result, kShaderParseOK);
    // Neither problem fails the parse. The unknown kind "xp" leaves no program behind, and the
    // repeated "vp" is reported on the line of the second one.
    EXPECT_EQ(parsed->Messages(), (std::vector<EngineString>{"Shader program had errors @1",
                                                              "Shader program of type 'vp' already exists @3"}));
    const ParserPass& pass = parsed->PassAt(0, 0);
    // Slot 1 holds the "vp" program. The later block replaced the earlier one, as its source
    // shows.
    ASSERT_TRUE(pass.programs[1]);
    EXPECT_EQ(pass.programs[1]->subPrograms.at(0)->source, "second");
    for (int slot : {0, 2, 3, 4, 5})
        EXPECT_FALSE(pass.programs[slot]) << slot;
}

TEST(ShaderParser, SubProgramsForOtherRenderersAreDropped)
{
    const EngineString text = InPass("Program \"fp\" { SubProgram \"gles \" { \"g\" } SubProgram \"glesdesktop \" { \"d\" } SubProgram { \"any\" } }");
    struct RendererCase {
        int renderer;
        std::vector<EngineString> kept;
    };
    // A SubProgram without a name is kept for each of the three renderers. Renderer 8 takes the
    // "gles " one, 10 the "glesdesktop " one, and 11 takes both. The kept ones stay in text order.
    const RendererCase cases[] = {{8, {"g", "any"}}, {10, {"d", "any"}}, {11, {"g", "d", "any"}}};
    for (const RendererCase& c : cases)
    {
        auto parsed = Parse(text, c.renderer);
        ASSERT_EQ(parsed->result, kShaderParseOK);
        std::vector<EngineString> kept;
        for (const auto& sub : parsed->PassAt(0, 0).programs[2]->subPrograms)
            kept.push_back(sub->source);
        EXPECT_EQ(kept, c.kept) << c.renderer;
    }
}

TEST(ShaderParser, PropertyDeclarations)
{
    auto parsed = Parse("Shader \"A\" { Properties {\n"
                        " _Range (\"R\", Range(0, 1)) = 0.5\n"
                        " [HideInInspector] [Header(X)] _F (\"F\", Float) = 2\n"
                        " _V (\"V\", Vector) = (1, 2, 3)\n"
                        " _Tex (\"T\", 2D) = \"white\" { TexGen EyeLinear Matrix [_M] 3D LightmapMode }\n"
                        "} }");
    ASSERT_EQ(parsed->result, kShaderParseOK);
    const ParserPropertyList& properties = parsed->Shader().properties;
    ASSERT_EQ(properties.size(), 4u);
    EXPECT_EQ(properties[0].type, kParserPropertyRange);
    // A range stores its default first, then the two limits: Range(0, 1) = 0.5 becomes 0.5, 0, 1.
    EXPECT_EQ(properties[0].defaultValue[0], 0.5f);
    EXPECT_EQ(properties[0].defaultValue[1], 0.0f);
    EXPECT_EQ(properties[0].defaultValue[2], 1.0f);
    // HideInInspector turns into a flag and leaves the attribute list, where just Header(X)
    // remains.
    EXPECT_EQ(properties[1].flags, uint32_t(kPropertyHideInInspector));
    EXPECT_EQ(properties[1].attributes, (std::vector<EngineString>{"Header(X)"}));
    // A vector written with three components gets 1 as its fourth.
    EXPECT_EQ(properties[2].defaultValue[3], 1.0f);
    const ParserTextureDefault& texture = properties[3].textureDefault;
    EXPECT_EQ(texture.defaultName, "white");
    // The dimension is the one from the declaration; the 3D inside the braces is accepted but does
    // not change it.
    EXPECT_EQ(texture.dimension, 2);
    EXPECT_EQ(texture.texGenMode, 3);
    EXPECT_EQ(texture.matrixName, "_M");
}

TEST(ShaderParser, UnknownChannelNamesAreRefused)
{
    auto parsed = Parse(InPass("BindChannels { Bind \"vertex\", vertex Bind \"Tangent\", texcoord2 Bind \"color\", normal Bind \"nosuch\", attr3 }"));
    ASSERT_EQ(parsed->result, kShaderParseOK);
    EXPECT_EQ(parsed->Messages(), (std::vector<EngineString>{"Invalid channel binding (-1 to 16) @0", "Invalid channel binding (2 to 3) @0"}));
    const ChannelAssignments& channels = parsed->PassAt(0, 0).state.channels;
    // The two good bindings remain: vertex is source 0 to target 1, and Tangent is source 5 to
    // texcoord2, target 5 + 2 = 7. Refused ones set no bit in either mask.
    EXPECT_EQ(channels.targetMask, (1u << 1) | (1u << 7));
    EXPECT_EQ(channels.sourceMask, (1u << 0) | (1u << 5));
    EXPECT_EQ(channels.sourceForInput[16], -1);
}

TEST(ShaderParser, LongProgramTextsParse)
{
    const EngineString source(100 * 1024, 'v');
    // The temporary string behind c_str() lives until this statement ends, and InPass copies it
    // into the text it returns.
    auto parsed = Parse(InPass(("Program \"vp\" { SubProgram { \"" + source + "\" } }").c_str()));
    ASSERT_EQ(parsed->result, kShaderParseOK);
    EXPECT_EQ(parsed->PassAt(0, 0).programs[1]->subPrograms.at(0)->source, source);
}

TEST(ShaderParser, DeepNestingExhaustsTheParserSafely)
{
    // The categories are never closed, but the nesting limit is hit before the end of the text, so
    // the result is "exhausted" and not a syntax error.
    EngineString text = "Shader \"A\" { ";
    for (int i = 0; i < kMaxShaderBlockNesting + 10; ++i)
        text += "Category { ";
    auto parsed = Parse(text);
    EXPECT_EQ(parsed->result, kShaderParseExhausted);
    EXPECT_EQ(parsed->Messages(), (std::vector<EngineString>{"Parse error: memory exhausted @1"}));
    // The name was read before the limit was reached and is kept, though no tree is handed out.
    EXPECT_EQ(parsed->output.shaderName, "A");
}

EngineString ReadFile(const EngineString& path)
{
    // Binary mode keeps line ends as they are, so line counts and comparisons do not depend on the
    // platform. A file that cannot be opened gives an empty string, which the caller has to
    // notice.
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

/// The dumps are not taken from the parser's output: every value in them was checked by hand to be the one the
/// scanner tables, the grammar actions and the helper records give (for instance the combiner words of a
/// "combine" line, the keyword bits 1 and 5 of DIRECTIONAL and SHADOWS_OFF, the channel masks of the Bind lines, a
/// texture's sampler taken from its index, the line a #warning stands on after "#line 10"). A change to the parser
/// that alters a dump has to be checked against those rules and the dump edited by hand.
TEST(ShaderParser, GoldenDumps)
{
    const char* sourceDir = std::getenv("ORVEL_TEST_SOURCE_DIR");
    // Must come before the path is built, since a string cannot be made from a null pointer.
    ASSERT_NE(sourceDir, nullptr);
    for (const char* name : {"FixedFunction", "Programs", "Properties"})
    {
        const EngineString base = EngineString(sourceDir) + "/tests/data/" + name;
        const EngineString text = ReadFile(base + ".shader");
        ASSERT_FALSE(text.empty()) << base;
        auto parsed = Parse(text);
        ASSERT_EQ(parsed->result, kShaderParseOK) << name << ": " << (parsed->errors.IsEmpty() ? "" : parsed->errors.begin()->message);
        EngineString dump = DumpParseTree(parsed->Shader());
        // Errors and warnings go below the tree in list order, so a golden file also fixes the
        // messages, their lines and their order.
        for (const ShaderError& error : parsed->errors)
            dump += "error " + error.message + " @" + std::to_string(error.line) + (error.warning ? " warning\n" : "\n");
        EXPECT_EQ(dump, ReadFile(base + ".dump")) << name;
    }
}

}  // namespace
