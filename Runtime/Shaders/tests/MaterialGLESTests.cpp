// Materials on Mesa: every built-in shader builds its programs on the OpenGL ES 2.0 and 3.0
// devices; on both devices the built-in "Diffuse" shader lights a quad, a changed property
// reaches the next draw while an instance copy keeps its own values, and a shader that cannot be
// built draws with the error shader; a texture's scale and offset reach a GLSL pass as the
// texture matrices of its units, and every element of a uniform array (in a uniform block on
// GLES 3) its own value.
#include "MaterialTestSupport.h"

#include "Platform/GL/EAGLContext.h"
#include "Platform/GL/GLES.h"
#include "Runtime/Core/Files/DeviceFolders.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/GfxDevice/GLES/InterimGLESDevice.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/GLTextureSettings.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Shaders/SubShader.h"

#include <cstring>
#include <dirent.h>

using namespace Quelmar;

namespace {
// Renders small quads through a GLES device into an 8 by 8 off-screen target and compares the
// pixels read back. SetUpDevice makes the context, framebuffer and device before MaterialFixture
// builds the error shader, and TearDownDevice drops them after the base class has destroyed the
// test's materials and shaders. The pixel tests share Draw, which clears, sets the material's
// pass, sends a quad and reads the target back; SetLight reaches those draws through the device's
// built-in parameters. The leaf classes supply the API number, so each test runs once for 2 and
// once for 3.
const int kSize = 8;

// Colour channels from 0 to 255, widened to int so that comparisons with a tolerance cannot wrap
// below zero. Alpha is left out.
struct Pixel {
    int r, g, b;
};

class MaterialGLESFixture : public MaterialFixture {
protected:
    // Selects both the context and the device, which have to agree: 3 gives OpenGL ES 3, any other
    // value ES 2.
    virtual int Api() const = 0;
    // Runs inside MaterialFixture::SetUp, after the caps override and before the script mapper and
    // the error shader exist, so nothing here may make a shader through MakeShader.
    void SetUpDevice() override
    {
        // mkdtemp writes the chosen name over the six X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/orvel-materialtest-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_Root = pattern;
        Device::SetDeviceRoot(m_Root);
        m_Context.reset(EAGLContext::Create(Api() == 3 ? kEAGLRenderingAPIOpenGLES3 : kEAGLRenderingAPIOpenGLES2));
        ASSERT_NE(nullptr, m_Context);
        // The GL calls below act on the current context, so this must come before the first of
        // them.
        EAGLContext::SetCurrentContext(m_Context.get());
        glGenRenderbuffers(1, &m_Renderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffer);
        // Eight bits for each channel let the expected values be written as n of 255; a fraction
        // of 0.75 reads back as about 191.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kSize, kSize);
        glGenFramebuffers(1, &m_Framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Renderbuffer);
        {
            // Takes the lines logged while the device is made. The inner scope ends the capture
            // right after that, so it does not swallow what a test logs later.
            LogCapture creationLines;
            SetGfxDevice(CreateGLESDevice(Api(), 512));
        }
        ASSERT_NE(nullptr, GetGfxDevice());
        GfxDevice& device = *GetGfxDevice();
        device.SetViewport(0, 0, kSize, kSize);
        // With all three matrices at identity, a vertex position is already its clip-space
        // position, so corners at -1 and 1 cover exactly the whole viewport.
        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetProjectionMatrix(identity);
        device.SetViewMatrix(identity);
        device.SetWorldMatrix(identity);
        InitializeBuiltinTextures();
        // Bound a second time because making the device and the textures may change the binding;
        // the draws and the read-back have to use this framebuffer.
        glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    }
    // Undoes SetUpDevice from the end. Textures go while the device still exists, and the device
    // and GL objects go while the context is still current.
    void TearDownDevice() override
    {
        CleanupBuiltinTextures();
        SetGfxDevice(nullptr);
        glDeleteFramebuffers(1, &m_Framebuffer);
        glDeleteRenderbuffers(1, &m_Renderbuffer);
        // The context is made non-current before its owner destroys it.
        EAGLContext::SetCurrentContext(nullptr);
        m_Context.reset();
        Device::SetDeviceRoot("");
        DeleteFileOrDirectory(m_Root.c_str());
    }

    /// A directional light from +z (towards the viewer's quad) of the colour, and the ambient.
    void SetLight(const Vector4f& color, const Vector4f& ambient)
    {
        // These values belong to the device and not to a material, so they stay until the next
        // SetLight and apply to whichever material is drawn.
        BuiltinShaderParams& builtins = GetGfxDevice()->GetBuiltinParamValues();
        // The w of 0 marks the vector as a direction; with 1 it would be read as a position.
        builtins.SetVectorParam(FastPropertyName("_WorldSpaceLightPos0").BuiltinIndex(), Vector4f(0, 0, 1, 0));
        builtins.SetVectorParam(FastPropertyName("_LightColor0").BuiltinIndex(), color);
        builtins.SetVectorParam(FastPropertyName("glstate_lightmodel_ambient").BuiltinIndex(), ambient);
    }

    /// The centre pixel after drawing a full-target quad facing +z with the material's pass 0.
    Pixel Draw(Material& material, float normalZ = 1.0f)
    {
        GfxDevice& device = *GetGfxDevice();
        const float black[4] = {0, 0, 0, 1};
        // Only colour is cleared. A draw that produces nothing leaves black, which the
        // bright-channel checks then catch.
        device.Clear(kGfxClearColor, black, 1.0f, 0);
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and Draw has to
        // return a Pixel.
        EXPECT_NE(nullptr, material.SetPass(0, 0));
        device.ImmediateBegin(kPrimitiveQuads);
        const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (const auto& corner : corners) {
            // Normal and texture coordinate are given before the position, since the position
            // completes the vertex.
            device.ImmediateNormal(0, 0, normalZ);
            // Maps the corner range -1 to 1 onto 0 to 1: a corner at -1 gives 0 and a corner at 1
            // gives 1.
            device.ImmediateTexCoordAll(0.5f * (corner[0] + 1), 0.5f * (corner[1] + 1), 0);
            device.ImmediateVertex(corner[0], corner[1], 0);
        }
        device.ImmediateEnd();
        std::vector<uint8_t> pixels(kSize * kSize * 4);
        EXPECT_TRUE(device.CaptureScreenshot(0, 0, kSize, kSize, pixels.data()));
        // Row 4, column 4 of the 8 by 8 image: (4 * 8 + 4) * 4 is byte 144, the red of that pixel.
        const uint8_t* p = &pixels[size_t((kSize / 2) * kSize + kSize / 2) * 4];
        return Pixel{p[0], p[1], p[2]};
    }

    // Owns the context, which has to outlive the device and the two GL objects below.
    std::unique_ptr<EAGLContext> m_Context;
    GLuint m_Renderbuffer = 0, m_Framebuffer = 0;
    std::string m_Root;
};

// Takes the API number from the test parameter. WithParamInterface is mixed in because the base
// already derives from ::testing::Test.
class MaterialGLESTest : public MaterialGLESFixture, public ::testing::WithParamInterface<int> {
protected:
    int Api() const override { return GetParam(); }
};

// A suite of its own for the build check, with its own instantiation below, so it can be filtered
// apart from the drawing tests.
class BuiltinShaderGLESTest : public MaterialGLESFixture, public ::testing::WithParamInterface<int> {
protected:
    int Api() const override { return GetParam(); }
};

// Builds each shader file found in the content folder, so a newly added file is covered without
// changing the test.
TEST_P(BuiltinShaderGLESTest, EveryBuiltInShaderBuildsItsPrograms)
{
    // The folder is found relative to this variable, so the test fails at once when it is run
    // without it.
    const char* sourceDir = std::getenv("ORVEL_TEST_SOURCE_DIR");
    ASSERT_NE(nullptr, sourceDir);
    const std::string folder = std::string(sourceDir) + "/../../Content/Shaders";
    DIR* directory = opendir(folder.c_str());
    ASSERT_NE(nullptr, directory);
    std::vector<std::string> names;
    while (dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        // The length check keeps the subtraction from wrapping and rejects a file called just
        // ".shader", which has exactly 7 characters.
        if (name.size() > 7 && name.compare(name.size() - 7, 7, ".shader") == 0)
            names.push_back(name);
    }
    closedir(directory);
    // Guards against passing without testing anything: an empty or wrong folder would make the
    // loop below succeed trivially.
    EXPECT_LE(10u, names.size());
    for (const std::string& name : names) {
        // A fresh capture for each shader ties a warning to the file that caused it.
        ConsoleCapture console;
        // Not entered in the name map, because nothing here looks a shader up by name. The shader
        // is still destroyed at the end of the test.
        Shader* shader = MakeShader(ReadContentShader(name.c_str()), false);
        EXPECT_TRUE(shader->IsSupported()) << name;
        EXPECT_FALSE(console.Contains("WARNING")) << name << ": " << console.Get();
        RuntimeShader* runtime = shader->GetRuntimeShader();
        ASSERT_NE(nullptr, runtime) << name;
        // Walks all the subshaders the run-time shader holds, not just the first, so a broken
        // program in a later one is found too.
        for (int s = 0; s < runtime->GetSubShaderCount(); ++s)
            for (int p = 0; p < runtime->GetSubShader(s).GetPassCount(); ++p) {
                const Pass* pass = runtime->GetSubShader(s).GetPass(p);
                for (int slot = 0; slot < kShaderProgramSlotCount; ++slot) {
                    // A slot may be empty, as a pass need not fill them all; only programs that
                    // exist are checked.
                    Program* program = pass->GetState().GetProgram(slot);
                    if (program != nullptr) {
                        EXPECT_TRUE(program->IsSupported()) << name << " pass " << p;
                    }
                }
            }
    }
}

// The generator turns the parameter into a readable suffix, so the runs end in GLES2 and GLES3
// instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Api, BuiltinShaderGLESTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "GLES" + std::to_string(info.param); });

// Checks the lighting sum with numbers that separate its parts: first light and ambient, then
// ambient alone, then light alone.
TEST_P(MaterialGLESTest, TheBuiltInDiffuseShaderLightsTheMesh)
{
    Shader* diffuse = MakeShader(ReadContentShader("Diffuse.shader"));
    ASSERT_TRUE(diffuse->IsSupported());
    Material* material = MakeMaterial(diffuse);
    material->SetColor(FastPropertyName("_Color"), ColorRGBA(1, 0.5f, 0, 1));

    // Light and ambient add up to 0.75. Red is 1 * 0.75 * 255, about 191; green is 0.5 * 0.75 *
    // 255, about 96; blue is 0.
    SetLight(Vector4f(0.5f, 0.5f, 0.5f, 1), Vector4f(0.25f, 0.25f, 0.25f, 1));
    Pixel lit = Draw(*material);
    EXPECT_NEAR(191, lit.r, 3) << "white texture x colour x (light + ambient)";
    EXPECT_NEAR(96, lit.g, 3);
    EXPECT_NEAR(0, lit.b, 3);

    // The normal now points away from the light, so its share drops to 0 and 0.25 * 255, about 64,
    // is left.
    Pixel away = Draw(*material, -1.0f);
    EXPECT_NEAR(64, away.r, 3) << "a surface facing away gets the ambient only";

    // The material is not touched between these draws, so the new result can only come from the
    // device's built-in values.
    SetLight(Vector4f(1, 1, 1, 1), Vector4f(0, 0, 0, 1));
    Pixel full = Draw(*material);
    EXPECT_NEAR(255, full.r, 3) << "the light change reaches the draw";
}

TEST_P(MaterialGLESTest, PropertyChangesReachTheNextDrawAndCopiesKeepTheirOwn)
{
    Material* material = MakeMaterial(MakeShader(ReadContentShader("Diffuse.shader")));
    SetLight(Vector4f(1, 1, 1, 1), Vector4f(0, 0, 0, 1));
    material->SetColor(FastPropertyName("_Color"), ColorRGBA(1, 0, 0, 1));
    // Made while the colour is red, which is what the later draws of the copy have to show.
    Material* copy = Material::GetInstantiatedMaterial(material, 7, true);
    // GetInstantiatedMaterial does not register its result with the fixture as MakeMaterial does,
    // so the test has to hand the copy over for clean-up.
    Track(copy);
    EXPECT_GT(Draw(*material).r, 250);

    // Set after a draw has already used the material, so pass state kept from that draw would show
    // up here as red.
    material->SetColor(FastPropertyName("_Color"), ColorRGBA(0, 1, 0, 1));
    const Pixel changed = Draw(*material);
    EXPECT_LT(changed.r, 5);
    EXPECT_GT(changed.g, 250);

    const Pixel copied = Draw(*copy);
    EXPECT_GT(copied.r, 250) << "the copy kept the colour it was made with";
    EXPECT_LT(copied.g, 5);

    // Component 0 is the horizontal scale, and 1 is its default, so this write goes through the
    // setter without changing the picture: the material must still draw green.
    material->SetTextureScaleOffsetComponent(FastPropertyName("_MainTex"), 0, 1.0f);
    copy->SetColor(FastPropertyName("_Color"), ColorRGBA(0, 0, 1, 1));
    EXPECT_GT(Draw(*copy).b, 250);
    EXPECT_GT(Draw(*material).g, 250) << "the shared material is untouched by its copy";
}

TEST_P(MaterialGLESTest, AShaderThatCannotBeBuiltDrawsWithTheErrorShader)
{
    // Has to exist before MakeShader, because the warning is written while the shader text is
    // being built.
    ConsoleCapture console;
    // "Sometimes" is not a cull mode, so the text is rejected by the parser and not by the GLSL
    // compiler.
    Shader* broken = MakeShader("Shader \"Custom/Broken\" { SubShader { Pass { Cull Sometimes } } }");
    EXPECT_TRUE(console.Contains("WARNING: Shader Unsupported: 'Custom/Broken' - Setting to default shader.\n"))
        << console.Get();
    Material* material = MakeMaterial(broken);
    const Pixel pixel = Draw(*material);
    EXPECT_GT(pixel.r, 250) << "magenta";
    EXPECT_LT(pixel.g, 5);
    EXPECT_GT(pixel.b, 250);

    // Made without any shader, which is a different way to the error shader than the failed build
    // above.
    Material* empty = Material::GetEmptyMaterial();
    Track(empty);
    EXPECT_GT(Draw(*empty).b, 250) << "a material without shader draws with the error shader too";
}
/// Texture coordinates through the texture matrices of units 0 and 7: red from the first sampler,
/// green from the last, times the six white samplers between (so that all eight are used); a
/// program for each device.
const char* const kTextureMatrixShader = R"(Shader "Test/TextureMatrices" {
Properties {
    _T0 ("0", 2D) = "white" {}
    _T1 ("1", 2D) = "white" {}
    _T2 ("2", 2D) = "white" {}
    _T3 ("3", 2D) = "white" {}
    _T4 ("4", 2D) = "white" {}
    _T5 ("5", 2D) = "white" {}
    _T6 ("6", 2D) = "white" {}
    _T7 ("7", 2D) = "white" {}
}
SubShader { Pass { Cull Off ZTest Always
Program "vp" { SubProgram { "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_texture0;
uniform highp mat4 glstate_matrix_texture7;
varying highp vec2 xlv_UV0;
varying highp vec2 xlv_UV7;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_UV0 = (glstate_matrix_texture0 * _glesMultiTexCoord0).xy;
    xlv_UV7 = (glstate_matrix_texture7 * _glesMultiTexCoord0).xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _T0;
uniform sampler2D _T1;
uniform sampler2D _T2;
uniform sampler2D _T3;
uniform sampler2D _T4;
uniform sampler2D _T5;
uniform sampler2D _T6;
uniform sampler2D _T7;
varying highp vec2 xlv_UV0;
varying highp vec2 xlv_UV7;
void main() {
    lowp vec4 white = texture2D(_T1, xlv_UV0) * texture2D(_T2, xlv_UV0) * texture2D(_T3, xlv_UV0) *
                      texture2D(_T4, xlv_UV0) * texture2D(_T5, xlv_UV0) * texture2D(_T6, xlv_UV0);
    gl_FragColor = vec4(texture2D(_T0, xlv_UV0).r, texture2D(_T7, xlv_UV7).r, 0.0, 1.0) * white;
}
#endif
" }
SubProgram { "!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_texture0;
uniform highp mat4 glstate_matrix_texture7;
out highp vec2 xlv_UV0;
out highp vec2 xlv_UV7;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    xlv_UV0 = (glstate_matrix_texture0 * _glesMultiTexCoord0).xy;
    xlv_UV7 = (glstate_matrix_texture7 * _glesMultiTexCoord0).xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _T0;
uniform sampler2D _T1;
uniform sampler2D _T2;
uniform sampler2D _T3;
uniform sampler2D _T4;
uniform sampler2D _T5;
uniform sampler2D _T6;
uniform sampler2D _T7;
in highp vec2 xlv_UV0;
in highp vec2 xlv_UV7;
out lowp vec4 _glesFragColor;
void main() {
    lowp vec4 white = texture(_T1, xlv_UV0) * texture(_T2, xlv_UV0) * texture(_T3, xlv_UV0) *
                      texture(_T4, xlv_UV0) * texture(_T5, xlv_UV0) * texture(_T6, xlv_UV0);
    _glesFragColor = vec4(texture(_T0, xlv_UV0).r, texture(_T7, xlv_UV7).r, 0.0, 1.0) * white;
}
#endif
" } } } } })";

// Unit 0 is read into red and unit 7 into green, so one draw shows both texture matrices. The six
// samplers between keep their white default and leave the product unchanged.
TEST_P(MaterialGLESTest, TextureScaleAndOffsetReachTheTextureMatricesOfUnitsZeroAndSeven)
{
    // Two texels, white then black, repeated: an offset of half the texture swaps them.
    Texture2D* texture =
        static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemTexture, kCreateObjectDefault));
    Track(texture);
    texture->Reset();
    ASSERT_TRUE(texture->InitTexture(2, 1, kTexFormatRGBA32, 0, 1, 0));
    const uint8_t texels[8] = {255, 255, 255, 255, 0, 0, 0, 255};
    // Two RGBA32 texels of four bytes each fill the 2 by 1 image exactly.
    std::memcpy(texture->GetRawImageData(), texels, sizeof(texels));
    // Nearest filtering returns either texel unmixed, so the samples are exactly 0 or 255 and can
    // be compared without a tolerance.
    texture->SetFilterMode(kTexFilterNearest);
    // Lets a coordinate pushed past 1 by the offset come round again: 1.3125 samples at 0.3125.
    texture->SetWrapMode(kTexWrapRepeat);
    // Comes after the texels are written, since it passes on the image data as it is at this
    // point.
    texture->UpdateImageData();

    Shader* shader = MakeShader(kTextureMatrixShader);
    ASSERT_TRUE(shader->IsSupported());
    const FastPropertyName first("_T0"), last("_T7");
    // In left and right, index 0 is the value expected from unit 0 (red) and index 1 the one from
    // unit 7 (green).
    struct Case {
        const char* name;
        Vector2f firstOffset, lastOffset, lastScale;
        int left[2], right[2];
    } cases[] = {
        {"no placement", Vector2f(0, 0), Vector2f(0, 0), Vector2f(1, 1), {255, 255}, {0, 0}},
        {"unit 0 offset", Vector2f(0.5f, 0), Vector2f(0, 0), Vector2f(1, 1), {0, 255}, {255, 0}},
        {"units 0 and 7 offset", Vector2f(0.5f, 0), Vector2f(0.5f, 0), Vector2f(1, 1), {0, 0}, {255, 255}},
        {"unit 7 scale", Vector2f(0, 0), Vector2f(0, 0), Vector2f(0.5f, 1), {255, 255}, {0, 255}},
    };
    // Column 1 has u = 1.5 / 8 = 0.1875 and column 6 has u = 6.5 / 8 = 0.8125, so unplaced they
    // are white and black. An offset of 0.5 gives 0.6875 and 1.3125, which swaps them. A scale of
    // 0.5 gives 0.09375 and 0.40625, both white.
    for (const Case& c : cases) {
        // A new material for each case, so no offset or scale carries over from the case before.
        Material* material = MakeMaterial(shader);
        material->SetTexture(first, texture);
        // Both units share one texture, so any difference between red and green comes from their
        // matrices.
        material->SetTexture(last, texture);
        material->SetTextureOffset(first, c.firstOffset);
        material->SetTextureOffset(last, c.lastOffset);
        material->SetTextureScale(last, c.lastScale);
        // The centre pixel it returns lies next to the border between the texels and is ignored;
        // the image is read again below for two columns well inside them.
        Draw(*material);
        std::vector<uint8_t> pixels(kSize * kSize * 4);
        ASSERT_TRUE(GetGfxDevice()->CaptureScreenshot(0, 0, kSize, kSize, pixels.data()));
        // Row 4, column 1, byte 132. The right sample is column 6, byte 152.
        const uint8_t* left = &pixels[size_t((kSize / 2) * kSize + 1) * 4];
        const uint8_t* right = &pixels[size_t((kSize / 2) * kSize + kSize - 2) * 4];
        EXPECT_EQ(c.left[0], left[0]) << c.name << ": unit 0 at the left";
        EXPECT_EQ(c.left[1], left[1]) << c.name << ": unit 7 at the left";
        EXPECT_EQ(c.right[0], right[0]) << c.name << ": unit 0 at the right";
        EXPECT_EQ(c.right[1], right[1]) << c.name << ": unit 7 at the right";
    }
}
// The GLES 3 program keeps its array in a uniform block (the GLES 2 one as plain uniforms): each
// quarter of the target, left to right, shows one element.
const char* const kBlockArrayShader = R"(Shader "Test/BlockArray" {
SubShader { Pass { Cull Off ZTest Always
Program "vp" { SubProgram { "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 _Arr[4];
void main() {
    int i = int(gl_FragCoord.x) / 2;
    gl_FragColor = i == 0 ? _Arr[0] : i == 1 ? _Arr[1] : i == 2 ? _Arr[2] : _Arr[3];
}
#endif
" }
SubProgram { "!!GLES3
#version 300 es
#ifdef VERTEX
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
layout(std140) uniform Colours {
    lowp vec4 _Arr[4];
};
out lowp vec4 _glesFragColor;
void main() { _glesFragColor = _Arr[int(gl_FragCoord.x) / 2]; }
#endif
" } } } } })";

// The two programs differ in storage: separate uniforms on GLES 2, a std140 block on GLES 3, where
// each vec4 element starts 16 bytes after the one before.
TEST_P(MaterialGLESTest, EveryElementOfAUniformArrayReachesItsOwnPlace)
{
    Shader* shader = MakeShader(kBlockArrayShader);
    ASSERT_TRUE(shader->IsSupported());
    Material* material = MakeMaterial(shader);
    // Four different colours, so a swapped, repeated or missing element shows. Channels are only 0
    // or 1, which makes the bytes exactly 0 or 255.
    const ColorRGBA colours[4] = {ColorRGBA(1, 0, 0, 1), ColorRGBA(0, 1, 0, 1), ColorRGBA(0, 0, 1, 1),
                                  ColorRGBA(1, 1, 0, 1)};
    // An element is addressed by the array name with its index appended: _Arr0 to _Arr3.
    for (int i = 0; i < 4; ++i)
        material->SetColor(FastPropertyName(("_Arr" + std::to_string(i)).c_str()), colours[i]);
    Draw(*material);
    std::vector<uint8_t> pixels(kSize * kSize * 4);
    ASSERT_TRUE(GetGfxDevice()->CaptureScreenshot(0, 0, kSize, kSize, pixels.data()));
    for (int i = 0; i < 4; ++i) {
        // Each element covers two columns. For element 2 this is column 4, whose fragment x of 4.5
        // is cut to 4 and halved to 2 by the shader.
        const uint8_t* p = &pixels[size_t((kSize / 2) * kSize + 2 * i) * 4];
        // Compared as whole triples, so a failure prints all three channels at once.
        EXPECT_EQ((std::vector<int>{int(colours[i].r * 255), int(colours[i].g * 255), int(colours[i].b * 255)}),
                  (std::vector<int>{p[0], p[1], p[2]}))
            << "element " << i;
    }
}
// Runs all the MaterialGLESTest cases on both APIs, as the instantiation above does for the build
// check.
INSTANTIATE_TEST_SUITE_P(Api, MaterialGLESTest, ::testing::Values(2, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return "GLES" + std::to_string(info.param); });
}  // namespace
