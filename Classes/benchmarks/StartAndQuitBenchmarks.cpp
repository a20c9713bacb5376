// The player's start and quit as its user meets them, each beside the bare EGL and OpenGL ES 2.0
// program (orvel-bare-first-frame) run the same way: a fresh process per iteration, headless on
// the build's bundle, timed from the outside. StartToFirstFrame is the time from starting the
// process to its first frame's present (the "frame report 1" line); LastFrameToExit the time from
// the last frame's present to the end of the process (what the last frame still draws included),
// for a run that ends at its frame limit in the menu and one that ends in the first round, played
// there by the play-through tests' touch script (its frames run in full but none is sent to the
// GPU: the quit of the round has no last picture to finish, and none is read back and written).
// Arg 0 is the bare program, 1 the player.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Frames the runs last: the menu's first frames, and (with the touch script) into a round.
const int kMenuFrames = 10;
const int kRoundFrames = 720;

struct ProcessRun {
    bool ok = false;
    double firstFrameSeconds = 0;
    double lastFrameSeconds = 0;
    double exitSeconds = 0;
};

/// Runs `arguments` with its output read line by line: when the first and the last frame were
/// reported (ORVEL_FRAME_REPORT lists both) and when the process ended.
ProcessRun RunAndTime(const std::vector<std::string>& arguments, int lastFrame, const std::string& deviceRoot)
{
    ProcessRun run;
    int output[2];
    if (pipe(output) != 0)
        return run;
    const std::string reported = "1," + std::to_string(lastFrame);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        close(output[0]);
        setenv("ORVEL_FRAME_REPORT", reported.c_str(), 1);
        setenv("ORVEL_DEVICE_ROOT", deviceRoot.c_str(), 1);
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(output[1]);
    if (child < 0) {
        close(output[0]);
        return run;
    }
    const std::string first = "frame report 1:", last = "frame report " + std::to_string(lastFrame) + ":";
    auto seconds = [&start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    std::string pending;
    char buffer[4096];
    bool sawFirst = false, sawLast = false;
    for (ssize_t got; (got = read(output[0], buffer, sizeof buffer)) > 0;) {
        pending.append(buffer, size_t(got));
        for (size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
            if (!sawFirst && pending.compare(0, first.size(), first) == 0) {
                sawFirst = true;
                run.firstFrameSeconds = seconds();
            }
            if (!sawLast && pending.compare(0, last.size(), last) == 0) {
                sawLast = true;
                run.lastFrameSeconds = seconds();
            }
        }
    }
    close(output[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.exitSeconds = seconds();
    run.ok = sawFirst && sawLast && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

/// The command of one run.
std::vector<std::string> Command(bool player, int frames, bool round)
{
    if (!player)
        return {ORVEL_BARE_FIRST_FRAME_PATH, std::to_string(frames)};
    std::vector<std::string> command = {ORVEL_PLAYER_PATH, "-frames", std::to_string(frames)};
    if (round)
        command.insert(command.end(), {"-touchScript", ORVEL_ROUND_TOUCH_SCRIPT, "-drawCapturedFramesOnly"});
    return command;
}

enum Measure { kFirstFrame, kQuit };

void TimeRuns(benchmark::State& state, Measure measure, bool round)
{
    const bool player = state.range(0) != 0;
    const int frames = round ? kRoundFrames : kMenuFrames;
    char pattern[] = "/tmp/orvel-start-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string root = pattern;
    int run = 0;
    for (auto _ : state) {
        // A fresh device root each run: every start is a first start.
        const std::string runRoot = root + "/" + std::to_string(++run);
        const ProcessRun timed = RunAndTime(Command(player, frames, round), frames, runRoot);
        if (!timed.ok) {
            state.SkipWithError("the program did not report its first and last frames and end with 0");
            break;
        }
        state.SetIterationTime(measure == kFirstFrame ? timed.firstFrameSeconds : timed.exitSeconds - timed.lastFrameSeconds);
    }
    std::system(("rm -rf '" + root + "'").c_str());
    state.SetLabel(player ? "orvel-player" : "orvel-bare-first-frame");
}

void StartToFirstFrame(benchmark::State& state)
{
    TimeRuns(state, kFirstFrame, false);
}
BENCHMARK(StartToFirstFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void LastFrameToExitInTheMenu(benchmark::State& state)
{
    TimeRuns(state, kQuit, false);
}
BENCHMARK(LastFrameToExitInTheMenu)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void LastFrameToExitInARound(benchmark::State& state)
{
    TimeRuns(state, kQuit, true);
}
BENCHMARK(LastFrameToExitInARound)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
