// The orvel-player executable run headless on the build's bundle: the trace lines in order, the
// end after the frame limit, a start-up failure line, and where console output goes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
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

// Runs the player with `arguments`; with `pipeStdout` its standard output is a pipe.
PlayerRun RunPlayer(const std::string& arguments, bool pipeStdout = false)
{
    static int s_Runs = 0;
    std::string base = testing::TempDir() + "orvel-player-run-" + std::to_string(getpid()) + "-" + std::to_string(++s_Runs);
    std::string out = base + ".out", err = base + ".err";
    std::string command = "ORVEL_DEVICE_ROOT='" + base + ".device' '" + std::string(ORVEL_PLAYER_PATH) + "' " +
                          arguments + (pipeStdout ? " 2>'" + err + "' | cat >'" + out + "'"
                                                  : " >'" + out + "' 2>'" + err + "'");
    if (pipeStdout)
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
    // The scripting runtime shuts down without running into its thread-join timeout.
    EXPECT_EQ(std::string::npos, (run.out + run.err).find("timed out")) << run.err;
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

TEST(PlayerRunTest, ConsoleTextAlsoReachesTheSystemLogOnlyWhenStandardOutputCannotSeek)
{
    PlayerRun toFile = RunPlayer("-maxGles 0");
    PlayerRun toPipe = RunPlayer("-maxGles 0", true);
    EXPECT_NE(std::string::npos, toFile.out.find("Requesting Resolution"));
    EXPECT_EQ(std::string::npos, toFile.err.find("Requesting Resolution")) << toFile.err;
    EXPECT_NE(std::string::npos, toPipe.out.find("Requesting Resolution"));
    EXPECT_NE(std::string::npos, toPipe.err.find("Requesting Resolution")) << toPipe.err;
    EXPECT_NE(std::string::npos, toPipe.err.find("   gfx device intialization failed"));
}
}
