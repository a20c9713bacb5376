// The immediate-mode GUI end to end, in a process of its own on the build's bundle: a native
// GUI listener declares a window whose callback draws a button; a touch script's tap reaches the
// GUI queue through the shell's touch-to-mouse emulation, the GUI manager dispatches it and the
// button reports one click; the repaint draws window and button with the built-in GUI shaders
// and font into a frame that is also written as a PNG beside the test.
#include "Classes/Orvel/TouchFrame.h"
#include "Classes/Orvel/TouchInput.h"
#include "Classes/Orvel/TouchMouseEmulation.h"
#include "Classes/UI/TouchScript.h"
#include "Classes/tests/ShellViewTestSupport.h"
#include "Platform/GL/EAGLContext.h"
#include "Platform/GL/GLES.h"
#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/GfxDevice/GLES/InterimGLESDevice.h"
#include "Runtime/GfxDevice/tests/GLESOffscreenTarget.h"
#include "Runtime/IMGUI/GUIClip.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIListener.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIServices.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/InputEventQueue.h"
#include "Runtime/Image/PNGCodec.h"
#include "Runtime/Image/PixelImage.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/tests/BundleEngineTestSupport.h"
#include "Runtime/Textures/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The iPhone 4 screen: 320 x 480 points, 640 x 960 pixels.
constexpr int kWidth = 640;
constexpr int kHeight = 960;
// In pixels from the top left: x from 100 to 500 and y from 100 to 400.
const Rectf kWindowRect(100, 100, 400, 300);
/// In the window's own coordinates.
const Rectf kButtonRect(50, 100, 300, 80);
/// Fake script references of the native window: its callback and its style.
constexpr uint32_t kWindowFunction = 1;
// Differs from the function's number, so the style lookup can tell the two references apart.
constexpr uint32_t kWindowStyleReference = 2;

struct Scene {
    GUIStyle windowStyle;
    GUIStyle buttonStyle;
    GUIContent title;
    GUIContent label;
    int clicks = 0;
};

// The scene is reached through a function because the listener, the window callback and the style
// lookup all need it and have no argument that carries it. It is built on the first call.
Scene& TheScene()
{
    static Scene scene;
    return scene;
}

// The fill function captures nothing, so the colour reaches it through static storage. A second
// call overwrites that colour, which means a texture has to be filled before the next one is
// requested.
Texture2D* SolidTexture(uint8_t r, uint8_t g, uint8_t b)
{
    static uint8_t colour[3];
    colour[0] = r;
    colour[1] = g;
    colour[2] = b;
    return CreateFilledTexture2D(8, 8, kTexFormatRGBA32, [](Texture2D*, uint8_t* texel, int, int, int, int) {
        texel[0] = colour[0];
        texel[1] = colour[1];
        texel[2] = colour[2];
        texel[3] = 255;
    }, false);
}

class WindowListener : public GUIListener {
public:
    bool UsesGUILayout() const override { return true; }
    // Declares the window anew for the current event. The clip is opened before the GUI state and
    // closed after it, so the two pairs nest. The result tells the caller whether the event was
    // used up.
    bool DoGUI(int, int) override
    {
        GUIState& state = GetGUIState();
        GUIClip::BeginScriptGUI(*state.currentEvent);
        state.BeginScriptGUI(m_IDs);
        GUIWindowReferences references;
        references.function = kWindowFunction;
        references.style = kWindowStyleReference;
        GUIWindows::DoWindow(state, 1, kWindowRect, references, TheScene().title, false, false);
        state.EndScriptGUI();
        GUIClip::EndScriptGUI(*state.currentEvent);
        return state.currentEvent->type == kInputEventUsed;
    }
    GUIControlIDList& GetGUIControlIDList() override { return m_IDs; }

private:
    GUIControlIDList m_IDs;
};

// Runs the window's content. The button's rectangle is relative to the window, so its corner (50,
// 100) lands at (150, 200) on the screen. DoButton returns true on a click, and counting instead
// of setting a flag exposes a click reported twice.
void WindowCallback(GUIWindow&, GUIState& state)
{
    Scene& scene = TheScene();
    if (GUI::DoButton(state, kButtonRect, scene.label, scene.buttonStyle)) {
        ++scene.clicks;
        std::printf("button clicked\n");
    }
}

struct Pixel {
    int r, g, b;
};

// Returns 1 so that the caller can add up failures and report them all before it exits.
int Fail(const char* what)
{
    std::fprintf(stderr, "failed: %s\n", what);
    return 1;
}

class GUIWindowButtonEndToEndTest : public ShellViewTest {
protected:
    // Ends the process through std::exit and does not return, so it has to run inside the exit
    // test below. Its checks report through stderr and the exit code.
    void RunScene()
    {
        // The engine start changes the working folder: the PNG goes to the test's own.
        char folder[4096];
        const std::string pngPath = std::string(getcwd(folder, sizeof(folder)) != nullptr ? folder : ".") +
                                    "/GUIWindowButton.png";
        StartApplication(Profile("iphone4"));
        controller->LaunchViews();
        ResetTouchSlots();
        ResetTouchMouseEmulation();
        // The order matters: the engine starts without graphics, then a context is made current
        // and the target created, then the device is installed, and only then does the engine's
        // graphics start.
        StartEngineWithoutGraphics(ORVEL_TEST_BUNDLE_DIR);
        std::unique_ptr<EAGLContext> context = MakeCurrentGLES2Context();
        GLESOffscreenFramebuffer target;
        target.Create(kWidth, kHeight, GLESOffscreenFramebuffer::kNoDepth);
        SetGfxDevice(CreateGLESDevice(2, 512));
        StartEngineGraphics();
        // Bound again after the graphics start, and once more in each frame, so that drawing lands
        // in this target even if another framebuffer was bound meanwhile.
        target.Bind();

        Scene& scene = TheScene();
        scene.windowStyle.m_States[GUIStyle::kNormal].m_Background = SolidTexture(40, 60, 200)->GetInstanceID();
        scene.windowStyle.m_States[GUIStyle::kNormal].m_TextColor = ColorRGBA(1, 1, 1, 1);
        scene.windowStyle.m_Alignment = 1;
        scene.buttonStyle.m_States[GUIStyle::kNormal].m_Background = SolidTexture(200, 200, 40)->GetInstanceID();
        scene.buttonStyle.m_States[GUIStyle::kNormal].m_TextColor = ColorRGBA(0, 0, 0, 1);
        scene.buttonStyle.m_Alignment = 4;
        scene.title.text = UTF16String("Window");
        scene.label.text = UTF16String("Click");
        // Works on a copy of the current services, so the entries not replaced here keep their
        // functions.
        GUIServices services = GetGUIServices();
        services.targetSize = [](int* width, int* height) {
            *width = kWidth;
            *height = kHeight;
        };
        services.callWindowFunction = WindowCallback;
        // The references are plain numbers made up by this test, so there is nothing to release.
        services.releaseScriptReference = [](uint32_t) {};
        services.styleOfReference = [](uint32_t handle) -> const GUIStyle* {
            return handle == kWindowStyleReference ? &TheScene().windowStyle : nullptr;
        };
        SetGUIServices(services);
        WindowListener listener;
        // The listener is a local registered by reference. It stays valid because std::exit does
        // not destroy the locals of this function.
        GetGUIManager().AddGUIListener(listener);

        // The button spans pixels (150, 200) to (450, 280): points (75, 100) to (225, 140).
        TouchSource source;
        // The tap at (150, 120) points is pixel (300, 240), well inside the button. It goes down
        // in frame 1 and up in frame 3.
        source.SetEntries(ParseTouchScript("1 0 began 150 120\n3 0 ended 150 120\n", "tap"));
        GfxDevice& device = *GetGfxDevice();
        // Two more frames follow the release, so a repeated click would be counted and the
        // captured picture shows the button after the tap.
        for (int frame = 1; frame <= 5; ++frame) {
            // The queue is emptied before delivery, so an event of an earlier frame is not sent a
            // second time.
            GetInputEventQueue().Clear();
            source.DeliverFrame(controller->orvelView(), unsigned(frame), 0.1 * frame);
            EndTouchFrame();
            // Events go out before the repaint, so the picture shows their effect in the same
            // frame.
            GetGUIManager().SendQueuedEvents();
            target.Bind();
            device.SetViewport(0, 0, kWidth, kHeight);
            const float black[4] = {0, 0, 0, 1};
            device.Clear(kGfxClearColor, black, 1.0f, 0);
            GetGUIManager().Repaint();
        }
        std::vector<uint8_t> bottomUp(size_t(kWidth) * kHeight * 4);
        device.CaptureScreenshot(0, 0, kWidth, kHeight, bottomUp.data());
        PixelImage image(kWidth, kHeight, kWidth * 4, kTexFormatRGBA32, bottomUp.data());
        SaveImageAsPNGFile(image, EngineString(pngPath.c_str()));
        // Takes coordinates from the top, as the GUI does, and turns the row around because the
        // capture starts at the bottom: y 0 reads row 959.
        auto at = [&](int x, int y) {
            const uint8_t* p = &bottomUp[(size_t(kHeight - 1 - y) * kWidth + size_t(x)) * 4];
            return Pixel{p[0], p[1], p[2]};
        };
        int failures = 0;
        if (scene.clicks != 1)
            failures += Fail("the tap clicks the button once");
        // Inside the window but left of the button and below it, so the window's blue (40, 60,
        // 200) must show. The limits leave room for small colour differences.
        const Pixel window = at(120, 380);
        if (!(window.b > 150 && window.r < 90))
            failures += Fail("the window's frame is drawn");
        // Close to the button's lower left corner, away from the label in its middle, so it shows
        // the plain yellow (200, 200, 40).
        const Pixel button = at(160, 270);
        if (!(button.r > 150 && button.g > 150 && button.b < 90))
            failures += Fail("the button is drawn inside the window");
        const Pixel outside = at(50, 50);
        if (outside.r != 0 || outside.g != 0 || outside.b != 0)
            failures += Fail("nothing is drawn outside the window");
        // Counts near-black pixels over the button's area. The yellow background has red at 200
        // and does not count, so they come from the black label text.
        int dark = 0;
        for (int y = 200; y < 280; ++y)
            for (int x = 150; x < 450; ++x)
                dark += at(x, y).b < 60 && at(x, y).r < 60 ? 1 : 0;
        if (dark < 30)
            failures += Fail("the button's label is drawn with the built-in font");
        std::exit(failures == 0 ? 0 : 1);
    }
};

} // namespace

TEST_F(GUIWindowButtonEndToEndTest, ATapClicksAButtonInAWindowOnceAndTheFrameShowsBoth)
{
    // This style runs the test program again for the child process instead of continuing from a
    // fork, so the engine and GL start in a process of their own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunScene(), testing::ExitedWithCode(0), "");
}
