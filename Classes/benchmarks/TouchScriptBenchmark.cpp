// The cost of one frame of a touch script that begins, moves and ends many fingers at once on
// the engine view of an iPhone 4: each change is an event of its own of up to 16 touches, so the
// frame's work grows linearly with the fingers; the fitted complexity says so.
#include "Classes/Orvel/TouchFrame.h"
#include "Classes/UI/TouchScript.h"
#include "Classes/tests/ShellViewTestSupport.h"
#include "Runtime/Core/Strings/FormatString.h"

#include <benchmark/benchmark.h>

namespace {

/// The application's views launched as the shell's touch tests launch them, the touches going
/// to recorders.
struct TouchBench {
    TouchBench()
    {
        NSRunLoop::mainRunLoop()->Reset();
        PlatformOptions options;
        options.device = "iphone4";
        UIApplication::CreateSharedApplication(options);
        SetCurrentDeviceProfile(*FindDeviceProfile("iphone4"));
        UIScreen::ApplyDeviceProfile();
        GetScreenManagerIPhone() = ScreenManagerIPhone();
        controller = new ViewOnlyAppController();
        UIApplication::sharedApplication()->setDelegate(controller);
        controller->LaunchViews();
        SetShellInputTarget(&input);
        SetShellInputEventQueue(&events);
    }

    ViewOnlyAppController* controller;
    RecordingShellInputTarget input;
    RecordingShellInputEventQueue events;
};

void TouchScriptFrameOfManyFingers(benchmark::State& state)
{
    static TouchBench bench;
    const int fingers = int(state.range(0));
    std::string script;
    for (int finger = 0; finger < fingers; ++finger)
        script += FormatString("1 %d began 1 1\n1 %d moved 2 2\n1 %d ended 2 2\n", finger, finger, finger);
    const std::vector<TouchScriptEntry> entries = ParseTouchScript(script, "many");
    for (auto _ : state)
    {
        state.PauseTiming();
        TouchSource source;
        source.SetEntries(entries);
        ResetTouchSlots();
        bench.events.Clear();
        state.ResumeTiming();
        source.DeliverFrame(bench.controller->orvelView(), 1, 0.0);
        EndTouchFrame();
        source.DeliverFrame(bench.controller->orvelView(), 2, 0.1);
        if (!source.IsFinished())
        {
            state.SkipWithError("the script did not finish in its frame");
            return;
        }
    }
    state.SetComplexityN(fingers);
    state.SetItemsProcessed(int64_t(state.iterations()) * 3 * fingers);
}
BENCHMARK(TouchScriptFrameOfManyFingers)
    ->RangeMultiplier(2)
    ->Range(2500, 20000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
