// A cloth flag hanging from a box, drawn by its cloth renderer through a camera on the OpenGL ES
// 2.0 device on Mesa: the picture shows the flag's colour where it hangs and the background
// around it, its lower edge moves down while it swings, and looking away pauses the cloth until
// the camera sees it again.
#include <vector>

#include "Platform/PhysX/NxCloth.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/GraphicsCapsProbeGLES20.h"
#include "Runtime/GfxDevice/tests/GLESOffscreenTarget.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/tests/ClothRendererTestSupport.h"
#include "Runtime/Renderers/RenderPathCommon.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderSystem.h"
#include "Runtime/Shaders/tests/ContentShaderText.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/ScreenManager.h"

namespace {

const int kWidth = 64;
const int kHeight = 48;
const std::vector<int> kBackground = {0, 0, 255};
const std::vector<int> kFlag = {255, 0, 0};

class ClothRendererGLESTest : public ClothRendererWorld {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Session.Start("clothgl", true));
        m_Target.Create(kWidth, kHeight, GLESOffscreenFramebuffer::kDepth24Stencil8);
        ASSERT_TRUE(m_Target.IsComplete());
        InitGraphicsCapsGLES20(m_Session.Caps(), GLESTestSession::kMaxTextureSizeForTests);
        SetGfxDevice(new GfxDeviceGLES20());
        GetGfxDevice()->SetViewport(0, 0, kWidth, kHeight);
        ClothRendererWorld::SetUp();
        InitQuelmarGlobals();
        InitializeBuiltinTextures();
        InitializeRenderManager();
        InstallForwardAndVertexLitPaths();
        GetRenderManager().SetWindowRect(Rectf(0, 0, kWidth, kHeight));
        GetScreenManager().SetScreenSize(float(kWidth), float(kHeight));
        m_Started = true;
    }
    void TearDown() override
    {
        if (m_Started) {
            for (GameObject* gameObject : m_GameObjects)
                DestroyObjectImmediateChecked(gameObject);
            m_GameObjects.clear();
            for (Object* object : m_Owned)
                DestroySingleObject(object);
            CleanupBuiltinTextures();
            SetRenderPathFunctions(RenderPathFunctions());
            CleanupRenderManager();
            ClothRendererWorld::TearDown();
        }
        SetGfxDevice(nullptr);
        m_Target.Destroy();
        m_Session.Stop();
    }

    /// A colour from the vertex colours, on the built-in white texture.
    Material* VertexColourMaterial()
    {
        Shader* shader = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemShader, kCreateObjectDefault));
        shader->SetScriptText(EngineString(ReadContentShader("UI-Colored.shader").c_str()));
        Material* material = Material::CreateMaterial(shader, 0);
        m_Owned.push_back(material);
        m_Owned.push_back(shader);
        return material;
    }

    /// A camera at x = -2.5 looking along +x at the flag's middle, over a blue background.
    Camera& NewCamera()
    {
        GameObject* eye = CreateGameObject("Eye", "Transform", nullptr);
        m_GameObjects.push_back(eye);
        eye->QueryTransform()->SetPosition(Vector3f(-2.5f, 1.5f, 0.5f));
        eye->QueryTransform()->SetRotation(Quaternionf(0.0f, 0.70710678f, 0.0f, 0.70710678f));
        AddComponentsByName(*eye, "Camera", nullptr);
        Camera& camera = *eye->QueryComponent<Camera>();
        camera.SetClearFlags(kClearSolidColor);
        camera.SetBackgroundColor(ColorRGBA(0.0f, 0.0f, 1.0f, 1.0f));
        camera.AwakeAfterLoad(kDefaultAwakeFromLoad);
        return camera;
    }

    /// One frame: the renderers' scene registration, the cameras draw, then the scene reports what
    /// no camera saw; the picture, bottom row first.
    std::vector<uint8_t> Frame()
    {
        m_Target.Bind();
        ProcessPendingSceneUpdates();
        GetRenderManager().RenderCameras();
        GetRendererScene().EndFrameVisibility();
        std::vector<uint8_t> rgba(size_t(kWidth) * kHeight * 4);
        EXPECT_TRUE(GetGfxDevice()->CaptureScreenshot(0, 0, kWidth, kHeight, rgba.data()));
        return rgba;
    }
    static std::vector<int> Pixel(const std::vector<uint8_t>& rgba, int x, int y)
    {
        const uint8_t* p = &rgba[(size_t(y) * kWidth + x) * 4];
        return {p[0], p[1], p[2]};
    }
    /// The lowest row of the column showing the flag, or kHeight when it shows nowhere.
    static int LowestFlagRow(const std::vector<uint8_t>& rgba, int x)
    {
        for (int y = 0; y < kHeight; ++y)
            if (Pixel(rgba, x, y) == kFlag)
                return y;
        return kHeight;
    }

    GLESTestSession m_Session;
    GLESOffscreenFramebuffer m_Target;
    std::vector<Object*> m_Owned;
    bool m_Started = false;
};

TEST_F(ClothRendererGLESTest, AFlagHangingFromABoxIsDrawnWhereItHangsAndPausesOutOfSight)
{
    // A 1 m square of 11 x 11 vertices, all red, held along its edge x = 0 by a box at y = 2.
    GridData grid = Grid(11, 0.1f);
    for (ColorRGBA32& color : grid.colors)
        color = ColorRGBA32(255, 0, 0, 255);
    Mesh& mesh = MakeMesh(grid);
    BoxCollider& holder = MakeBox("Holder", Vector3f(0.0f, 2.0f, 0.5f));
    holder.SetSize(Vector3f(0.1f, 0.1f, 1.2f));
    ClothRenderer& renderer = MakeClothRenderer(&mesh, Vector3f(0.0f, 2.0f, 0.0f), [&](InteractiveCloth& c) {
        c.SetThickness(0.02f);
        c.SetDamping(0.2f);
        c.GetAttachedColliders().push_back(ClothAttachment{PPtr<Collider>(&holder), false, false});
    });
    renderer.SetMaterialCount(1);
    renderer.SetMaterialRaw(PPtr<Material>(VertexColourMaterial()), 0);
    InteractiveCloth& cloth = ClothOf(renderer);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    Camera& camera = NewCamera();

    // While it swings down, the lower edge in the middle column moves down between two frames.
    FixedSteps(8);
    const int early = LowestFlagRow(Frame(), kWidth / 2);
    FixedSteps(8);
    const int later = LowestFlagRow(Frame(), kWidth / 2);
    ASSERT_LT(early, kHeight) << "the swinging flag shows";
    EXPECT_LT(later, early);

    // Hanging still: its colour inside the hanging area (z 0..1, y 1..2), the background around it.
    FixedSteps(150);
    Frame();
    const std::vector<uint8_t> hanging = Frame();
    const int cx = kWidth / 2, cy = kHeight / 2;
    EXPECT_EQ(Pixel(hanging, cx, cy), kFlag) << "the flag's middle";
    EXPECT_EQ(Pixel(hanging, cx - 4, cy + 4), kFlag);
    EXPECT_EQ(Pixel(hanging, cx + 4, cy - 4), kFlag);
    EXPECT_EQ(Pixel(hanging, 3, 3), kBackground);
    EXPECT_EQ(Pixel(hanging, kWidth - 3, cy), kBackground) << "beside the flag";
    EXPECT_EQ(Pixel(hanging, cx, kHeight - 3), kBackground) << "above the box";
    EXPECT_TRUE(renderer.IsVisibleInScene());
    EXPECT_EQ(cloth.GetPauseCount(), 0);

    // Looking away: the renderer becomes invisible and pauses the cloth; looking back resumes it.
    Transform& eye = *camera.GetGameObject()->QueryTransform();
    eye.SetRotation(Quaternionf(0.0f, -0.70710678f, 0.0f, 0.70710678f));
    const std::vector<uint8_t> away = Frame();
    EXPECT_EQ(Pixel(away, cx, cy), kBackground);
    EXPECT_TRUE(renderer.IsPausedByRenderer());
    EXPECT_EQ(cloth.GetPauseCount(), 1);
    EXPECT_TRUE(cloth.GetKitCloth()->isSleeping());
    eye.SetRotation(Quaternionf(0.0f, 0.70710678f, 0.0f, 0.70710678f));
    const std::vector<uint8_t> back = Frame();
    EXPECT_FALSE(renderer.IsPausedByRenderer());
    EXPECT_EQ(cloth.GetPauseCount(), 0);
    EXPECT_FALSE(cloth.GetKitCloth()->isSleeping());
    EXPECT_EQ(Pixel(back, cx, cy), kFlag);
}

}  // namespace
