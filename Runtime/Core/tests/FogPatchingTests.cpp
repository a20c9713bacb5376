// GLSL fog patching: where declarations, the fog factor and the final blend land, which output is
// patched, the refusals, the small source queries, and patched pairs compiled on Mesa's GLES.
#include "Runtime/Core/Shaders/GlslFogPatching.h"

#include "Platform/GL/EAGLContext.h"
#include "Platform/GL/GLES.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
// Without a version directive GetGLSLVersion gives 0, and the patch uses the older "varying"
// keyword in both shaders.
const char kVertex100[] =
    "attribute vec4 _glesVertex;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "void main() {\n"
    "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
    "}\n";
const char kFragment100[] =
    "void main() {\n"
    "  gl_FragColor = vec4(1.0, 0.5, 0.25, 1.0);\n"
    "}\n";
// Ends in ";}": the blend must not be spliced into the last statement.
const char kFragment100Tight[] = "precision mediump float;\nvoid main(){gl_FragColor=vec4(1.0);}";
// Has a version line and a define in front: the added declarations must follow them, since GLSL ES
// wants the version directive before any other code.
const char kVertex300[] =
    "#version 300 es\n"
    "#define SHADER_API_GLES3 1\n"
    "in vec4 _glesVertex;\n"
    "uniform highp mat4 glstate_matrix_mvp;\n"
    "out lowp vec4 xlv_COLOR;\n"
    "void main() {\n"
    "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
    "  xlv_COLOR = vec4(1.0);\n"
    "}\n";
// The output array is declared with [1] and written through [0], so replacing "_glesFragData[0]"
// changes the assignment and leaves the declaration intact.
const char kFragment300[] =
    "#version 300 es\n"
    "precision mediump float;\n"
    "in lowp vec4 xlv_COLOR;\n"
    "layout(location = 0) out mediump vec4 _glesFragData[1];\n"
    "void main() {\n"
    "  _glesFragData[0] = xlv_COLOR;\n"
    "}\n";

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}
}

TEST(FogPatching, LinearFogOfAVersionlessPairIsPatchedExactly)
{
    // PatchShaderFog edits both strings in place, so each test starts from its own copies of the
    // constants.
    EngineString vertex = kVertex100, fragment = kFragment100;
    ASSERT_TRUE(PatchShaderFog(vertex, fragment, kGlslFogLinear, false));
    // The factor is computed right after the gl_Position statement because it reads gl_Position.z.
    // A factor of 1 leaves the colour unfogged and 0 gives pure fog colour.
    EXPECT_EQ(vertex,
              "uniform highp vec4 _orvel_FogParams;\nvarying lowp float _orvel_FogVar;\n"
              "attribute vec4 _glesVertex;\n"
              "uniform highp mat4 glstate_matrix_mvp;\n"
              "void main() {\n"
              "  gl_Position = glstate_matrix_mvp * _glesVertex;\n"
              "  _orvel_FogVar = clamp (_orvel_FogParams.z * gl_Position.z + _orvel_FogParams.w, 0.0, 1.0);\n"
              "}\n");
    // The shader's writes go to a local variable that the blend can read back before it writes the
    // real output once. The mix covers rgb alone, so alpha passes through unchanged.
    EXPECT_EQ(fragment,
              "uniform lowp vec4 _orvel_FogColor;\nvarying lowp float _orvel_FogVar;\n"
              "void main() {\n"
              "lowp vec4 _patchFragColor;\n\n"
              "  _patchFragColor = vec4(1.0, 0.5, 0.25, 1.0);\n"
              "\n  _patchFragColor.rgb = mix (_orvel_FogColor.rgb, _patchFragColor.rgb, _orvel_FogVar); "
              "gl_FragColor = _patchFragColor;\n"
              "}\n");
}

TEST(FogPatching, VertexColourVariantPremultipliesInTheVertexShader)
{
    EngineString vertex = kVertex100, fragment = kFragment100;
    // With the last argument true, the vertex shader multiplies the fog colour by one minus the
    // factor, and the fragment shader is left with one multiply and one add.
    ASSERT_TRUE(PatchShaderFog(vertex, fragment, kGlslFogExp2, true));
    // A find result of 0 pins the declarations to the very start of the source. The fog colour
    // uniform is now declared here instead of in the fragment shader.
    EXPECT_EQ(vertex.find("uniform highp vec4 _orvel_FogParams;\nuniform lowp vec4 _orvel_FogColor;\n"
                          "varying lowp vec4 _orvel_FogColorPreMul;\nvarying lowp vec4 _orvel_FogVar;\n"),
              0u);
    // Example for the squared mode: if x times depth is 2, the square is 4 and exp2(-4) is 0.0625,
    // so a sixteenth of the surface colour remains. Alpha of the factor is set to 1 afterwards,
    // which makes the premultiplied fog alpha 0 and keeps the fragment's own alpha.
    EXPECT_TRUE(Contains(vertex, "_glesVertex;\n"
                                 "  float _patchFog = _orvel_FogParams.x * gl_Position.z;\n"
                                 "  _patchFog = _patchFog * _patchFog;\n"
                                 "  _orvel_FogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _orvel_FogVar.a = 1.0;\n"
                                 "  _orvel_FogColorPreMul = _orvel_FogColor * (vec4(1.0)-_orvel_FogVar);\n}"))
        << vertex;
    EXPECT_EQ(fragment.find("varying lowp vec4 _orvel_FogColorPreMul;\nvarying lowp vec4 _orvel_FogVar;\nvoid main"),
              0u);
    EXPECT_TRUE(Contains(fragment, "\n  gl_FragColor = _patchFragColor * _orvel_FogVar + _orvel_FogColorPreMul;\n}"))
        << fragment;
}

TEST(FogPatching, DeclarationsFollowThePreambleWithTheKeywordsOfTheVersion)
{
    struct Case {
        const char* vertex;
        const char* fragment;
        bool vertexColor;
        // Empty for a source without a preamble, where the declarations come first.
        const char* vertexDeclarationsAfter;  // text the declarations directly follow
        const char* vertexKeyword;
        const char* fragmentKeyword;
    } cases[] = {
        {kVertex300, kFragment300, false, "#define SHADER_API_GLES3 1\n", "out lowp float", "in lowp float"},
        {kVertex300, kFragment300, true, "#define SHADER_API_GLES3 1\n", "out lowp vec4", "in lowp vec4"},
        // The version comes from the vertex source with the vertex-colour variant, else from the fragment.
        {kVertex300, kFragment100, true, "#define SHADER_API_GLES3 1\n", "out lowp vec4", "in lowp vec4"},
        {kVertex300, kFragment100, false, "#define SHADER_API_GLES3 1\n", "varying lowp float", "varying lowp float"},
        {kVertex100, kFragment300, false, "", "out lowp float", "in lowp float"},
    };
    for (const Case& c : cases)
    {
        // Sixteen characters are just enough for the whole "#version 300 es" line with its line
        // feed, so the trace shows which pair failed.
        SCOPED_TRACE(std::string(c.vertex).substr(0, 16) + " / " + std::string(c.fragment).substr(0, 16) +
                     (c.vertexColor ? " vertex colour" : ""));
        EngineString vertex = c.vertex, fragment = c.fragment;
        ASSERT_TRUE(PatchShaderFog(vertex, fragment, kGlslFogLinear, c.vertexColor));
        size_t declarations = vertex.find("uniform highp vec4 _orvel_FogParams;");
        std::string after = c.vertexDeclarationsAfter;
        // Keeps the unsigned subtraction in the next check from wrapping when the declarations
        // stand too early.
        ASSERT_GE(declarations, after.size());
        EXPECT_EQ(vertex.substr(declarations - after.size(), after.size()), after);
        EXPECT_TRUE(Contains(vertex, std::string(c.vertexKeyword) + " _orvel_FogVar;")) << vertex;
        EXPECT_TRUE(Contains(fragment, std::string(c.fragmentKeyword) + " _orvel_FogVar;")) << fragment;
    }
}

TEST(FogPatching, FogModeSelectsTheComputation)
{
    struct Case {
        int mode;
        // Mode 0 and the unknown mode 7 behave alike: the declarations and the blend are still
        // added, but the vertex shader gets no statement that writes the factor.
        const char* expected;  // null: no computation at all
    } cases[] = {
        {0, nullptr},
        {kGlslFogLinear, "  _orvel_FogVar = clamp (_orvel_FogParams.z * gl_Position.z + _orvel_FogParams.w"},
        {kGlslFogExp, "  float _patchFog = _orvel_FogParams.y * gl_Position.z;\n"
                      "  _orvel_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n"},
        {kGlslFogExp2, "  float _patchFog = _orvel_FogParams.x * gl_Position.z;\n  _patchFog = _patchFog * _patchFog;\n"},
        {7, nullptr},
    };
    for (const Case& c : cases)
    {
        EngineString vertex = kVertex100, fragment = kFragment100;
        ASSERT_TRUE(PatchShaderFog(vertex, fragment, c.mode, false)) << c.mode;
        // The trailing " =" matches an assignment and not the declaration, where a semicolon
        // follows the name.
        if (c.expected == nullptr) {
            EXPECT_FALSE(Contains(vertex, "_orvel_FogVar =")) << vertex;
        } else {
            // Putting the end of the gl_Position statement in front checks the place of the
            // computation as well as its text.
            EXPECT_TRUE(Contains(vertex, std::string("_glesVertex;\n") + c.expected)) << vertex;
        }
        EXPECT_TRUE(Contains(vertex, "varying lowp float _orvel_FogVar;")) << "declarations in every mode";
        EXPECT_TRUE(Contains(fragment, "gl_FragColor = _patchFragColor;\n}")) << "blend in every mode";
    }
}

TEST(FogPatching, BlendGoesDirectlyBeforeTheLastBrace)
{
    // In this source the closing brace touches the last semicolon. The blend has to start on a new
    // line between the two, and the brace has to stay last.
    EngineString vertex = kVertex100, fragment = kFragment100Tight;
    ASSERT_TRUE(PatchShaderFog(vertex, fragment, kGlslFogLinear, false));
    EXPECT_TRUE(Contains(fragment, "_patchFragColor=vec4(1.0);\n  _patchFragColor.rgb = mix (") &&
                Contains(fragment, "gl_FragColor = _patchFragColor;\n}"))
        << fragment;
}

TEST(FogPatching, FirstOutputNameInPreferenceOrderIsTheOneReplaced)
{
    // Together the rows fix the order gl_FragData[0], gl_FragColor, _glesFragData[0],
    // _glesFragColor. In the first three the preferred name stands second in the body, so taking
    // the first one found in the source would fail.
    struct Case {
        const char* body;
        const char* output;
        const char* untouched;
    } cases[] = {
        {"gl_FragColor = vec4(0.0); gl_FragData[0] = vec4(1.0);", "gl_FragData[0]", "gl_FragColor = vec4(0.0);"},
        {"_glesFragData[0] = vec4(1.0); gl_FragColor = vec4(0.0);", "gl_FragColor", "_glesFragData[0] = vec4(1.0);"},
        {"_glesFragColor = vec4(0.0); _glesFragData[0] = vec4(1.0);", "_glesFragData[0]", "_glesFragColor = vec4(0.0);"},
        {"_glesFragColor = vec4(0.0);", "_glesFragColor", nullptr},
    };
    for (const Case& c : cases)
    {
        EngineString vertex = kVertex100, fragment = std::string("void main() {\n") + c.body + "\n}\n";
        ASSERT_TRUE(PatchShaderFog(vertex, fragment, kGlslFogLinear, false)) << c.body;
        EXPECT_TRUE(Contains(fragment, std::string(" ") + c.output + " = _patchFragColor;\n}")) << fragment;
        // The first match is the declaration of the local variable; 17 is the length of the
        // searched text, so the search below starts just after it.
        size_t body = fragment.find("_patchFragColor;\n") + 17;
        // The first and last match being the same means the output name occurs once after the
        // declaration, in the blend.
        EXPECT_EQ(fragment.find(c.output, body), fragment.rfind(c.output)) << "only the blend writes the output";
        // The last row has a single output, so there is no other assignment to compare.
        if (c.untouched != nullptr) {
            EXPECT_TRUE(Contains(fragment, c.untouched)) << fragment;
        }
    }
}

TEST(FogPatching, SourcesWithoutAPlaceToPatchAreRefused)
{
    // The first three rows fail in the vertex source and the last two in the fragment source. In
    // the third, a semicolon exists but no code follows it to insert in front of; in the fifth, an
    // output name is present without a main.
    struct Case {
        const char* vertex;
        const char* fragment;
        const char* why;
    } cases[] = {
        {"void main() { }\n", kFragment100, "no gl_Position"},
        {"void main() { gl_Position = vec4(0.0) }", kFragment100, "no statement end"},
        {"void main() { gl_Position = vec4(0.0);\n", kFragment100, "the statement ends the source"},
        {kVertex100, "void main() { }\n", "no fragment output"},
        {kVertex100, "gl_FragColor", "no main"},
    };
    for (const Case& c : cases)
    {
        EngineString vertex = c.vertex, fragment = c.fragment;
        EXPECT_FALSE(PatchShaderFog(vertex, fragment, kGlslFogLinear, false)) << c.why;
        // A refusal does not undo the edit: the vertex source already carries the new
        // declarations. A caller that wants to go on with the unpatched shader must keep its own
        // copy.
        EXPECT_EQ(vertex.find("uniform highp vec4 _orvel_FogParams;"), 0u) << "declarations were inserted: " << c.why;
    }
}

TEST(FogPatching, GLSLVersionIsTheLeadingDirectiveOnly)
{
    // White space is accepted before the directive and between its parts, while a comment or
    // another directive in front gives 0, as does a missing number.
    struct Case {
        const char* source;
        int version;
    } cases[] = {
        {"#version 300 es\nvoid main(){}", 300}, {"\n\t  #  version\t150\n", 150}, {"#version 100", 100},
        {"// comment\n#version 300 es\n", 0},    {"#define A 1\n#version 300 es\n", 0}, {"#versio 300", 0},
        {"", 0},                                 {"#version", 0},                       {"#version es", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetGLSLVersion(c.source), c.version) << c.source;
}

TEST(FogPatching, PreambleSkipsWhiteSpaceAndDirectiveLines)
{
    // The result is the index of the first ordinary character. First row: 16 characters for the
    // version line, 10 for the define, 4 for the blank line and 1 for the vertical tab make 31. A
    // directive without a line feed runs to the end of the source, 13 in the fourth row.
    struct Case {
        const char* source;
        size_t start;
        size_t expected;
    } cases[] = {
        {"#version 300 es\n#define A\n  \r\n\vvoid main", 0, 31},
        {"void main", 0, 0},
        {"  # line\n", 0, 9},
        {"#no line feed", 0, 13},
        {"a #x\nb", 1, 5},
        {"", 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SkipShaderPreamble(c.source, c.start), c.expected) << c.source;
}

TEST(FogPatching, VertexColourNeedsRoomForTwoMoreVaryings)
{
    EngineString modern = kVertex300;  // no "varying " text at all
    // No varying is counted in this source, so the two added ones just fit a limit of 2 and exceed
    // 1.
    EXPECT_TRUE(CanUseVertexFogColor(modern, 2));
    EXPECT_FALSE(CanUseVertexFogColor(modern, 1));
    // The count looks for "varying" followed by a space, so the last line with its tab is left
    // out: 3 + 2 = 5 fits a limit of 5 but not 4.
    EngineString legacy = "varying vec4 a;\nvarying vec4 b;\nvarying vec4 c;\nvarying\tvec4 d;\n";
    EXPECT_TRUE(CanUseVertexFogColor(legacy, 5));
    EXPECT_FALSE(CanUseVertexFogColor(legacy, 4));
}

TEST(FogPatching, ArrayUniformNames)
{
    // A name is an array when its size is above 1 or when it ends in "[0]" with something in
    // front. "[0]" alone has no name before the index, and "[1]" is not the ending looked for.
    struct Case {
        const char* name;
        int size;
        bool array;
        bool endsWithIndex;
    } cases[] = {
        {"_Colors[0]", 1, true, true}, {"_Colors[0]", 4, true, true}, {"_Colors", 4, true, false},
        {"_Color", 1, false, false},   {"[0]", 1, false, false},      {"a[0]", 1, true, true},
        {"_Colors[1]", 1, false, false},
    };
    for (const Case& c : cases)
    {
        // Starts as the opposite of the expected value, so a call that leaves the output unwritten
        // is noticed.
        bool endsWithIndex = !c.endsWithIndex;
        EXPECT_EQ(IsArrayUniformName(c.name, std::string(c.name).size(), c.size, &endsWithIndex), c.array) << c.name;
        EXPECT_EQ(endsWithIndex, c.endsWithIndex) << c.name;
    }
}

TEST(FogPatching, ReplaceAllOccurrencesSearchesOnAfterEachReplacement)
{
    EngineString text = "a.a.a";
    // The replacement contains the searched text. Going on after the inserted text ends the loop;
    // searching it again would never finish.
    ReplaceAllOccurrences(text, "a", "aa", 0);
    EXPECT_EQ(text, "aa.aa.aa");
    text = "x.x.x";
    // The search starts at index 2, so the x at index 0 stays.
    ReplaceAllOccurrences(text, "x", "y", 2);
    EXPECT_EQ(text, "x.y.y");
    text = "abc";
    // An empty search text would match everywhere, so the text must come back unchanged.
    ReplaceAllOccurrences(text, "", "z", 0);
    EXPECT_EQ(text, "abc");
}

namespace {
// Returns the shader name even when compiling failed, and the caller has to delete it. Success is
// signalled by leaving the log as it was.
GLuint CompileShader(GLenum type, const EngineString& source, std::string& log)
{
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled)
    {
        char buffer[2048] = {};
        glGetShaderInfoLog(shader, sizeof(buffer), nullptr, buffer);
        log += buffer;
        // Also makes the log non-empty when the driver supplies no message, which matters because
        // BuildProgram reads an empty log as success.
        log += "\n--- source ---\n" + source + "\n";
    }
    return shader;
}

// Compiles and links the pair: empty, or the info logs. With `expectFogUniforms` both fog
// uniforms must be active in the linked program.
std::string BuildProgram(const EngineString& vertex, const EngineString& fragment, bool expectFogUniforms)
{
    std::string log;
    GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex, log);
    GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragment, log);
    // Linking is tried after both shaders compiled, so the log holds the first real cause and no
    // follow-up link error.
    if (log.empty())
    {
        GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked)
        {
            char buffer[2048] = {};
            glGetProgramInfoLog(program, sizeof(buffer), nullptr, buffer);
            // The prefix keeps the result non-empty even if the driver's link log is empty.
            log = std::string("link: ") + buffer;
        }
        else if (expectFogUniforms && (glGetUniformLocation(program, "_orvel_FogColor") == -1 ||
                                       glGetUniformLocation(program, "_orvel_FogParams") == -1))
        {
            // The location is -1 for a uniform the linked program does not use, so a declaration
            // without a use in the fog code ends up here too.
            log = "fog uniforms missing";
        }
        glDeleteProgram(program);
    }
    // Both shaders are deleted on the failure path as well; on the linking path the program that
    // held them is already gone.
    glDeleteShader(vs);
    glDeleteShader(fs);
    return log;
}
}

class FogPatchingOnGLES : public ::testing::TestWithParam<EAGLRenderingAPI> {
protected:
    void SetUp() override
    {
        m_Context.reset(EAGLContext::Create(GetParam()));
        // Skipping in SetUp also skips the test body, so a machine without such a context reports
        // a skip rather than a failure.
        if (!m_Context || !EAGLContext::SetCurrentContext(m_Context.get()))
            GTEST_SKIP() << "no EGL context of OpenGL ES " << int(GetParam());
    }
    void TearDown() override
    {
        // The context is made non-current before it is destroyed, so the thread is not left with a
        // dead one.
        EAGLContext::SetCurrentContext(nullptr);
        m_Context.reset();
    }

    std::unique_ptr<EAGLContext> m_Context;
};

TEST_P(FogPatchingOnGLES, PatchedPairsCompileAndLinkInEveryModeAndVariant)
{
    std::vector<std::pair<const char*, const char*>> pairs = {{kVertex100, kFragment100},
                                                              {kVertex100, kFragment100Tight}};
    // The version 300 pair is added for ES 3 alone, because an ES 2 context need not accept that
    // language version.
    if (GetParam() == kEAGLRenderingAPIOpenGLES3)
        pairs.push_back({kVertex300, kFragment300});
    for (const auto& pair : pairs)
    {
        // Proves the sources are valid before patching, so a failure in the loop below points at
        // the patch.
        ASSERT_EQ(BuildProgram(pair.first, pair.second, false), "") << "the unpatched pair builds";
        // Four modes in two variants give eight builds for each pair.
        for (int mode = 0; mode <= 3; ++mode)
        {
            for (bool vertexColor : {false, true})
            {
                EngineString vertex = pair.first, fragment = pair.second;
                ASSERT_TRUE(PatchShaderFog(vertex, fragment, mode, vertexColor));
                // In mode 0 nothing reads the fog parameters, so the linker may drop that uniform
                // and its presence is not demanded.
                EXPECT_EQ(BuildProgram(vertex, fragment, mode != 0), "")
                    << "mode " << mode << (vertexColor ? " vertex colour" : "");
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, FogPatchingOnGLES,
                         ::testing::Values(kEAGLRenderingAPIOpenGLES2, kEAGLRenderingAPIOpenGLES3),
                         [](const ::testing::TestParamInfo<EAGLRenderingAPI>& info) {
                             // The returned text becomes part of the test name, where GoogleTest
                             // accepts letters, digits and underscores and wants each name to be
                             // unique.
                             return info.param == kEAGLRenderingAPIOpenGLES2 ? "ES2" : "ES3";
                         });
