// orvel-player run headless: a bundle without "mainData" stops with its line, the game's bundle
// without its built-in resources says so once and stops, a first data file
// without player settings prints the loading error, the build's own bundle loads every global
// manager and its first level from its data, runs its frames and quits cleanly without printing
// a problem, script components of a built level get their messages in the player loop and find
// the field values the level gave them when they wake, two headless runs see the same frames,
// fixed steps and coroutine wake-up at the times the frame interval gives, messages queued
// through the native plugin entry point reach scripts and coroutines resume in their passes, and
// orvel-databuilder refuses script field values that do not fit.
#include "Runtime/Player/tests/PlayerRunTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
class PlayerStartupTest : public BuiltBundleTest {};

TEST_F(PlayerStartupTest, ABundleWithoutMainDataQuits)
{
    PlayerRun run = RunPlayer(MakeBundle(nullptr));
    EXPECT_EQ(1, run.exitCode);
    EXPECT_NE(std::string::npos, run.out.find("No mainData file was found, quitting player!\n   engine intialization "
                                              "failed\n"))
        << run.out;
}

TEST_F(PlayerStartupTest, AFirstFileWithoutPlayerSettingsPrintsTheLoadingError)
{
    PlayerRun run = RunPlayer(MakeBundle("object 1 InputManager\nobject 2 BuildSettings\n"));
    EXPECT_EQ(1, run.exitCode);
    EXPECT_NE(std::string::npos, run.out.find("PlayerInitEngineNoGraphics settings: Could..... not preload global "
                                              "game manager #0   i=0\n   engine intialization failed\n"))
        << run.out;
}

// The game's bundle with every file of the build but its built-in resources: the player says once
// which file is missing and stops after the first level with exit code 1.
TEST_F(PlayerStartupTest, TheGamesBundleWithoutItsBuiltinResourcesSaysSoOnceAndStops)
{
    const std::string bundle = BundleFolder();
    CreateDirectoryRecursive(bundle + "/Data");
    DIR* data = opendir((std::string(ORVEL_BUILD_BUNDLE_DIR) + "/Data").c_str());
    ASSERT_NE(nullptr, data);
    for (dirent* entry = readdir(data); entry != nullptr; entry = readdir(data)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || name == "orvel default resources")
            continue;
        EXPECT_EQ(0, symlink((std::string(ORVEL_BUILD_BUNDLE_DIR) + "/Data/" + name).c_str(),
                             (bundle + "/Data/" + name).c_str()));
    }
    closedir(data);
    PlayerRun run = RunPlayer(bundle, "-frames 300");
    EXPECT_EQ(1, run.exitCode) << run.out;
    EXPECT_EQ(1u, CountOf(run.out, "The built-in resources file ")) << run.out;
    EXPECT_NE(std::string::npos, run.out.find("The built-in resources file " + bundle +
                                              "/Data/orvel default resources (Library/orvel default resources) is "
                                              "missing or cannot be read"))
        << run.out;
    EXPECT_EQ(0u, CountOf(run.out, "could not be loaded")) << run.out;
    EXPECT_EQ(1u, CountOf(run.out, "   the built-in resources are missing: the run ends\n")) << run.out;
}

TEST_F(PlayerStartupTest, TheBuildsBundleLoadsItsFirstLevelAndRunsFrames)
{
    PlayerRun run = RunPlayer(ORVEL_BUILD_BUNDLE_DIR);
    EXPECT_EQ(0, run.exitCode) << run.out;
    size_t engine = run.out.find("Initialize engine version: ");
    size_t quit = run.out.find("-> applicationWillTerminate()");
    EXPECT_NE(std::string::npos, engine) << run.out;
    EXPECT_LT(engine, quit) << run.out;
    // Every global manager comes from the data, none is made from code, and nothing the start
    // prints reports a problem.
    EXPECT_EQ(std::string::npos, run.out.find("creating from code")) << run.out;
    EXPECT_EQ(std::vector<std::string>(), ProblemLines(run.out)) << run.out;
    // The scripting manager loaded the engine assembly and found every class and method it
    // looks up by name.
    EXPECT_NE(std::string::npos, run.out.find("Managed/OrvelEngine.dll into Orvel Child Domain")) << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("Unable to find")) << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("couldn't be found")) << run.out;
}


TEST_F(PlayerStartupTest, ScriptComponentsOfTheFirstLevelRunInThePlayerLoop)
{
    PlayerRun run = RunPlayer(MakeBundle(TestBundleManagers("Scenes/Scripted", "ref(20), ref(21), ref(22)") + R"(object 20 MonoScript
  m_Name = "EnabledScript"
  m_ClassName = "EnabledScript"
  m_Namespace = "PlayerTestScripts"
  m_AssemblyName = "PlayerTestScripts.dll"
object 21 MonoScript
  m_Name = "DisabledScript"
  m_ClassName = "DisabledScript"
  m_Namespace = "PlayerTestScripts"
  m_AssemblyName = "PlayerTestScripts.dll"
object 22 MonoScript
  m_Name = "ThrowingAwakeScript"
  m_ClassName = "ThrowingAwakeScript"
  m_Namespace = "PlayerTestScripts"
  m_AssemblyName = "PlayerTestScripts.dll"
object 30 GameObject
  m_Name = "Scripted"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(31)}, {first: 114, second: ref(32)}, {first: 114, second: ref(33)}, {first: 114, second: ref(34)}]
object 31 Transform
  m_GameObject = ref(30)
object 32 MonoBehaviour
  m_GameObject = ref(30)
  m_Enabled = true
  m_Script = ref(20)
object 33 MonoBehaviour
  m_GameObject = ref(30)
  m_Enabled = false
  m_Script = ref(21)
object 34 MonoBehaviour
  m_GameObject = ref(30)
  m_Enabled = true
  m_Script = ref(22)
)"));
    EXPECT_EQ(0, run.exitCode) << run.out;

    // The enabled script: its start-up messages once, then each frame's passes in order.
    std::vector<std::string> enabled = TraceOf(run.out, "enabled");
    ASSERT_GE(enabled.size(), 6u) << run.out;
    EXPECT_EQ((std::vector<std::string>{"Awake", "OnEnable", "Start 1.25"}),
              std::vector<std::string>(enabled.begin(), enabled.begin() + 3))
        << run.out;
    int fixedUpdates = 0, updates = 0, lateUpdates = 0;
    for (size_t i = 3; i < enabled.size(); ++i) {
        const std::string& call = enabled[i];
        if (call == "FixedUpdate") {
            ++fixedUpdates;
        } else if (call == "Update") {
            ++updates;
            EXPECT_LT(0, fixedUpdates) << "a fixed step comes before the first Update\n" << run.out;
        } else if (call == "LateUpdate") {
            ++lateUpdates;
            EXPECT_EQ(updates, lateUpdates) << "each Update is followed by one LateUpdate\n" << run.out;
        } else {
            ADD_FAILURE() << "unexpected call " << call << "\n" << run.out;
        }
    }
    // One Update and one LateUpdate per frame, for every frame the player ran.
    EXPECT_LE(4, updates) << run.out;
    EXPECT_EQ(updates, lateUpdates) << run.out;

    // Loaded disabled: Awake only. An Awake that throws disables its behaviour, with the
    // exception logged.
    EXPECT_EQ(std::vector<std::string>{"Awake"}, TraceOf(run.out, "disabled")) << run.out;
    EXPECT_EQ(std::vector<std::string>{"Awake"}, TraceOf(run.out, "throwing")) << run.out;
    EXPECT_EQ(1u, CountOf(run.out, "InvalidOperationException: awake failed")) << run.out;
    // The scripting manager found every class and method it looks up.
    EXPECT_EQ(std::string::npos, run.out.find("Unable to find")) << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("couldn't be found")) << run.out;
}

// A first data file whose level holds one timing script component.
const std::string kTimingLevel = TestBundleManagers("Scenes/Timing", "ref(20)") + R"(object 20 MonoScript
  m_Name = "TimingScript"
  m_ClassName = "TimingScript"
  m_Namespace = "PlayerTestScripts"
  m_AssemblyName = "PlayerTestScripts.dll"
object 30 GameObject
  m_Name = "Timed"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(31)}, {first: 114, second: ref(32)}]
object 31 Transform
  m_GameObject = ref(30)
object 32 MonoBehaviour
  m_GameObject = ref(30)
  m_Enabled = true
  m_Script = ref(20)
)";

// Headless runs follow the simulated display clock, whatever the machine's load. Game time of
// the frames scripts see: the two start-up frames run after the level load, which keeps time 0
// and then steps 0.02 s; the display link (30 frames a second for the default target frame
// rate of -1, a frame interval of 2 refreshes) fires first at refresh 1 and then every 2
// refreshes, so frame k >= 3 has time 0.02 + (2k - 5) / 60: 0.037, 0.070, 0.103, 0.137, 0.170,
// 0.203. Fixed steps of 0.02 s run while the fixed clock trails the frame's time by a step (the
// first frame runs one at time 0), and a wait of 0.09 s from Start (time 0) ends in frame 5.
TEST_F(PlayerStartupTest, HeadlessRunsAreReproducibleFrameForFrame)
{
    const std::string bundle = MakeBundle(kTimingLevel);
    const std::vector<std::string> expected = {
        "frame 1 fixed steps 1", "frame 2 fixed steps 1", "frame 3 fixed steps 0", "frame 4 fixed steps 2",
        "frame 5 fixed steps 2", "resumed in frame 5",    "frame 6 fixed steps 1", "frame 7 fixed steps 2",
        "frame 8 fixed steps 2"};
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first run" : "second run");
        PlayerRun played = RunPlayer(bundle, "-frames 8");
        EXPECT_EQ(0, played.exitCode) << played.out;
        // -frames 8: eight frames, the start-up's included.
        EXPECT_EQ(expected, TraceOf(played.out, "timing")) << played.out;
    }
}

// The settings and scripting manager of a first data file whose level holds script components
// of the fields fixture: a board with its script, and a target object with a second one.
const std::string kFieldsLevelManagers = TestBundleManagers("Scenes/Fields", "ref(20)") + R"(object 20 MonoScript
  m_Name = "FieldsScript"
  m_ClassName = "FieldsScript"
  m_Namespace = "PlayerTestScripts"
  m_AssemblyName = "PlayerTestScripts.dll"
object 30 GameObject
  m_Name = "Board"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(31)}, {first: 114, second: ref(32)}]
object 31 Transform
  m_GameObject = ref(30)
object 40 GameObject
  m_Name = "Target"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(41)}, {first: 114, second: ref(42)}]
object 41 Transform
  m_GameObject = ref(40)
object 42 MonoBehaviour
  m_GameObject = ref(40)
  m_Enabled = true
  m_Script = ref(20)
  title = "partner"
  target = ref(40)
)";

// The board's script component, last in the description; its fields follow.
const char* const kBoardScript = R"(object 32 MonoBehaviour
  m_GameObject = ref(30)
  m_Enabled = true
  m_Script = ref(20)
)";

TEST_F(PlayerStartupTest, ScriptFieldsOfABuiltLevelArriveInTheScriptWhenItWakes)
{
    PlayerRun run = RunPlayer(MakeBundle((std::string(kFieldsLevelManagers) + kBoardScript + R"(
  title = "board"
  count = 7
  speed = 2.5
  shuffled = true
  difficulty = "Hard"
  offset = {x: 1, y: 2.5, z: -3}
  tint.g = 0.5
  tint.a = 1
  scores = [3, 1, 4]
  regions = ["Europe", "Asia"]
  answer = {text: "Paris", points: 10}
  answers = [{text: "Rome", points: 5}, {text: "Oslo", tries: 1, hint: "north"}]
  target = ref(40)
  anchor = ref(41)
  partner = ref(42)
  hidden = 9
)").c_str()));
    EXPECT_EQ(0, run.exitCode) << run.out;
    EXPECT_EQ((std::vector<std::string>{"count 7", "speed 2.5", "shuffled True", "difficulty Hard", "offset 1 2.5 -3",
                                        "tint 0 0.5 0 1", "scores 3,1,4", "regions Europe,Asia",
                                        "answer Paris=10/3/none", "answers Rome=5/3/none,Oslo=0/1/north",
                                        "target GameObject", "anchor Transform",
                                        "partner partner", "same target True", "hidden 9", "untouched 42"}),
              TraceOf(run.out, "fields:board"))
        << run.out;
    // The second component got only what the level gives it; the rest is what the script's
    // constructor and the serialized forms of empty fields give.
    std::vector<std::string> partner = TraceOf(run.out, "fields:partner");
    ASSERT_EQ(16u, partner.size()) << run.out;
    EXPECT_EQ("count -1", partner[0]);
    EXPECT_EQ("difficulty Normal", partner[3]);
    EXPECT_EQ("target GameObject", partner[10]);
    EXPECT_EQ("anchor null", partner[11]);
    EXPECT_EQ("partner null", partner[12]);
    EXPECT_EQ("untouched 42", partner[15]);
    EXPECT_EQ(std::string::npos, run.out.find("rror")) << run.out;
}

TEST_F(PlayerStartupTest, ScriptFieldValuesThatDoNotFitFailTheBuildNamingObjectFieldAndLine)
{
    const std::string head = std::string(kFieldsLevelManagers) + kBoardScript;
    // The description starts with its file line.
    const int line = 2 + int(std::count(head.begin(), head.end(), '\n'));
    const std::string board = "line " + std::to_string(line) + ": object 32 (MonoBehaviour) of 'mainData', ";
    const struct {
        const char* field;
        std::string error;
    } cases[] = {
        {"count = \"many\"", board + "field 'count': a string can not be stored in a int"},
        {"count = 2.5", board + "field 'count': the value does not fit in a int"},
        {"title = 5", board + "field 'title': a number can not be stored in a string"},
        {"offset = 3", board + "field 'offset': a number can not be stored in a Vector3f"},
        {"offset = {x: 1, w: 2}", board + "field 'offset.w': there is no such field"},
        {"scores = [1, \"two\"]", board + "field 'scores[1]': a string can not be stored in a int"},
        {"colour = 3", board + "field 'colour': there is no such field"},
        {"difficulty = \"Hardest\"", board + "field 'difficulty': the enum Difficulty has no value 'Hardest'"},
        {"difficulty = 1.5", board + "field 'difficulty': the value does not fit in a int"},
        {"target = ref(99)",
         board + "field 'target': refers to object 99 of 'mainData', which the description does not hold"},
        {"anchor = ref(40)", board + "field 'anchor': refers to object 40 of 'mainData', a GameObject, which is not a "
                                     "Transform"},
        {"partner = ref(31)", board + "field 'partner': the object does not keep the value given to it (the object "
                                      "referred to is not of the field's class)"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.field);
        MakeBundle(nullptr);
        BuilderRun run = RunBuilder("file \"mainData\"\n" + head + "  " + testCase.field + "\n");
        EXPECT_EQ(1, run.exitCode) << run.out;
        EXPECT_NE(std::string::npos, run.out.find("orvel-databuilder: " + testCase.error + "\n")) << run.out;
        // Nothing is written when a value is refused.
        EXPECT_FALSE(IsFileCreated(BundleFolder() + "/Data/mainData"));
    }

    // A script class the assemblies do not hold, and a description without the scripting
    // manager: the components have no instance to take their fields (the target's comes first).
    const int titleLine = 2 + int(std::count(head.begin(), head.begin() + head.find("  title = \"partner\""), '\n'));
    const std::string target = "line " + std::to_string(titleLine) +
                               ": object 42 (MonoBehaviour) of 'mainData', field 'title': there is no such field, the "
                               "component has no script instance (";
    std::string missing = head;
    missing.replace(missing.find("m_ClassName = \"FieldsScript\""), 28, "m_ClassName = \"MissingScript\"");
    BuilderRun run = RunBuilder("file \"mainData\"\n" + missing);
    EXPECT_EQ(1, run.exitCode) << run.out;
    EXPECT_NE(std::string::npos, run.out.find(target + "the class PlayerTestScripts.MissingScript of "
                                                       "'PlayerTestScripts.dll' is not in the loaded script "
                                                       "assemblies)\n"))
        << run.out;
    // The game's assembly in the editor assembly's place of the list, which is never loaded.
    std::string editorPlace = head;
    const size_t listed = editorPlace.find("\"\", \"PlayerTestScripts.dll\"");
    ASSERT_NE(std::string::npos, listed) << editorPlace;
    editorPlace.erase(listed, 4);
    run = RunBuilder("file \"mainData\"\n" + editorPlace);
    EXPECT_EQ(1, run.exitCode) << run.out;
    EXPECT_NE(std::string::npos, run.out.find("of 'PlayerTestScripts.dll' is not in the loaded script assemblies: the "
                                              "MonoManager's m_AssemblyNames lists it second, the editor assembly's "
                                              "place, which is never loaded (a game's assemblies follow from the "
                                              "third place on))\n"))
        << run.out;
    std::string withoutManager = head;
    const size_t manager = withoutManager.find("object 9 MonoManager");
    const size_t managerEnd = withoutManager.find("object 20");
    const int managerLines = int(std::count(withoutManager.begin() + manager, withoutManager.begin() + managerEnd, '\n'));
    withoutManager.erase(manager, managerEnd - manager);
    run = RunBuilder("file \"mainData\"\n" + withoutManager);
    EXPECT_EQ(1, run.exitCode) << run.out;
    EXPECT_NE(std::string::npos,
              run.out.find("line " + std::to_string(titleLine - managerLines) +
                           ": object 42 (MonoBehaviour) of 'mainData', field 'title': there is no such field, the "
                           "component has no script instance (the scripting runtime is not started: the description "
                           "holds no MonoManager naming the script assemblies)\n"))
        << run.out;
    EXPECT_FALSE(IsFileCreated(BundleFolder() + "/Data/mainData"));
}

// A level whose scripts queue plugin messages through the native entry point and wait in
// coroutines: for the fixed step, and for a coroutine that gets stopped.
const std::string kWiringLevel = TestBundleManagers("Scenes/Wiring", "ref(20), ref(21), ref(22), ref(23)") + R"(object 20 MonoScript
  m_Name = "PluginSender"
  m_ClassName = "PluginSender"
  m_Namespace = "PlayerTestScripts"
  m_AssemblyName = "PlayerTestScripts.dll"
object 21 MonoScript
  m_Name = "PluginReceiver"
  m_ClassName = "PluginReceiver"
  m_Namespace = "PlayerTestScripts"
  m_AssemblyName = "PlayerTestScripts.dll"
object 22 MonoScript
  m_Name = "FixedStepWaitScript"
  m_ClassName = "FixedStepWaitScript"
  m_Namespace = "PlayerTestScripts"
  m_AssemblyName = "PlayerTestScripts.dll"
object 23 MonoScript
  m_Name = "StoppedWaitScript"
  m_ClassName = "StoppedWaitScript"
  m_Namespace = "PlayerTestScripts"
  m_AssemblyName = "PlayerTestScripts.dll"
object 30 GameObject
  m_Name = "Sender"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(31)}, {first: 114, second: ref(32)}]
object 31 Transform
  m_GameObject = ref(30)
object 32 MonoBehaviour
  m_GameObject = ref(30)
  m_Enabled = true
  m_Script = ref(20)
object 40 GameObject
  m_Name = "Receiver"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(41)}, {first: 114, second: ref(42)}]
object 41 Transform
  m_GameObject = ref(40)
object 42 MonoBehaviour
  m_GameObject = ref(40)
  m_Enabled = true
  m_Script = ref(21)
object 50 GameObject
  m_Name = "Waiting"
  m_IsActive = true
  m_Component = [{first: 4, second: ref(51)}, {first: 114, second: ref(52)}, {first: 114, second: ref(53)}]
object 51 Transform
  m_GameObject = ref(50)
object 52 MonoBehaviour
  m_GameObject = ref(50)
  m_Enabled = true
  m_Script = ref(22)
object 53 MonoBehaviour
  m_GameObject = ref(50)
  m_Enabled = true
  m_Script = ref(23)
)";

// A message queued through the native entry point reaches the script method of the named
// object in the same frame; an unknown object and a missing method get their lines. A wait for
// the fixed step resumes right after the next fixed step, before the next Update; a coroutine
// that waits for a stopped one goes on in the frame of the stop.
TEST_F(PlayerStartupTest, PluginMessagesAndCoroutineWaitsInABuiltLevel)
{
    PlayerRun run = RunPlayer(MakeBundle(kWiringLevel), "-frames 8");
    EXPECT_EQ(0, run.exitCode) << run.out;
    EXPECT_EQ(std::vector<std::string>{"queued in frame 2"}, TraceOf(run.out, "sender")) << run.out;
    EXPECT_EQ(std::vector<std::string>{"16 characters, the fourth 233, in frame 2"}, TraceOf(run.out, "receiver"))
        << run.out;
    EXPECT_EQ(1u, CountOf(run.out, "SendMessage: object Missing not found!\n")) << run.out;
    EXPECT_EQ(1u, CountOf(run.out, "SendMessage: object Receiver does not have receiver for function NoSuchMethod!\n"))
        << run.out;

    const std::vector<std::string> fixedWait = TraceOf(run.out, "fixedwait");
    ASSERT_FALSE(fixedWait.empty()) << run.out;
    EXPECT_EQ("Update 2", fixedWait[0]) << run.out;
    const auto firstStep = std::find(fixedWait.begin(), fixedWait.end(), "FixedUpdate");
    ASSERT_NE(fixedWait.end(), firstStep) << run.out;
    ASSERT_NE(fixedWait.end(), firstStep + 1) << run.out;
    EXPECT_EQ("resumed", *(firstStep + 1)) << run.out;
    EXPECT_EQ(1, std::count(fixedWait.begin(), fixedWait.end(), "resumed")) << run.out;
    const std::vector<std::string> stopped = TraceOf(run.out, "stopped");
    ASSERT_EQ(2u, stopped.size()) << run.out;
    EXPECT_EQ(0u, stopped[0].find("stopped in frame ")) << run.out;
    EXPECT_EQ("went on in frame " + stopped[0].substr(std::string("stopped in frame ").size()), stopped[1]) << run.out;
}
}
