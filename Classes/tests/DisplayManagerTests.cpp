// Displays on Mesa: the display list handed to scripts, an external screen connected and
// disconnected through the system side, its surface made at the first query, its rendering
// size applied after its next present, cameras reset before its surface goes away, and
// unknown screens from scripts; the render size the player settings ask for.
#include "Classes/Orvel/DisplayManager.h"
#include "Classes/Orvel/GLView.h"
#include "Classes/Orvel/OSQueries.h"
#include "Classes/tests/ShellViewTestSupport.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UIWindow.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/TestSupport/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Runs the display manager against a started iPhone 5s shell and follows a display from connection
// to removal. A connected screen first has just an entry in the list; a script query gives it
// view, window and surface, a present applies a requested size, and a disconnect resets its
// cameras before the entry goes. Camera resets are recorded through a hook, together with the
// number of displays at that moment. The displays-changed flag is cleared by reading it, so tests
// take it before the step they want to observe.
struct CameraReset {
    RenderSurfaceBase* color;
    RenderSurfaceBase* depth;
    size_t displaysThen;
};
// Lives at file scope because the hook is a plain function with no access to the fixture; SetUp
// empties it for the next test.
std::vector<CameraReset> s_Resets;

// Stores the display count at the time of the call, which is what later proves that the reset came
// before the removal.
void RecordCameraReset(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    s_Resets.push_back({color, depth, DisplayManager::Instance()->displayCount()});
}

class DisplayManagerTest : public ShellViewTest {
protected:
    void SetUp() override
    {
        s_Resets.clear();
        SetCameraTargetResetFunction(RecordCameraReset);
        StartApplication(Profile("iphone5s"));
        controller->LaunchViews();
        ASSERT_TRUE(controller->StartGraphics());
        // Drops a change flagged during the start, so that a test sees the changes it makes
        // itself.
        TakeDisplaysChangedFlag();
    }
    void TearDown() override
    {
        // Unhooked first, so resets during the base class's teardown are not recorded.
        SetCameraTargetResetFunction(nullptr);
        ShellViewTest::TearDown();
    }
    // Scale 1 makes points and pixels equal, so the sizes in the tests can be compared directly
    // with 1280 x 720.
    static UIScreen* Connect()
    {
        return UIScreen::ConnectExternalScreen(CGRectMake(0, 0, 1280, 720), 1.0f);
    }
    DisplayManager& manager() { return *DisplayManager::Instance(); }
};

TEST_F(DisplayManagerTest, OneScreenMakesAListOfOneMainDisplay)
{
    EXPECT_EQ(1, GetDisplayCount());
    EXPECT_EQ(std::vector<UIScreen*>{UIScreen::mainScreen()}, manager().ConnectedScreens());
    EXPECT_TRUE(IsDisplayAvailable(UIScreen::mainScreen()));
    manager().updateDisplayListInOrvel();
    EXPECT_TRUE(TakeDisplaysChangedFlag());
    EXPECT_FALSE(TakeDisplaysChangedFlag()) << "taken once";

    int width = 0, height = 0;
    GetDisplaySystemResolution(UIScreen::mainScreen(), &width, &height);
    // The resolution is in pixels: the phone's 320 x 568 points at scale 2.
    EXPECT_EQ(640, width);
    EXPECT_EQ(1136, height);
    EXPECT_EQ(0, ActivateDisplay(UIScreen::mainScreen()));
}

// The player settings' target resolution, read through the shell's query, sizes the rendering
// of the 640 x 1136 main display (generation 18).
TEST_F(DisplayManagerTest, TheTargetResolutionSettingGivesTheRenderSizeOfTheMainDisplay)
{
    // The settings are shared by the whole process, so the original value is put back after the
    // loop.
    PlayerSettings& settings = GetPlayerSettings();
    const int saved = settings.targetResolution;
    struct Case {
        int setting;
        int width, height;
    } cases[] = {{0, 640, 1136}, {3, 480, 852}, {4, 640, 1136}, {5, 320, 480}, {6, 640, 960}, {7, 768, 1024}};
    for (const Case& c : cases) {
        settings.targetResolution = c.setting;
        EXPECT_EQ(c.setting, GetTargetResolutionSetting());
        int width = -1, height = -1;
        GetTargetResolutionSize(width, height);
        EXPECT_EQ(c.width, width) << "setting " << c.setting;
        EXPECT_EQ(c.height, height) << "setting " << c.setting;
    }
    settings.targetResolution = saved;
}

// The graphics start asks the screen manager for the size the target resolution gives: the main
// display's first surface renders at it into an off-screen target over the 640 x 1136 layer, and
// the engine's screen has that size.
class TargetResolutionStartTest : public ShellViewTest {};

TEST_F(TargetResolutionStartTest, GraphicsStartRendersAtTheSizeTheSettingAsksFor)
{
    struct Case {
        int setting;
        unsigned width, height;
    } cases[] = {{0, 640, 1136}, {3, 480, 852}, {5, 320, 480}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        StartApplication(Profile("iphone5s"));
        // Set after the application exists and before StartGraphics, which is where the size is
        // requested.
        GetPlayerSettings().targetResolution = c.setting;
        // Capturing begins before the views launch, so the count of 1 covers the launch as well as
        // the graphics start.
        ConsoleCapture console;
        controller->LaunchViews();
        ASSERT_TRUE(controller->StartGraphics());
        EXPECT_EQ(1, console.Count("Requesting Resolution: " + std::to_string(c.width) + "x" +
                                   std::to_string(c.height) + "\n"))
            << console.Get();
        const OrvelRenderingSurface& surface = DisplayManager::Instance()->mainDisplay()->surface;
        // The system size stays that of the layer whatever the setting; only the target size
        // follows the request.
        EXPECT_EQ(640u, surface.systemW);
        EXPECT_EQ(1136u, surface.systemH);
        EXPECT_EQ(c.width, surface.targetW);
        EXPECT_EQ(c.height, surface.targetH);
        // Both sides are booleans: setting 0 must have no target framebuffer, and settings 3 and 5
        // must have one.
        EXPECT_EQ(c.setting == 0, surface.targetFB == 0) << "an off-screen target only for another size";
        EXPECT_EQ(int(c.width), GetScreenManagerIPhone().GetWidth());
        EXPECT_EQ(int(c.height), GetScreenManagerIPhone().GetHeight());
        // Ends this pass by hand so that the next can start a new application; the framework calls
        // TearDown once more after the body.
        TearDown();
    }
}

TEST_F(DisplayManagerTest, AConnectedScreenGetsItsSurfaceOnlyWhenScriptsFirstAsk)
{
    UIScreen* external = Connect();
    EXPECT_TRUE(TakeDisplaysChangedFlag()) << "the list is refreshed";
    EXPECT_EQ(2, GetDisplayCount());
    // The main screen comes first and the external one after it.
    EXPECT_EQ((std::vector<UIScreen*>{UIScreen::mainScreen(), external}), manager().ConnectedScreens());
    DisplayConnection* display = manager().display(external);
    ASSERT_NE(nullptr, display);
    EXPECT_EQ(nullptr, display->view);
    EXPECT_EQ(nullptr, display->window);
    EXPECT_EQ(0u, display->surface.systemFB);
    EXPECT_FLOAT_EQ(1280.0f, display->screenSize.width) << "the preferred mode";
    EXPECT_EQ(UIScreenOverscanCompensationInsetApplicationFrame, external->overscanCompensation());

    RenderSurfaceBase* color = nullptr;
    // This query is what creates the view, window and surface. A null pointer for the depth buffer
    // is accepted when only colour is wanted.
    GetDisplayRenderBuffers(external, &color, nullptr);
    ASSERT_NE(nullptr, display->view);
    EXPECT_NE(nullptr, dynamic_cast<GLView*>(display->view));
    EXPECT_EQ(display->window, display->view->superview());
    EXPECT_NE(0u, display->surface.systemFB);
    EXPECT_EQ(display->surface.orvelColorBuffer, color);
    EXPECT_EQ(manager().mainDisplay()->surface.context, EAGLContext::GetCurrentContext())
        << "the main display's context is current again";

    int width = 0, height = 0;
    GetDisplaySystemResolution(external, &width, &height);
    EXPECT_EQ(1280, width);
    EXPECT_EQ(720, height);
}

TEST_F(DisplayManagerTest, AnExternalRenderingSizeTakesEffectAfterItsNextPresent)
{
    UIScreen* external = Connect();
    // The screen has no surface yet, so this call also makes one, at the full width of 1280, and
    // leaves 640 x 360 as a pending request.
    SetDisplayRenderingResolution(external, 640, 360);
    DisplayConnection* display = manager().display(external);
    EXPECT_EQ(1280u, display->surface.targetW) << "not yet";
    EXPECT_TRUE(display->needRecreateSurface);

    // The frame is presented once at the old size, and then the surface is made again at the
    // requested one; the system size keeps its 1280.
    manager().presentAllButMain();
    EXPECT_EQ(640u, display->surface.targetW);
    EXPECT_EQ(360u, display->surface.targetH);
    EXPECT_EQ(1280u, display->surface.systemW);
    EXPECT_FALSE(display->needRecreateSurface);
    EXPECT_FLOAT_EQ(640.0f, display->requestedRenderingSize.width);
    EXPECT_EQ(1u, display->surface.layer->GetPresentCount());

    // The main screen's size is the screen manager's request, applied at the next tick.
    SetDisplayRenderingResolution(UIScreen::mainScreen(), 960, 640);
    // The request was 960 x 640, but the sides come back swapped as 640 x 960 to suit the portrait
    // screen.
    int wantedW = 0, wantedH = 0;
    GetScreenManagerIPhone().GetWantedRenderingSize(wantedW, wantedH);
    EXPECT_EQ(640, wantedW) << "kept along the portrait orientation";
    EXPECT_EQ(960, wantedH);
    // The main surface is still 640 wide, as it was before the request.
    EXPECT_EQ(640u, manager().mainDisplay()->surface.targetW);
}

TEST_F(DisplayManagerTest, DisconnectingResetsTheCamerasOfItsSurfaceBeforeItGoes)
{
    UIScreen* external = Connect();
    RenderSurfaceBase* color = nullptr;
    RenderSurfaceBase* depth = nullptr;
    // Makes the surface and keeps its buffers for comparison; without one the disconnect would
    // have no camera to reset.
    GetDisplayRenderBuffers(external, &color, &depth);
    // Takes the flag that the connection raised, so the check further down sees the disconnect's
    // own.
    TakeDisplaysChangedFlag();

    UIScreen::DisconnectScreen(external);
    ASSERT_EQ(1u, s_Resets.size());
    EXPECT_EQ(color, s_Resets[0].color);
    EXPECT_EQ(depth, s_Resets[0].depth);
    EXPECT_EQ(2u, s_Resets[0].displaysThen) << "while the display still exists";
    EXPECT_EQ(1, GetDisplayCount());
    EXPECT_TRUE(TakeDisplaysChangedFlag());
    EXPECT_EQ(std::vector<UIScreen*>{UIScreen::mainScreen()}, manager().ConnectedScreens());

    // A display that never had a surface resets no camera.
    UIScreen::DisconnectScreen(Connect());
    // Still the single entry from the first screen: this one was disconnected before a query could
    // give it a surface.
    EXPECT_EQ(1u, s_Resets.size());
}

TEST_F(DisplayManagerTest, UnknownScreensOnlyRefreshTheListOrAreReportedToScripts)
{
    // Its address serves as a screen pointer that matches no connected display.
    int notAScreen = 0;
    // Posted directly, since there is no real screen to disconnect; the manager refreshes its list
    // and leaves its one display alone.
    NSNotificationCenter::defaultCenter().postNotification(UIScreenDidDisconnectNotification, &notAScreen);
    EXPECT_TRUE(TakeDisplaysChangedFlag());
    EXPECT_EQ(1, GetDisplayCount());
    EXPECT_TRUE(s_Resets.empty());

    ConsoleCapture log;
    int width = -1, height = -1;
    // Starts as a non-null pointer, so the null checked below must have been written by the query.
    // The sizes start at -1 for the same reason and must come back as 0.
    RenderSurfaceBase* color = reinterpret_cast<RenderSurfaceBase*>(&notAScreen);
    GetDisplaySystemResolution(&notAScreen, &width, &height);
    GetDisplayRenderBuffers(&notAScreen, &color, nullptr);
    SetDisplayRenderingResolution(&notAScreen, 10, 10);
    EXPECT_EQ(0, width);
    EXPECT_EQ(0, height);
    EXPECT_EQ(nullptr, color);
    EXPECT_FALSE(IsDisplayAvailable(&notAScreen));
    EXPECT_TRUE(log.Contains("GetDisplaySystemResolution: no display is connected for screen")) << log.Get();
    EXPECT_TRUE(log.Contains("SetDisplayRenderingResolution: no display is connected for screen"));
}

TEST_F(DisplayManagerTest, ASecondInitializeIsReportedAndKeepsTheManager)
{
    DisplayManager* first = DisplayManager::Instance();
    ConsoleCapture log;
    // The start in SetUp has already made the manager, so this call must keep that object and log
    // a message.
    DisplayManager::Initialize();
    EXPECT_EQ(first, DisplayManager::Instance());
    EXPECT_TRUE(log.Contains("[DisplayManager Initialize] called after creating handler")) << log.Get();
}
}
