// The player's GUI wiring: shell mouse events reach the GUI queue, the frame's end empties it, and
// the GUI draws into the screen the shell reports unless a render texture is active.
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/IMGUI/GUIServices.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/InputEventQueue.h"
#include "Runtime/Player/GUIPlayerServices.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerShellInterface.h"

#include <gtest/gtest.h>

namespace {
// Checks the GUI services that InstallGUIPlayerServices puts in place, through process-wide state:
// the shell callbacks, both event queues, the player loop hooks and the current graphics device.
// SetUp saves the callbacks before installing and empties the GUI queue, so events left by another
// test are not counted. TearDown uninstalls, puts the callbacks back and clears the device.
class GUIPlayerServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = GetPlayerShellCallbacks();
        InstallGUIPlayerServices(true);
        GetInputEventQueue().Clear();
    }
    void TearDown() override
    {
        InstallGUIPlayerServices(false);
        SetPlayerShellCallbacks(saved);
        SetGfxDevice(nullptr);
    }
    PlayerShellCallbacks saved;
};
}

TEST_F(GUIPlayerServicesTest, ShellMouseEventsAreQueuedForTheGUIAndTheFrameEndClearsThem)
{
    ASSERT_NE(nullptr, GetGUIStatePtr());
    ShellMouseEvent drag;
    drag.type = kInputEventMouseDrag;
    drag.position[0] = 10.0f;
    drag.position[1] = 20.0f;
    drag.delta[1] = 3.0f;
    drag.button = 1;
    drag.pressure = 1.0f;
    drag.clickCount = 2;
    GetShellInputEventQueue().Push(drag);
    // A default-constructed event goes into the shell queue too, yet the GUI queue must hold only
    // the drag: a count of 2 would mean that events without a mouse type get through.
    GetShellInputEventQueue().Push(ShellMouseEvent());
    ASSERT_EQ(1, GetInputEventQueue().GetCount());
    const InputEvent& queued = GetInputEventQueue().GetEvent(0);
    EXPECT_EQ(kInputEventMouseDrag, queued.type);
    EXPECT_EQ(Vector2f(10.0f, 20.0f), queued.mousePosition);
    // Only delta[1] was set above, so the x of 0 also checks the default of the untouched
    // component.
    EXPECT_EQ(Vector2f(0.0f, 3.0f), queued.delta);
    EXPECT_EQ(1, queued.button);
    EXPECT_EQ(2, queued.clickCount);

    ASSERT_NE(nullptr, GetPlayerLoopEngineHooks().ClearInputEventQueue);
    GetPlayerLoopEngineHooks().ClearInputEventQueue();
    EXPECT_EQ(0, GetInputEventQueue().GetCount());
}

TEST_F(GUIPlayerServicesTest, TheGUITargetIsTheActiveRenderTextureElseTheScreen)
{
    PlayerShellCallbacks shell;
    shell.getScreenSize = [](int* width, int* height) {
        *width = 640;
        *height = 1136;
    };
    SetPlayerShellCallbacks(shell);
    int width = 0, height = 0;
    GetGUITargetSize(width, height);
    EXPECT_EQ(640, width);
    EXPECT_EQ(1136, height);

    RecordingGfxDevice* device = new RecordingGfxDevice();
    SetGfxDevice(device);
    RenderSurfaceBase* color = device->CreateRenderColorSurface(0, 128, 64, 1, 0, 2, kRTFormatARGB32, 0);
    device->SetRenderTargets(1, &color, nullptr);
    GetGUITargetSize(width, height);
    EXPECT_EQ(128, width);
    EXPECT_EQ(64, height);
    // The texture is unbound before it is destroyed, so the device is not left with a dead surface
    // as its target.
    device->SetRenderTargets(0, nullptr, nullptr);
    device->DestroyRenderSurface(color);
}
