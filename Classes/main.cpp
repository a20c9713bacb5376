// The process entry: early shell set-up, the command line, start-up registration, then the
// application object with the delegate class OrvelAppController.
#include "Classes/EngineEntryPoints.h"
#include "Classes/ShellStartup.h"
#include "Classes/UI/OrvelAppController.h"
#include "Platform/UIKit/NSLog.h"
#include "Platform/UIKit/UIApplication.h"
#include "Runtime/Mono/ScriptingRuntimeLeakSuppressions.h"

#include <cstdio>

// Under the leak checker: the scripting runtime's own allocations are not reported.
extern "C" const char* __lsan_default_suppressions()
{
    return kScriptingRuntimeLeakSuppressions;
}

namespace {
// Its address marks the executable's read-only data in the start-up line.
const char kConstantDataMarker[] = "orvel-player";
}

// No autorelease pool wraps the process: the platform layer's objects are plain C++ objects with
// owned lifetimes, so nothing is ever autoreleased.
int main(int argc, char* argv[])
{
    if (IsUsageRequested(argc, argv)) {
        std::fputs(GetPlayerUsage(), stdout);
        return 0;
    }
    InitShellEarly();
    if (ParsePlayerCommandLine(argc, argv) != 1)
        return -1;
    RegisterManagedModules();
    NSLog("-> registered mono modules %p\n", static_cast<const void*>(kConstantDataMarker));
    EndPlayerProcess(UIApplicationMain(argc, argv, nullptr, kOrvelAppControllerClassName));
}
