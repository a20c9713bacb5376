// A window's input as the device's: the left button's press, drag and release are one finger in
// the view's points (the places given on the picture, 0 to 1), and Escape is the back key.
#include "Classes/Orvel/TouchFrame.h"
#include "Classes/Orvel/TouchInput.h"
#include "Classes/Orvel/TouchMouseEmulation.h"
#include "Classes/tests/ShellViewTestSupport.h"
#include "Classes/UI/OrvelView.h"
#include "Classes/UI/TouchScript.h"
#include "Classes/UI/WindowInput.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Player/ShellInputTarget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
class WindowInputTest : public ShellTouchTest {
protected:
    /// One frame of window input; the frame's touches as "phase@x,y" in the view's points.
    std::string Frame(const std::vector<GLWindowInput>& frameInput)
    {
        ++frame;
        window.Deliver(frameInput, controller->orvelView(), source, 0.1 * frame);
        EndTouchFrame();
        std::string seen;
        for (int i = 0; i < GetFrameTouchCount(); ++i) {
            OrvelTouchValue touch;
            GetFrameTouch(i, touch);
            seen += FormatString("%d@%g,%g ", touch.phase, touch.rawPosition[0], touch.rawPosition[1]);
        }
        return seen;
    }
    TouchSource source;
    WindowInput window;
    int frame = 0;
};

const GLWindowInputEvent::Kind kDown = GLWindowInputEvent::kPointerDown;
const GLWindowInputEvent::Kind kMove = GLWindowInputEvent::kPointerMove;
const GLWindowInputEvent::Kind kUp = GLWindowInputEvent::kPointerUp;
}

// The iPhone 4's view is 320 x 480 points.
TEST_F(WindowInputTest, ThePressDragAndReleaseOfTheButtonAreOneFingerInTheViewsPoints)
{
    EXPECT_EQ("0@160,120 ", Frame({{kDown, 0.5f, 0.25f}}));
    EXPECT_EQ("1@240,240 ", Frame({{kMove, 0.6f, 0.4f}, {kMove, 0.75f, 0.5f}}));
    EXPECT_EQ("2@240,240 ", Frame({}));
    // Released off the picture: at its edge.
    EXPECT_EQ("3@320,0 ", Frame({{kUp, 1.5f, -0.2f}}));
    EXPECT_EQ("", Frame({}));
    // A click within one frame: began in it, ended in the next.
    EXPECT_EQ("0@32,48 ", Frame({{kDown, 0.1f, 0.1f}, {kUp, 0.1f, 0.1f}}));
    EXPECT_EQ("3@32,48 ", Frame({}));
    EXPECT_EQ("", Frame({}));
    // A press, a drag and a release quicker than a frame: the press where it was made, the
    // drag's moves together, the release.
    EXPECT_EQ("0@32,240 ", Frame({{kDown, 0.1f, 0.5f}, {kMove, 0.2f, 0.5f}, {kMove, 0.5f, 0.5f}, {kUp, 0.5f, 0.5f}}));
    EXPECT_EQ("1@160,240 ", Frame({}));
    EXPECT_EQ("3@160,240 ", Frame({}));
    EXPECT_FALSE(input.IsKeyDown(kMouseButtonKeyCode0)) << "the emulated mouse button is up again";
}

TEST_F(WindowInputTest, APressOffThePictureIsNoTouchNorAreItsDragAndRelease)
{
    EXPECT_EQ("", Frame({{kDown, 0.5f, -0.1f}, {kMove, 0.5f, 0.5f}}));
    EXPECT_EQ("", Frame({{kUp, 0.5f, 0.5f}}));
    EXPECT_EQ("", Frame({{kMove, 0.5f, 0.5f}}));
    EXPECT_EQ("0@0,480 ", Frame({{kDown, 0.0f, 1.0f}})) << "the picture's edges are on it";
}

TEST_F(WindowInputTest, TheBackKeyIsEscapeAndAPressAndReleaseInOneFrameAreSeenInTwo)
{
    Frame({{GLWindowInputEvent::kBackKeyDown, 0.0f, 0.0f}, {GLWindowInputEvent::kBackKeyUp, 0.0f, 0.0f}});
    EXPECT_TRUE(input.IsKeyDown(kEscapeKeyCode));
    Frame({});
    EXPECT_FALSE(input.IsKeyDown(kEscapeKeyCode));
    Frame({{GLWindowInputEvent::kBackKeyDown, 0.0f, 0.0f}});
    EXPECT_TRUE(input.IsKeyDown(kEscapeKeyCode));
    Frame({});
    EXPECT_TRUE(input.IsKeyDown(kEscapeKeyCode)) << "held";
}
