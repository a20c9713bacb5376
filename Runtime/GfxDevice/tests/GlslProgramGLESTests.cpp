// GLSL programs on Mesa: stage splitting, attribute limits, uniform discovery and arrays, the
// cached uniform upload, broken sources and the fog variants.
#include "GLESTestContext.h"

#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/GlslProgramBuildGLES.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
// Compiles GLSL programs in a live GL context and checks the uniforms, channels, log messages, GL
// calls and pixels that result. ProgramText joins a vertex and a fragment block into one source
// for the API under test, Build turns a source into a program and leaves its parameters, channels
// and status in m_Info, and Find looks up a discovered uniform in those parameters. The fixture's
// tests run once for API 2 and once for API 3. A LogCapture has to exist before the build whose
// messages it should hold, and m_Info describes only the latest build.
bool Logged(const LogCapture& log, const std::string& part)
{
    for (const std::string& message : log.GetMessages())
        if (message.find(part) != std::string::npos)
            return true;
    return false;
}

/// A program text for the context's GLSL version; `vertexBody` and `fragmentBody` use the
/// 1.00 words, which are rewritten for 3.00.
std::string ProgramText(int api, const std::string& vertexDecl, const std::string& vertexMain,
                        const std::string& fragmentDecl, const std::string& fragmentMain)
{
    const bool core = api >= 3;
    // GLSL ES accepts the version directive only at the very start of the source, so it goes
    // before the first #ifdef and serves both stages.
    std::string text = core ? "#version 300 es\n" : "";
    text += "#ifdef VERTEX\n";
    text += std::string(core ? "in" : "attribute") + " highp vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n";
    // The text is pasted straight after the product, so vertexMain has to continue an expression,
    // as in " + foo[0]", or be empty. Declarations and bodies go in unchanged, so callers pick
    // attribute or in, and texture2D or texture, to suit the API.
    text += vertexDecl + "void main() {\n    gl_Position = glstate_matrix_mvp * _glesVertex" + vertexMain + ";\n}\n#endif\n";
    text += "#ifdef FRAGMENT\n";
    // GLSL ES 3.00 has no gl_FragColor, so the fragment stage declares an output of its own.
    text += core ? "out lowp vec4 _glesFragColor;\n" : "";
    text += fragmentDecl + "void main() {\n    " + (core ? "_glesFragColor" : "gl_FragColor") + " = " + fragmentMain + ";\n}\n#endif\n";
    return text;
}

class GlslProgramGLES : public GLESContextTest {
protected:
    // Replaces m_Info, which ends the life of the previous info: read what a program left there
    // before building the next one.
    std::unique_ptr<GlslGpuProgramGLES> Build(const std::string& text)
    {
        m_Info.reset(new GpuProgramCreateInfo());
        return std::unique_ptr<GlslGpuProgramGLES>(new GlslGpuProgramGLES(text.c_str(), *m_Info));
    }
    std::unique_ptr<GpuProgramCreateInfo> m_Info;
};

// Compares property IDs, not strings. The result points into params and is null when the uniform
// was not discovered.
const GpuProgramParameters::ValueParameter* Find(const GpuProgramParameters& params, const char* name)
{
    for (const auto& param : params.GetValueParams())
        if (param.name == GetShaderPropertyID(name))
            return &param;
    return nullptr;
}
}

TEST(GlslProgramBuildGLES, ExtractDefineBlockHandlesNestingAndMissingEnds)
{
    EngineString block, rest;
    // The inner #if and its #endif belong to the block, so the search for the end has to count
    // nested conditionals; stopping at the first #endif would lose the line c.
    ExtractDefineBlock(block, "VERTEX", "head\n#ifdef VERTEX\na\n#if X\nb\n#endif\nc\n#endif\ntail\n", rest);
    EXPECT_EQ("a\n#if X\nb\n#endif\nc\n", block);
    // The cut leaves the line break that followed the closing #endif, hence the empty line between
    // head and tail.
    EXPECT_EQ("head\n\ntail\n", rest);
    // Without a closing #endif nothing is extracted, and the block from the call before is
    // emptied.
    ExtractDefineBlock(block, "FRAGMENT", "#ifdef FRAGMENT\nx\n", rest);
    EXPECT_EQ("", block);
    ExtractDefineBlock(block, "FRAGMENT", "nothing", rest);
    EXPECT_EQ("", block);
    // A source without the block passes through to rest unchanged.
    EXPECT_EQ("nothing", rest);
}

TEST_P(GlslProgramGLES, LinksAndDiscoversArraysOfUniforms)
{
    LogCapture log;
    // All three elements of foo are read, and big is indexed by a value known only at run time, so
    // the linker has to keep both arrays active.
    const std::string text = ProgramText(GetParam(), "uniform highp vec4 foo[3];\nuniform highp vec4 big[150];\n",
                                         " + foo[0] + foo[1] + foo[2] + big[int(_glesVertex.w)]",
                                         "uniform lowp vec4 _Color;\nuniform sampler2D _MainTex;\n",
                                         "_Color * " + std::string(GetParam() >= 3 ? "texture" : "texture2D") +
                                             "(_MainTex, vec2(0.5))");
    auto program = Build(text);
    ASSERT_TRUE(program->IsSupported()) << (log.Count() ? log.GetMessages()[0] : "");
    const GpuProgramParameters& params = *m_Info->params;
    const GLuint gl = program->GetGLProgram(0);
    for (int i = 0; i < 3; ++i) {
        // Array elements are entered one by one with the index joined to the name: foo0 carries
        // the location of foo[0]. The bare name foo is not entered.
        const auto* element = Find(params, ("foo" + std::to_string(i)).c_str());
        ASSERT_NE(nullptr, element) << i;
        EXPECT_EQ(glGetUniformLocation(gl, ("foo[" + std::to_string(i) + "]").c_str()), element->index);
    }
    EXPECT_EQ(nullptr, Find(params, "foo"));
    EXPECT_TRUE(Logged(log, "GLSL: array sizes larger than 99 not supported"));
    // Of the 150 elements the first 99 are kept, so big98 is the last one.
    EXPECT_NE(nullptr, Find(params, "big98"));
    EXPECT_EQ(nullptr, Find(params, "big99"));
    ASSERT_EQ(1u, params.GetTextureParams().size());
    // The only sampler gets unit 0, and sampler2D is recorded as dimension 2.
    EXPECT_EQ(0, params.GetTextureParams()[0].unit);
    EXPECT_EQ(2, params.GetTextureParams()[0].dimension);
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_P(GlslProgramGLES, TooManyAttributesAndBrokenSourcesAreLogged)
{
    {
        // Each block has its own capture, so a message from one broken source cannot satisfy the
        // checks of another.
        LogCapture log;
        // The program has just two attributes, so it is the place given to _glesMultiTexCoord7,
        // not their number, that goes past the limit of 8. The lowered limit stays in force for
        // the blocks below.
        m_Caps->Caps().maxVertexAttribs = 8;
        const char* attribute = GetParam() >= 3 ? "in" : "attribute";
        auto program = Build(ProgramText(GetParam(), std::string(attribute) + " highp vec4 _glesMultiTexCoord7;\n",
                                         " + _glesMultiTexCoord7", "", "vec4(1.0)"));
        EXPECT_TRUE(Logged(log, "Shader uses too many vertex attributes for this platform"));
    }
    {
        LogCapture log;
        // The undeclared name breaks only the vertex stage. Three messages are expected: the
        // failed stage, the GLSL error and the warning about the shader.
        auto program = Build(ProgramText(GetParam(), "", " + undeclared", "", "vec4(1.0)"));
        EXPECT_FALSE(program->IsSupported());
        EXPECT_TRUE(Logged(log, "-------- failed compiling vertex program:"));
        EXPECT_TRUE(Logged(log, "-------- GLSL error: "));
        EXPECT_TRUE(Logged(log, "Warning: Creation of shader '"));
    }
    {
        LogCapture log;
        // The dangling plus sign is a syntax error in the fragment stage, while the vertex stage
        // is valid.
        auto program = Build(ProgramText(GetParam(), "", "", "", "vec4(1.0) +"));
        EXPECT_FALSE(program->IsSupported());
        EXPECT_TRUE(Logged(log, "-------- failed compiling fragment shader:"));
    }
    {
        // A program without stages cannot draw: it must not claim support.
        auto program = Build("");
        EXPECT_FALSE(program->IsSupported());
        EXPECT_EQ(1, m_Info->status);
    }
    {
        LogCapture log;
        // The source is valid; with no texture units left, its single sampler is already one too
        // many.
        m_Caps->Caps().maxTexUnits = 0;
        auto program = Build(ProgramText(GetParam(), "", "", "uniform sampler2D _MainTex;\n",
                                         std::string(GetParam() >= 3 ? "texture" : "texture2D") + "(_MainTex, vec2(0.5))"));
        EXPECT_FALSE(program->IsSupported());
        EXPECT_TRUE(Logged(log, "exceeds the number of texture image units, marking as unsupported."));
    }
}

TEST_P(GlslProgramGLES, TangentsBindOnlyWhenNamedTwice)
{
    const char* attribute = GetParam() >= 3 ? "in" : "attribute";
    // The word appears once, in a GLSL comment, and must not bind the tangent channel. This is
    // checked before the next Build replaces m_Info.
    auto once = Build(ProgramText(GetParam(), "", " * 1.0 /* TANGENT */", "", "vec4(1.0)"));
    EXPECT_EQ(kUnboundChannel, m_Info->channels.inputs[7]);
    // Here the word is in the #define, the declaration and the expression. The #define turns the
    // attribute into _glesTANGENT, which is the name GL reports below.
    auto twice = Build(ProgramText(GetParam(), std::string("#define TANGENT _glesTANGENT\n") + attribute +
                                                   " highp vec4 TANGENT;\n",
                                   " + TANGENT", "", "vec4(1.0)"));
    EXPECT_TRUE(twice->IsSupported());
    EXPECT_EQ(kShaderChannelTangent, m_Info->channels.inputs[7]);
    // The tangent has the fixed location 5, apart from its entry at index 7 in channels.inputs.
    EXPECT_EQ(5, glGetAttribLocation(twice->GetGLProgram(0), "_glesTANGENT"));
    EXPECT_EQ(kShaderChannelVertex, m_Info->channels.inputs[1]);
}

TEST_P(GlslProgramGLES, RepeatedUniformValuesIssueOneCall)
{
    auto program = Build(ProgramText(GetParam(), "", "", "uniform lowp vec4 _Color;\nuniform int _Mode;\n",
                                     "_Color * float(_Mode)"));
    ASSERT_TRUE(program->IsSupported());
    GpuProgramParameters& params = *m_Info->params;
    // Installed after the build, so only uniform calls made from here on are counted.
    InstallGLCallCounter();
    RecordingGfxDevice device;
    // Values in sorted order: both parameters take 16 bytes.
    params.MakeReady();
    // Two parameters of four floats each; _Mode is a single int but also takes four places.
    std::vector<float> values(8, 0.0f);
    // The order follows the property IDs, which depend on what was registered earlier, so the
    // offsets are worked out and not assumed.
    const int colorFirst = params.GetValueParams()[0].name == GetShaderPropertyID("_Color");
    float* color = values.data() + (colorFirst ? 0 : 4);
    float* mode = values.data() + (colorFirst ? 4 : 0);
    color[0] = 0.5f;
    // Integer uniforms are fed from floats and cut towards zero: 2.9 uploads 2, and the -2.9 below
    // uploads -2, where rounding down would give -3.
    mode[0] = 2.9f;
    program->ApplyGpuProgram(device, params, reinterpret_cast<const uint8_t*>(values.data()));
    // The same values again: the cache has to swallow both uploads, which leaves one call of each
    // kind.
    program->ApplyGpuProgram(device, params, reinterpret_cast<const uint8_t*>(values.data()));
    EXPECT_EQ(1, GetGLCallCounts().uniform4fv);
    EXPECT_EQ(1, GetGLCallCounts().uniform1iv);
    EXPECT_EQ(2, GetGLCallCounts().lastInts[0]);
    mode[0] = -2.9f;
    program->ApplyGpuProgram(device, params, reinterpret_cast<const uint8_t*>(values.data()));
    EXPECT_EQ(-2, GetGLCallCounts().lastInts[0]);
    // Only the changed _Mode is sent again; the colour count stays at 1.
    EXPECT_EQ(2, GetGLCallCounts().uniform1iv);
    EXPECT_EQ(1, GetGLCallCounts().uniform4fv);

    const float same[4] = {1, 2, 3, 4};
    UniformCacheGLES& cache = program->GetUniformCache(0);
    const int location = glGetUniformLocation(program->GetGLProgram(0), "_Color");
    // The program is still current from the applies above, which glUniform calls need. The new
    // colour differs from the cached one and is sent, the repeat is not, so the count goes from 1
    // to 2.
    SetUniform4(cache, false, location, same);
    SetUniform4(cache, false, location, same);
    EXPECT_EQ(2, GetGLCallCounts().uniform4fv);
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}

TEST_P(GlslProgramGLES, FogVariantsAreBuiltOnceOrMarkedFailed)
{
    auto program = Build(ProgramText(GetParam(), "", "", "uniform lowp vec4 _Color;\n", "_Color"));
    ASSERT_TRUE(program->IsSupported());
    GpuProgramParameters fogParams;
    // Success returns the fog mode itself, which is also the index of the variant's GL program.
    // The variant's uniforms go into fogParams, since its locations can differ from those of the
    // unfogged program.
    EXPECT_EQ(1, program->GetGLProgramForFog(1, fogParams, *m_Info));
    EXPECT_NE(0u, program->GetGLProgram(1));
    EXPECT_EQ(1, program->GetGLProgramForFog(1, fogParams, *m_Info));
    EXPECT_NE(nullptr, Find(fogParams, "_Color"));
    // Mode 0 is the unfogged program, so no variant is needed.
    EXPECT_EQ(0, program->GetGLProgramForFog(0, fogParams, *m_Info));

    RecordingGfxDevice device;
    FogParams fog;
    fog.mode = 1;
    fog.start = 10.0f;
    fog.end = 20.0f;
    device.EnableFog(fog);
    std::vector<float> values(4, 1.0f);
    // Returns the mode it drew with, here 1, the variant built above.
    const int used = program->ApplyGpuProgram(device, fogParams, reinterpret_cast<const uint8_t*>(values.data()));
    EXPECT_EQ(device.GetFogParams().mode, used);
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());

    // No gl_Position to patch after: reported once, never retried.
    LogCapture log;
    const char* attribute = GetParam() >= 3 ? "in" : "attribute";
    // Written out by hand because ProgramText always assigns gl_Position. This source still
    // compiles and links, so only the fog patch can fail.
    std::string text = std::string(GetParam() >= 3 ? "#version 300 es\n" : "") + "#ifdef VERTEX\n" + attribute +
                       " highp vec4 _glesVertex;\nvoid main() { }\n#endif\n#ifdef FRAGMENT\n" +
                       (GetParam() >= 3 ? "out lowp vec4 _glesFragColor;\nvoid main() { _glesFragColor = vec4(1.0); }\n"
                                        : "void main() { gl_FragColor = vec4(1.0); }\n") +
                       "#endif\n";
    auto unpatchable = Build(text);
    ASSERT_TRUE(unpatchable->IsSupported()) << (log.Count() ? log.GetMessages()[0] : "");
    // 0 stands for the unfogged program. The second request must stop at the failure mark and log
    // nothing more.
    EXPECT_EQ(0, unpatchable->GetGLProgramForFog(2, fogParams, *m_Info));
    EXPECT_EQ(0, unpatchable->GetGLProgramForFog(2, fogParams, *m_Info));
    EXPECT_TRUE(unpatchable->IsVariantFailed(2));
    const std::vector<std::string> messages = log.GetMessages();
    // Exactly one message for two requests.
    EXPECT_EQ(1, std::count(messages.begin(), messages.end(), std::string("failed to patch fog code into shader")));
}

TEST_P(GlslProgramGLES, LinearFogVariantDrawsFoggedPixels)
{
    GLuint renderbuffer = 0, framebuffer = 0;
    glGenRenderbuffers(1, &renderbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    // RGBA8 renderbuffers are core only from GLES 3.0 on; 2.0 guarantees RGBA4.
    glRenderbufferStorage(GL_RENDERBUFFER, GetParam() >= 3 ? GL_RGBA8 : GL_RGBA4, 4, 4);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    glViewport(0, 0, 4, 4);

    const bool core = GetParam() >= 3;
    // The vertex stage passes the position through without a matrix, so the triangle below is
    // given directly in clip space.
    const std::string text = std::string(core ? "#version 300 es\n" : "") + "#ifdef VERTEX\n" + (core ? "in" : "attribute") +
                             " highp vec4 _glesVertex;\nvoid main() {\n    gl_Position = _glesVertex;\n}\n#endif\n"
                             "#ifdef FRAGMENT\n" + (core ? "out lowp vec4 _glesFragColor;\n" : "") +
                             "uniform lowp vec4 _Color;\nvoid main() {\n    " +
                             (core ? "_glesFragColor" : "gl_FragColor") + " = _Color;\n}\n#endif\n";
    auto program = Build(text);
    ASSERT_TRUE(program->IsSupported());
    RecordingGfxDevice device;
    FogParams fog;
    fog.mode = 1;
    // Green fog over a red object makes the two outcomes easy to tell apart in the pixel.
    fog.color = ColorRGBA(0.0f, 1.0f, 0.0f, 1.0f);
    // At depth 0 the linear factor is end / (end - start) = 0: the fog colour only.
    fog.start = -1.0f;
    fog.end = 0.0f;
    device.EnableFog(fog);
    GpuProgramParameters fogParams;
    ASSERT_EQ(1, program->GetGLProgramForFog(1, fogParams, *m_Info));
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    ASSERT_EQ(1, program->ApplyGpuProgram(device, fogParams, reinterpret_cast<const uint8_t*>(red)));

    // One oversized triangle with corners (-1, -1), (3, -1) and (-1, 3) covers the whole viewport
    // at depth 0.
    const float triangle[] = {-1, -1, 0, 1, 3, -1, 0, 1, -1, 3, 0, 1};
    // With no buffer bound, the last argument of glVertexAttribPointer is a client memory address
    // and not a buffer offset.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, triangle);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisableVertexAttribArray(0);
    uint8_t pixel[4] = {};
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // The bounds leave room for RGBA4, whose steps are 255 / 15 = 17: a channel may be one step
    // off, 17 or 238, and still pass.
    EXPECT_LT(pixel[0], 20);
    EXPECT_GT(pixel[1], 230);

    // Without fog the same program draws its own colour.
    device.DisableFog();
    // The unfogged program has its own parameters in m_Info, so these are passed in place of
    // fogParams; the result 0 confirms the switch.
    EXPECT_EQ(0, program->ApplyGpuProgram(device, *m_Info->params, reinterpret_cast<const uint8_t*>(red)));
    // The pointer set for the first draw is still in force, so the attribute only has to be
    // enabled again.
    glEnableVertexAttribArray(0);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisableVertexAttribArray(0);
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_GT(pixel[0], 230);
    EXPECT_LT(pixel[1], 20);
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    // Goes back to the default framebuffer before the test's own objects are deleted.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &renderbuffer);
}

TEST(GlslGpuProgramGLESFog, LinearTermsNeedARange)
{
    FogParams fog;
    fog.mode = 1;
    fog.density = 1.0f;
    fog.start = 10.0f;
    // A range of about 0.00001 is too small to divide by, so both linear terms must come out as 0
    // and not as huge numbers.
    fog.end = 10.00001f;
    float terms[4];
    GlslGpuProgramGLES::ComputeFogParams(fog, terms);
    // The first term is density / sqrt(ln 2) = 1 / 0.83255 and the second is density / ln 2 = 1 /
    // 0.69315.
    EXPECT_FLOAT_EQ(1.2011224f, terms[0]);
    EXPECT_FLOAT_EQ(1.442695f, terms[1]);
    EXPECT_EQ(0.0f, terms[2]);
    EXPECT_EQ(0.0f, terms[3]);
    fog.end = 20.0f;
    GlslGpuProgramGLES::ComputeFogParams(fog, terms);
    // The third term is -1 / (end - start) = -1 / 10 and the fourth is end / (end - start) = 20 /
    // 10. The factor z * -0.1 + 2 is thus 1 at the start, 10, and 0 at the end, 20.
    EXPECT_FLOAT_EQ(-0.1f, terms[2]);
    EXPECT_FLOAT_EQ(2.0f, terms[3]);
    fog.mode = 2;
    GlslGpuProgramGLES::ComputeFogParams(fog, terms);
    // The array still held -0.1 from the linear case, so the 0 shows that other modes overwrite
    // the term and do not skip it.
    EXPECT_EQ(0.0f, terms[2]);
}

// The value reaches the tests through GetParam, where 3 or more selects GLSL ES 3.00 sources and 2
// the older form.
INSTANTIATE_TEST_SUITE_P(Api, GlslProgramGLES, ::testing::Values(2, 3));
