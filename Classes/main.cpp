// The process entry: early shell set-up, the command line, start-up registration, then the
// application object with the delegate class OrvelAppController.
#include "Classes/EngineEntryPoints.h"
#include "Classes/PlayerArguments.h"
#include "Classes/ShellStartup.h"
#include "Classes/UI/OrvelAppController.h"
#include "Platform/UIKit/NSLog.h"
#include "Platform/UIKit/UIApplication.h"
#include "Runtime/Core/Memory/HeapReserve.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {
// Its address marks the executable's read-only data in the start-up line.
const char kConstantDataMarker[] = "orvel-player";
// The exit status of a command line the player refuses.
const int kUsageExitCode = 2;
}

// No autorelease pool wraps the process: the platform layer's objects are plain C++ objects with
// owned lifetimes, so nothing is ever autoreleased.
int main(int argc, char* argv[])
{
    // Before anything fills the heap.
    ReserveHeapEnd();
    if (IsUsageRequested(argc, argv)) {
        std::fputs(GetPlayerUsage(), stdout);
        return 0;
    }
    // A command line the player would misread is refused before anything starts.
    const std::vector<std::string> problems = FindPlayerArgumentProblems(argc, argv);
    if (!problems.empty()) {
        for (const std::string& problem : problems)
            std::fprintf(stderr, "orvel-player: %s\n", problem.c_str());
        std::fputs("orvel-player: nothing was run; orvel-player --help lists the options\n", stderr);
        return kUsageExitCode;
    }
    InitShellEarly();
    if (ParsePlayerCommandLine(argc, argv) != 1)
        return -1;
    RegisterManagedModules();
    NSLog("-> registered mono modules %p\n", static_cast<const void*>(kConstantDataMarker));
    EndPlayerProcess(UIApplicationMain(argc, argv, nullptr, kOrvelAppControllerClassName));
}
