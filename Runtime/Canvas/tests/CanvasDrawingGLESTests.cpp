// An overlay canvas drawn by the frame hook over a camera's output on the OpenGL ES 2.0 device on
// Mesa, with the project's stencil-aware UI shader: a mask and a larger element below it; the
// picture, written and read back as a PNG, shows the element only inside the mask, the overlay
// canvas nearest the viewer over the others, and a canvas of render mode 2 nowhere. Elements
// sharing one material each show their own texture.
#include "Platform/GL/GLES.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraClassRegistration.h"
#include "Runtime/Camera/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Canvas/Canvas.h"
#include "Runtime/Canvas/CanvasFrameHooks.h"
#include "Runtime/Canvas/UIRenderer.h"
#include "Runtime/Canvas/tests/CanvasTestSupport.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/GraphicsCapsProbeGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/tests/GLESOffscreenTarget.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Renderers/RenderPathCommon.h"
#include "Runtime/Renderers/RenderersClassRegistration.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/tests/ContentShaderText.h"
#include "Runtime/Shaders/ShaderSystem.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/ScreenManager.h"

#include <png.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

const int kWidth = 64;
const int kHeight = 48;
const float kStencilAlways = 8.0f;
const float kStencilEqual = 3.0f;

class CanvasDrawingGLESTest : public CanvasTest {
protected:
    void RegisterTestClasses() override
    {
        RegisterCameraClasses();
        RegisterRenderersClasses();
    }
    void SetUp() override
    {
        ASSERT_TRUE(m_Session.Start("canvasgl", true));
        m_Target.Create(kWidth, kHeight, GLESOffscreenFramebuffer::kDepth24Stencil8);
        ASSERT_TRUE(m_Target.IsComplete());
        InitGraphicsCapsGLES20(m_Session.Caps(), GLESTestSession::kMaxTextureSizeForTests);
        SetGfxDevice(new GfxDeviceGLES20());
        GetGfxDevice()->SetViewport(0, 0, kWidth, kHeight);

        CanvasTest::SetUp();
        InitQuelmarGlobals();
        InitializeBuiltinTextures();
        InitializeRenderManager();
        InstallForwardAndVertexLitPaths();
        GetRenderManager().SetWindowRect(Rectf(0, 0, kWidth, kHeight));
        GetScreenManager().SetScreenSize(float(kWidth), float(kHeight));
    }
    void TearDown() override
    {
        CleanupBuiltinTextures();
        SetRenderPathFunctions(RenderPathFunctions());
        CleanupRenderManager();
        CanvasTest::TearDown();
        SetGfxDevice(nullptr);
        m_Target.Destroy();
        m_Session.Stop();
    }

    Material* NewUIMaterial(float stencil, float comparison)
    {
        Shader* shader =
            Track(static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemShader, kCreateObjectDefault)));
        shader->SetScriptText(EngineString(ReadContentShader("UI-Default.shader").c_str()));
        Material* material = Track(Material::CreateMaterial(shader, 0));
        material->SetFloat(FastPropertyName("_Stencil"), stencil);
        material->SetFloat(FastPropertyName("_StencilComp"), comparison);
        return material;
    }
    Canvas& NewOverlayCanvas(int mode, float z = 0.0f)
    {
        RectTransform& rect = NewRect();
        TransformOf(rect).SetPosition(Vector3f(0, 0, z));
        Canvas& canvas =
            *static_cast<Canvas*>(Object::Produce(Canvas::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        canvas.Reset();
        canvas.SetRenderMode(mode);
        rect.GetGameObject()->AddComponentInternal(&canvas);
        canvas.AwakeAfterLoad(kDefaultAwakeFromLoad);
        return canvas;
    }
    /// A square of half size `half` around its object's origin (at the offset), of one colour.
    UIRenderer& NewSquare(Transform& parent, float half, ColorRGBA32 color, Material* material, bool mask,
                          const Vector3f& offset = Vector3f(0, 0, 0))
    {
        GameObject& gameObject = NewObject(&parent);
        gameObject.QueryTransform()->SetLocalPosition(offset);
        UIRenderer& renderer = Add<UIRenderer>(gameObject);
        const UIVertex quad[4] = {{Vector3f(-half, -half, 0), color, Vector2f(0, 0)},
                                  {Vector3f(half, -half, 0), color, Vector2f(1, 0)},
                                  {Vector3f(half, half, 0), color, Vector2f(1, 1)},
                                  {Vector3f(-half, half, 0), color, Vector2f(0, 1)}};
        renderer.SetVertices(quad, 4);
        renderer.SetIsMask(mask);
        renderer.SetMaterialAndTexture(material, nullptr);
        return renderer;
    }
    /// A camera clearing to blue.
    void NewBlueCamera()
    {
        Camera& camera = Add<Camera>(NewObject());
        camera.SetClearFlags(kClearSolidColor);
        camera.SetBackgroundColor(ColorRGBA(0.0f, 0.0f, 1.0f, 1.0f));
        camera.AwakeAfterLoad(kDefaultAwakeFromLoad);
    }
    /// The cameras with their canvases, then the overlay canvases, into the target.
    void DrawFrame()
    {
        m_Target.Bind();
        LayoutRootCanvases();
        QueueCameraCanvases();
        GetRenderManager().RenderCameras();
        DrawOverlayCanvases();
    }
    /// A 2 x 2 texture of one colour, uploaded.
    Texture2D& NewSolidTexture(ColorRGBA32 color)
    {
        Texture2D* texture =
            Track(static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemTexture, kCreateObjectDefault)));
        texture->Reset();
        EXPECT_TRUE(texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1, 0));
        uint8_t* texels = texture->GetRawImageData();
        for (int i = 0; i < 4; ++i) {
            texels[i * 4 + 0] = color.r;
            texels[i * 4 + 1] = color.g;
            texels[i * 4 + 2] = color.b;
            texels[i * 4 + 3] = color.a;
        }
        texture->UpdateImageData();
        return *texture;
    }
    std::vector<int> ScreenPixel(int x, int y)
    {
        std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4);
        EXPECT_TRUE(GetGfxDevice()->CaptureScreenshot(0, 0, kWidth, kHeight, rgba.data()));
        const uint8_t* p = &rgba[(size_t(y) * kWidth + x) * 4];
        return std::vector<int>{p[0], p[1], p[2]};
    }

    GLESTestSession m_Session;
    GLESOffscreenFramebuffer m_Target;
};

TEST_F(CanvasDrawingGLESTest, AMaskedElementShowsOnlyInsideItsMaskOverTheCameraOutput)
{
    NewBlueCamera();

    Canvas& canvas = NewOverlayCanvas(kCanvasRenderOverlay);
    UIRenderer& mask = NewSquare(TransformOf(canvas), 8.0f, ColorRGBA32(0, 255, 0, 255),
                                 NewUIMaterial(0.0f, kStencilAlways), true);
    NewSquare(TransformOf(mask), 16.0f, ColorRGBA32(255, 0, 0, 255), NewUIMaterial(1.0f, kStencilEqual), false);
    // Three overlay canvases at z 5, 1 and 3 over one corner: the one nearest the viewer (z 1)
    // is drawn last.
    const Vector3f corner(-24.0f, -16.0f, 0.0f);
    const struct {
        float z;
        ColorRGBA32 color;
    } layers[] = {{5.0f, ColorRGBA32(255, 255, 0, 255)}, {1.0f, ColorRGBA32(255, 0, 255, 255)},
                  {3.0f, ColorRGBA32(0, 255, 255, 255)}};
    for (const auto& layer : layers)
        NewSquare(TransformOf(NewOverlayCanvas(kCanvasRenderOverlay, layer.z)), 4.0f, layer.color,
                  NewUIMaterial(0.0f, kStencilAlways), false, corner);
    // A canvas of render mode 2 covering everything is drawn by neither hook.
    Canvas& hidden = NewOverlayCanvas(2);
    NewSquare(TransformOf(hidden), 100.0f, ColorRGBA32(255, 255, 0, 255), NewUIMaterial(0.0f, kStencilAlways), false);

    DrawFrame();

    std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4);
    ASSERT_TRUE(GetGfxDevice()->CaptureScreenshot(0, 0, kWidth, kHeight, rgba.data()));
    const std::string path = m_Session.Root() + "/canvas.png";
    {
        png_image image;
        std::memset(&image, 0, sizeof(image));
        image.version = PNG_IMAGE_VERSION;
        image.width = kWidth;
        image.height = kHeight;
        image.format = PNG_FORMAT_RGBA;
        // Rows bottom first as read from GL: a negative stride writes them top first.
        ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgba.data(),
                                            -kWidth * 4, nullptr));
    }
    png_image read;
    std::memset(&read, 0, sizeof(read));
    read.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&read, path.c_str()));
    read.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(read));
    ASSERT_TRUE(png_image_finish_read(&read, nullptr, rgb.data(), 0, nullptr));
    // PNG rows are top first; (x, y) counts y from the bottom as the screen does.
    auto pixel = [&](int x, int y) {
        const uint8_t* p = &rgb[(size_t(kHeight - 1 - y) * kWidth + x) * 3];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const int cx = kWidth / 2, cy = kHeight / 2;
    EXPECT_EQ(pixel(cx, cy), (std::vector<int>{255, 0, 0})) << "the element inside the mask";
    EXPECT_EQ(pixel(cx + 6, cy - 6), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(pixel(cx + 12, cy), (std::vector<int>{0, 0, 255})) << "the element outside the mask is not drawn";
    EXPECT_EQ(pixel(cx, cy - 12), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(pixel(2, 2), (std::vector<int>{0, 0, 255})) << "the camera's output";
    EXPECT_EQ(pixel(cx - 24, cy - 16), (std::vector<int>{255, 0, 255})) << "the canvas at z 1 is drawn last";
}

TEST_F(CanvasDrawingGLESTest, EachElementShowsItsOwnTextureThroughTheSharedMaterial)
{
    NewBlueCamera();

    // One material (whose own texture is the white default) for a red and a green element: the
    // batches hand each element's texture to the device with the draw.
    Material* material = NewUIMaterial(0.0f, kStencilAlways);
    Canvas& canvas = NewOverlayCanvas(kCanvasRenderOverlay);
    const ColorRGBA32 white(255, 255, 255, 255);
    NewSquare(TransformOf(canvas), 6.0f, white, material, false, Vector3f(-12, 0, 0))
        .SetMaterialAndTexture(material, &NewSolidTexture(ColorRGBA32(255, 0, 0, 255)));
    NewSquare(TransformOf(canvas), 6.0f, white, material, false, Vector3f(12, 0, 0))
        .SetMaterialAndTexture(material, &NewSolidTexture(ColorRGBA32(0, 255, 0, 255)));
    NewSquare(TransformOf(canvas), 4.0f, white, material, false, Vector3f(0, 16, 0));

    DrawFrame();

    const int cx = kWidth / 2, cy = kHeight / 2;
    EXPECT_EQ(ScreenPixel(cx - 12, cy), (std::vector<int>{255, 0, 0})) << "the red element's texture";
    EXPECT_EQ(ScreenPixel(cx + 12, cy), (std::vector<int>{0, 255, 0})) << "the green element's texture";
    EXPECT_EQ(ScreenPixel(cx, cy + 16), (std::vector<int>{255, 255, 255})) << "no texture: the material's white";
    EXPECT_EQ(ScreenPixel(cx, cy), (std::vector<int>{0, 0, 255})) << "the camera's output between them";
}

}
