// orvel-player crashing in native code (a fault or an abort, sent to the running player or asked
// for by a script): the engine's handler writes its line and the native stack, and the process
// ends by the signal, without the scripting runtime's crash report (which forks and can wait for
// ever).
#include "Runtime/Mono/NativeCrashHandler.h"
#include "Runtime/Player/tests/PhysicsSceneDescription.h"
#include "Runtime/Player/tests/PlayerRunTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <csignal>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// Far longer than any crash takes: only a hang reaches it.
const std::chrono::seconds kEndCap(120);

class NativeCrashPlayerTest : public BuiltBundleTest {
protected:
    // Starts the player on the bundle for the frames, its output into player.out; its process
    // ID, negative when it could not start.
    pid_t StartPlayer(const std::string& bundle, int frames)
    {
        const std::string command = "exec env ORVEL_DEVICE_ROOT='" + m_Folder + "/device' ORVEL_BUNDLE_PATH='" +
                                    bundle + "' '" + ORVEL_PLAYER_PATH + "' -frames " + std::to_string(frames) +
                                    " >'" + m_Folder + "/player.out' 2>&1";
        std::remove((m_Folder + "/player.out").c_str());
        const pid_t player = fork();
        if (player == 0)
        {
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        return player;
    }
    std::string ReadOutput() const
    {
        std::ifstream file(m_Folder + "/player.out");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Waits until the output holds `text` or the player ended; whether it holds it.
    bool WaitForOutput(pid_t player, const std::string& text)
    {
        const auto end = std::chrono::steady_clock::now() + kEndCap;
        while (std::chrono::steady_clock::now() < end)
        {
            if (ReadOutput().find(text) != std::string::npos)
                return true;
            int status = 0;
            if (waitpid(player, &status, WNOHANG) == player)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    // Waits for the player to end (killing it past the cap); its wait status, -1 for a hang.
    int WaitForEnd(pid_t player)
    {
        const auto end = std::chrono::steady_clock::now() + kEndCap;
        while (std::chrono::steady_clock::now() < end)
        {
            int status = 0;
            if (waitpid(player, &status, WNOHANG) == player)
                return status;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(player, SIGKILL);
        int status = 0;
        waitpid(player, &status, 0);
        return -1;
    }
};

TEST_F(NativeCrashPlayerTest, ACrashEndsTheProcessByItsSignalWithoutTheRuntimesReport)
{
    // No scripts run: a signal never meets managed code, where the runtime would make it an
    // exception.
    const std::string bundle = MakeBundle(TestBundleManagers("Scenes/Empty", ""));
    for (int signal : {SIGSEGV, SIGABRT})
    {
        SCOPED_TRACE(signal);
        const pid_t player = StartPlayer(bundle, 0);
        ASSERT_GE(player, 0);
        // The runtime has started (and installed its handlers) once the assemblies are loaded.
        ASSERT_TRUE(WaitForOutput(player, "- Completed reload")) << ReadOutput();
        kill(player, signal);
        const int status = WaitForEnd(player);
        const std::string out = ReadOutput();
        ASSERT_NE(-1, status) << "the player did not end\n" << out;
        // Under AddressSanitizer its own handler ends a fault with exit code 1.
        EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == signal) || (WIFEXITED(status) && WEXITSTATUS(status) != 0))
            << status << "\n" << out;
        const char* name = signal == SIGSEGV ? "(SIGSEGV)" : "(SIGABRT)";
        EXPECT_EQ(1u, CountOf(out, std::string(kNativeCrashLine) + " " + name)) << out;
        EXPECT_EQ(0u, CountOf(out, "Native Crash Reporting")) << out;
    }
}

// A script asks for its own crash: mode 0 faults and mode 2 aborts, each reported by the engine's
// handler and ending the process by its signal; mode 1 logs the fatal error and the script goes
// on, as it does for any other mode.
TEST_F(NativeCrashPlayerTest, AScriptsCrashRequestEndsTheProcessAsItsModeSays)
{
    struct Case {
        int mode;
        int signal;  // 0: the player runs on and ends normally
        const char* printed;
    };
    const Case cases[] = {{0, SIGSEGV, "Committing suicide -- Intentionally Dereferencing NULL pointer\n"},
                          {1, 0, "Intentionally caused fatal error"},
                          {2, SIGABRT, nullptr},
                          {7, 0, nullptr}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        const std::string bundle = MakeBundle(
            TestBundleManagers("Scenes/Suicide", "ref(20)") + DescribeMonoScript(20, "SuicideScript") +
            DescribeGameObject(30, "Suicide", Vector3f(0, 0, 0),
                               {{114, "MonoBehaviour\n    m_Enabled = true\n    m_Script = ref(20)\n    mode = " +
                                          std::to_string(c.mode) + "\n"}}));
        const pid_t player = StartPlayer(bundle, 3);
        ASSERT_GE(player, 0);
        const int status = WaitForEnd(player);
        const std::string out = ReadOutput();
        ASSERT_NE(-1, status) << "the player did not end\n" << out;
        EXPECT_EQ(1u, CountOf(out, "trace suicide mode " + std::to_string(c.mode))) << out;
        if (c.printed != nullptr)
            EXPECT_EQ(1u, CountOf(out, c.printed)) << out;
        if (c.signal == 0)
        {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << out;
            EXPECT_EQ(1u, CountOf(out, "trace suicide returned")) << out;
            continue;
        }
        // Under AddressSanitizer its own handler ends a fault with exit code 1.
        EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == c.signal) ||
                    (WIFEXITED(status) && WEXITSTATUS(status) != 0))
            << status << "\n" << out;
        EXPECT_EQ(0u, CountOf(out, "trace suicide returned")) << out;
        const char* name = c.signal == SIGSEGV ? "(SIGSEGV)" : "(SIGABRT)";
        EXPECT_EQ(1u, CountOf(out, std::string(kNativeCrashLine) + " " + name)) << out;
        EXPECT_EQ(0u, CountOf(out, "Native Crash Reporting")) << out;
    }
}

}  // namespace
