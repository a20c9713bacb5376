// The basic controls in orvel-player: a script's label, box, button, toggle and texture drawn with
// the built-in skin (the screenshot shows the box's and the button's backgrounds, the label's
// glyphs and the texture's colour), a tap on the button clicks it once and a tap on the toggle
// flips it; images drawn to fit, cropped and as squares, and no image.
#include "Scripting/Engine/tests/PlayerRun/GUIPlayerRun.h"

#include <algorithm>
#include <cstdlib>

namespace {
using GUIPlayerRun::GUIPlayerRunTest;
using GUIPlayerRun::Pixel;
using GUIPlayerRun::Text;

bool Near(const Pixel& pixel, int r, int g, int b, int tolerance = 12)
{
    return std::abs(pixel.r - r) <= tolerance && std::abs(pixel.g - g) <= tolerance && std::abs(pixel.b - b) <= tolerance;
}

class GUIControlsPlayerRunTest : public GUIPlayerRunTest {
protected:
    void SetUp() override
    {
        MakeFolder();
        ASSERT_TRUE(GUIPlayerRun::WriteSwatch(PathOf("swatch.png"), 8, 8, 230, 30, 200));
        MakeBundle({{"BasicControlsProbe", "  swatch = ref(1000)\n"}},
                   "object 1000 Texture2D image(\"swatch.png\")\n  m_Name = \"Swatch\"\n");
    }
};

TEST_F(GUIControlsPlayerRunTest, TheBuiltinSkinDrawsEveryControl)
{
    const std::string output = RunPlayer(4, "-screenshot 4:'" + PathOf("controls.png") + "'");
    GUIPlayerRun::Image image;
    ASSERT_TRUE(GUIPlayerRun::ReadImage(PathOf("controls.png"), image)) << output;
    const Pixel background = image.At(620, 1100);
    EXPECT_TRUE(Near(background, 26, 102, 26)) << Text(background);
    // The box's panel, away from its text, and the button's shaded body.
    const Pixel box = image.At(120, 280);
    EXPECT_FALSE(Near(box, background.r, background.g, background.b, 20)) << Text(box);
    EXPECT_LT(box.g, 80) << "the panel covers the background: " << Text(box);
    const Pixel buttonTop = image.At(60, 370);
    const Pixel buttonBottom = image.At(60, 470);
    EXPECT_TRUE(buttonTop.r == buttonTop.g && buttonTop.r > 60) << Text(buttonTop);
    EXPECT_GT(buttonTop.r, buttonBottom.r + 10) << "shaded from top to bottom: " << Text(buttonTop) << " "
                                                << Text(buttonBottom);
    // The texture in its colour.
    EXPECT_TRUE(Near(image.At(530, 420), 230, 30, 200)) << Text(image.At(530, 420));
    // The label's glyphs: light pixels in its row.
    int glyphPixels = 0;
    for (int y = 40; y < 100; ++y)
        for (int x = 40; x < 300; ++x)
            if (image.At(x, y).r > 150 && image.At(x, y).b > 150)
                ++glyphPixels;
    EXPECT_GT(glyphPixels, 30) << "the label's text is drawn";
}

TEST_F(GUIControlsPlayerRunTest, ATapClicksTheButtonOnceAndAnotherFlipsTheToggle)
{
    const std::string touches = WriteFile("taps.touch", "3 0 began 120 210\n5 0 ended 120 210\n"
                                                        "8 0 began 60 275\n10 0 ended 60 275\n");
    const std::string output = RunPlayer(14, "-touchScript '" + touches + "'");
    const std::vector<std::string> lines = GUIPlayerRun::TraceLines(output);
    const std::string seen = GUIPlayerRun::Joined(lines);
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), "clicked 1")) << output;
    EXPECT_EQ(lines.end(), std::find(lines.begin(), lines.end(), "clicked 2")) << output;
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), "toggle True")) << output;
    EXPECT_EQ(lines.end(), std::find(lines.begin(), lines.end(), "toggle False")) << output;
}

class GUITextureFitPlayerRunTest : public GUIPlayerRunTest {
};

TEST_F(GUITextureFitPlayerRunTest, ImagesFitAndCropAsTheirShapeAndAMissingOneDrawsNothing)
{
    MakeFolder();
    ASSERT_TRUE(GUIPlayerRun::WriteBandsPNG(PathOf("bands.png")));
    MakeBundle({{"TextureFitProbe", "  bands = ref(1000)\n"}},
               "object 1000 Texture2D image(\"bands.png\")\n  m_Name = \"Bands\"\n");
    const std::string output = RunPlayer(3, "-screenshot 3:'" + PathOf("fit.png") + "'");
    GUIPlayerRun::Image image;
    ASSERT_TRUE(GUIPlayerRun::ReadImage(PathOf("fit.png"), image)) << output;
    const Pixel background = image.At(620, 1100);
    // Fitted: the image's own shape in the middle of the square (rows 90 to 190), all four bands.
    EXPECT_TRUE(Near(image.At(140, 60), background.r, background.g, background.b, 4)) << Text(image.At(140, 60));
    EXPECT_TRUE(Near(image.At(140, 220), background.r, background.g, background.b, 4)) << Text(image.At(140, 220));
    EXPECT_TRUE(Near(image.At(65, 140), 255, 0, 0, 30)) << Text(image.At(65, 140));
    EXPECT_TRUE(Near(image.At(215, 140), 255, 255, 255, 30)) << Text(image.At(215, 140));
    // Cropped: the middle half of the image (the green and blue bands) over the whole square.
    EXPECT_TRUE(Near(image.At(340, 50), 0, 255, 0, 30)) << Text(image.At(340, 50));
    EXPECT_TRUE(Near(image.At(460, 230), 0, 0, 255, 30)) << Text(image.At(460, 230));
    // Taken as square: a square in the middle of the wide rectangle.
    EXPECT_TRUE(Near(image.At(60, 350), background.r, background.g, background.b, 4)) << Text(image.At(60, 350));
    EXPECT_TRUE(Near(image.At(100, 350), 255, 0, 0, 30)) << Text(image.At(100, 350));
    EXPECT_TRUE(Near(image.At(180, 350), 255, 255, 255, 30)) << Text(image.At(180, 350));
    // No image: a warning each repaint and nothing drawn.
    EXPECT_NE(std::string::npos, output.find("null texture passed to GUI.DrawTexture")) << output;
    EXPECT_TRUE(Near(image.At(400, 400), background.r, background.g, background.b, 4)) << Text(image.At(400, 400));
}

}  // namespace
