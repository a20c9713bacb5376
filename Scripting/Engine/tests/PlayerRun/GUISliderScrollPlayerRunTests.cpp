// A slider and a scroll view in orvel-player: a touch script drags the slider's thumb to the middle
// of its track and the scroll view's bar thumb down by a third of the content; the screenshots show
// the thumb there and the content moved and clipped to the view.
#include "Scripting/Engine/tests/PlayerRun/GUIPlayerRun.h"

#include <algorithm>
#include <cstdlib>

namespace {
using GUIPlayerRun::GUIPlayerRunTest;
using GUIPlayerRun::Pixel;
using GUIPlayerRun::Same;
using GUIPlayerRun::Text;

bool Near(const Pixel& pixel, int r, int g, int b, int tolerance)
{
    return std::abs(pixel.r - r) <= tolerance && std::abs(pixel.g - g) <= tolerance && std::abs(pixel.b - b) <= tolerance;
}

class GUISliderScrollPlayerRunTest : public GUIPlayerRunTest {
};

// GUI pixels; touch points are half as many. The slider's track is x 40 to 440 at y 100 (12 high);
// its 14-wide thumb starts at x 39 and moves 3.88 pixels a unit, so a drag of 194 from its middle
// (46) brings it to 50, centred on the track's middle (240). The scroll view at (40, 300), 300 x 300,
// shows 900 of content beside a vertical bar at x 325 whose 108-high thumb moves 0.32 pixels a unit:
// a drag of 96 scrolls by 300, from the red third to the green one.
TEST_F(GUISliderScrollPlayerRunTest, TheSlidersThumbAndTheViewsContentFollowTheirDrags)
{
    MakeFolder();
    ASSERT_TRUE(GUIPlayerRun::WriteSwatch(PathOf("red.png"), 8, 8, 220, 30, 30));
    ASSERT_TRUE(GUIPlayerRun::WriteSwatch(PathOf("green.png"), 8, 8, 30, 220, 30));
    ASSERT_TRUE(GUIPlayerRun::WriteSwatch(PathOf("blue.png"), 8, 8, 30, 30, 220));
    MakeBundle({{"SliderScrollProbe", "  red = ref(1000)\n  green = ref(1001)\n  blue = ref(1002)\n"}},
               "object 1000 Texture2D image(\"red.png\")\n  m_Name = \"Red\"\n"
               "object 1001 Texture2D image(\"green.png\")\n  m_Name = \"Green\"\n"
               "object 1002 Texture2D image(\"blue.png\")\n  m_Name = \"Blue\"\n");
    const std::string touches = WriteFile("drags.touch", "3 0 began 23 53\n5 0 moved 70 53\n7 0 moved 120 53\n"
                                                         "9 0 ended 120 53\n"
                                                         "12 0 began 166 177\n14 0 moved 166 200\n16 0 moved 166 225\n"
                                                         "18 0 ended 166 225\n");
    const std::string output = RunPlayer(22, "-touchScript '" + touches + "' -screenshot 2:'" + PathOf("before.png") +
                                                 "' -screenshot 22:'" + PathOf("after.png") + "'");
    const std::vector<std::string> lines = GUIPlayerRun::TraceLines(output);
    auto last = [&lines](const std::string& prefix) {
        for (auto line = lines.rbegin(); line != lines.rend(); ++line)
            if (line->compare(0, prefix.size(), prefix) == 0)
                return *line;
        return std::string();
    };
    EXPECT_EQ("slider 50", last("slider ")) << output;
    EXPECT_EQ("scroll 0 300", last("scroll ")) << output;

    GUIPlayerRun::Image before, after;
    ASSERT_TRUE(GUIPlayerRun::ReadImage(PathOf("before.png"), before)) << output;
    ASSERT_TRUE(GUIPlayerRun::ReadImage(PathOf("after.png"), after)) << output;
    const Pixel background = before.At(620, 1100);
    // The thumb left the track's start for its middle.
    const Pixel trackBefore = before.At(240, 106);
    const Pixel thumbBefore = before.At(46, 106);
    EXPECT_FALSE(Same(trackBefore, thumbBefore, 10)) << Text(trackBefore) << " " << Text(thumbBefore);
    EXPECT_TRUE(Same(after.At(240, 106), thumbBefore, 10)) << Text(after.At(240, 106));
    EXPECT_TRUE(Same(after.At(46, 106), trackBefore, 10)) << Text(after.At(46, 106));
    // The view showed the red third and shows the green one, the rest clipped away.
    for (const int y : {310, 450, 590}) {
        EXPECT_TRUE(Near(before.At(150, y), 220, 30, 30, 30)) << y << ": " << Text(before.At(150, y));
        EXPECT_TRUE(Near(after.At(150, y), 30, 220, 30, 30)) << y << ": " << Text(after.At(150, y));
    }
    for (const GUIPlayerRun::Image* image : {&before, &after}) {
        EXPECT_TRUE(Same(image->At(150, 620), background, 4)) << "below the view: " << Text(image->At(150, 620));
        EXPECT_TRUE(Same(image->At(150, 290), background, 4)) << "above the view: " << Text(image->At(150, 290));
    }
    // The bar's thumb moved down with the content.
    EXPECT_FALSE(Same(before.At(332, 354), after.At(332, 354), 10)) << Text(before.At(332, 354));
    EXPECT_TRUE(Same(before.At(332, 354), after.At(332, 450), 10)) << Text(after.At(332, 450));
}

}  // namespace
