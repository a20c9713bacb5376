// Fixture of the style tests: the text mesh fixture's bitmap font (one line 12 high, 'a' 5 wide)
// as the built-in font, the real texture classes for background and content images, a fresh GUI
// state, and drawing services that record what a style draws.
#pragma once

#include <string>
#include <vector>

#include "Runtime/IMGUI/GUIClipRect.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIServices.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Text/tests/TextMeshTestSupport.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TexturesClassRegistration.h"

// Lets style tests run without a renderer by turning each draw into a record. The fixture's SetUp
// installs services that append a GUIDrawRecord to one shared log, and a test then draws and reads
// the log. Log, GUI state, services and built-in font are global, so SetUp gives them known values
// and TearDown puts them back or empties them for the next test.
struct GUIDrawRecord {
    enum Kind { kTexture, kRect, kTextMesh } kind;
    Rectf rect;
    // Null for rectangles and text meshes.
    Texture* texture;
    // Filled for textures only; rectangles put their colour into the packed field.
    ColorRGBA color;
    ColorRGBA32 packed;
    // In the order left, right, top, bottom; zero for other kinds than textures.
    float border[4];
    /// The clip rectangle at the time of the draw.
    Rectf clip;
};

inline std::vector<GUIDrawRecord>& GUIDrawLog()
{
    // A static inside an inline function is one object for the whole program, so the services and
    // the tests of different source files see the same log.
    static std::vector<GUIDrawRecord> log;
    return log;
}

class GUIStyleTest : public TextMeshTest {
protected:
    void SetUp() override
    {
        TextMeshTest::SetUp();
        // Starts from the services already installed and replaces two of them, so the rest stay as
        // the base fixture left them.
        FontServices fonts = GetFontServices();
        fonts.textureWidth = [](Object*) { return 0; };
        // Reads the slot at each call, so a test can swap or remove the font later without
        // installing the services again.
        fonts.builtinFont = [] { return TestBuiltinFont(); };
        SetFontServices(fonts);
        TestBuiltinFont() = &MakeBitmapFont();
        ResetGUIStyleGlobals();
        InitGUIState();
        GetGUIPersistentState() = GUIPersistentState();
        GUIServices services;
        services.drawTexture = [](const Rectf& rect, Texture* texture, const ColorRGBA& color, float l, float r,
                                  float t, float b) {
            GUIDrawLog().push_back({GUIDrawRecord::kTexture, rect, texture, color, ColorRGBA32(), {l, r, t, b},
                                    GetGUIClipRect()});
        };
        services.drawRect = [](const Rectf& rect, ColorRGBA32 color) {
            GUIDrawLog().push_back(
                {GUIDrawRecord::kRect, rect, nullptr, ColorRGBA(), color, {0, 0, 0, 0}, GetGUIClipRect()});
        };
        services.drawTextMesh = [](Font*, const Rectf& rect, CachedTextMesh&) {
            GUIDrawLog().push_back(
                {GUIDrawRecord::kTextMesh, rect, nullptr, ColorRGBA(), ColorRGBA32(), {0, 0, 0, 0}, GetGUIClipRect()});
        };
        SetGUIServices(services);
        GUIDrawLog().clear();
        State().clip.visibleRect = Rectf(0, 0, 640, 480);
        // Sets every bit.
        State().clip.mouseInsideClip = ~0;
    }
    void TearDown() override
    {
        GUIDrawLog().clear();
        SetGUIServices(GUIServices());
        CleanupGUIState();
        GetGUIPersistentState() = GUIPersistentState();
        ResetGUIStyleGlobals();
        // The slot is static and would outlive the font, so it is cleared before the base fixture
        // is torn down.
        TestBuiltinFont() = nullptr;
        TextMeshTest::TearDown();
    }
    void AddTextureClassHooks() override
    {
        RegisterTexturesClasses(nullptr);
        RegisterMeshesClasses();
    }

    // Static, so that the service functions, which capture nothing, can reach it. It returns a
    // reference so that a test can assign to it.
    static Font*& TestBuiltinFont()
    {
        static Font* font = nullptr;
        return font;
    }

    // Looks the state up at each call, so it stays right after a test has cleaned up and
    // initialised the GUI state anew.
    GUIState& State() { return GetGUIState(); }

    /// A texture of the pixel size (no pixels uploaded).
    Texture2D& MakeTexture(int width, int height)
    {
        Texture2D& texture = Make<Texture2D>();
        texture.Reset();
        texture.InitTexture(width, height, kTexFormatRGBA32, 0, 1, 0);
        return texture;
    }

    static GUIContent Content(const char* text, const Texture* image = nullptr)
    {
        GUIContent content;
        content.text = UTF16String(text);
        // The content refers to its image by instance ID, with 0 for none.
        content.image = image != nullptr ? image->GetInstanceID() : 0;
        return content;
    }
};
