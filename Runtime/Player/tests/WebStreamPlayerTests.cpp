// Web-archive streams in the player, in a process of its own: the loop updates them once per
// frame, and quitting stops every decode thread.
#include "Runtime/Networking/WebStream.h"
#include "Runtime/Networking/tests/WebArchiveWriter.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/tests/BundleEngineTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace {
// Raised from the loop's pass observer and compared with the number of PlayerLoop calls at the end
// of the first part.
int s_WebStreamPasses = 0;
void CountWebStreamPasses(const char* pass)
{
    if (std::strcmp(pass, "UpdateWebStreams") == 0)
        ++s_WebStreamPasses;
}

// The reference taken here is the caller's, who must call Release. Feed gets a bare pointer, so
// length must not exceed the archive's size.
WebStream* StartStream(const std::string& archive, size_t length, bool finished)
{
    WebStream* stream = new WebStream(nullptr, 0, 0);
    stream->Retain();
    stream->Feed(reinterpret_cast<const uint8_t*>(archive.data()), length, finished);
    return stream;
}

void RunStreamsInThePlayer()
{
    StartEngineWithoutGraphics(ORVEL_BUILD_BUNDLE_DIR);
    int failures = Check(GetPlayerLoopEngineHooks().UpdateWebStreams == UpdateWebStreams, "the loop's stream slot");

    WebArchiveSpec spec = TwoLevelFixture(false);
    spec.requiredLevels = 1;
    const std::string archive = BuildWebArchive(spec);
    WebStream* stream = StartStream(archive, archive.size(), true);
    SetPlayerLoopPassObserver(CountWebStreamPasses);
    int frames = 0;
    // The deadline bounds the wait: a stream that never reaches two levels leaves the loop after
    // 30 seconds and fails the check below instead of hanging.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (stream->GetLevelsReady() < 2 && std::chrono::steady_clock::now() < deadline) {
        PlayerLoop();
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Removed before PlayerCleanup, so passes run from here on no longer change the count.
    SetPlayerLoopPassObserver(nullptr);
    failures += Check(stream->GetLevelsReady() == 2 && stream->IsDone(), "the frames made the stream ready");
    failures += Check(s_WebStreamPasses == frames, "one stream update a frame");
    stream->Release();

    // Both streams get only the start of the archive and are told that more will follow, which
    // leaves their decode threads running until the player quits.
    WebStream* first = StartStream(archive, 400000, false);
    WebStream* second = StartStream(archive, 200000, false);
    failures += Check(GetRunningWebStreamDecodeThreadCount() == 2, "two decode threads run");
    PlayerCleanup(true);
    RuntimeStaticCleanup();
    failures += Check(GetRunningWebStreamDecodeThreadCount() == 0, "quitting stopped every decode thread");
    failures += Check(GetRegisteredWebStreamCount() == 0, "quitting emptied the stream registry");
    // Released only after the checks, so the registry was emptied by quitting and not by the last
    // reference going.
    first->Release();
    second->Release();
    std::exit(failures == 0 ? 0 : 1);
}

TEST(WebStreamPlayerTest, TheLoopUpdatesStreamsOnceAFrameAndQuittingStopsTheirThreads)
{
    // The threadsafe style runs the test binary again for the child, so the engine starts in a
    // fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunStreamsInThePlayer(), testing::ExitedWithCode(0), "");
}
}
