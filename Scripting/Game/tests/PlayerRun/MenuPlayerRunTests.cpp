// orvel-player running the menus of the shipped screens level (the "level1" file of the game's
// scene description, baked with the generated content it draws with) under a first scene of the
// test's own: the bootstrap with the menu screens and a probe that prints the screen shown every
// frame, the players and the language helper. Touch scripts walk from launch to the
// main menu, the settings, the information page and the reset pop-up, and back; screenshots
// show each screen. A confirmed quit question ends the player with status 0.
#include <gtest/gtest.h>
#include <png.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {
std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A file of the description: from its "file" line to the next one.
std::string DescriptionFile(const std::string& description, const std::string& name)
{
    const size_t start = description.find("file \"" + name + "\"");
    if (start == std::string::npos)
        return "";
    const size_t end = description.find("\nfile \"", start + 1);
    return description.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
}

// An object of a file, up to the next object.
std::string DescriptionObject(const std::string& file, const std::string& header)
{
    const size_t start = file.find(header);
    if (start == std::string::npos)
        return "";
    const size_t end = file.find("\n  object ", start + 1);
    return file.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
}

std::string Script(int id, const char* className, const char* nameSpace, const char* assembly)
{
    return "  object " + std::to_string(id) + " MonoScript\n    m_Name = \"" + className + "\"\n    m_ClassName = \"" +
           className + "\"\n    m_Namespace = \"" + nameSpace + "\"\n    m_AssemblyName = \"" + assembly + "\"\n";
}

std::string Object(int id, const std::string& name, const std::vector<std::pair<int, int>>& components)
{
    std::string list;
    for (const auto& c : components)
        list += (list.empty() ? "" : ", ") + std::string("{first: ") + std::to_string(c.first) + ", second: ref(" +
                std::to_string(c.second) + ")}";
    return "  object " + std::to_string(id) + " GameObject\n    m_Name = \"" + name +
           "\"\n    m_IsActive = true\n    m_Component = [" + list + "]\n  object " + std::to_string(id + 1) +
           " Transform\n    m_GameObject = ref(" + std::to_string(id) + ")\n";
}

std::string Behaviour(int id, int gameObject, int script, bool enabled, const std::string& fields = "")
{
    return "  object " + std::to_string(id) + " MonoBehaviour\n    m_GameObject = ref(" + std::to_string(gameObject) +
           ")\n    m_Enabled = " + (enabled ? "true" : "false") + "\n    m_Script = ref(" + std::to_string(script) + ")\n" +
           fields;
}

// The first scene: settings managers, the scripting manager's assemblies and the shader map of
// the game's own first scene, a camera clearing the screen, the bootstrap (progress store,
// bootstrap, the four menu screens disabled, the probe), the platform bridge, the music and sound
// players with the baked clips and the sound holder, and the language helper with the baked fonts
// (the string tables are the baked resources).
std::string FirstScene(const std::string& game, int confirmQuitAtFrame)
{
    const std::string mainData = DescriptionFile(game, "mainData");
    const std::string managers = DescriptionObject(mainData, "  object 9 MonoManager");
    const size_t names = managers.find("m_AssemblyNames = [");
    const std::string assemblies = managers.substr(names, managers.find(']', names) - names);
    std::string text = "file \"mainData\"\n  object 1 PlayerSettings\n  object 2 InputManager\n  object 3 BuildSettings\n"
                       "    levels = [\"Scenes/Boot\", \"Scenes/Screens\"]\n  object 4 QualitySettings\n"
                       "  object 5 TimeManager\n  object 6 GraphicsSettings\n  object 7 ResourceManager\n"
                       "  object 8 TagManager\n  object 9 MonoManager\n    " + assemblies +
                       ", \"GamePlayerRunScripts.dll\"]\n  object 12 DelayedCallManager\n  object 13 AudioManager\n";
    text += DescriptionObject(mainData, "  object 14 PhysicsManager");
    text += DescriptionObject(mainData, "  object 16 ScriptMapper");
    text += Object(20, "Backdrop Camera", {{4, 21}, {20, 22}});
    text += "  object 22 Camera\n    m_GameObject = ref(20)\n    m_ClearFlags = 2\n"
            "    m_BackGroundColor = {r: 0.02, g: 0.02, b: 0.05, a: 1}\n";
    const char* scripts[][3] = {{"ProgressStore", "", "Game.dll"}, {"AppBootstrap", "", "Game.dll"},
                                {"MainMenuScreen", "", "Game.dll"}, {"SettingsScreen", "", "Game.dll"},
                                {"InfoScreen", "", "Game.dll"}, {"ConfirmPopup", "", "Game.dll"},
                                {"MenuRunProbe", "GamePlayerRun", "GamePlayerRunScripts.dll"},
                                {"PlatformCommunicator", "", "Game.dll"}, {"MusicPlayer", "", "Game.dll"},
                                {"SoundPlayer", "", "Game.dll"}, {"LanguageHelper", "", "Game.dll"},
                                {"UITextFont", "", "OrvelUI.dll"}};
    for (int i = 0; i < 12; ++i)
        text += Script(30 + i, scripts[i][0], scripts[i][1], scripts[i][2]);
    text += Object(50, "Bootstrap", {{4, 51}, {114, 52}, {114, 53}, {114, 54}, {114, 55}, {114, 56}, {114, 57}, {114, 58}});
    text += Behaviour(52, 50, 30, true) + Behaviour(53, 50, 31, true);
    for (int i = 0; i < 4; ++i)
        text += Behaviour(54 + i, 50, 32 + i, false);
    text += Behaviour(58, 50, 36, true, "    confirmQuitAtFrame = " + std::to_string(confirmQuitAtFrame) + "\n");
    text += Object(60, "PlatformCommunicator", {{4, 61}, {114, 62}}) + Behaviour(62, 60, 37, true);
    text += Object(63, "MusicController", {{4, 64}, {82, 65}, {114, 66}}) +
            "  object 65 AudioSource\n    m_GameObject = ref(63)\n    m_Enabled = true\n" +
            Behaviour(66, 63, 38, true, "    clips = [ref(\"resources.assets\", 300)]\n");
    std::string clips;
    for (int i = 0; i < 27; ++i)
        clips += (clips.empty() ? "" : ", ") + std::string("ref(\"resources.assets\", ") + std::to_string(200 + i) + ")";
    text += Object(67, "Sounds", {{4, 68}, {114, 69}}) + Behaviour(69, 67, 39, true, "    clips = [" + clips + "]\n");
    text += Object(70, "Speakers", {{4, 71}, {82, 72}}) + "  object 72 AudioSource\n    m_GameObject = ref(70)\n"
                                                          "    m_Enabled = true\n";
    text += Object(84, "Fonts", {{4, 85}, {114, 86}, {114, 87}, {114, 88}});
    text += Behaviour(86, 84, 41, true, "    dynamicFontValue = ref(\"resources.assets\", 100)\n    dynamicSizeValue = 32\n");
    text += Behaviour(87, 84, 41, true, "    dynamicFontValue = ref(\"resources.assets\", 110)\n    dynamicSizeValue = 32\n");
    text += Behaviour(88, 84, 40, true,
                      "    RegularFont = ref(86)\n    AccentFont = ref(87)\n    RegularFontAlt = ref(86)\n"
                      "    AccentFontAlt = ref(87)\n");
    return text;
}

struct Rgb {
    int r, g, b;
};

// A screenshot's pixels (RGB, top row first); empty when the file cannot be read.
struct Shot {
    unsigned width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

Shot ReadShot(const std::string& path)
{
    Shot shot;
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return shot;
    image.format = PNG_FORMAT_RGB;
    shot.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, shot.rgb.data(), 0, nullptr)) {
        shot.rgb.clear();
        return shot;
    }
    shot.width = image.width;
    shot.height = image.height;
    return shot;
}

// The colour of a point of the interface (one unit a pixel on the default device, origin at the
// screen's centre); black outside the picture.
Rgb PixelAt(const Shot& shot, float x, float y)
{
    const int column = int(x + shot.width / 2.0f), row = int(shot.height / 2.0f - y);
    if (column < 0 || row < 0 || unsigned(column) >= shot.width || unsigned(row) >= shot.height)
        return {0, 0, 0};
    const unsigned char* p = &shot.rgb[(size_t(row) * shot.width + size_t(column)) * 3];
    return {p[0], p[1], p[2]};
}

// How many pixels of the rectangle (interface units, centre and half sizes) pass the test.
template <class Test>
int CountPixels(const std::string& path, float x, float y, float halfWidth, float halfHeight, Test test)
{
    const Shot shot = ReadShot(path);
    int count = 0;
    for (float py = y - halfHeight; py < y + halfHeight; py += 1.0f)
        for (float px = x - halfWidth; px < x + halfWidth; px += 1.0f)
            if (test(PixelAt(shot, px, py)))
                ++count;
    return count;
}

bool Near(Rgb expected, Rgb actual)
{
    return std::abs(expected.r - actual.r) <= 6 && std::abs(expected.g - actual.g) <= 6 &&
           std::abs(expected.b - actual.b) <= 6;
}

std::string Text(Rgb c)
{
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

class MenuPlayerRunTest : public ::testing::Test {
protected:
    // The bundle, its probe confirming a quit question at the end of the frame (0: never).
    void MakeBundle(int confirmQuitAtFrame)
    {
        std::string pattern = ::testing::TempDir() + "orvel-menu-run-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(&pattern[0]));
        m_Folder = pattern;
        const std::string data = m_Folder + "/bundle/Data";
        std::error_code error;
        ASSERT_TRUE(std::filesystem::create_directories(data + "/Resources", error)) << error.message();
        const std::string built = std::string(ORVEL_BUILD_BUNDLE_DIR) + "/Data";
        for (const char* entry : {"Managed", "lib", "orvel default resources", "Resources/orvel_builtin_extra"})
            ASSERT_EQ(0, symlink((built + "/" + entry).c_str(), (data + "/" + entry).c_str())) << entry;
        std::ofstream(data + "/ProductSettings.txt")
            << "AnalyticsKey = MENU-RUN-KEY-0000001\nStoreAppId = 1\nRatingPageUrl = https://store.example.invalid/r\n"
               "WebPageUrl = https://example.invalid/\nLinkUrlA = https://example.invalid/a\n"
               "LinkUrlB = https://example.invalid/b\nLinkUrlC = https://example.invalid/c\n"
               "AchievementIdPrefix = run.\nReminderSoundName = chime.caf\nHashSuffix = menu-run-suffix-001\n";
        const std::string game = ReadText(ORVEL_GAME_SCENE_PATH);
        std::string screens = DescriptionFile(game, "level1");
        ASSERT_FALSE(screens.empty()) << "the game's description has the screens level";
        screens.replace(0, std::string("file \"level1\"").size(), "file \"level0\"");
        std::ofstream(m_Folder + "/scene.txt") << FirstScene(game, confirmQuitAtFrame) << screens;
        const std::string command = "'" + std::string(ORVEL_DATABUILDER_PATH) + "' '" + m_Folder + "/scene.txt' '" +
                                    ORVEL_GAME_CONTENT_DESCRIPTION + "' '" + data + "' >'" + m_Folder +
                                    "/builder.out' 2>&1";
        ASSERT_EQ(0, std::system(command.c_str())) << ReadText(m_Folder + "/builder.out");
    }

    void TearDown() override
    {
        std::error_code ignored;
        if (!m_Folder.empty() && !HasFailure())
            std::filesystem::remove_all(m_Folder, ignored);
    }

    // One run with the touch script and screenshots (frame, file name below the test folder).
    void Run(int frames, const std::string& touches, const std::vector<std::pair<int, std::string>>& shots)
    {
        std::ofstream(m_Folder + "/touches.txt") << touches;
        std::string options = " -frames " + std::to_string(frames) + " -touchScript '" + m_Folder + "/touches.txt'";
        for (const auto& shot : shots)
            options += " -screenshot " + std::to_string(shot.first) + ":'" + m_Folder + "/" + shot.second + "'";
        const std::string out = m_Folder + "/player.out";
        const std::string command = "ORVEL_DEVICE_ROOT='" + m_Folder + "/device' ORVEL_BUNDLE_PATH='" + m_Folder +
                                    "/bundle' '" + ORVEL_PLAYER_PATH + "'" + options + " >'" + out + "' 2>&1";
        const int status = std::system(command.c_str());
        m_Output = ReadText(out);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << m_Output;
        m_Screens.clear();
        std::istringstream lines(m_Output);
        for (std::string line; std::getline(lines, line);) {
            int frame = 0;
            char screen[64] = {};
            if (std::sscanf(line.c_str(), "trace game frame %d screen %63[^\n]", &frame, screen) == 2)
                m_Screens[frame] = screen;
        }
    }

    // The screen line of the frame.
    std::string ScreenAt(int frame) const
    {
        auto found = m_Screens.find(frame);
        return found == m_Screens.end() ? "none" : found->second;
    }

    std::string m_Folder;
    std::string m_Output;
    std::map<int, std::string> m_Screens;
};

// A tap of the finger at a point of the interface (units from the screen's centre, 1136 high on
// the default device's 568 points): down in one frame, up two frames later.
std::string Tap(int frame, float x, float y)
{
    const std::string at = std::to_string((x + 320.0f) / 2.0f) + " " + std::to_string((568.0f - y) / 2.0f);
    return std::to_string(frame) + " 0 began " + at + "\n" + std::to_string(frame + 2) + " 0 ended " + at + "\n";
}

TEST_F(MenuPlayerRunTest, TapsWalkFromTheMainMenuThroughTheSettingsTheInformationPageAndTheResetPopup)
{
    const std::string touches = Tap(120, 0, -140) +  // the buttons are not in yet
                                Tap(300, 0, -140) +  // settings
                                Tap(360, 0, -80) +   // information
                                Tap(420, -230, 500) + // back to the settings
                                Tap(480, 0, -190) +  // the reset question
                                Tap(540, 120, -120) + // cancel
                                Tap(600, 0, -190) +  // the reset question again
                                Tap(660, -120, -120) + // confirm
                                Tap(720, -230, 500);  // back to the main menu
    MakeBundle(0);
    Run(780, touches, {{290, "main.png"}, {350, "settings.png"}, {410, "info.png"}, {530, "popup.png"}});
    const std::pair<int, const char*> expected[] = {
        {100, "0 best 30"}, {299, "0 best 30"}, {303, "1 best 30"}, {359, "1 best 30"}, {363, "2 best 30"},
        {423, "1 best 30"}, {483, "13 mode 2 best 30"}, {543, "1 best 30"}, {603, "13 mode 2 best 30"},
        {663, "1 best 0"}, {723, "0 best 0"}, {780, "0 best 0"}};
    for (const auto& e : expected)
        EXPECT_EQ(e.second, ScreenAt(e.first)) << "frame " << e.first << "\n" << m_Output.substr(0, 20000);
    EXPECT_EQ(std::string::npos, m_Output.find("Exception")) << m_Output.substr(0, 20000);

    // Each screen where the scene puts it: a point of one of its buttons or panels (off the
    // labels) in the colour the scene gives it.
    const struct {
        const char* shot;
        float x, y;
        Rgb colour;
        const char* what;
    } points[] = {{"main.png", -150, -20, {47, 105, 202}, "the main menu's first button"},
                  {"main.png", 0, -350, {23, 41, 77}, "no quit button on this player"},
                  {"settings.png", -150, -190, {140, 58, 48}, "the settings' reset button"},
                  {"settings.png", 160, 280, {128, 153, 204}, "the music slider's track"},
                  {"info.png", -248, -300, {47, 105, 202}, "the information page's first link"},
                  {"popup.png", 0, 20, {237, 237, 247}, "the pop-up's panel"},
                  {"popup.png", -180, -120, {47, 140, 71}, "the pop-up's confirm button"}};
    for (const auto& point : points) {
        const Rgb seen = PixelAt(ReadShot(m_Folder + "/" + point.shot), point.x, point.y);
        EXPECT_TRUE(Near(point.colour, seen)) << point.what << ": " << Text(seen);
    }
    // The texts are drawn: light letters on the Play button, dark ones in the pop-up's question.
    const int area = 120 * 40;
    const int light = CountPixels(m_Folder + "/main.png", 0, -20, 60, 20, [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; });
    EXPECT_TRUE(light > 100 && light < area / 2) << "light pixels of the Play label: " << light;
    const int dark = CountPixels(m_Folder + "/popup.png", 0, 90, 200, 40, [](Rgb c) { return c.r < 90 && c.g < 90 && c.b < 110; });
    EXPECT_TRUE(dark > 200 && dark < 400 * 80 / 2) << "dark pixels of the question: " << dark;
}

TEST_F(MenuPlayerRunTest, ConfirmingTheQuitQuestionEndsThePlayerWithStatusZero)
{
    MakeBundle(100);
    Run(300, "", {});
    EXPECT_EQ("0 best 30", ScreenAt(100)) << m_Output.substr(0, 20000);
    EXPECT_EQ("none", ScreenAt(101)) << "the run ended after the frame of the answer\n" << m_Output.substr(0, 20000);
    EXPECT_EQ(std::string::npos, m_Output.find("Exception")) << m_Output.substr(0, 20000);
}
}
