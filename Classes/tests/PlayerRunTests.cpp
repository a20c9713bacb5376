// The orvel-player executable run headless on the build's bundle: the trace lines in order, the
// end after the frame limit, a start-up failure line, and where console output goes (each line
// to one stream, whatever the streams are).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
struct PlayerRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Where the player's standard output and error go.
enum Streams {
    kFiles,         // two files
    kPipe,          // the output into a pipe, the error into a file
    kMergedPipe,    // both into one pipe (2>&1 |), read as the output
    kClosedOutput,  // no standard output, the error into a file
};

// Runs the player with `arguments`, in the environment as `env` changes it (as "-u DISPLAY").
PlayerRun RunPlayer(const std::string& arguments, Streams streams = kFiles, const std::string& env = "")
{
    static int s_Runs = 0;
    std::string base = testing::TempDir() + "orvel-player-run-" + std::to_string(getpid()) + "-" + std::to_string(++s_Runs);
    std::string out = base + ".out", err = base + ".err";
    std::string redirection;
    switch (streams) {
    case kFiles: redirection = " >'" + out + "' 2>'" + err + "'"; break;
    case kPipe: redirection = " 2>'" + err + "' | cat >'" + out + "'"; break;
    case kMergedPipe: redirection = " 2>&1 | cat >'" + out + "'"; break;
    case kClosedOutput: redirection = " >&- 2>'" + err + "'"; break;
    }
    std::string command = "env " + env + " ORVEL_DEVICE_ROOT='" + base + ".device' '" +
                          std::string(ORVEL_PLAYER_PATH) + "' " + arguments + redirection;
    if (streams == kPipe || streams == kMergedPipe)
        command = "bash -o pipefail -c \"" + command + "\"";
    int status = std::system(command.c_str());
    PlayerRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFile(out);
    run.err = ReadFile(err);
    std::remove(out.c_str());
    std::remove(err.c_str());
    return run;
}

// Whether the lines appear in `text` in this order.
bool InOrder(const std::string& text, const std::vector<std::string>& lines)
{
    size_t at = 0;
    for (const std::string& line : lines) {
        at = text.find(line + "\n", at);
        if (at == std::string::npos)
            return false;
        at += line.size();
    }
    return true;
}

TEST(PlayerRunTest, RunsItsFramesAndTracesTheLifeCycleInOrder)
{
    PlayerRun run = RunPlayer("-frames 6 -lifecycle resign@2,active@4");
    EXPECT_EQ(0, run.exitCode) << run.out << run.err;
    EXPECT_NE(std::string::npos, run.err.find("-> registered mono modules 0x")) << run.err;
    EXPECT_TRUE(InOrder(run.out, {"-> applicationDidFinishLaunching()", "-> applicationDidBecomeActive()",
                                  "Requesting Resolution: 640x1136", "-> applicationWillResignActive()",
                                  "-> applicationDidBecomeActive()", "-> applicationWillTerminate()"}))
        << run.out;
    // The default profile's context is of level 3; the shell draws on it with the OpenGL ES 3.0 device.
    EXPECT_NE(std::string::npos, run.out.find("Creating OpenGL ES 3.0 graphics device")) << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("Creating OpenGLES2.0 graphics device")) << run.out;
    // The scripting runtime shuts down without running into its thread-join timeout.
    EXPECT_EQ(std::string::npos, (run.out + run.err).find("timed out")) << run.err;
}

// The video decoding libraries (and the many they bring) are loaded when a clip first plays, and
// the URL library when a connection is first made, so a start that does neither never maps them.
TEST(PlayerRunTest, StartsAndRunsWithoutLoadingTheVideoLibraries)
{
    PlayerRun run = RunPlayer("-frames 3", kFiles, "LD_DEBUG=files");
    EXPECT_EQ(0, run.exitCode) << run.out;
    ASSERT_NE(run.err.find("libGLESv2"), std::string::npos) << "the loader reported no libraries";
    for (const char* library : {"libavformat", "libavcodec", "libswscale", "libavutil"})
        EXPECT_EQ(run.err.find(library), std::string::npos) << library << " was loaded";
}

TEST(PlayerRunTest, StartsAndRunsWithoutLoadingTheURLLibrary)
{
    PlayerRun run = RunPlayer("-frames 3", kFiles, "LD_DEBUG=files");
    EXPECT_EQ(0, run.exitCode) << run.out;
    ASSERT_NE(run.err.find("libGLESv2"), std::string::npos) << "the loader reported no libraries";
    for (const char* library : {"libcurl", "libssh2", "libldap", "libnghttp2", "librtmp", "libgnutls"})
        EXPECT_EQ(run.err.find(library), std::string::npos) << library << " was loaded";
}

TEST(PlayerRunTest, DeviceWithoutOpenGLESEndsWithTheFailureLine)
{
    PlayerRun run = RunPlayer("-device iphone4 -maxGles 0");
    EXPECT_EQ(1, run.exitCode);
    EXPECT_TRUE(InOrder(run.out, {"-> applicationDidBecomeActive()", "Requesting Resolution: 640x960",
                                  "   gfx device intialization failed"}))
        << run.out;
    EXPECT_EQ(std::string::npos, run.out.find("applicationWillTerminate"));
}

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// Console text (the central log) goes to the standard output and the system log to the
// standard error, each line once, to files and pipes alike; only without a standard output does
// the system log take the console text.
TEST(PlayerRunTest, EachLineGoesToOneStream)
{
    const std::string console = "Requesting Resolution: 640x1136\n", failure = "   gfx device intialization failed\n";
    const std::string systemLog = "-> registered mono modules 0x";
    for (Streams streams : {kFiles, kPipe}) {
        SCOPED_TRACE(streams == kFiles ? "files" : "pipe");
        PlayerRun run = RunPlayer("-device iphone5s -maxGles 0", streams);
        EXPECT_EQ(1u, CountOf(run.out, console)) << run.out;
        EXPECT_EQ(1u, CountOf(run.out, failure)) << run.out;
        EXPECT_EQ(0u, CountOf(run.err, console)) << run.err;
        EXPECT_EQ(1u, CountOf(run.err, systemLog)) << run.err;
    }
    PlayerRun merged = RunPlayer("-device iphone5s -maxGles 0", kMergedPipe);
    EXPECT_EQ(1, merged.exitCode);
    EXPECT_EQ(1u, CountOf(merged.out, console)) << merged.out;
    EXPECT_EQ(1u, CountOf(merged.out, failure)) << merged.out;
    EXPECT_EQ(1u, CountOf(merged.out, systemLog)) << merged.out;
    PlayerRun closed = RunPlayer("-device iphone5s -maxGles 0", kClosedOutput);
    EXPECT_EQ(1u, CountOf(closed.err, console)) << closed.err;
    EXPECT_EQ(1u, CountOf(closed.err, failure)) << closed.err;
}

// A touch script the player cannot use is reported and the run goes on: a folder, an endless
// file, and a script holding down more fingers than the device's touch slots.
TEST(PlayerRunTest, TouchScriptsItCannotUseAreReportedAndTheRunGoesOn)
{
    const std::string folder = testing::TempDir() + "orvel-touch-folder-" + std::to_string(getpid());
    const std::string fingers = folder + "/seventeen.txt";
    ASSERT_EQ(0, std::system(("mkdir -p '" + folder + "'").c_str()));
    {
        std::ofstream script(fingers);
        for (int finger = 0; finger <= 16; ++finger)
            script << "3 " << finger << " began 10 10\n";
    }
    const struct {
        std::string script;
        std::string error;
    } cases[] = {
        {folder, "Touch script " + folder + " is a folder, not a file"},
        {"/dev/zero", "Touch script /dev/zero is longer than 8388608 bytes, the most a script may hold; it is not used"},
        {fingers, "Touch script line 17: finger 16 cannot go down while 16 fingers are down, as many as the device's "
                  "touch slots; entry skipped"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.script);
        PlayerRun run = RunPlayer("-frames 6 -touchScript '" + testCase.script + "'");
        EXPECT_EQ(0, run.exitCode) << run.out << run.err;
        EXPECT_EQ(1u, CountOf(run.out, testCase.error)) << run.out;
        EXPECT_NE(std::string::npos, run.out.find("-> applicationWillTerminate()")) << run.out;
    }
    std::remove(fingers.c_str());
    std::remove(folder.c_str());
}

// A touch script's frame N is the N-th frame of the run as "-frames" counts it: with six frames,
// an entry of frame 6 is delivered and one of frame 7 is not. The entry is the 17th finger, which
// is reported when it is delivered. The usage says so.
TEST(PlayerRunTest, TouchScriptFramesAreTheFramesOfTheFrameLimit)
{
    const std::string script = testing::TempDir() + "orvel-touch-frames-" + std::to_string(getpid()) + ".txt";
    const struct {
        int frame;
        bool delivered;
    } cases[] = {{6, true}, {7, false}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.frame);
        {
            std::ofstream file(script);
            for (int finger = 0; finger <= 16; ++finger)
                file << testCase.frame << " " << finger << " began 10 10\n";
        }
        PlayerRun run = RunPlayer("-frames 6 -touchScript '" + script + "'");
        EXPECT_EQ(0, run.exitCode) << run.out << run.err;
        EXPECT_EQ(testCase.delivered ? 1u : 0u, CountOf(run.out, "finger 16 cannot go down")) << run.out;
    }
    std::remove(script.c_str());

    PlayerRun help = RunPlayer("--help");
    EXPECT_EQ(0, help.exitCode);
    EXPECT_NE(std::string::npos, help.out.find("-frames, -screenshot and -touchScript count the same frames")) << help.out;
    EXPECT_EQ(std::string::npos, help.out.find("applicationDidFinishLaunching")) << "the usage only";
}

// A command line the player would misread ends the run before it starts, with exit status 2 and a
// message naming what it refuses: an option it does not know (the run it was meant to end would
// never end), a stray argument, and values it cannot honour.
TEST(PlayerRunTest, RefusesACommandLineItWouldMisread)
{
    const struct {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"--frames 5", "orvel-player: unknown option \"--frames\"\n"},
        {"-frames 5 -bogus", "orvel-player: unknown option \"-bogus\"\n"},
        {"-Frames 5", "orvel-player: unknown option \"-Frames\"\n"},
        {"-frames 5 6", "orvel-player: unexpected argument \"6\"\n"},
        {"-maxGles 1", "orvel-player: -maxGles 1: the player draws with OpenGL ES 2 or 3"},
        {"-frames five", "orvel-player: -frames: missing or malformed value\n"},
        {"-device iphone7", "orvel-player: -device iphone7: no such device (iphone5s, iphone4"},
        {"-lifecycle resign@2,wake@3", "orvel-player: -lifecycle: \"wake@3\" is not event@frame"},
        {"-screenshot 0:start.png", "orvel-player: -screenshot: \"0:start.png\" is not FRAME:FILE"},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.arguments);
        PlayerRun run = RunPlayer(testCase.arguments);
        EXPECT_EQ(2, run.exitCode) << run.out << run.err;
        EXPECT_EQ(1u, CountOf(run.err, testCase.message)) << run.err;
        EXPECT_EQ(1u, CountOf(run.err, "orvel-player --help lists the options")) << run.err;
        EXPECT_EQ(std::string::npos, run.out.find("applicationDidFinishLaunching")) << "nothing runs";
    }
    // The switches the player reads pass, in any order, the engine's ignoring case as it reads them.
    PlayerRun run = RunPlayer("-batchmode -DrawCapturedFramesOnly -maxGles 2 -frames 3 -screenshot 2:/dev/null 3:/dev/null");
    EXPECT_EQ(0, run.exitCode) << run.out << run.err;
}

// A window asked for where there is no display: the run goes on headless and says so once.
TEST(PlayerRunTest, WindowWithoutADisplaySaysTheRunIsHeadless)
{
    PlayerRun run = RunPlayer("-window -frames 3", kFiles, "-u DISPLAY");
    EXPECT_EQ(0, run.exitCode) << run.out << run.err;
    EXPECT_EQ(1u, CountOf(run.out + run.err, "No window: DISPLAY is not set, so the run is headless\n")) << run.out;
    PlayerRun elsewhere = RunPlayer("-window -frames 3", kFiles, "DISPLAY=:9876");
    EXPECT_EQ(1u, CountOf(elsewhere.out, "No window: the display \":9876\" cannot be opened, so the run is headless\n"))
        << elsewhere.out;
    PlayerRun headless = RunPlayer("-frames 3", kFiles, "-u DISPLAY");
    EXPECT_EQ(std::string::npos, headless.out.find("No window")) << "only a window asked for is missed";
}

// A -screenshot frame beyond the run's last frame: no file, and the end of the run says so.
TEST(PlayerRunTest, ScreenshotFramesTheRunDoesNotReachAreReportedAtItsEnd)
{
    const std::string base = testing::TempDir() + "orvel-unreached-" + std::to_string(getpid());
    const std::string reached = base + "-3.png", unreached = base + "-9.png";
    PlayerRun run = RunPlayer("-frames 3 -screenshot 3:'" + reached + "' -screenshot 9:'" + unreached + "'");
    EXPECT_EQ(0, run.exitCode) << run.out << run.err;
    EXPECT_EQ(0, access(reached.c_str(), F_OK));
    EXPECT_NE(0, access(unreached.c_str(), F_OK));
    EXPECT_EQ(1u, CountOf(run.out, "-screenshot: frame 9 was not reached (the run ended after frame 3); " + unreached +
                                       " was not written\n"))
        << run.out;
    EXPECT_EQ(0u, CountOf(run.out, "frame 3 was not reached")) << run.out;
    std::remove(reached.c_str());
}

// The usage answers what a user asks of the options: the values -maxGles takes, the -lifecycle
// events, the external screen, the whole touch-script format, the language and the exit codes.
TEST(PlayerRunTest, UsageDocumentsTheOptionsAndTheTouchScriptFormat)
{
    PlayerRun help = RunPlayer("--help");
    EXPECT_EQ(0, help.exitCode);
    for (const char* part : {"-maxGles N", "2 or 3", "memorywarning", "screenconnect", "landscaperight",
                             "-externalScreen WxH[@S]", "WHEN FINGER PHASE X Y [TAPS]", "WHEN accel X Y Z",
                             "WHEN alert BUTTON", "'#' starts a comment", "picture's pixels",
                             "ORVEL_DEVICE_LANGUAGES", "pt-BR", "ORVEL_DEVICE_ROOT", "ORVEL_DEVICE_PROFILE",
                             "Exit status"})
        EXPECT_NE(std::string::npos, help.out.find(part)) << part;
}
}
