// A window built with the automatic layout in orvel-player: a touch script drags it by its title
// and taps its second button; the screenshots before and after show its buttons moved by the drag
// and nothing left where it was.
#include "Scripting/Engine/tests/PlayerRun/GUIPlayerRun.h"

#include <algorithm>
#include <cstdlib>

namespace {
using GUIPlayerRun::GUIPlayerRunTest;
using GUIPlayerRun::Pixel;
using GUIPlayerRun::Same;
using GUIPlayerRun::Text;

class GUIWindowPlayerRunTest : public GUIPlayerRunTest {
};

// The window starts at (100, 200), 360 x 240 GUI pixels; its buttons fill its width inside the
// padding of 8 from y 20 (first) and 84 (second), 60 high. Touch points are half GUI pixels: the
// title is pressed at (280, 210) and dragged by (50, 30), then the second button is tapped where it
// moved to, at (330, 344).
TEST_F(GUIWindowPlayerRunTest, ALayoutWindowDraggedByItsTitleMovesAndItsSecondButtonClicks)
{
    MakeBundle({{"LayoutWindowProbe", ""}});
    const std::string touches = WriteFile("drag.touch", "3 0 began 140 105\n5 0 moved 152 112\n6 0 moved 165 120\n"
                                                        "8 0 ended 165 120\n"
                                                        "11 0 began 165 172\n13 0 ended 165 172\n");
    const std::string output = RunPlayer(17, "-touchScript '" + touches + "' -screenshot 2:'" + PathOf("before.png") +
                                                 "' -screenshot 17:'" + PathOf("after.png") + "'");
    const std::vector<std::string> lines = GUIPlayerRun::TraceLines(output);
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), "button Second")) << output;
    EXPECT_EQ(0, std::count(lines.begin(), lines.end(), "button First")) << output;
    EXPECT_EQ("window at 150 230", lines.empty() ? "" : *std::find_if(lines.rbegin(), lines.rend(), [](const std::string& line) {
        return line.compare(0, 10, "window at ") == 0;
    })) << output;

    GUIPlayerRun::Image before, after;
    ASSERT_TRUE(GUIPlayerRun::ReadImage(PathOf("before.png"), before)) << output;
    ASSERT_TRUE(GUIPlayerRun::ReadImage(PathOf("after.png"), after)) << output;
    const Pixel background = before.At(620, 1100);
    // Both buttons, corners to middle, drawn 50 right and 30 lower.
    int differentFromBackground = 0;
    for (int y = 224; y < 344; y += 6) {
        if (y >= 278 && y < 286)
            continue;
        for (int x = 112; x < 448; x += 16) {
            const Pixel was = before.At(x, y);
            const Pixel now = after.At(x + 50, y + 30);
            EXPECT_TRUE(Same(was, now, 6)) << x << "," << y << ": " << Text(was) << " then " << Text(now);
            if (!Same(was, background, 20))
                ++differentFromBackground;
        }
    }
    EXPECT_GT(differentFromBackground, 100) << "the buttons cover the background";
    // Where the window's left edge was, and above it, only the background is left.
    for (const int x : {104, 120, 140}) {
        EXPECT_TRUE(Same(after.At(x, 300), background, 4)) << Text(after.At(x, 300));
        EXPECT_FALSE(Same(before.At(x, 300), background, 20)) << Text(before.At(x, 300));
    }
    EXPECT_TRUE(Same(after.At(300, 210), background, 4)) << Text(after.At(300, 210));
}

}  // namespace
