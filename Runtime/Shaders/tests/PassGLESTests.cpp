// Passes built from parsed GLSL sub-programs on Mesa: the programs compile and link on the
// OpenGL ES 2.0 device and the level-3 device, the keyword variant drawn is the one the
// enabled keywords select, and material values reach the program; fixed-function texture stages
// draw their textures through the device's combiners, as many as its vertex attributes allow.
#include "PassTestSupport.h"

#include "Platform/GL/EAGLContext.h"
#include "Platform/GL/GLES.h"
#include "Runtime/Core/Files/DeviceFolders.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/GfxDevice/GLES/InterimGLESDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderConstruction.h"
#include "Runtime/Shaders/SubShader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/TestSupport/LogCapture.h"

#include <cstdlib>

using namespace Quelmar;

namespace {
// Side of the square target in pixels. The storage, the viewport, the capture and the centre pixel
// all derive from it, so they stay in step.
const int kTargetSize = 8;

/// One sub-program holding both stages for the API level; the fragment colour is `color`.
std::string SubProgramText(int api, const char* keywords, const std::string& fragmentDecl, const std::string& color)
{
    const bool core = api >= 3;
    // The first line marks the program's level. For level 3 the GLSL version line follows, as "in"
    // and "out" on globals do not compile in the older language that a missing version line
    // selects.
    std::string text = std::string("SubProgram { ") + keywords + " \"" + (core ? "!!GLES3\n#version 300 es\n" : "!!GLES\n");
    // The two macros keep the stages apart: with just one of them defined the compiler meets a
    // single main.
    text += "#ifdef VERTEX\n";
    text += std::string(core ? "in" : "attribute") + " highp vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n";
    text += "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n#endif\n";
    text += "#ifdef FRAGMENT\n";
    text += core ? "out lowp vec4 _glesFragColor;\n" : "";
    text += fragmentDecl + "void main() { " + (core ? "_glesFragColor" : "gl_FragColor") + " = " + color + "; }\n#endif\n\" }";
    return text;
}

// Gives each test its own context, framebuffer, device and temporary device root for the API level
// in GetParam(). The device, the root and the active keywords are global, so TearDown has to undo
// what SetUp installs.
class PassGLESTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        // mkdtemp writes the generated name into its argument, so this has to be a writable array.
        char pattern[] = "/tmp/orvel-passtest-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_Root = pattern;
        Device::SetDeviceRoot(m_Root);
        // GL calls act on the thread's current context, so it is created and made current before
        // the framebuffer objects.
        m_Context.reset(EAGLContext::Create(GetParam() == 3 ? kEAGLRenderingAPIOpenGLES3 : kEAGLRenderingAPIOpenGLES2));
        ASSERT_NE(nullptr, m_Context);
        EAGLContext::SetCurrentContext(m_Context.get());
        glGenRenderbuffers(1, &m_Renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffer);
        // OpenGL ES 2.0 does not promise 8-bit colour renderbuffers, so level 2 uses four bits a
        // channel; the pixel checks only ask whether a channel lies above 127.
        glRenderbufferStorage(GL_RENDERBUFFER, GetParam() == 3 ? GL_RGBA8 : GL_RGBA4, kTargetSize, kTargetSize);
        glGenFramebuffers(1, &m_Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Renderbuffer);
        m_Caps.reset(new ScopedGraphicsCapsOverride());
        {
            // Holds the lines logged while the device is created; the inner scope ends the capture
            // before a test body starts its own.
            LogCapture creationLines;
            SetGfxDevice(CreateGLESDevice(GetParam(), 512));
        }
        ASSERT_NE(nullptr, GetGfxDevice());
        GfxDevice& device = *GetGfxDevice();
        device.SetViewport(0, 0, kTargetSize, kTargetSize);
        // With identity matrices, positions are clip coordinates, and a quad from -1 to 1 covers
        // the whole target.
        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetProjectionMatrix(identity);
        device.SetViewMatrix(identity);
        ActiveShaderKeywords().Reset();
    }
    void TearDown() override
    {
        ActiveShaderKeywords().Reset();
        // Teardown runs from user to provider: the pass goes before the device, and the context
        // stays current until the framebuffer objects are deleted.
        m_Pass.reset();
        SetGfxDevice(nullptr);
        m_Caps.reset();
        glDeleteFramebuffers(1, &m_Framebuffer);
        glDeleteRenderbuffers(1, &m_Renderbuffer);
        EAGLContext::SetCurrentContext(nullptr);
        m_Context.reset();
        Device::SetDeviceRoot("");
        DeleteFileOrDirectory(m_Root.c_str());
    }

    /// A pass with a red variant for KW_RED and one that draws the material's "_Color".
    void BuildVariantPass()
    {
        const int api = GetParam();
        // The keyword variant comes first, so it has index 0 and the plain one index 1; the
        // selection test relies on this order.
        const std::string programs = "Program \"vp\" { " + SubProgramText(api, "Keywords { \"KW_RED\" }", "", "vec4(1.0, 0.0, 0.0, 1.0)") +
                                     " " + SubProgramText(api, "", "uniform lowp vec4 _Color;\n", "_Color") + " }";
        ShaderErrors errors;
        m_Pass = BuildPass("Cull Off ZTest Always ZWrite Off " + programs, &m_Properties, &errors);
        for (const ShaderError& error : errors)
            ADD_FAILURE() << error.message;
    }
    /// The centre pixel after drawing a full-target quad with the pass.
    std::vector<int> DrawAndReadCentre(const PropertySheet* sheet)
    {
        GfxDevice& device = *GetGfxDevice();
        const float black[4] = {0, 0, 0, 1};
        device.Clear(kGfxClearColor, black, 1.0f, 0);
        m_Pass->GetState().Apply(0, sheet, nullptr);
        device.ImmediateBegin(kPrimitiveQuads);
        device.ImmediateVertex(-1, -1, 0);
        device.ImmediateVertex(1, -1, 0);
        device.ImmediateVertex(1, 1, 0);
        device.ImmediateVertex(-1, 1, 0);
        device.ImmediateEnd();
        std::vector<uint8_t> pixels(kTargetSize * kTargetSize * 4);
        EXPECT_TRUE(device.CaptureScreenshot(0, 0, kTargetSize, kTargetSize, pixels.data()));
        // For the 8 by 8 target this is row 4, column 4: pixel 36, at byte 144 of the four-byte
        // pixels.
        const uint8_t* p = &pixels[size_t((kTargetSize / 2) * kTargetSize + kTargetSize / 2) * 4];
        // Each channel is reduced to 0 or 1, so the rounding of a four-bit target does not matter.
        return {p[0] > 127, p[1] > 127, p[2] > 127};
    }

    std::unique_ptr<EAGLContext> m_Context;
    std::unique_ptr<ScopedGraphicsCapsOverride> m_Caps;
    GLuint m_Renderbuffer = 0, m_Framebuffer = 0;
    std::string m_Root;
    std::vector<ShaderPropertyID> m_Properties;
    PassPtr m_Pass;
};

TEST_P(PassGLESTest, ParsedGlslSubProgramsCompileAndLink)
{
    BuildVariantPass();
    ASSERT_TRUE(m_Pass);
    Program* program = m_Pass->GetState().GetProgram(kProgramKindVertex);
    ASSERT_NE(nullptr, program);
    EXPECT_EQ(2, program->GetVariantCount());
    EXPECT_TRUE(program->IsSupported());
    EXPECT_TRUE(m_Pass->GetState().IsStateSupported());
    for (int i = 0; i < program->GetVariantCount(); ++i) {
        SubProgram* variant = program->GetVariantAt(i);
        ASSERT_TRUE(variant->IsGpuProgramSupported());
        EXPECT_TRUE(variant->GetChannels().targetMask & (1u << kVertexInputVertex)) << "position from the attribute";
    }
    EXPECT_TRUE(m_Pass->GetPropertyUse().Contains(GetShaderPropertyID("_Color"))) << "a discovered uniform";
    EXPECT_TRUE(m_Pass->GetProgramChannels() & (1u << kShaderChannelVertex));
}

TEST_P(PassGLESTest, TheEnabledKeywordsSelectTheVariantDrawn)
{
    BuildVariantPass();
    ASSERT_TRUE(m_Pass);
    Program* program = m_Pass->GetState().GetProgram(kProgramKindVertex);
    ASSERT_EQ(2, program->GetVariantCount());
    // A variant is looked up by a mask with one bit per enabled keyword; the red bit finds variant
    // 0, and the mask 0 finds the one without keywords.
    const uint64_t red = uint64_t(1) << GetShaderKeywordIndex("KW_RED");
    EXPECT_EQ(program->GetVariantAt(0), program->GetVariant(red));
    EXPECT_EQ(program->GetVariantAt(1), program->GetVariant(0));
    if (GetParam() == 3)
        return;  // The level-3 device builds programs but does not draw with them.

    // The sheet is given up with Release at the end of the test and not with delete.
    PropertySheet* sheet = new PropertySheet();
    sheet->SetVector4(FastPropertyName("_Color"), 0.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ((std::vector<int>{0, 1, 0}), DrawAndReadCentre(sheet)) << "the material's colour";
    // Only the active keywords change here; the same pass and sheet now draw red, so the variant
    // is chosen anew at each Apply.
    ActiveShaderKeywords().Enable(GetShaderKeywordIndex("KW_RED"));
    EXPECT_EQ((std::vector<int>{1, 0, 0}), DrawAndReadCentre(sheet)) << "the keyword's variant";
    ActiveShaderKeywords().Reset();
    // Blue instead of green shows that the changed value reaches a program that has already drawn
    // with the old one.
    sheet->SetVector4(FastPropertyName("_Color"), 0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_EQ((std::vector<int>{0, 0, 1}), DrawAndReadCentre(sheet));
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    sheet->Release();
}

TEST_P(PassGLESTest, ABrokenSubProgramLeavesThePassUnsupported)
{
    const int api = GetParam();
    ShaderErrors errors;
    // The capture has to exist before BuildPass, because the compile error is logged during the
    // build.
    LogCapture log;
    // The fragment stage assigns an undeclared name: the shader text still parses, so a pass comes
    // back, but compiling fails and the pass is left without a program.
    m_Pass = BuildPass("Program \"vp\" { " + SubProgramText(api, "", "", "undeclared_value") + " }", nullptr, &errors);
    ASSERT_TRUE(m_Pass);
    EXPECT_GT(log.Count(), 0u) << "the compiler's log is printed";
    EXPECT_TRUE(m_Pass->GetState().IsUnsupported());
    EXPECT_EQ(nullptr, m_Pass->GetState().GetProgram(kProgramKindVertex));
}

TEST_P(PassGLESTest, SubshadersWhoseProgramsTheDeviceCannotRunGiveWayToTheNext)
{
    // The first subshader has only an OpenGL ES 3.0 program: on the 2.0 device its program gets no
    // variant, the pass is unsupported and the fixed-function subshader after it is used.
    const std::string text = "Shader \"Levels\" { SubShader { Tags { \"Queue\"=\"Transparent\" } Pass { Program \"vp\" { " +
                             SubProgramText(3, "", "", "vec4(1.0)") + " } } } SubShader { Pass { Color (1, 0, 0, 1) } } }";
    ShaderErrors errors;
    std::unique_ptr<ParserShader> parsed;
    LogCapture log;
    std::unique_ptr<RuntimeShader> shader(CreateRuntimeShaderFromSource(text.data(), text.size(), nullptr, true, parsed,
                                                                        errors, GetGfxDevice()->GetRenderer()));
    ASSERT_TRUE(shader);
    shader->ComputeSubShaderSelection();
    // On level 3 both subshaders survive and the first gives the Transparent queue, 3000. On level
    // 2 only the second is left, and having no Queue tag it gets 2000.
    EXPECT_EQ(GetParam() == 3 ? 2 : 1, shader->GetSubShaderCount());
    EXPECT_EQ(GetParam() == 3 ? 3000 : 2000, shader->GetRenderQueue());
    EXPECT_TRUE(shader->GetActiveSubShader().GetPass(0)->IsSupported(shader->GetDefaultProperties()));
}

TEST_P(PassGLESTest, FixedFunctionStagesDrawTheirTexturesThroughTheDevicesCombiners)
{
    GfxDevice& device = *GetGfxDevice();
    const TextureID texture = GfxDevice::CreateTextureID();
    const uint8_t yellow[4 * 4 * 4] = {255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255,
                                       255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255,
                                       255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255,
                                       255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255};
    device.UploadTexture2D(texture, kTexDim2D, yellow, sizeof(yellow), 4, 4, kTexFormatRGBA32, 1, 1, 0, 0, 0);
    device.SetTextureParams(texture, kTexDim2D, 0, 1, 1, false, 0);
    PropertySheet* owned = new PropertySheet();
    PropertySheet& sheet = *owned;
    sheet.SetTextureID(FastPropertyName("_MainTex"), texture, 4, 4, 0.25f, 0.25f, 1.0f, 1.0f);

    struct Case {
        const char* stages;
        std::vector<int> centre;
    };
    // Each case has a different result: yellow (1, 1, 0) times (0, 1, 1) leaves green, and in the
    // last case yellow times (1, 0, 1) leaves red. Yellow there would mean that the second stage
    // had no effect.
    const Case cases[] = {
        {"SetTexture [_MainTex] { combine texture }", {1, 1, 0}},
        {"SetTexture [_MainTex] { constantColor (0, 1, 1, 1) combine texture * constant }", {0, 1, 0}},
        {"SetTexture [_MainTex] { combine texture } SetTexture [_MainTex] { constantColor (1, 0, 1, 1) combine "
         "previous * constant }",
         {1, 0, 0}},
    };
    for (const Case& c : cases) {
        ShaderErrors errors;
        m_Pass = BuildPass(std::string("Cull Off ZTest Always ZWrite Off ") + c.stages, nullptr, &errors);
        ASSERT_TRUE(m_Pass) << c.stages;
        ASSERT_TRUE(m_Pass->IsSupported(&sheet)) << c.stages;
        const float black[4] = {0, 0, 0, 1};
        device.Clear(kGfxClearColor, black, 1.0f, 0);
        m_Pass->ApplyPass(0, &sheet, nullptr);
        device.ImmediateBegin(kPrimitiveQuads);
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const auto& corner : corners) {
            // Maps a corner from -1..1 to 0..1, for example -1 * 0.5 + 0.5 = 0. The coordinate is
            // set before the vertex it belongs to.
            device.ImmediateTexCoordAll(corner[0] * 0.5f + 0.5f, corner[1] * 0.5f + 0.5f, 0);
            device.ImmediateVertex(corner[0], corner[1], 0);
        }
        device.ImmediateEnd();
        std::vector<uint8_t> pixels(kTargetSize * kTargetSize * 4);
        ASSERT_TRUE(device.CaptureScreenshot(0, 0, kTargetSize, kTargetSize, pixels.data()));
        const uint8_t* p = &pixels[size_t((kTargetSize / 2) * kTargetSize + kTargetSize / 2) * 4];
        EXPECT_EQ(c.centre, (std::vector<int>{p[0] > 127, p[1] > 127, p[2] > 127})) << c.stages;
    }
    owned->Release();
    device.DeleteTexture(texture);
}

TEST_P(PassGLESTest, ThePassesStagesMayTakeAllButThreeVertexAttributes)
{
    // The limit is lowered before the passes are built. Each stage takes one attribute on top of
    // three others, and the sum has to stay below the limit: 1 + 3 = 4 is accepted, while 2 + 3 =
    // 5 is refused.
    m_Caps->Caps().maxVertexAttribs = 5;
    LogCapture log;
    PassPtr one = BuildPass("SetTexture [_A]");
    EXPECT_TRUE(one->IsSupported(nullptr));
    EXPECT_TRUE(one->HasTextureCombiners());
    PassPtr two = BuildPass("SetTexture [_A] SetTexture [_B]");
    EXPECT_FALSE(two->IsSupported(nullptr)) << "2 + 3 reaches the 5 attributes";
    EXPECT_FALSE(two->HasTextureCombiners());
}

// Every test of the fixture runs twice, with GetParam() giving the API level 2 or 3.
INSTANTIATE_TEST_SUITE_P(Api, PassGLESTest, ::testing::Values(2, 3));

}  // namespace
