// The runtime's shut-down at quit: the finalizers of managed objects still alive release their
// native records, also once the scripting manager is gone, and the runtime does not start again. The runtime starts once per process, so
// the case runs in a child process of its own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/NativeBackedClasses.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/tests/MonoTestEnvironment.h"
#include "Runtime/ScriptBindings/ScriptBindingsRegistry.h"

namespace {

const int kHeldGradients = 3;

int CountRecords(MonoObject* const* instances, int count)
{
    int records = 0;
    for (int i = 0; i < count; ++i)
        records += GetNativeRecordOfScriptingObject(instances[i]) != nullptr ? 1 : 0;
    return records;
}

// Ends the process with 0 when the gradients, held by handles to the end, each had a record
// before the shut-down and none after it, and a start after the shut-down is refused with its
// error; prints what it found either way.
void ShutDownWithHeldGradients()
{
    StartTestScriptingRuntime();
    InstallScriptBindings();
    ScriptingClassPtr gradientClass = GetFixtureClass("Gradient", true);
    MonoObject* gradients[kHeldGradients] = {};
    for (MonoObject*& gradient : gradients)
    {
        gradient = gradientClass != nullptr ? NewNativeBackedInstance(gradientClass) : nullptr;
        // Never freed: no collection can finalize the gradient before the shut-down.
        if (gradient != nullptr)
            ScriptingGCHandleNewPinned(gradient);
    }
    const int made = CountRecords(gradients, kHeldGradients);

    CleanupScriptingRuntime();
    const int left = CountRecords(gradients, kHeldGradients);
    ConsoleCapture capture;
    const bool restarted = InitializeScriptingRuntime({GetTestManagedFolder()}, GetTestManagedFolder());
    const bool refusalLogged = capture.Contains("cannot start again");

    std::fprintf(stderr, "records made %d, left after shut-down %d; restart %s\n", made, left,
                 restarted ? "accepted" : refusalLogged ? "refused" : "refused silently");
    std::fflush(stderr);
    std::exit(made == kHeldGradients && left == 0 && !restarted && refusalLogged ? 0 : 1);
}

TEST(ScriptingRuntimeShutdown, FinalizersReleaseTheRecordsOfObjectsStillHeldAndNoRestartFollows)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ShutDownWithHeldGradients(), testing::ExitedWithCode(0),
                "records made 3, left after shut-down 0; restart refused");
}

// The quit destroys the player's managers, the scripting manager among them, before the runtime's
// shut-down finalizes the objects still alive, and finalizers queued by an earlier collection run
// on the finalizer thread while the main thread destroys them. Ends the process with 0 when a
// Coroutine object held to the end, whose coroutine still runs, gives its record up in its
// finalizer all the same; prints what it found either way.
void ShutDownWithAHeldCoroutineAfterTheScriptingManager()
{
    StartTestScriptingRuntime();
    InstallScriptBindings();
    MonoManager* manager = &GetFixtureMonoManager();
    // Nothing steps or ends this coroutine: its record outlives the wrapper.
    Coroutine* record = new Coroutine();
    MonoObject* wrapper = CreateScriptingCoroutine(record);
    if (wrapper != nullptr)
        ScriptingGCHandleNewPinned(wrapper);
    const int heldBefore = record->m_WrapperAlive;

    delete manager;
    const bool managerGone = FindScriptingManager() == nullptr;
    CleanupScriptingRuntime();
    const int heldAfter = record->m_WrapperAlive;
    delete record;

    std::fprintf(stderr, "record held %d before the shut-down, %d after it; manager %s\n", heldBefore, heldAfter,
                 managerGone ? "gone" : "still there");
    std::fflush(stderr);
    std::exit(heldBefore == 1 && heldAfter == 0 && managerGone ? 0 : 1);
}

TEST(ScriptingRuntimeShutdown, ACoroutineFinalizedAfterTheScriptingManagerIsGoneReleasesItsRecord)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ShutDownWithAHeldCoroutineAfterTheScriptingManager(), testing::ExitedWithCode(0),
                "record held 1 before the shut-down, 0 after it; manager gone");
}

}  // namespace
