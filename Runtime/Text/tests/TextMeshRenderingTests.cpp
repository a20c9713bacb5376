// A text mesh on Mesa: "Hello" in DejaVu Sans, laid out by a TextMesh, handed to the mesh
// renderer of its game object and drawn with the text shader into a framebuffer whose pixels
// show the five glyphs.
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/GL/GLES.h"
#include "Runtime/Camera/CameraClassRegistration.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/GameObjectCreation.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ObjectsClassRegistration.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/RenderersClassRegistration.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/tests/ContentShaderText.h"
#include "Runtime/Shaders/ShadersClassRegistration.h"
#include "Runtime/Shaders/ShaderSystem.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TexturesClassRegistration.h"
#include "Runtime/Text/tests/FontFaceTestSupport.h"
#include "Runtime/Text/tests/OffscreenEngineDrawing.h"
#include "Runtime/Text/tests/TextMeshTestSupport.h"

namespace {

constexpr int kTargetWidth = 128;
constexpr int kTargetHeight = 48;
/// A pixel at least this bright (of 255) counts as covered by a glyph.
constexpr int kCoveredLevel = 128;

class TextMeshRenderingTest : public TextMeshTest {
protected:
    void SetUp() override
    {
        if (!kHaveDejaVu)
            GTEST_SKIP() << "fonts-dejavu-core is not installed";
        TextMeshTest::SetUp();
        FontServices services = GetFontServices();
        services.builtinFont = [] { return BuiltinFont(); };
        SetFontServices(services);
        BuiltinFont() = nullptr;
        ASSERT_TRUE(m_Drawing.Start("textmesh", kTargetWidth, kTargetHeight));
        // What the player installs: the text mesh's mesh goes to the mesh renderer.
        SetTextMeshRendererFunction([](Component& renderer, Mesh& mesh) {
            static_cast<MeshRenderer&>(renderer).SetSharedMesh(PPtr<Mesh>(mesh.GetInstanceID()));
        });
        m_Started = true;
    }
    void TearDown() override
    {
        if (!m_Started)
            return;
        ClearCachedTextMeshes();
        SetTextMeshRendererFunction(nullptr);
        for (GameObject* gameObject : m_GameObjects)
            DestroyGameObjectHierarchy(*gameObject);
        for (Object* object : m_Assets)
            DestroySingleObject(object);
        m_Drawing.StopEngine();
        TextMeshTest::TearDown();
        m_Drawing.StopDevice();
    }
    void AddTextureClassHooks() override
    {
        RegisterTexturesClasses(nullptr);
        RegisterMeshesClasses();
        RegisterObjectsClasses();
        RegisterCameraClasses();
        RegisterRenderersClasses();
        RegisterShadersClasses();
    }

    static Font*& BuiltinFont()
    {
        static Font* font = nullptr;
        return font;
    }

    /// A 32-point dynamic DejaVu Sans font filling a Texture2D on the device; also the built-in font.
    Font& MakeDejaVuFont()
    {
        Texture2D& texture = Make<Texture2D>();
        Font& font = MakeFont();
        font.SetConvertCase(kConvertCaseDynamicFont);
        font.SetFontNames({"DejaVu Sans"});
        font.SetFontSize(32);
        font.SetLineSpacing(37.0f);
        font.SetAscent(30.0f);
        font.SetPixelScale(1.0f);
        font.SetTexture(PPtr<Object>(texture.GetInstanceID()));
        font.SetFontData(ReadFileBytes(DejaVuPath("DejaVuSans.ttf")));
        font.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
        BuiltinFont() = &font;
        return font;
    }
    /// The text shader's material showing the font's texture.
    Material& MakeTextMaterial(Font& font)
    {
        Shader* shader = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemShader, kCreateObjectDefault));
        m_Assets.push_back(shader);
        shader->SetScriptText(EngineString(ReadContentShader("Font.shader").c_str()));
        EXPECT_TRUE(shader->IsSupported());
        Material* material = Material::CreateMaterial(shader, 0);
        m_Assets.insert(m_Assets.begin(), material);
        material->SetTexture(FastPropertyName("_MainTex"), static_cast<Texture*>(font.GetTexture()));
        return *material;
    }

    /// Draws the renderer's sub-mesh 0 with the material in a pixel-sized orthographic view and
    /// returns the covered pixels of the target, row by row from the bottom.
    std::vector<bool> Draw(MeshRenderer& renderer, Material& material, const Vector3f& position)
    {
        GfxDevice& device = *GetGfxDevice();
        device.SetViewport(0, 0, kTargetWidth, kTargetHeight);
        const float black[4] = {0, 0, 0, 1};
        device.Clear(kGfxClearColor, black, 1.0f, 0);
        Matrix4x4f projection;
        projection.SetOrtho(0.0f, float(kTargetWidth), 0.0f, float(kTargetHeight), -10.0f, 10.0f);
        Matrix4x4f identity;
        identity.SetIdentity();
        Matrix4x4f world;
        world.SetTranslate(position);
        device.SetProjectionMatrix(projection);
        device.SetViewMatrix(identity);
        device.SetWorldMatrix(world);
        const VertexChannelBindings* bindings = material.SetPass(0, 0);
        EXPECT_NE(nullptr, bindings);
        if (bindings != nullptr)
            renderer.Render(0, *bindings);
        std::vector<uint8_t> rgba(size_t(kTargetWidth) * kTargetHeight * 4);
        EXPECT_TRUE(device.CaptureScreenshot(0, 0, kTargetWidth, kTargetHeight, rgba.data()));
        std::vector<bool> covered(size_t(kTargetWidth) * kTargetHeight);
        for (size_t i = 0; i < covered.size(); ++i)
            covered[i] = rgba[4 * i] >= kCoveredLevel && rgba[4 * i + 1] >= kCoveredLevel && rgba[4 * i + 2] >= kCoveredLevel;
        return covered;
    }

    GameObject* NewTextObject()
    {
        GameObject* gameObject = CreateGameObject("Hello", "Transform", "MeshRenderer", "TextMesh", nullptr);
        m_GameObjects.push_back(gameObject);
        return gameObject;
    }

    /// Runs of covered columns: each glyph of a word is one run (or more, never fewer).
    static int CoveredColumnRuns(const std::vector<bool>& covered)
    {
        int runs = 0;
        bool inRun = false;
        for (int x = 0; x < kTargetWidth; ++x)
        {
            bool column = false;
            for (int y = 0; y < kTargetHeight && !column; ++y)
                column = covered[size_t(y) * kTargetWidth + size_t(x)];
            if (column && !inRun)
                ++runs;
            inRun = column;
        }
        return runs;
    }
    static int CoveredCount(const std::vector<bool>& covered)
    {
        int count = 0;
        for (bool pixel : covered)
            count += pixel ? 1 : 0;
        return count;
    }

    bool m_Started = false;
    OffscreenEngineDrawing m_Drawing;
    std::vector<GameObject*> m_GameObjects;
    std::vector<Object*> m_Assets;
};

}  // namespace

TEST_F(TextMeshRenderingTest, HelloShowsItsFiveGlyphs)
{
    Font& font = MakeDejaVuFont();
    Material& material = MakeTextMaterial(font);
    GameObject* gameObject = NewTextObject();
    TextMesh& text = *gameObject->QueryComponent<TextMesh>();
    text.SetFont(PPtr<Font>(font.GetInstanceID()));
    text.SetAnchor(kTextAnchorMiddleCenter);
    text.SetAlignment(kTextAlignCenter);
    text.SetText("Hello");
    MeshRenderer& renderer = *gameObject->QueryComponent<MeshRenderer>();
    ASSERT_EQ(text.GetMesh(), renderer.GetCachedMesh()) << "the renderer draws the text's mesh";

    const std::vector<bool> covered = Draw(renderer, material, Vector3f(kTargetWidth * 0.5f, kTargetHeight * 0.5f, 0));
    // H, e, l, l, o: five separate runs of columns, a fair share of ink and none at the borders.
    EXPECT_EQ(5, CoveredColumnRuns(covered));
    const int ink = CoveredCount(covered);
    EXPECT_GT(ink, 150);
    EXPECT_LT(ink, kTargetWidth * kTargetHeight / 3);
    for (int y = 0; y < kTargetHeight; ++y)
    {
        EXPECT_FALSE(covered[size_t(y) * kTargetWidth]) << "row " << y;
        EXPECT_FALSE(covered[size_t(y) * kTargetWidth + kTargetWidth - 1]) << "row " << y;
    }

    // Without the glyph texture's coverage the quads would fill their boxes: the glyphs do not.
    text.SetText("l");
    const int stem = CoveredCount(Draw(renderer, material, Vector3f(kTargetWidth * 0.5f, kTargetHeight * 0.5f, 0)));
    EXPECT_GT(stem, 20);
    EXPECT_LT(stem, ink / 4);
}

TEST_F(TextMeshRenderingTest, AMeshRendererAddedLaterShowsTheTextAtOnce)
{
    Font& font = MakeDejaVuFont();
    GameObject* gameObject = CreateGameObject("Later", "Transform", nullptr);
    m_GameObjects.push_back(gameObject);
    TextMesh& text = *static_cast<TextMesh*>(Object::Produce(TextMesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    text.Reset();
    text.SetFont(PPtr<Font>(font.GetInstanceID()));
    gameObject->AddComponentInternal(&text);
    text.SetText("Hi");

    MeshRenderer& renderer =
        *static_cast<MeshRenderer*>(Object::Produce(MeshRenderer::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    renderer.Reset();
    gameObject->AddComponentInternal(&renderer);
    EXPECT_EQ(text.GetMesh(), renderer.GetCachedMesh());
}
