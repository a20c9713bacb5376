// The game played on the built Data/ by orvel-player, headless on the simulated clock: launches
// on a fresh device, chosen frames against reviewed reference images (in English and
// Portuguese), the device's stored progress verified entry by entry, and the engine's CPU time
// per frame while a screen stands still.
#include "Scripting/Game/tests/PlayThrough/GamePlaySession.h"
#include "Scripting/Game/tests/PlayThrough/ReferenceImages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {
std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

std::string TouchScript(const std::string& name)
{
    std::string text = ReadTextFile(std::string(ORVEL_TOUCH_SCRIPT_DIR) + "/" + name + ".touch");
    EXPECT_FALSE(text.empty()) << "no touch script " << name;
    return text;
}

void ExpectCleanRun(const GamePlayRun& run)
{
    EXPECT_EQ(0, run.exitCode) << run.output;
    std::vector<std::string> errors = ScriptErrors(run.output);
    EXPECT_TRUE(errors.empty()) << Joined(errors) << "\n" << run.output;
}

// The frames of a launch until the first screen stands still, and until the main menu's buttons
// are in after its first show.
const unsigned kLaunchFrames = 90;
const unsigned kMenuFrames = 290;
// The frame of the round touch script's first question with its answers usable, and of the
// results touch script's results once the score has counted up.
const unsigned kQuestionFrame = 992;
const unsigned kResultsFrame = 3292;
}

TEST(GamePlayThroughTest, LaunchesStoreOnlyProgressWhoseHashesVerifyAndCountTheirSessions)
{
    GamePlaySession session;
    const std::string suffix = BuiltProductSetting("HashSuffix");
    ASSERT_FALSE(suffix.empty()) << "the built product settings name the hash suffix";
    for (int launch = 1; launch <= 2; ++launch) {
        GamePlayOptions options;
        options.frames = kLaunchFrames;
        ExpectCleanRun(session.Play(options));
        PropertyListValue::Dictionary entries = session.Preferences();
        EXPECT_GT(CountProgressEntries(entries), 5);
        EXPECT_EQ("", Joined(UnverifiedProgressEntries(entries, suffix)));
        EXPECT_EQ(launch, entries["gq.sessionCount"].intValue());
    }
}

TEST(GamePlayThroughTest, AnAlteredStoredValueIsReportedByTheCheck)
{
    PropertyListValue::Dictionary entries;
    entries["gq.sessionCount"] = PropertyListValue::Integer(3);
    entries["ionCoun~gq.sess"] = PropertyListValue::String("not the hash");
    entries["gq.soundVolume"] = PropertyListValue::Float(0.8f);
    entries["leaderboardReportQueue"] = PropertyListValue::String("");
    std::vector<std::string> failures = UnverifiedProgressEntries(entries, "suffix");
    ASSERT_EQ(2u, failures.size()) << Joined(failures);
    EXPECT_NE(std::string::npos, failures[0].find("gq.sessionCount: the hash of \"3\""));
    EXPECT_EQ("gq.soundVolume: no hash entry", failures[1]);
    EXPECT_EQ(2, CountProgressEntries(entries)) << "other subsystems' entries are not the game's";
}

TEST(GamePlayThroughTest, TheImageToleranceAcceptsNoiseAndRejectsAMovedOrRecolouredPatch)
{
    RgbImage base;
    base.width = 100;
    base.height = 100;
    base.rgb.assign(size_t(base.width) * base.height * 3, 40);
    auto patch = [](RgbImage image, unsigned x0, unsigned y0, unsigned char value) {
        for (unsigned y = y0; y < y0 + 10; ++y)
            for (unsigned x = x0; x < x0 + 10; ++x)
                for (unsigned c = 0; c < 3; ++c)
                    image.rgb[(size_t(y) * image.width + x) * 3 + c] = value;
        return image;
    };
    RgbImage button = patch(base, 20, 20, 220);
    RgbImage noisy = button;
    for (size_t i = 0; i < noisy.rgb.size(); i += 7)
        noisy.rgb[i] = static_cast<unsigned char>(noisy.rgb[i] + 1);
    EXPECT_TRUE(IsWithinTolerance(CompareImages(button, noisy)));
    EXPECT_FALSE(IsWithinTolerance(CompareImages(button, patch(base, 24, 20, 220)))) << "moved by four pixels";
    EXPECT_FALSE(IsWithinTolerance(CompareImages(button, patch(base, 20, 20, 120)))) << "another colour";
    RgbImage smaller = base;
    smaller.height = 99;
    smaller.rgb.resize(size_t(smaller.width) * smaller.height * 3);
    EXPECT_FALSE(CompareImages(base, smaller).sameSize);
}

struct ScreenCase {
    const char* reference;
    const char* touchScript;  ///< none for a plain launch
    unsigned frame;
    const char* languages;
};

void PrintTo(const ScreenCase& screen, std::ostream* out)
{
    *out << screen.reference;
}

class GameScreenTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(GameScreenTest, MatchesItsReferenceImage)
{
    const ScreenCase& screen = GetParam();
    GamePlaySession session;
    GamePlayOptions options;
    options.frames = screen.frame;
    options.languages = screen.languages;
    if (*screen.touchScript != '\0')
        options.touchScript = TouchScript(screen.touchScript);
    const std::string shot = session.Folder() + "/" + screen.reference + ".png";
    options.screenshots.push_back({screen.frame, shot});
    const GamePlayRun run = session.Play(options);
    ExpectCleanRun(run);
    // The default profile's context is of level 3: the OpenGL ES 3.0 device draws the screens.
    EXPECT_NE(std::string::npos, run.output.find("Creating OpenGL ES 3.0 graphics device")) << run.output;
    EXPECT_EQ("", MatchReference(shot, screen.reference));
}

std::string ScreenCaseName(const ::testing::TestParamInfo<ScreenCase>& info)
{
    std::string name = info.param.reference;
    for (char& c : name)
        c = c == '-' ? '_' : c;
    return name;
}

// The main menu once its buttons are in, and each selection screen reached by its own touch
// script from the launch, 70 frames after the tap that opens it.
INSTANTIATE_TEST_SUITE_P(SelectionScreens, GameScreenTest,
                         ::testing::Values(ScreenCase {"menu-en", "", kMenuFrames, "en"},
                                           ScreenCase {"menu-pt", "", kMenuFrames, "pt"},
                                           ScreenCase {"groups-en", "groups", 370, "en"},
                                           ScreenCase {"groups-pt", "groups", 370, "pt"},
                                           ScreenCase {"modes-en", "modes", 450, "en"},
                                           ScreenCase {"modes-pt", "modes", 450, "pt"},
                                           ScreenCase {"details-en", "details", 530, "en"},
                                           ScreenCase {"details-pt", "details", 530, "pt"},
                                           ScreenCase {"levels-en", "levels", 610, "en"},
                                           ScreenCase {"levels-pt", "levels", 610, "pt"}),
                         ScreenCaseName);

// A round's first question (the map on the place, the answers in) and the results of a round
// that scored 1.
INSTANTIATE_TEST_SUITE_P(RoundScreens, GameScreenTest,
                         ::testing::Values(ScreenCase {"question-en", "round", kQuestionFrame, "en"},
                                           ScreenCase {"question-pt", "round", kQuestionFrame, "pt"},
                                           ScreenCase {"results-en", "results", kResultsFrame, "en"},
                                           ScreenCase {"results-pt", "results", kResultsFrame, "pt"}),
                         ScreenCaseName);

// One line of the game's label report: a label of a button, the box of its printed text and the
// button's frame, both in the button's space.
struct LabelFit {
    std::string button, label, text;
    bool whole = false;
    float text0x = 0, text0y = 0, text1x = 0, text1y = 0;
    float frame0x = 0, frame0y = 0, frame1x = 0, frame1y = 0;

    bool Fits() const
    {
        const float slack = 0.5f;
        return text0x >= frame0x - slack && text1x <= frame1x + slack && text0y >= frame0y - slack &&
               text1y <= frame1y + slack;
    }
};

std::vector<LabelFit> LabelFits(const std::string& output)
{
    std::vector<LabelFit> fits;
    std::istringstream lines(output);
    const std::string prefix = "label fit ";
    for (std::string line; std::getline(lines, line);) {
        const size_t at = line.find(prefix);
        if (at == std::string::npos)
            continue;
        std::istringstream fields(line.substr(at + prefix.size()));
        LabelFit fit;
        std::string textWord, frameWord, wholeWord;
        fields >> fit.button >> fit.label >> textWord >> fit.text0x >> fit.text0y >> fit.text1x >> fit.text1y >>
            frameWord >> fit.frame0x >> fit.frame0y >> fit.frame1x >> fit.frame1y >> wholeWord;
        fit.whole = wholeWord == "whole";
        if (!fields || textWord != "text" || frameWord != "frame" || (!fit.whole && wholeWord != "cut")) {
            ADD_FAILURE() << "a label line that does not read: " << line;
            continue;
        }
        std::getline(fields, fit.text);
        fits.push_back(fit);
    }
    return fits;
}

struct LabelFitCase {
    const char* touchScript;
    unsigned frames;
    const char* languages;
    /// Button/label pairs the run must report.
    std::vector<std::string> expected;
    /// Whether the labels laid out beside buttons are checked too (on screens that stand still).
    bool besideButtons = false;
};

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool Contains(const Box& inner, float slack) const
    {
        return inner.x0 >= x0 - slack && inner.x1 <= x1 + slack && inner.y0 >= y0 - slack && inner.y1 <= y1 + slack;
    }
    bool Overlaps(const Box& other) const
    {
        return x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
    }
    bool HoldsCentreOf(const Box& other) const
    {
        const float cx = (other.x0 + other.x1) / 2, cy = (other.y0 + other.y1) / 2;
        return cx >= x0 && cx <= x1 && cy >= y0 && cy <= y1;
    }
};

std::ostream& operator<<(std::ostream& out, const Box& box)
{
    return out << box.x0 << ".." << box.x1 << " x " << box.y0 << ".." << box.y1;
}

/// The last box the report gave each label beside buttons and each button's frame, by parent and
/// name ("label beside PARENT LABEL text X0 Y0 X1 Y1 ...", "label button PARENT BUTTON frame ...").
struct BesideLayout {
    std::map<std::string, std::map<std::string, Box>> labels, buttons;
};

BesideLayout BesideButtons(const std::string& output)
{
    BesideLayout layout;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        const std::pair<const char*, std::map<std::string, std::map<std::string, Box>>*> kinds[] = {
            {"label beside ", &layout.labels}, {"label button ", &layout.buttons}};
        for (const auto& [kind, boxes] : kinds) {
            const size_t at = line.find(kind);
            if (at == std::string::npos)
                continue;
            std::istringstream fields(line.substr(at + std::strlen(kind)));
            std::string parent, name, word;
            Box box;
            fields >> parent >> name >> word >> box.x0 >> box.y0 >> box.x1 >> box.y1;
            if (!fields) {
                ADD_FAILURE() << "a layout line that does not read: " << line;
                continue;
            }
            (*boxes)[parent][name] = box;
        }
    }
    return layout;
}

// A label laid out beside buttons either lies on one of them (inside its frame) or clear of every
// button and every other such label: a longer translation must not run into its neighbours.
void ExpectLabelsBesideButtonsClear(const BesideLayout& layout, const char* languages)
{
    for (const auto& [parent, labels] : layout.labels) {
        const auto found = layout.buttons.find(parent);
        const std::map<std::string, Box> none;
        const std::map<std::string, Box>& buttons = found != layout.buttons.end() ? found->second : none;
        std::vector<std::pair<std::string, Box>> free;
        for (const auto& [label, text] : labels) {
            bool onButton = false;
            for (const auto& [button, frame] : buttons)
                if (frame.HoldsCentreOf(text)) {
                    onButton = true;
                    EXPECT_TRUE(frame.Contains(text, 0.5f)) << languages << ": the label " << label << " (" << text
                                                            << ") spills over " << button << " (" << frame << ")";
                }
            if (onButton)
                continue;
            for (const auto& [button, frame] : buttons)
                EXPECT_FALSE(frame.Overlaps(text)) << languages << ": the label " << label << " (" << text
                                                   << ") runs into " << button << " (" << frame << ")";
            for (const auto& [other, box] : free)
                EXPECT_FALSE(box.Overlaps(text)) << languages << ": the labels " << label << " (" << text << ") and "
                                                 << other << " (" << box << ") overlap";
            free.emplace_back(label, text);
        }
    }
}

void PrintTo(const LabelFitCase& run, std::ostream* out)
{
    *out << run.touchScript << "-" << run.languages;
}

class ButtonLabelTest : public ::testing::TestWithParam<LabelFitCase> {};

// Each label the game drew on a button or a tile lies inside the button's frame, by the font's
// measured size of its text.
TEST_P(ButtonLabelTest, EveryLabelFitsItsFrame)
{
    const LabelFitCase& run = GetParam();
    GamePlaySession session;
    GamePlayOptions options;
    options.frames = run.frames;
    options.languages = run.languages;
    options.touchScript = TouchScript(run.touchScript);
    options.labelReport = true;
    const GamePlayRun played = session.Play(options);
    ExpectCleanRun(played);
    std::map<std::string, int> seen;
    for (const LabelFit& fit : LabelFits(played.output)) {
        ++seen[fit.button + "/" + fit.label];
        EXPECT_TRUE(fit.whole) << "the label " << fit.label << " of " << fit.button << " prints only a part of"
                               << fit.text;
        EXPECT_TRUE(fit.Fits()) << "the label " << fit.label << fit.text << " of " << fit.button << " spans "
                                << fit.text0x << ".." << fit.text1x << " x " << fit.text0y << ".." << fit.text1y
                                << ", its frame " << fit.frame0x << ".." << fit.frame1x << " x " << fit.frame0y
                                << ".." << fit.frame1y;
    }
    EXPECT_FALSE(seen.empty()) << "no label reported";
    for (const std::string& label : run.expected)
        EXPECT_GT(seen[label], 0) << "no report of " << label;
    if (run.besideButtons) {
        const BesideLayout layout = BesideButtons(played.output);
        EXPECT_GE(layout.labels.size(), 1u) << "no label beside buttons reported";
        ExpectLabelsBesideButtonsClear(layout, run.languages);
    }
}

// The results script passes through the main menu, the selection screens, a round and its
// results; the settings script through the settings and the information page.
const std::vector<std::string> kRoundLabels = {
    "MainPlay/MainPlayLabel", "GroupSlot2/GroupLabel2", "ModeTile0/ModeLabel0", "DetailsPlay/DetailsPlayLabel",
    "level:0Button/level:0Name", "Answer0/Answer0Label", "ResultsReplay/ResultsReplayLabel",
    "ResultsShare/ResultsShareLabel"};
INSTANTIATE_TEST_SUITE_P(EveryScreenInBothLanguages, ButtonLabelTest,
                         ::testing::Values(LabelFitCase {"results", kResultsFrame + 100, "en", kRoundLabels},
                                           LabelFitCase {"results", kResultsFrame + 100, "pt", kRoundLabels},
                                           LabelFitCase {"settings", 520, "en", {}, true},
                                           LabelFitCase {"settings", 520, "pt", {}, true}),
                         [](const ::testing::TestParamInfo<LabelFitCase>& info) {
                             return std::string(info.param.touchScript) + "_" + info.param.languages;
                         });

RgbImage Reference(const std::string& name)
{
    RgbImage image;
    std::string reason;
    EXPECT_TRUE(ReadRgbPng(std::string(ORVEL_REFERENCE_IMAGE_DIR) + "/" + name + ".png", image, reason))
        << name << ": " << reason;
    return image;
}

/// The pixels of the box (x0 <= x < x1, y0 <= y < y1) whose colour is within 24 of (r, g, b).
int PixelsNear(const RgbImage& image, unsigned x0, unsigned y0, unsigned x1, unsigned y1, int r, int g, int b)
{
    int count = 0;
    for (unsigned y = y0; y < y1 && y < image.height; ++y)
        for (unsigned x = x0; x < x1 && x < image.width; ++x) {
            const unsigned char* p = &image.rgb[(size_t(y) * image.width + x) * 3];
            if (std::abs(p[0] - r) <= 24 && std::abs(p[1] - g) <= 24 && std::abs(p[2] - b) <= 24)
                ++count;
        }
    return count;
}

/// Whether a square of side pixels, all near white, lies inside the box.
bool HasWhiteBlock(const RgbImage& image, unsigned x0, unsigned y0, unsigned x1, unsigned y1, unsigned side)
{
    for (unsigned y = y0; y + side <= y1 && y + side <= image.height; y += 2)
        for (unsigned x = x0; x + side <= x1 && x + side <= image.width; x += 2)
            if (PixelsNear(image, x, y, x + side, y + side, 255, 255, 255) == int(side * side))
                return true;
    return false;
}

// The reviewed pictures show the finished art: the main menu's title piece holds the game's
// name in the title font's colour (the content generator's title colour), and where the menu's
// and the results' figure stands, and on the results' corner button, no white block of a part's
// size is left.
TEST(GamePlayThroughTest, TheReferencePicturesShowTheTitleAndADrawnFigure)
{
    const int titleR = 255, titleG = 206, titleB = 48;
    for (const char* menu : {"menu-en", "menu-pt"}) {
        const RgbImage image = Reference(menu);
        // The title piece: 480 x 90 at (0, 480) from the screen's centre, 1136 high.
        EXPECT_GT(PixelsNear(image, 80, 43, 560, 133, titleR, titleG, titleB), 2000) << menu << ": the title's glyphs";
        EXPECT_LT(PixelsNear(image, 80, 43, 560, 133, titleR, titleG, titleB), 480 * 90 / 2)
            << menu << ": glyphs, not a bar";
        EXPECT_FALSE(HasWhiteBlock(image, 40, 240, 260, 560, 24)) << menu << ": the figure";
    }
    for (const char* results : {"results-en", "results-pt"}) {
        const RgbImage image = Reference(results);
        EXPECT_FALSE(HasWhiteBlock(image, 40, 520, 260, 820, 24)) << results << ": the figure";
        EXPECT_FALSE(HasWhiteBlock(image, 40, 950, 180, 1060, 30)) << results << ": the corner button's icon";
    }
}

/// The pixels of the box in the confetti's colours, gold to red: strong red, little blue, less
/// green than red. Nothing else the round shows around the answers (land, sea, the highlighted
/// place, the buttons, their marks and labels) has them; the life hearts below them do.
int ConfettiPixels(const RgbImage& image, unsigned x0, unsigned y0, unsigned x1, unsigned y1)
{
    int count = 0;
    for (unsigned y = y0; y < y1 && y < image.height; ++y)
        for (unsigned x = x0; x < x1 && x < image.width; ++x) {
            const unsigned char* p = &image.rgb[(size_t(y) * image.width + x) * 3];
            if (p[0] >= 200 && p[2] <= 110 && p[0] - p[1] >= 30)
                ++count;
        }
    return count;
}

// The first question's right answer (the top-left button, tapped at frame 1043) bursts into
// confetti around its button; the burst is over when the next question stands.
TEST(GamePlayThroughTest, ARightAnswerBurstsAroundItsButtonUntilTheNextQuestion)
{
    struct Shot {
        unsigned frame;
        bool confetti;
    };
    const Shot shots[] = {{1042, false}, {1054, true}, {1072, true}, {1607, false}};
    GamePlaySession session;
    GamePlayOptions options;
    options.frames = 1608;
    options.touchScript = TouchScript("results");
    for (const Shot& shot : shots)
        options.screenshots.push_back({shot.frame, session.Folder() + "/burst-" + std::to_string(shot.frame) + ".png"});
    ExpectCleanRun(session.Play(options));
    for (const Shot& shot : shots) {
        RgbImage image;
        std::string reason;
        ASSERT_TRUE(ReadRgbPng(session.Folder() + "/burst-" + std::to_string(shot.frame) + ".png", image, reason))
            << shot.frame << ": " << reason;
        // Around the top-left button (x 23 to 304, y 765 to 868 of the 640 x 1136 picture).
        const int around = ConfettiPixels(image, 0, 620, 420, 1020);
        if (shot.confetti)
            EXPECT_GT(around, 150) << "frame " << shot.frame;
        else
            EXPECT_EQ(0, around) << "frame " << shot.frame;
        // Only that button's burst plays.
        EXPECT_EQ(0, ConfettiPixels(image, 420, 620, 640, 1020)) << "frame " << shot.frame;
    }
}

/// The picture of one frame of a run of the touch script (the run must end cleanly).
RgbImage PlayedFrame(const char* touchScript, unsigned frame)
{
    GamePlaySession session;
    GamePlayOptions options;
    options.frames = frame + 1;
    options.touchScript = TouchScript(touchScript);
    const std::string shot = session.Folder() + "/" + touchScript + ".png";
    options.screenshots.push_back({frame, shot});
    ExpectCleanRun(session.Play(options));
    RgbImage image;
    std::string reason;
    EXPECT_TRUE(ReadRgbPng(shot, image, reason)) << touchScript << ": " << reason;
    return image;
}

// The HUD's boxes in the 640 x 1136 picture: its 960 units high fill the picture's height, from
// the screen's centre.
struct HudBox {
    unsigned x0, y0, x1, y1;
};

HudBox HudUnits(float centreX, float centreY, float halfWidth, float halfHeight)
{
    const float pixels = 1136.0f / 960.0f;
    return {unsigned(320.0f + (centreX - halfWidth) * pixels), unsigned(568.0f - (centreY + halfHeight) * pixels),
            unsigned(320.0f + (centreX + halfWidth) * pixels), unsigned(568.0f - (centreY - halfHeight) * pixels)};
}

// The outline mode's first question: each of the four answers shows the outline of its own place,
// a white shape over the map, not a blank white picture, and the question's other quads (the
// header's frame, the score's frame) keep their own look.
TEST(GamePlayThroughTest, TheOutlineModesAnswersShowTheOutlinesOfTheirPlaces)
{
    const RgbImage image = PlayedFrame("outline", kQuestionFrame);
    const float buttons[4][2] = {{-132, -210}, {132, -210}, {-132, -316}, {132, -316}};
    std::vector<int> whites;
    for (const auto& button : buttons) {
        const HudBox box = HudUnits(button[0], button[1], 125, 48);
        const int area = int((box.x1 - box.x0) * (box.y1 - box.y0));
        const int white = PixelsNear(image, box.x0, box.y0, box.x1, box.y1, 255, 255, 255);
        EXPECT_GT(white, area / 50) << "the answer at " << button[0] << ", " << button[1] << " shows a picture";
        EXPECT_LT(white, area * 2 / 5) << "the answer at " << button[0] << ", " << button[1] << " is an outline, not a blank";
        whites.push_back(white);
    }
    EXPECT_FALSE(whites[0] == whites[1] && whites[1] == whites[2] && whites[2] == whites[3]) << "four outlines of their own";
    // The question header's frame (520 wide at y 300) hides the land below it, left of its text.
    const HudBox header = HudUnits(-200, 300, 30, 30);
    EXPECT_EQ(0, PixelsNear(image, header.x0, header.y0, header.x1, header.y1, 54, 140, 32)) << "the header's frame";
}

// The marked place mode's first question pulls the map back to a whole continent: the sea still
// reaches every edge of the screen, with no black beyond it below the answers.
TEST(GamePlayThroughTest, AMapPulledBackToAContinentShowsSeaToTheScreensEdges)
{
    const RgbImage image = PlayedFrame("marked", kQuestionFrame);
    // Beside the timer and below the lives, the bottom corners show the map (the sea's colour is
    // 158, 230, 240).
    EXPECT_EQ(0, PixelsNear(image, 0, 1120, 640, 1136, 0, 0, 0)) << "black below the map";
    EXPECT_GT(PixelsNear(image, 560, 1080, 640, 1136, 158, 230, 240), 80 * 56 / 2) << "the sea in the corner";
}

// The daily puzzle of a fresh device: the header's texts are drawn over their shade, and the letter
// of every tile of the tray's first row over the tile.
TEST(GamePlayThroughTest, TheDailyPuzzleDrawsTheHeaderAndTheTilesLetters)
{
    const RgbImage image = PlayedFrame("daily", kQuestionFrame);
    const HudBox title = HudUnits(0, 445, 110, 14);
    EXPECT_GT(PixelsNear(image, title.x0, title.y0, title.x1, title.y1, 255, 255, 255), 150) << "the game's name, white";
    // The first tray row (y -285, tiles 40 wide): the letters' dark blue on the green tiles.
    const HudBox row = HudUnits(0, -285, 220, 16);
    EXPECT_GT(PixelsNear(image, row.x0, row.y0, row.x1, row.y1, 18, 51, 82), 100) << "the tiles' letters";
}

// The distance mode's units toggle leaves with the level selection: it stands below the sixth
// level's button there, and nowhere on the round's screen.
TEST(GamePlayThroughTest, TheUnitsToggleStaysWithTheLevelSelection)
{
    GamePlaySession session;
    GamePlayOptions options;
    options.frames = kQuestionFrame + 1;
    options.touchScript = TouchScript("distance");
    const std::string levels = session.Folder() + "/levels.png", round = session.Folder() + "/round.png";
    // The levels stand 70 frames after the details' play button.
    options.screenshots = {{611, levels}, {kQuestionFrame, round}};
    ExpectCleanRun(session.Play(options));
    RgbImage levelsImage, roundImage;
    std::string reason;
    ASSERT_TRUE(ReadRgbPng(levels, levelsImage, reason)) << reason;
    ASSERT_TRUE(ReadRgbPng(round, roundImage, reason)) << reason;
    // The toggle's face (200 x 70 at 118.5, -335 of the 1136-high screens) in its blue.
    const int face = 200 * 70;
    EXPECT_GT(PixelsNear(levelsImage, 339, 869, 538, 938, 51, 115, 217), face / 2) << "the toggle on the levels";
    EXPECT_EQ(0, PixelsNear(roundImage, 339, 869, 538, 938, 51, 115, 217)) << "no toggle over the round";
    // The rows just above the toggle show the levels' backdrop: the sixth button ends above it.
    EXPECT_EQ(200 * 4, PixelsNear(levelsImage, 339, 863, 539, 867, 13, 23, 46)) << "the sixth level clears the toggle";
}

// A tap at a point of the interface (units from the screen's centre, 1136 high on the default
// device's 568 points): down in one frame, up two frames later.
std::string Tap(unsigned frame, float x, float y)
{
    char at[64];
    std::snprintf(at, sizeof at, "%g %g", (x + 320.0f) / 2.0f, (568.0f - y) / 2.0f);
    return std::to_string(frame) + " 0 began " + at + "\n" + std::to_string(frame + 2) + " 0 ended " + at + "\n";
}

std::vector<std::string> EventsNamed(const std::vector<std::string>& lines, const std::string& name)
{
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (line.find("\"event\":\"" + name + "\"") != std::string::npos)
            found.push_back(line);
    return found;
}

std::string Parameter(const std::string& event, const std::string& name)
{
    const std::string key = "\"" + name + "\":\"";
    size_t at = event.find(key);
    if (at == std::string::npos)
        return "";
    at += key.size();
    return event.substr(at, event.find('"', at) - at);
}

// Every launch opens the analytics session and logs its start with the first run's date and time
// as the progress store keeps it and the sessions counted so far, this one included; its quit
// ends the game service's module, which keeps its report queues.
TEST(GamePlayThroughTest, EveryLaunchLogsItsSessionStartWithTheFirstRunAndTheCount)
{
    GamePlaySession session;
    for (int launch = 1; launch <= 2; ++launch) {
        GamePlayOptions options;
        options.frames = kLaunchFrames;
        ExpectCleanRun(session.Play(options));
        const std::vector<std::string> lines = session.AnalyticsLines();
        const std::vector<std::string> starts = EventsNamed(lines, "NewSessionStart");
        ASSERT_EQ(static_cast<size_t>(launch), starts.size()) << Joined(lines);
        const PropertyListValue::Dictionary entries = session.Preferences();
        const std::string firstRun = entries.at("gq.firstRunDateTime").stringValue();
        EXPECT_FALSE(firstRun.empty());
        EXPECT_EQ(firstRun, Parameter(starts.back(), "firstRunDateTime"));
        EXPECT_EQ(std::to_string(launch), Parameter(starts.back(), "numOfSessionsPlayed"));
        // The quit message reached the bridge, which ended the game service's module: it stored
        // both report queues.
        EXPECT_EQ(1u, entries.count("leaderboardReportQueue"));
        EXPECT_EQ(1u, entries.count("achievementReportQueue"));
    }
}

// The whole game on a fresh device: the first level of the first mode, a round that three time-outs
// end, the results, the rating question answered, back to the modes; the same level again with a
// pause and a resume, and a replay from its results. Then a second launch on the same device.
TEST(GamePlayThroughTest, TwoRoundsFromTheMenusWithPauseResumeAndReplay)
{
    const unsigned roundEnds = 4192, secondRound = 4892, secondRoundEnds = 8484, end = 9084;
    std::string touches = TouchScript("round");
    touches += Tap(roundEnds + 300, -210, -440);                 // results: back to the modes
    touches += std::to_string(roundEnds + 330) + " alert 1\n";   // the rating question: yes
    touches += Tap(roundEnds + 420, -150, 130);                  // the first mode
    touches += Tap(roundEnds + 500, 0, -380);                    // play
    touches += Tap(roundEnds + 580, 0, 270);                     // the first level
    touches += Tap(secondRound, -230, 500);                      // pause
    touches += Tap(secondRound + 80, 0, 70);                     // resume
    touches += Tap(secondRoundEnds + 300, -89.6f, -300);         // replay
    GamePlaySession session;
    GamePlayOptions options;
    options.frames = end;
    options.touchScript = touches;
    ExpectCleanRun(session.Play(options));

    const std::vector<std::string> lines = session.AnalyticsLines();
    const std::vector<std::string> rounds = EventsNamed(lines, "LevelCompleted");
    ASSERT_EQ(2u, rounds.size()) << Joined(lines);
    PropertyListValue::Dictionary entries = session.Preferences();
    // Rounds that time-outs end score 0, which stores no best: the entry may be missing.
    const auto stored = entries.find("gq.best.0_0.");
    const int best = stored != entries.end() ? stored->second.intValue() : 0;
    for (const std::string& round : rounds)
        EXPECT_LE(std::stoi(Parameter(round, "score")), best) << round;
    const std::vector<std::string> rating = EventsNamed(lines, "AskedUserForRating");
    ASSERT_EQ(1u, rating.size()) << Joined(lines);
    EXPECT_EQ("1", Parameter(rating[0], "didClickOk"));
    EXPECT_EQ(1, entries["gq.ratingPromptShown"].intValue());
    EXPECT_EQ("", Joined(UnverifiedProgressEntries(entries, BuiltProductSetting("HashSuffix"))));

    GamePlayOptions second;
    second.frames = 620;
    second.touchScript = TouchScript("levels");
    ExpectCleanRun(session.Play(second));
    EXPECT_EQ(2, session.Preferences()["gq.sessionCount"].intValue());
    EXPECT_EQ(1u, EventsNamed(session.AnalyticsLines(), "AskedUserForRating").size()) << "asked once an installation";
}

// A round that scores stores the best of its level, hashed, and the next launch's level screen
// shows it on the level's button.
TEST(GamePlayThroughTest, ASecondRunShowsTheBestOnTheLevelButton)
{
    const unsigned roundOver = 2992, levelsShown = 610;
    GamePlaySession session;
    GamePlayOptions options;
    options.frames = roundOver;
    options.touchScript = TouchScript("results");
    ExpectCleanRun(session.Play(options));
    const std::vector<std::string> rounds = EventsNamed(session.AnalyticsLines(), "LevelCompleted");
    ASSERT_EQ(1u, rounds.size()) << Joined(session.AnalyticsLines());
    EXPECT_EQ("1", Parameter(rounds[0], "score"));
    PropertyListValue::Dictionary entries = session.Preferences();
    EXPECT_EQ(1, entries["gq.best.0_0."].intValue());
    EXPECT_EQ("", Joined(UnverifiedProgressEntries(entries, BuiltProductSetting("HashSuffix"))));

    GamePlayOptions second;
    second.frames = levelsShown;
    second.touchScript = TouchScript("levels");
    const std::string shot = session.Folder() + "/levels-best-en.png";
    second.screenshots.push_back({levelsShown, shot});
    ExpectCleanRun(session.Play(second));
    EXPECT_EQ("", MatchReference(shot, "levels-best-en"));
}

/// Plays the run and reads the picture of its last frame (empty when there is none).
RgbImage PlayAndTakeLastFrame(GamePlaySession& session, GamePlayOptions options, const std::string& name)
{
    const std::string shot = session.Folder() + "/" + name + ".png";
    options.screenshots.push_back({options.frames, shot});
    ExpectCleanRun(session.Play(options));
    RgbImage image;
    std::string reason;
    EXPECT_TRUE(ReadRgbPng(shot, image, reason)) << name << ": " << reason;
    return image;
}

// Back from the levels through the modes and the groups to the main menu: the figure stands
// where it stood at the first show (the body's red and the face's skin in the figure's box).
TEST(GamePlayThroughTest, TheFigureIsOnTheMainMenuAgainAfterTheLevels)
{
    const unsigned menuAgain = 870;
    std::string touches = TouchScript("levels");
    for (unsigned frame : {621u, 701u, 781u})
        touches += Tap(frame, -230, 502);  // the shared back button
    GamePlaySession session;
    GamePlayOptions options;
    options.frames = menuAgain;
    options.touchScript = touches;
    const RgbImage image = PlayAndTakeLastFrame(session, options, "menu-again");
    EXPECT_GT(PixelsNear(image, 40, 240, 260, 560, 0xE8, 0x60, 0x4C), 3000) << "the figure's body";
    EXPECT_GT(PixelsNear(image, 40, 240, 260, 560, 0xFC, 0xE2, 0xC4), 1500) << "the figure's face";
}

// The first question of the first level: the level's tap at frame 621, then the loading's wait,
// the opening pause, the map's flight to the place and the short wait before the answers; the
// right answer (top left) tapped 331 frames (5.5 s) after the level's tap is taken, and bursts.
TEST(GamePlayThroughTest, TheFirstQuestionIsAnsweredFiveAndAHalfSecondsAfterTheLevelsTap)
{
    const unsigned levelTap = 621, answerTap = levelTap + 331, burst = answerTap + 11;
    GamePlaySession session;
    GamePlayOptions options;
    options.frames = burst;
    options.touchScript = TouchScript("round") + Tap(answerTap, -157, -247);
    const RgbImage image = PlayAndTakeLastFrame(session, options, "first-answer");
    EXPECT_GT(ConfettiPixels(image, 0, 620, 420, 1020), 150) << "the right answer's burst";
}

// Drawing only the frames whose picture is taken changes nothing the game does: the pictures of a
// run that draws every frame and of one that draws only those are the same bytes.
TEST(GamePlayThroughTest, DrawingOnlyTheCapturedFramesTakesTheSamePictures)
{
    std::string pictures[2][2];
    for (int drawEveryFrame = 0; drawEveryFrame < 2; ++drawEveryFrame) {
        GamePlaySession session;
        GamePlayOptions options;
        options.frames = kQuestionFrame;
        options.touchScript = TouchScript("round");
        options.drawEveryFrame = drawEveryFrame != 0;
        const std::string menu = session.Folder() + "/menu.png", question = session.Folder() + "/question.png";
        options.screenshots = {{kMenuFrames, menu}, {kQuestionFrame, question}};
        ExpectCleanRun(session.Play(options));
        pictures[drawEveryFrame][0] = ReadTextFile(menu);
        pictures[drawEveryFrame][1] = ReadTextFile(question);
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(pictures[0][i].empty());
        EXPECT_TRUE(pictures[0][i] == pictures[1][i]) << (i == 0 ? "the menu" : "the question");
    }
}

// The frame's draw calls, clears and by-name field lookups of managed wrappers as the player logs
// them with a frame report; -1 when the frame has no report.
struct FrameReport {
    int drawCalls = -1;
    int clears = -1;
    int fieldLookups = -1;
};

FrameReport ReportOf(const std::string& output, unsigned frame)
{
    FrameReport report;
    const std::string prefix = "frame report " + std::to_string(frame) + ": ";
    const size_t at = output.find(prefix);
    if (at != std::string::npos)
        std::sscanf(output.c_str() + at + prefix.size(), "%d draw calls, %d clears, %*d triangles, %d field lookups",
                    &report.drawCalls, &report.clears, &report.fieldLookups);
    return report;
}

// Only the cameras whose pictures show draw, and each frame is cleared once: in the main menu
// the screens' camera alone, in a round the map's, the head-up display's and the screens'
// cameras, each drawing over the last without a clear of a depth buffer that nothing wrote.
TEST(GamePlayThroughTest, AMenuFrameAndARoundFrameAreClearedOnce)
{
    GamePlaySession session;
    GamePlayOptions options;
    options.frames = kQuestionFrame;
    options.touchScript = TouchScript("round");
    options.frameReport = std::to_string(kMenuFrames) + "," + std::to_string(kQuestionFrame);
    const GamePlayRun run = session.Play(options);
    ExpectCleanRun(run);
    const FrameReport menu = ReportOf(run.output, kMenuFrames);
    const FrameReport round = ReportOf(run.output, kQuestionFrame);
    EXPECT_EQ(1, menu.clears) << run.output;
    EXPECT_EQ(1, round.clears) << run.output;
    EXPECT_GT(menu.drawCalls, 0);
    EXPECT_GT(round.drawCalls, menu.drawCalls) << "the map and the head-up display";
    ::testing::Test::RecordProperty("menuDrawCalls", menu.drawCalls);
    ::testing::Test::RecordProperty("roundDrawCalls", round.drawCalls);
}

// Engine CPU time per frame of a screen standing still: the difference of two runs, each on a
// fresh device, that differ only in the frames spent on it. Reported, not judged. The longer
// run's last frame reports its by-name field lookups of managed wrappers.
struct StillScreenCost {
    double cpuMilliseconds = 0.0;
    int fieldLookups = -1;
};

StillScreenCost CostPerFrame(const std::string& touchScript, unsigned frames, unsigned extraFrames)
{
    GamePlayRun runs[2];
    for (int i = 0; i < 2; ++i) {
        GamePlaySession session;
        GamePlayOptions options;
        options.frames = frames + (i == 0 ? 0 : extraFrames);
        options.touchScript = touchScript;
        options.drawEveryFrame = true;
        if (i == 1)
            options.frameReport = std::to_string(options.frames);
        runs[i] = session.Play(options);
        ExpectCleanRun(runs[i]);
    }
    EXPECT_GT(runs[1].cpuSeconds, 0.0);
    StillScreenCost cost;
    cost.cpuMilliseconds = (runs[1].cpuSeconds - runs[0].cpuSeconds) * 1000.0 / extraFrames;
    cost.fieldLookups = ReportOf(runs[1].output, frames + extraFrames).fieldLookups;
    return cost;
}

// Scripts of a standing menu resolve their wrappers through the per-class field table only.
TEST(GamePlayThroughTest, ReportsTheEngineCpuTimePerFrameInTheMainMenu)
{
    const StillScreenCost cost = CostPerFrame("", kMenuFrames, 240);
    std::printf("engine CPU time per frame in the main menu: %.3f ms, %d field lookups by name\n",
                cost.cpuMilliseconds, cost.fieldLookups);
    ::testing::Test::RecordProperty("menuCpuMicrosecondsPerFrame", int(cost.cpuMilliseconds * 1000.0));
    ::testing::Test::RecordProperty("menuFieldLookupsByNamePerFrame", cost.fieldLookups);
    EXPECT_EQ(0, cost.fieldLookups);
}

TEST(GamePlayThroughTest, ReportsTheEngineCpuTimePerFrameInARound)
{
    const StillScreenCost cost = CostPerFrame(TouchScript("round"), kQuestionFrame, 240);
    std::printf("engine CPU time per frame in a round: %.3f ms, %d field lookups by name\n", cost.cpuMilliseconds,
                cost.fieldLookups);
    ::testing::Test::RecordProperty("roundCpuMicrosecondsPerFrame", int(cost.cpuMilliseconds * 1000.0));
    ::testing::Test::RecordProperty("roundFieldLookupsByNamePerFrame", cost.fieldLookups);
}
