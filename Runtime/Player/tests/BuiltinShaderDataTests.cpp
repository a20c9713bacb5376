// The built-in shaders as the build bakes them into its Data folder, in a process of its own: the
// engine started on the build's data finds the error shader among the built-in resources and
// "Diffuse" through the shader name map of the first data file, and the default material made
// from it draws a lit quad on Mesa.
#include "Platform/GL/GLES.h"
#include "Runtime/GfxDevice/GLES/InterimGLESDevice.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/tests/GLESOffscreenTarget.h"
#include "Runtime/Player/tests/BundleEngineTestSupport.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Textures/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {
// Draws one lit quad into an 8 by 8 offscreen target with shaders loaded from the build's data,
// and reads the centre pixel back to prove that they compute the right colour. Context, target and
// device come first, then matrices and light values, then the engine's graphics, and only then
// shader lookups and the draw. Each failed check adds to a count that becomes the child process's
// exit code.
const int kSize = 8;

void DrawWithTheBakedShaders()
{
    StartEngineWithoutGraphics(ORVEL_BUILD_BUNDLE_DIR);
    std::unique_ptr<EAGLContext> context = MakeCurrentGLES2Context();
    GLESOffscreenFramebuffer target;
    target.Create(kSize, kSize, GLESOffscreenFramebuffer::kNoDepth);
    SetGfxDevice(CreateGLESDevice(2, 512));
    GfxDevice& device = *GetGfxDevice();
    device.SetViewport(0, 0, kSize, kSize);
    Matrix4x4f identity;
    // With identity for projection, view and world, the quad's corners at -1 and 1 are already
    // clip coordinates and cover the whole target.
    identity.SetIdentity();
    device.SetProjectionMatrix(identity);
    device.SetViewMatrix(identity);
    BuiltinShaderParams& builtins = device.GetBuiltinParamValues();
    device.SetWorldMatrix(identity);
    // A w of 0 makes this a direction, not a position. It equals the quad's normal (0, 0, 1), so
    // the diffuse term is 1 and the light counts in full.
    builtins.SetVectorParam(FastPropertyName("_WorldSpaceLightPos0").BuiltinIndex(), Vector4f(0, 0, 1, 0));
    builtins.SetVectorParam(FastPropertyName("_LightColor0").BuiltinIndex(), Vector4f(0.5f, 0.5f, 0.5f, 1));
    builtins.SetVectorParam(FastPropertyName("glstate_lightmodel_ambient").BuiltinIndex(), Vector4f(0.25f, 0.25f, 0.25f, 1));

    StartEngineGraphics();
    int failures = 0;
    // Checked before GetErrorShader is called below, so a pass shows that the start-up loaded it
    // and not that lookup.
    failures += Check(Shader::GetErrorRuntimeShader() != nullptr, "the start-up loads the error shader");
    Shader* error = Shader::GetErrorShader();
    failures += Check(error != nullptr, "the error shader is a built-in resource");
    failures += Check(error != nullptr && error->GetShaderName() == "Hidden/InternalErrorShader", "the error shader's name");
    failures += Check(Shader::GetErrorRuntimeShader() != nullptr, "the error shader builds");
    ScriptMapper* mapper = GetScriptMapperPtr();
    failures += Check(mapper != nullptr, "the first data file holds the shader name map");
    // Without a mapper each of the ten names counts as a failure instead of crashing. The name
    // doubles as the check's message, so the output tells which shader is at fault.
    for (const char* name : {"Hidden/BlitCopy", "Hidden/Internal-Halo", "Hidden/Internal-Flare", "GUI/Text Shader",
                             "Sprites/Default", "UI/Colored", "UI/Colored (Cut)", "UI/Colored (Feather)",
                             "UI/Premultiplied Colored", "UI/Depth Only"}) {
        Shader* shader = mapper != nullptr ? mapper->FindShader(EngineString(name)) : nullptr;
        failures += Check(shader != nullptr && shader->IsSupported() && shader->GetShaderName() == name, name);
    }
    Material* material = Material::GetDefaultMaterial();
    failures += Check(material != nullptr && material->GetShader() != nullptr &&
                          material->GetShader()->GetShaderName() == "Diffuse",
                      "the default material is made from the built-in Diffuse shader");
    if (material != nullptr) {
        material->SetColor(FastPropertyName("_Color"), ColorRGBA(1, 0.5f, 0, 1));
        // The generated "white" default texture is the texture system's; the test brings its own.
        const TextureFillFunction fillWhite = [](Texture2D*, uint8_t* texel, int, int, int, int) {
            // With all four channels at 255 the texture multiplies by 1 and leaves _Color
            // unchanged in the result.
            texel[0] = texel[1] = texel[2] = texel[3] = 255;
        };
        Texture2D* white = CreateFilledTexture2D(4, 4, kTexFormatRGBA32, fillWhite, false);
        material->SetTexture(FastPropertyName("_MainTex"), white);
        // Bound after the graphics start and just before the clear, so that clear, draw and
        // capture all work on the offscreen target.
        target.Bind();
        // Black makes a quad that was not drawn show up: red would read 0 where about 191 is
        // expected.
        const float black[4] = {0, 0, 0, 1};
        device.Clear(kGfxClearColor, black, 1.0f, 0);
        failures += Check(material->SetPass(0, 0) != nullptr, "the pass is set up");
        device.ImmediateBegin(kPrimitiveQuads);
        // The corners follow the outline; swapping two neighbours would cross the quad's edges.
        const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
        for (const auto& corner : corners) {
            // Normal and texture coordinate come before the position, because in immediate mode
            // the vertex call takes the attributes current at that moment.
            device.ImmediateNormal(0, 0, 1);
            device.ImmediateTexCoordAll(0.5f, 0.5f, 0);
            device.ImmediateVertex(corner[0], corner[1], 0);
        }
        device.ImmediateEnd();
        std::vector<uint8_t> pixels(kSize * kSize * 4);
        device.CaptureScreenshot(0, 0, kSize, kSize, pixels.data());
        // Four bytes per pixel: row 4, column 4 gives (4 * 8 + 4) * 4 = byte 144, well inside the
        // quad and away from its edges.
        const uint8_t* centre = &pixels[size_t((kSize / 2) * kSize + kSize / 2) * 4];
        // Light plus ambient is 0.5 + 0.25 = 0.75. Red is 1 * 0.75 * 255, about 191; green 0.5 *
        // 0.75 * 255, about 96; blue 0. The margin of 3 absorbs rounding in the shader and the
        // 8-bit target.
        failures += Check(std::abs(centre[0] - 191) <= 3 && std::abs(centre[1] - 96) <= 3 && centre[2] <= 3,
                          "the lit quad has the colour times light and ambient");
    }
    std::exit(failures == 0 ? 0 : 1);
}

TEST(BuiltinShaderDataTest, TheBakedShadersAreFoundAndDraw)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(DrawWithTheBakedShaders(), testing::ExitedWithCode(0), "");
}
}  // namespace
