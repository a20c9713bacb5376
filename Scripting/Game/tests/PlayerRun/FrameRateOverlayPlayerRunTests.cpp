// The frame-rate overlay in orvel-player, on the simulated clock: its window at (10, 10, 75, 50)
// tinted green at 30 frames a second and red at 20, its text drawn inside, dragged by a touch
// script to where it stays, and the game's time scale left alone.
#include "Scripting/Engine/tests/PlayerRun/GUIPlayerRun.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {
using GUIPlayerRun::GUIPlayerRunTest;
using GUIPlayerRun::Pixel;

class FrameRateOverlayPlayerRunTest : public GUIPlayerRunTest {
protected:
    void MakeOverlayBundle(int frameRate)
    {
        MakeBundle({{"FrameRateOverlay", "", "Game.dll", ""},
                    {"FrameRateOverlayProbe", "  frameRate = " + std::to_string(frameRate) + "\n",
                     "GamePlayerRunScripts.dll", "GamePlayerRun"}});
    }

    // The probe's line of the frame.
    static std::string FrameLine(const std::vector<std::string>& lines, int frame)
    {
        const std::string prefix = "frame " + std::to_string(frame) + " ";
        const auto found = std::find_if(lines.begin(), lines.end(),
                                        [&](const std::string& line) { return line.compare(0, prefix.size(), prefix) == 0; });
        return found == lines.end() ? "" : found->substr(prefix.size());
    }
};

enum class Tint { Green, Red };

// The window's pixels all lean to the tint (its dark body only a little, the camera's green showing
// through it); some, its text in the tint's full colour, stand out of the window's own colour.
void ExpectTintedWindowWithText(const GUIPlayerRun::Image& image, int left, int top, Tint tint, const char* run)
{
    int leaning = 0, total = 0, textPixels = 0, tintedTextPixels = 0;
    const Pixel corner = image.At(left + 4, top + 4);
    for (int y = top + 2; y < top + 48; ++y)
        for (int x = left + 2; x < left + 73; ++x) {
            const Pixel pixel = image.At(x, y);
            ++total;
            const int lead = tint == Tint::Green ? pixel.g - std::max(pixel.r, pixel.b) : pixel.r - std::max(pixel.g, pixel.b);
            if (lead > 5)
                ++leaning;
            if (std::abs(pixel.r - corner.r) + std::abs(pixel.g - corner.g) + std::abs(pixel.b - corner.b) > 90)
                ++textPixels;
            if (lead > 150)
                ++tintedTextPixels;
        }
    EXPECT_GT(leaning, total * 9 / 10) << run << ": " << leaning << " of " << total << " pixels lean to the tint";
    EXPECT_GT(textPixels, 20) << run << ": the rate's text is drawn inside the window";
    EXPECT_LT(textPixels, total / 2) << run;
    EXPECT_GT(tintedTextPixels, 10) << run << ": the text is tinted too";
}

TEST_F(FrameRateOverlayPlayerRunTest, AtThirtyFramesASecondTheWindowIsGreenAndAtTwentyRed)
{
    struct Case {
        int frameRate;
        Tint tint;
        const char* text;
    };
    for (const Case& c : {Case{30, Tint::Green, "30.0"}, Case{20, Tint::Red, "20.0"}}) {
        if (!m_Folder.empty() && !HasFailure())
            std::filesystem::remove_all(m_Folder);
        m_Folder.clear();
        MakeOverlayBundle(c.frameRate);
        // The first measurement, half a second after the start, still counts the start-up's
        // shorter frames; the second, a second after it, only frames of the rate asked for.
        const std::string output = RunPlayer(45, "-screenshot 45:'" + PathOf("rate.png") + "'");
        const std::vector<std::string> lines = GUIPlayerRun::TraceLines(output);
        EXPECT_EQ("window 10 10 75 50 text -- timeScale 1", FrameLine(lines, 1)) << output;
        EXPECT_EQ("window 10 10 75 50 text " + std::string(c.text) + " timeScale 1", FrameLine(lines, 45)) << output;
        GUIPlayerRun::Image image;
        ASSERT_TRUE(GUIPlayerRun::ReadImage(PathOf("rate.png"), image)) << output;
        ExpectTintedWindowWithText(image, 10, 10, c.tint, c.text);
        // Outside the window only the camera's background.
        const Pixel background = image.At(300, 600);
        const Pixel right = image.At(95, 30), below = image.At(40, 70);
        EXPECT_EQ(background.g, right.g) << c.text;
        EXPECT_EQ(background.g, below.g) << c.text;
    }
}

// Touch points are half GUI pixels: the window is pressed at (40, 30) and moved by (100, 80).
TEST_F(FrameRateOverlayPlayerRunTest, ADraggedWindowStaysWhereItWasDropped)
{
    MakeOverlayBundle(30);
    const std::string touches = WriteFile("drag.touch", "34 0 began 20 15\n36 0 moved 45 35\n38 0 moved 70 55\n"
                                                        "40 0 ended 70 55\n");
    const std::string output = RunPlayer(50, "-touchScript '" + touches + "' -screenshot 50:'" + PathOf("dropped.png") + "'");
    const std::vector<std::string> lines = GUIPlayerRun::TraceLines(output);
    EXPECT_EQ("window 10 10 75 50 text 30.0 timeScale 1", FrameLine(lines, 33)) << output;
    EXPECT_EQ("window 110 90 75 50 text 30.0 timeScale 1", FrameLine(lines, 41)) << output;
    EXPECT_EQ("window 110 90 75 50 text 30.0 timeScale 1", FrameLine(lines, 50)) << output;
    GUIPlayerRun::Image image;
    ASSERT_TRUE(GUIPlayerRun::ReadImage(PathOf("dropped.png"), image)) << output;
    ExpectTintedWindowWithText(image, 110, 90, Tint::Green, "dropped");
    EXPECT_EQ(image.At(300, 600).g, image.At(40, 30).g) << "nothing is left where the window was";
}

}  // namespace
