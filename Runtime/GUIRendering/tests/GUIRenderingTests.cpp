// The GUI clip texture and materials, and style drawing on Mesa: a nine-sliced box whose text is
// cut at the edge of a group, a text field with a two-line selection and a cursor, and the
// pixels outside the group left as they were. The frame is also written as a PNG beside the test.
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Platform/GL/GLES.h"
#include "Runtime/Camera/CameraClassRegistration.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GUIRendering/GUIClipTexture.h"
#include "Runtime/GUIRendering/GUIDrawingPrimitives.h"
#include "Runtime/GUIRendering/GUIMaterials.h"
#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/IMGUI/GUIClipRect.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIServices.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Image/PNGCodec.h"
#include "Runtime/Image/PixelImage.h"
#include "Runtime/Meshes/MeshesClassRegistration.h"
#include "Runtime/Objects/ObjectsClassRegistration.h"
#include "Runtime/Shaders/GlobalPropertySheet.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/tests/ContentShaderText.h"
#include "Runtime/Shaders/ShadersClassRegistration.h"
#include "Runtime/Shaders/ShaderSystem.h"
#include "Runtime/Shaders/SheetTextureEntry.h"
#include "Runtime/Text/TextMeshCache.h"
#include "Runtime/Text/tests/FontFaceTestSupport.h"
#include "Runtime/Text/tests/OffscreenEngineDrawing.h"
#include "Runtime/Textures/GLTextureSettings.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TexturesClassRegistration.h"

namespace {

constexpr int kTargetWidth = 160;
constexpr int kTargetHeight = 100;
// Covers x 20 to 119 and y 20 to 79 on the target, leaving a margin on every side where stray
// pixels would show.
const Rectf kGroup(20, 20, 100, 60);

struct Pixel {
    int r, g, b;
};

// Kept outside the fixture because LoadTestShader is installed as a plain function pointer and has
// no fixture to store its shaders in; TearDown destroys them from here.
std::vector<Object*>& TestShaders()
{
    static std::vector<Object*> shaders;
    return shaders;
}

Shader* LoadTestShader(const char* resourceName)
{
    Shader* shader = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemShader, kCreateObjectDefault));
    shader->SetScriptText(EngineString(ReadContentShader(resourceName).c_str()));
    TestShaders().push_back(shader);
    return shader;
}

class GUIRenderingTest : public FontFaceTest {
protected:
    void SetUp() override
    {
        FontFaceTest::SetUp();
        // m_Started is still false at this point, so a skipped test is torn down by the base class
        // alone.
        if (IsSkipped())
            return;
        // Edits a copy of the current services and installs it again, so the other font services
        // keep their values.
        FontServices services = GetFontServices();
        services.textureWidth = [](Object* texture) {
            return texture->IsDerivedFrom(Texture::kClassID) ? static_cast<Texture*>(texture)->GetDataWidth() : 0;
        };
        SetFontServices(services);
        ASSERT_TRUE(m_Drawing.Start("guirendering", kTargetWidth, kTargetHeight));

        SetGUIShaderLookup(LoadTestShader);
        InitGUIState();
        GetGUIPersistentState() = GUIPersistentState();
        GUIServices gui;
        gui.targetSize = [](int* width, int* height) {
            *width = kTargetWidth;
            *height = kTargetHeight;
        };
        AddGUIRenderingServices(gui);
        SetGUIServices(gui);
        ResetGUIStyleGlobals();
        // Set last: when the drawing engine fails to start, the assertion above leaves SetUp early
        // and TearDown must not undo steps that never ran.
        m_Started = true;
    }
    void TearDown() override
    {
        if (!m_Started) {
            FontFaceTest::TearDown();
            return;
        }
        // Caches and remembered IDs are dropped before the objects behind them are destroyed. The
        // engine stops after that, and the device goes last, once the base class has finished.
        ClearCachedTextMeshes();
        SetGUIServices(GUIServices());
        CleanupGUIState();
        ResetGUIStyleGlobals();
        ForgetGUIMaterials();
        ForgetGUIClipTexture();
        SetGUIShaderLookup(nullptr);
        for (Object* object : m_Assets)
            DestroySingleObject(object);
        for (Object* shader : TestShaders())
            DestroySingleObject(shader);
        TestShaders().clear();
        m_Drawing.StopEngine();
        FontFaceTest::TearDown();
        m_Drawing.StopDevice();
    }
    void AddTextureClassHooks() override
    {
        RegisterTexturesClasses(nullptr);
        RegisterMeshesClasses();
        RegisterObjectsClasses();
        RegisterCameraClasses();
        RegisterShadersClasses();
    }

    template <class T>
    T& MakeAsset()
    {
        T* object = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // Inserting at the front makes TearDown destroy the newest asset first, the reverse of the
        // order of creation.
        m_Assets.insert(m_Assets.begin(), object);
        return *object;
    }

    /// A 16-point dynamic DejaVu Sans font with a texture of its own.
    Font& MakeGUIFont()
    {
        Texture2D& texture = MakeAsset<Texture2D>();
        texture.Reset();
        Font& font = MakeFont();
        font.SetConvertCase(kConvertCaseDynamicFont);
        font.SetFontNames({"DejaVu Sans"});
        font.SetFontSize(16);
        // The selection test relies on this line height of 19 to tell one selected line from two.
        font.SetLineSpacing(19.0f);
        font.SetAscent(15.0f);
        font.SetPixelScale(1.0f);
        font.SetTexture(PPtr<Object>(texture.GetInstanceID()));
        font.SetFontData(ReadFileBytes(DejaVuPath("DejaVuSans.ttf")));
        font.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
        return font;
    }

    /// An 8 by 8 nine-slice image: a red frame two texels wide around a green middle.
    Texture2D& MakeBoxImage()
    {
        Texture2D& texture = MakeAsset<Texture2D>();
        texture.Reset();
        texture.InitTexture(8, 8, kTexFormatRGBA32, 0, 1, 0);
        uint8_t* texel = texture.GetRawImageData();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x, texel += 4) {
                // Columns and rows 0, 1, 6 and 7 are frame, which leaves a green middle of 4 by 4
                // texels. The two-texel frame matches the borders the tests pass when drawing.
                const bool frame = x < 2 || y < 2 || x > 5 || y > 5;
                texel[0] = frame ? 255 : 0;
                texel[1] = frame ? 0 : 255;
                texel[2] = 0;
                texel[3] = 255;
            }
        // Nearest filtering keeps red and green from mixing when the image is stretched, so the
        // colour checks see pure values.
        texture.SetFilterMode(kTexFilterNearest);
        texture.SetWrapMode(kTexWrapClamp);
        texture.UpdateImageData();
        return texture;
    }

    // The background must be exactly black, since IsBlack accepts nothing else and the test counts
    // other pixels outside the group as drawn.
    void Clear()
    {
        GfxDevice& device = *GetGfxDevice();
        device.SetViewport(0, 0, kTargetWidth, kTargetHeight);
        const float black[4] = {0, 0, 0, 1};
        device.Clear(kGfxClearColor, black, 1.0f, 0);
    }

    /// The frame, top row first (GUI coordinates).
    std::vector<uint8_t> Capture()
    {
        std::vector<uint8_t> bottomUp(size_t(kTargetWidth) * kTargetHeight * 4);
        // An EXPECT and not an ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(GetGfxDevice()->CaptureScreenshot(0, 0, kTargetWidth, kTargetHeight, bottomUp.data()));
        std::vector<uint8_t> topDown(bottomUp.size());
        const size_t row = size_t(kTargetWidth) * 4;
        // The device delivers the bottom row first. Row 0 of the result is copied from row 99 of
        // the capture, and row 22 from row 77.
        for (int y = 0; y < kTargetHeight; ++y)
            std::copy(bottomUp.begin() + row * size_t(kTargetHeight - 1 - y),
                      bottomUp.begin() + row * size_t(kTargetHeight - y), topDown.begin() + row * size_t(y));
        return topDown;
    }

    static Pixel At(const std::vector<uint8_t>& frame, int x, int y)
    {
        // Four bytes per pixel, row after row: (21, 22) starts at (22 * 160 + 21) * 4 = 14164.
        // Coordinates are not checked, so they must lie on the target.
        const uint8_t* p = &frame[(size_t(y) * kTargetWidth + size_t(x)) * 4];
        return {p[0], p[1], p[2]};
    }

    // Expects the rows bottom first, as the device captures them, not the flipped frame Capture
    // returns.
    void SavePNG(std::vector<uint8_t> bottomUpRows, const char* name)
    {
        PixelImage image(kTargetWidth, kTargetHeight, kTargetWidth * 4, kTexFormatRGBA32, bottomUpRows.data());
        EXPECT_TRUE(SaveImageAsPNGFile(image, name));
    }

    bool m_Started = false;
    OffscreenEngineDrawing m_Drawing;
    std::vector<Object*> m_Assets;
};

// The colour tests leave a gap between the low and high limits, so a blended edge pixel may belong
// to no colour. IsLight starts lower, at 160, to take in partly covered glyph edges, while IsBlack
// is exact so that even a faint trace counts as drawn.
bool IsRed(Pixel p) { return p.r > 200 && p.g < 60 && p.b < 60; }
bool IsGreen(Pixel p) { return p.g > 200 && p.r < 60 && p.b < 60; }
bool IsBlue(Pixel p) { return p.b > 200 && p.r < 60 && p.g < 60; }
bool IsYellow(Pixel p) { return p.r > 200 && p.g > 200 && p.b < 60; }
bool IsBlack(Pixel p) { return p.r == 0 && p.g == 0 && p.b == 0; }
bool IsLight(Pixel p) { return p.r > 160 && p.g > 160 && p.b > 160; }

} // namespace

TEST_F(GUIRenderingTest, TheClipTextureIsOpaqueInsideATransparentFrameAndBoundGlobally)
{
    InitializeGUIClipTexture();
    Texture2D* clip = GetGUIClipTexture();
    ASSERT_NE(nullptr, clip);
    EXPECT_EQ(kGUIClipTextureSize, clip->GetDataWidth());
    EXPECT_EQ(kTexFormatAlpha8, clip->GetTextureFormat());
    EXPECT_EQ(kTexFilterNearest, clip->GetSettings().m_FilterMode);
    EXPECT_EQ(kTexWrapClamp, clip->GetSettings().m_WrapMode);
    const uint8_t* texels = clip->GetRawImageData();
    // One byte per texel in rows of 16, so (14, 14) is byte 238.
    auto texel = [&](int x, int y) { return int(texels[y * kGUIClipTextureSize + x]); };
    // The middle of each side of the frame; the checks below take the first and last opaque texels
    // on the diagonal, (1, 1) and (14, 14).
    for (const auto& frame : {std::make_pair(0, 7), std::make_pair(15, 7), std::make_pair(7, 0), std::make_pair(7, 15)})
        EXPECT_EQ(0, texel(frame.first, frame.second)) << frame.first << "," << frame.second;
    EXPECT_EQ(255, texel(1, 1));
    EXPECT_EQ(255, texel(14, 14));

    SheetTextureEntry* entry = GetGlobalProperties()->GetTextureEntry(FastPropertyName("_GUIClipTexture"));
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(clip, entry->GetTexture());
    EXPECT_EQ(3, entry->GetTexGen());
    InitializeGUIClipTexture();
    EXPECT_EQ(clip, GetGUIClipTexture()) << "made once";
}

TEST_F(GUIRenderingTest, AClipTextureAskedForBeforeTheShaderGlobalsExistIsMadeAndBoundAtTheNextMaterialRequest)
{
    Quelmar::PropertySheet* global = GetGlobalProperties();
    // Takes the sheet away to imitate a GUI request that arrives before the shader globals exist.
    // The pointer saved above is needed to put it back.
    SetGlobalProperties(nullptr);
    InitializeGUIClipTexture();
    EXPECT_EQ(nullptr, GetGUIClipTexture()) << "nothing to bind it to yet";
    EXPECT_NE(nullptr, GetGUIBlendMaterial()) << "the materials do not wait for it";
    // The shaders the materials loaded made a global sheet of their own; the test's goes back.
    if (Quelmar::PropertySheet* made = GetGlobalProperties(); made != nullptr && made != global)
        made->Release();
    SetGlobalProperties(global);
    // The blend material already exists by now, so this shows that a request for a remembered
    // material makes the clip texture too.
    GetGUIBlendMaterial();
    ASSERT_NE(nullptr, GetGUIClipTexture()) << "the next material request makes it";
    SheetTextureEntry* entry = global->GetTextureEntry(FastPropertyName("_GUIClipTexture"));
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(GetGUIClipTexture(), entry->GetTexture());
}

TEST_F(GUIRenderingTest, TheGUIMaterialsAreMadeOnceFromTheirShaders)
{
    Material* blend = GetGUIBlendMaterial();
    ASSERT_NE(nullptr, blend);
    EXPECT_EQ(blend, GetGUIBlendMaterial());
    EXPECT_EQ(kHideAndDontSaveHideFlags, blend->GetHideFlags());
    // This is the name declared inside the shader text, which differs from the resource name used
    // to find it.
    EXPECT_EQ("Hidden/Internal-GUITextureClip", blend->GetShader()->GetShaderName());
    ASSERT_NE(nullptr, GetGUIBlitMaterial());
    EXPECT_NE(blend, GetGUIClipTextMaterial());
    EXPECT_NE(nullptr, GetGUIClipTexture()) << "a material brings the clip texture";
}

// In screen coordinates the box spans x 10 to 150 and y 22 to 48, so the group cuts it at x 20 and
// 120. The field spans x 30 to 80 and y 50 to 90 and is cut at y 80.
TEST_F(GUIRenderingTest, ABoxCutAtItsGroupsEdgeAndATextFieldWithASelectionDrawInsideTheGroupOnly)
{
    Font& font = MakeGUIFont();
    Texture2D& boxImage = MakeBoxImage();
    GUIStyle box;
    box.m_Font = font.GetInstanceID();
    box.m_States[GUIStyle::kNormal].m_Background = boxImage.GetInstanceID();
    box.m_States[GUIStyle::kNormal].m_TextColor = ColorRGBA(1, 1, 1, 1);
    box.m_Offsets[GUIStyle::kBorder] = RectOffset{2, 2, 2, 2};
    box.m_Offsets[GUIStyle::kPadding] = RectOffset{4, 4, 2, 2};
    box.m_Alignment = 3;
    GUIStyle field;
    field.m_Font = font.GetInstanceID();
    // Eleven characters do not fit the field's 50 pixels on one line, so wrapping gives the
    // selection a second line to reach.
    field.m_WordWrap = true;
    field.m_States[GUIStyle::kNormal].m_TextColor = ColorRGBA(1, 1, 1, 1);

    Clear();
    GUIState& state = GetGUIState();
    state.currentEvent->type = kInputEventRepaint;
    GUIClip::BeginScriptGUI(*state.currentEvent);
    // The group must be popped before EndScriptGUI, in the reverse of the order in which the two
    // were opened.
    GUIClip::Push(kGroup, Vector2f(0, 0), Vector2f(0, 0), false);
    GUIContent hello;
    hello.text = UTF16String("Hello GUI world and more");
    box.Draw(state, Rectf(-10, 2, 140, 26), hello, false, false, false, false);
    GUIContent words;
    words.text = UTF16String("ab cd ef gh");
    const Rectf fieldRect(10, 30, 50, 40);
    // Positions 1 to 7 enclose "b cd e", a range that has to cross the line break for the row
    // check further down.
    field.DrawWithTextSelection(state, fieldRect, words, false, false, false, true, false, 1, 7,
                                ColorRGBA(1, 1, 0, 1), ColorRGBA(0, 0, 1, 1));
    // Position 11 is the end of the eleven-character text, behind the last letter.
    field.DrawCursor(state, fieldRect, words, 11, ColorRGBA(1, 1, 0, 1));
    GUIClip::Pop();
    GUIClip::EndScriptGUI(*state.currentEvent);

    std::vector<uint8_t> bottomUp(size_t(kTargetWidth) * kTargetHeight * 4);
    ASSERT_TRUE(GetGfxDevice()->CaptureScreenshot(0, 0, kTargetWidth, kTargetHeight, bottomUp.data()));
    SavePNG(bottomUp, "GUIStyleDrawing.png");
    // Nothing is drawn between the two captures, so this is the saved picture again, with its top
    // row first.
    const std::vector<uint8_t> frame = Capture();

    // The box's frame row (screen y 22) is red inside the group and untouched beyond its edges.
    EXPECT_TRUE(IsRed(At(frame, 21, 22)));
    EXPECT_TRUE(IsRed(At(frame, 118, 22)));
    EXPECT_TRUE(IsBlack(At(frame, 19, 22))) << "left of the group";
    EXPECT_TRUE(IsBlack(At(frame, 120, 22))) << "right of the group";
    // The frame takes up rows 22 and 23, so row 25 already lies in the stretched middle.
    EXPECT_TRUE(IsGreen(At(frame, 60, 25))) << "the box's middle";

    int inside = 0, outside = 0, selected = 0, cursor = 0;
    int firstSelectedRow = -1, lastSelectedRow = -1;
    for (int y = 0; y < kTargetHeight; ++y)
        for (int x = 0; x < kTargetWidth; ++x) {
            const Pixel p = At(frame, x, y);
            const bool inGroup = x >= kGroup.x && x < kGroup.GetXMax() && y >= kGroup.y && y < kGroup.GetYMax();
            if (!inGroup) {
                outside += IsBlack(p) ? 0 : 1;
                continue;
            }
            // Rows 24 to 45 are the box without its padding of 2 at top and bottom (22 + 2 and 48
            // - 2). The field starts at row 50, so its text is not counted.
            if (y >= 24 && y < 46 && IsLight(p))
                ++inside;
            if (IsBlue(p)) {
                ++selected;
                // Rows are scanned downwards, so the last write leaves the lowest selected row.
                lastSelectedRow = y;
                if (firstSelectedRow < 0)
                    firstSelectedRow = y;
            }
            cursor += IsYellow(p) ? 1 : 0;
        }
    EXPECT_EQ(0, outside) << "nothing is drawn outside the group";
    EXPECT_GT(inside, 40) << "the box's text shows";
    EXPECT_GT(selected, 40);
    // A highlight one line high covers about 19 rows, a difference of 18 between first and last;
    // more than 19 takes a second line.
    EXPECT_GT(lastSelectedRow - firstSelectedRow, 19) << "the selection spans two lines";
    EXPECT_GT(cursor, 10) << "the cursor shows";
    EXPECT_EQ(state.clip.visibleRect, GetGUIClipRect()) << "drawing leaves the visible rectangle as the clip";
}

TEST_F(GUIRenderingTest, AClipOfWidthZeroHidesEveryDrawUntilTheNextClip)
{
    Texture2D& boxImage = MakeBoxImage();
    Clear();
    GfxDevice& device = *GetGfxDevice();
    Matrix4x4f projection;
    // Bottom is the target height and top is 0, so y grows downwards and one unit is one pixel, as
    // in GUI coordinates.
    projection.SetOrtho(0.0f, float(kTargetWidth), float(kTargetHeight), 0.0f, -1.0f, 100.0f);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(Matrix4x4f().SetIdentity());
    // The full height is kept, so the zero width alone has to hide the draw.
    SetGUIClipRect(Rectf(0, 0, 0, kTargetHeight));
    DrawClippedGUITexture(Rectf(10, 10, 40, 40), &boxImage, ColorRGBA(1, 1, 1, 1), 2.9f, 2.9f, -0.5f, -0.5f);
    std::vector<uint8_t> hidden = Capture();
    EXPECT_TRUE(IsBlack(At(hidden, 30, 30)));
    EXPECT_TRUE(IsBlack(At(hidden, 10, 10)));

    SetGUIClipRect(Rectf(0, 0, kTargetWidth, kTargetHeight));
    // The same draw as before without clearing in between, so the clip rectangle is the only thing
    // that changed.
    DrawClippedGUITexture(Rectf(10, 10, 40, 40), &boxImage, ColorRGBA(1, 1, 1, 1), 2.9f, 2.9f, -0.5f, -0.5f);
    std::vector<uint8_t> shown = Capture();
    EXPECT_TRUE(IsGreen(At(shown, 30, 30)));
    // The rectangle starts at x 10, so a border of 2 covers columns 10 and 11, and column 12
    // begins the green middle. With no top or bottom border, the 8 image rows stretch over 40
    // pixels, 5 each, which puts y 30 among the middle rows.
    EXPECT_TRUE(IsRed(At(shown, 11, 30))) << "the left border is 2 pixels";
    EXPECT_FALSE(IsRed(At(shown, 12, 30)));
}
