// The built map level (Data/level2) loaded by orvel-player into a bundle of the test's own, whose
// first scene carries the probe script (Content/tests/Probe): the level loads with no error or
// warning, a screenshot of the whole map shows land at every continent's centre (and where only
// territories cover it) and sea between them, with east to the right and north up, the game's
// framing brings a place to the middle of the view, places with islands carry them as child shapes, and every map object a content record
// names is in the level.
#include "Runtime/Player/tests/PngTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const char* const kManagers = R"scene(file "mainData"
  object 1 PlayerSettings
  object 2 InputManager
  object 3 BuildSettings
    levels = ["Scenes/Probe", "Scenes/Quiz", "Scenes/Screens", "Scenes/Map"]
  object 4 QualitySettings
  object 5 TimeManager
  object 6 GraphicsSettings
  object 7 ResourceManager
  object 8 TagManager
  object 9 MonoManager
    m_AssemblyNames = ["OrvelEngine.dll", "", "OrvelUI.dll", "Game.dll", "OrvelVectorShapes.dll", "MapLevelProbes.dll"]
    m_Scripts = [ref(20)]
  object 12 DelayedCallManager
  object 13 AudioManager
  object 14 PhysicsManager
  object 15 Physics2DSettings
  object 18 NavMeshLayers
  object 19 MasterServerInterface
  object 16 ScriptMapper
    m_Shaders.m_ObjectToName = [{first: ref("Resources/orvel_builtin_extra", 7), second: "Diffuse"}, {first: ref("Library/orvel default resources", 66), second: "Hidden/BlitCopy"}, {first: ref("Library/orvel default resources", 102), second: "Hidden/Internal-Flare"}, {first: ref("Library/orvel default resources", 105), second: "Hidden/Internal-Halo"}, {first: ref("Library/orvel default resources", 10101), second: "GUI/Text Shader"}, {first: ref("Library/orvel default resources", 10753), second: "Sprites/Default"}, {first: ref("Resources/orvel_builtin_extra", 7100), second: "UI/Colored"}, {first: ref("Resources/orvel_builtin_extra", 7101), second: "UI/Colored (Cut)"}, {first: ref("Resources/orvel_builtin_extra", 7102), second: "UI/Colored (Feather)"}, {first: ref("Resources/orvel_builtin_extra", 7103), second: "UI/Premultiplied Colored"}, {first: ref("Resources/orvel_builtin_extra", 7104), second: "UI/Depth Only"}]
  object 20 MonoScript
    m_Name = "MapLevelProbe"
    m_ClassName = "MapLevelProbe"
    m_Namespace = "MapLevelProbes"
    m_AssemblyName = "MapLevelProbes.dll"
  object 30 GameObject
    m_Name = "Probe"
    m_IsActive = true
    m_Component = [{first: 4, second: ref(31)}, {first: 114, second: ref(32)}]
  object 31 Transform
    m_GameObject = ref(30)
  object 32 MonoBehaviour
    m_GameObject = ref(30)
    m_Enabled = true
    m_Script = ref(20)
)scene";

// Open sea between the continents (longitude, latitude): the mid and south Atlantic, the north
// Atlantic, the Mediterranean, the Indian Ocean, the north and south Pacific, the Tasman Sea.
const double kSeaPoints[][2] = {{-30, 0}, {-15, -35}, {-40, 45}, {18, 34}, {75, -15}, {-160, 35}, {-120, -30}, {160, -40}};
// Land that territories, not countries, cover: Greenland and Western Sahara.
const double kTerritoryLandPoints[][2] = {{-42, 72}, {-13, 24.5}};
// Places whose islands the map must carry.
const char* const kIslandPlaces = "Shape_JP,Shape_ID,Shape_PH,Shape_GB,Shape_NZ";
// Places the game's framing is tried on: countries small and large, one with islands, a country's
// and a continent's point target.
const char* const kFramedPlaces = "Shape_IT,Shape_BR,Shape_JP,Shape_LU,Point_FR,Point_LevelAfrica";
const int kFrames = 120;

std::string s_Root;

class RemoveBundle : public testing::Environment {
public:
    void TearDown() override
    {
        if (!s_Root.empty())
            std::system(("rm -rf '" + s_Root + "'").c_str());
    }
};
const testing::Environment* const kRemoveBundle = testing::AddGlobalTestEnvironment(new RemoveBundle());

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

int Run(const std::string& command)
{
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The values of "<key> = <value>" lines of a settings file.
std::map<std::string, std::string> ReadSettings(const std::string& path)
{
    std::map<std::string, std::string> values;
    std::istringstream lines(ReadFile(path));
    for (std::string line; std::getline(lines, line);) {
        const size_t equals = line.find(" = ");
        if (line.empty() || line[0] == '#' || equals == std::string::npos)
            continue;
        values[line.substr(0, equals)] = line.substr(equals + 3);
    }
    return values;
}

// Every map object the content resources' records name in the shape attributes.
std::set<std::string> NamedMapObjects()
{
    const std::map<std::string, std::string> settings = ReadSettings(ORVEL_GENERATOR_SETTINGS);
    std::set<std::string> names;
    int resources = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ORVEL_GAME_CONTENT_DIR) + "/Content")) {
        if (entry.path().extension() != ".xml")
            continue;
        ++resources;
        const std::string text = ReadFile(entry.path().string());
        for (const char* key : {"AttrShape", "AttrLabelShape", "AttrRelatedShape"}) {
            const std::regex attribute(" " + settings.at(key) + "=\"([^\"]+)\"");
            for (std::sregex_iterator it(text.begin(), text.end(), attribute), end; it != end; ++it)
                names.insert((*it)[1]);
        }
    }
    EXPECT_EQ(4, resources) << "the four content resources";
    return names;
}

// The map frame of the generated layers: x = a lon + b, y = c lat + d.
std::vector<double> MapFrame()
{
    std::istringstream layers(ReadFile(std::string(ORVEL_GAME_CONTENT_DIR) + "/Map/Layers.txt"));
    std::string word;
    std::vector<double> frame(4, 0.0);
    layers >> word >> frame[0] >> frame[1] >> frame[2] >> frame[3];
    EXPECT_EQ("frame", word);
    return frame;
}

struct MapRun {
    std::string out;
    std::map<std::string, std::pair<int, int>> probes;
    std::map<std::string, int> islands;
    std::vector<std::string> missing;
    std::map<std::string, double> timings;
    std::string screenshot;
    std::map<std::string, std::vector<int>> framed;
    int screenWidth = 0, screenHeight = 0;
    bool finished = false;
    size_t namedObjects = 0;
};

// Bakes the bundle and runs the player on it once per process.
const MapRun& RunMap()
{
    static MapRun run;
    static bool ran = false;
    if (ran)
        return run;
    ran = true;
    std::string folderTemplate = testing::TempDir() + "orvel-map-level-XXXXXX";
    const char* folder = mkdtemp(&folderTemplate[0]);
    if (folder == nullptr)
        return run;
    s_Root = folder;
    const std::string data = s_Root + "/bundle/Data";
    Run("mkdir -p '" + data + "'");
    for (const char* linked : {"Managed", "lib", "Resources", "orvel default resources", "level2"})
        symlink((std::string(ORVEL_BUILD_DATA_DIR) + "/" + linked).c_str(), (data + "/" + linked).c_str());
    std::ofstream(s_Root + "/probe.txt") << kManagers;
    EXPECT_EQ(0, Run("'" + std::string(ORVEL_DATABUILDER_PATH) + "' '" + s_Root + "/probe.txt' '" + data + "' >'" + s_Root +
                     "/builder.out' 2>&1"))
        << ReadFile(s_Root + "/builder.out");

    const std::set<std::string> names = NamedMapObjects();
    run.namedObjects = names.size();
    std::ofstream list(s_Root + "/names.txt");
    for (const std::string& name : names)
        list << name << "\n";
    list.close();
    const std::vector<double> frame = MapFrame();
    auto onMap = [&](const double (*points)[2], size_t count) {
        std::string list;
        for (size_t i = 0; i < count; ++i) {
            char text[64];
            std::snprintf(text, sizeof text, "%s%.1f,%.1f", list.empty() ? "" : ";", frame[0] * points[i][0] + frame[1],
                          frame[2] * points[i][1] + frame[3]);
            list += text;
        }
        return list;
    };
    const std::string sea = onMap(kSeaPoints, sizeof kSeaPoints / sizeof kSeaPoints[0]);
    const std::string land = onMap(kTerritoryLandPoints, sizeof kTerritoryLandPoints / sizeof kTerritoryLandPoints[0]);
    const std::string out = s_Root + "/player.out";
    Run("MAP_PROBE_NAMES='" + s_Root + "/names.txt' MAP_PROBE_SEA='" + sea + "' MAP_PROBE_LAND='" + land +
        "' MAP_PROBE_ISLANDS='" + kIslandPlaces +
        "' MAP_PROBE_FRAMED='" + kFramedPlaces + "' ORVEL_DEVICE_ROOT='" + s_Root + "/device' ORVEL_BUNDLE_PATH='" + s_Root + "/bundle' '" + ORVEL_PLAYER_PATH +
        "' -frames " + std::to_string(kFrames) + " >'" + out + "' 2>&1");
    run.out = ReadFile(out);
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string first, name;
        words >> first;
        if (first == "probe") {
            int x = -1, y = -1;
            words >> name >> x >> y;
            run.probes[name] = {x, y};
        } else if (first == "islands") {
            int count = 0;
            words >> name >> count;
            run.islands[name] = count;
        } else if (first == "missing") {
            words >> name;
            run.missing.push_back(name);
        } else if (first == "timing") {
            std::string what;
            double seconds = 0;
            words >> what >> seconds;
            run.timings[what] = seconds;
        } else if (first == "framed") {
            std::vector<int> values(4, 0);
            words >> name >> values[0] >> values[1] >> values[2] >> values[3];
            run.framed[name] = values;
        } else if (first == "screen") {
            words >> run.screenWidth >> run.screenHeight;
        } else if (first == "screenshot") {
            run.screenshot = line.substr(11);
        } else if (line == "map probe done") {
            run.finished = true;
        }
    }
    return run;
}

// The lines that report an error, a warning, an exception or a failure, in any case.
std::vector<std::string> ProblemLines(const std::string& out)
{
    std::vector<std::string> problems;
    std::istringstream lines(out);
    const std::regex problem("error|warning|exception|fail", std::regex::icase);
    for (std::string line; std::getline(lines, line);)
        if (std::regex_search(line, problem))
            problems.push_back(line);
    return problems;
}

struct Image {
    DecodedImage decoded;

    const uint8_t* At(int x, int y) const
    {
        if (x < 0 || y < 0 || unsigned(x) >= decoded.width || unsigned(y) >= decoded.height)
            return nullptr;
        return &decoded.rgba[(size_t(y) * decoded.width + size_t(x)) * 4];
    }
};

bool ReadImage(const std::string& path, Image& image)
{
    image.decoded = DecodePNG(path);
    return image.decoded.ok;
}

// Land is the green of the land layer (a border line darkens it); sea the light blue of the sea
// and grid layers.
bool IsLand(const uint8_t* p) { return p != nullptr && p[1] > p[0] + 50 && p[1] > p[2] + 50; }
bool IsSea(const uint8_t* p) { return p != nullptr && p[2] > p[0] + 50 && p[2] + 10 >= p[1]; }

// How many of the pixel and its four neighbours pass.
int CountAround(const Image& image, std::pair<int, int> at, bool (*test)(const uint8_t*))
{
    int count = 0;
    const int offsets[5][2] = {{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& offset : offsets)
        count += test(image.At(at.first + offset[0], at.second + offset[1])) ? 1 : 0;
    return count;
}

std::string Show(const uint8_t* p)
{
    return p == nullptr ? "outside" : "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ")";
}

TEST(MapLevel, LoadsWithoutErrorsOrWarnings)
{
    const MapRun& run = RunMap();
    EXPECT_TRUE(run.finished) << run.out;
    EXPECT_EQ(std::vector<std::string>(), ProblemLines(run.out)) << run.out;
    // A timed run of the whole map: reported, not judged.
    for (const auto& [what, seconds] : run.timings)
        testing::Test::RecordProperty(what, std::to_string(seconds));
}

TEST(MapLevel, AScreenshotOfTheWholeMapShowsEveryContinentAndTheSeaBetween)
{
    const MapRun& run = RunMap();
    ASSERT_TRUE(run.finished) << run.out;
    Image image;
    ASSERT_TRUE(ReadImage(run.screenshot, image)) << "no screenshot at '" << run.screenshot << "'";
    int continents = 0, seas = 0, territories = 0;
    for (const auto& [name, at] : run.probes) {
        if (name.compare(0, 5, "land.") == 0 || name.compare(0, 10, "landpoint.") == 0) {
            ++(name[4] == '.' ? continents : territories);
            EXPECT_GE(CountAround(image, at, IsLand), 3) << name << " at " << at.first << ", " << at.second << ": "
                                                          << Show(image.At(at.first, at.second));
        } else if (name.compare(0, 4, "sea.") == 0) {
            ++seas;
            EXPECT_GE(CountAround(image, at, IsSea), 3) << name << " at " << at.first << ", " << at.second << ": "
                                                         << Show(image.At(at.first, at.second));
        }
    }
    EXPECT_EQ(6, continents) << run.out;
    EXPECT_EQ(int(sizeof kSeaPoints / sizeof kSeaPoints[0]), seas) << run.out;
    EXPECT_EQ(int(sizeof kTerritoryLandPoints / sizeof kTerritoryLandPoints[0]), territories) << run.out;

    // East is to the right and north up: the map is neither mirrored nor upside down.
    auto at = [&](const char* continent) { return run.probes.at(std::string("land.Point_Level") + continent); };
    ASSERT_EQ(6, continents);
    EXPECT_LT(at("NorthAmerica").first, at("Europe").first);
    EXPECT_LT(at("Europe").first, at("Asia").first);
    EXPECT_LT(at("Africa").first, at("Oceania").first);
    EXPECT_LT(at("Europe").second, at("Africa").second);
    EXPECT_LT(at("NorthAmerica").second, at("SouthAmerica").second);
    EXPECT_LT(at("Asia").second, at("Oceania").second);
}

TEST(MapLevel, TheGamesFramingBringsAPlaceToTheMiddleOfTheView)
{
    const MapRun& run = RunMap();
    ASSERT_TRUE(run.finished) << run.out;
    ASSERT_GT(run.screenWidth, 0) << run.out;
    std::istringstream places(kFramedPlaces);
    for (std::string place; std::getline(places, place, ',');) {
        ASSERT_EQ(1u, run.framed.count(place)) << place << "\n" << run.out;
        const std::vector<int>& f = run.framed.at(place);
        // The centre near the middle (the framing raises places further south a little).
        EXPECT_NEAR(f[0], run.screenWidth / 2, run.screenWidth / 20) << place;
        EXPECT_NEAR(f[1], run.screenHeight / 2, run.screenHeight / 6) << place;
        // The place fills a good part of the view and stays in it (a small one is shown from the
        // nearest distance, smaller).
        const double share = std::max(double(f[2]) / run.screenWidth, double(f[3]) / run.screenHeight);
        EXPECT_LE(share, 1.0) << place;
        EXPECT_GE(share, place == "Shape_LU" ? 0.01 : 0.2) << place;
    }
}

TEST(MapLevel, IslandsAreChildShapesWithTheirMeshes)
{
    const MapRun& run = RunMap();
    ASSERT_TRUE(run.finished) << run.out;
    std::istringstream places(kIslandPlaces);
    for (std::string place; std::getline(places, place, ',');) {
        ASSERT_EQ(1u, run.islands.count(place)) << place;
        EXPECT_GE(run.islands.at(place), 2) << place;
    }
}

TEST(MapLevel, EveryMapObjectTheContentNamesIsInTheLevel)
{
    const MapRun& run = RunMap();
    ASSERT_TRUE(run.finished) << run.out;
    EXPECT_GT(run.namedObjects, 400u);
    EXPECT_EQ(std::vector<std::string>(), run.missing);
}

} // namespace
