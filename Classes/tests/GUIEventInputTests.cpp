// Touches reach the GUI's input event queue through the touch-to-mouse emulation as pointer
// events in GUI coordinates: origin top left, y down, drags moving the way the finger moves.
#include "Classes/Orvel/TouchFrame.h"
#include "Classes/Orvel/TouchInput.h"
#include "Classes/Orvel/TouchMouseEmulation.h"
#include "Classes/tests/ShellViewTestSupport.h"
#include "Classes/UI/OrvelView.h"
#include "Classes/UI/TouchScript.h"
#include "Runtime/IMGUI/InputEventQueue.h"
#include "Runtime/Player/GUIPlayerServices.h"
#include "Runtime/Player/ShellInputTarget.h"

#include <gtest/gtest.h>

namespace {
// Plays a touch script into the view and reads what arrives in the GUI's event queue. Frame
// delivers one script frame, closes it and returns copies of the queued events. The touch slots,
// the mouse emulation and the queue are shared by the process, so the fixture resets them before
// and after a test.
class GUIEventInputTest : public ShellViewTest {
protected:
    void SetUp() override
    {
        StartApplication(Profile("iphone4"));
        controller->LaunchViews();
        ResetTouchSlots();
        ResetTouchMouseEmulation();
        SetShellInputTarget(&input);
        SetShellInputEventQueue(&queueTarget);
        GetInputEventQueue().Clear();
    }
    void TearDown() override
    {
        // Both targets are members of the fixture and are detached before it is destroyed.
        SetShellInputTarget(nullptr);
        SetShellInputEventQueue(nullptr);
        GetInputEventQueue().Clear();
        ResetTouchSlots();
        ResetTouchMouseEmulation();
        ShellViewTest::TearDown();
    }
    /// Runs one frame of the script; the GUI events it queued.
    std::vector<InputEvent> Frame(TouchSource& source, int frame)
    {
        // Emptied first, so the result holds the events of this frame and none from the one
        // before.
        GetInputEventQueue().Clear();
        source.DeliverFrame(controller->orvelView(), unsigned(frame), 0.1 * frame);
        EndTouchFrame();
        std::vector<InputEvent> events;
        for (int i = 0; i < GetInputEventQueue().GetCount(); ++i)
            events.push_back(GetInputEventQueue().GetEvent(i));
        return events;
    }
    RecordingShellInputTarget input;
    GUIEventQueueShellTarget queueTarget;
};
}

TEST_F(GUIEventInputTest, ADragDownTheScreenIsQueuedTopDownWithAPositiveDelta)
{
    // Points of the 320 x 480 view; the GUI counts the 640 x 960 pixels from the top.
    TouchSource source;
    // A line gives frame, touch, phase and position in points. At scale 2, (100, 100) becomes
    // (200, 200) in the GUI.
    source.SetEntries(ParseTouchScript("1 0 began 100 100\n2 0 moved 100 150\n3 0 moved 90 150\n"
                                       "4 0 ended 90 150\n",
                                       "drag"));
    std::vector<InputEvent> down = Frame(source, 1);
    ASSERT_EQ(2u, down.size());
    // A move to the new position comes before the press.
    EXPECT_EQ(kInputEventMouseMove, down[0].type);
    EXPECT_EQ(kInputEventMouseDown, down[1].type);
    EXPECT_EQ(Vector2f(200.0f, 200.0f), down[1].mousePosition);
    EXPECT_EQ(0, down[1].button);
    EXPECT_EQ(1.0f, down[1].pressure);
    EXPECT_EQ(1, down[1].clickCount);

    std::vector<InputEvent> dragDown = Frame(source, 2);
    ASSERT_EQ(1u, dragDown.size());
    EXPECT_EQ(kInputEventMouseDrag, dragDown[0].type);
    EXPECT_EQ(Vector2f(200.0f, 300.0f), dragDown[0].mousePosition);
    // 50 points down the screen are 100 pixels, positive because y grows downwards.
    EXPECT_EQ(Vector2f(0.0f, 100.0f), dragDown[0].delta);

    std::vector<InputEvent> dragLeft = Frame(source, 3);
    ASSERT_EQ(1u, dragLeft.size());
    // From x 100 to 90 is 10 points to the left, so -20 pixels.
    EXPECT_EQ(Vector2f(-20.0f, 0.0f), dragLeft[0].delta);

    std::vector<InputEvent> up = Frame(source, 4);
    ASSERT_EQ(2u, up.size());
    EXPECT_EQ(kInputEventMouseUp, up[0].type);
    EXPECT_EQ(Vector2f(180.0f, 300.0f), up[0].mousePosition);
    EXPECT_EQ(kInputEventMouseUp, up[1].type);
    // The second release sits at the largest float value, far outside the screen.
    EXPECT_EQ(3.4028235e38f, up[1].mousePosition.x);
}
