// The engine's clean-up on the build's own data, in a process of its own: the message registry,
// the log listeners and the procedural queue (with its thread) are gone afterwards.
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/tests/BundleEngineTestSupport.h"
#include "Runtime/ProceduralMaterials/ProceduralQueue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {
int s_ListenerCalls = 0;
void CountingListener(LogType, const char*, va_list) { ++s_ListenerCalls; }

void StartAndCleanUpTheEngine()
{
    StartEngineWithoutGraphics(ORVEL_BUILD_BUNDLE_DIR);
    AddLogListener(CountingListener);
    LogString("while the engine runs");
    const bool listened = s_ListenerCalls == 1;
    const bool registryMade = GetMessageRegistry() != nullptr;
    ProceduralQueue* queue = GetProceduralQueue();
    PlayerCleanup(true);
    LogString("after the clean-up");
    int failures = 0;
    if (!listened || !registryMade) {
        std::fprintf(stderr, "failed: the engine ran without its registry or listener\n");
        ++failures;
    }
    if (queue == nullptr) {
        std::fprintf(stderr, "failed: the engine started without a procedural queue\n");
        ++failures;
    }
    if (GetProceduralQueue() != nullptr) {
        std::fprintf(stderr, "failed: the procedural queue outlives the clean-up\n");
        ++failures;
    }
    if (GetMessageRegistry() != nullptr) {
        std::fprintf(stderr, "failed: the message registry outlives the clean-up\n");
        ++failures;
    }
    if (s_ListenerCalls != 1) {
        std::fprintf(stderr, "failed: a log listener outlives the clean-up\n");
        ++failures;
    }
    std::exit(failures == 0 ? 0 : 1);
}

TEST(EngineCleanupTest, NoMessageRegistryOrLogListenerIsLeftBehind)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(StartAndCleanUpTheEngine(), testing::ExitedWithCode(0), "");
}
}
