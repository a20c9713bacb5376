// With the scripting runtime running: the pinned script arrays never show more elements than
// they hold, and the mixer thread is attached to the runtime whenever it runs engine callbacks.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "Runtime/Audio/AudioScriptBuffers.h"
#include "Runtime/Audio/tests/AudioTestSupport.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/tests/MonoTestEnvironment.h"

using namespace AudioTest;

namespace {
// Reads the length from the array object itself, which is what scripts see, rather than asking the
// buffers.
int Length(ScriptingArrayPtr array)
{
    return int(mono_array_length(array));
}

TEST(AudioScriptBuffers, VisibleLengthsStayWithinTheirCapacity)
{
    StartTestScriptingRuntime();
    ASSERT_GE(AudioScriptBuffers::LengthWordOffset(), 0);
    AudioScriptBuffers buffers(2048);
    ASSERT_EQ(buffers.GetReaderCapacity(), 4096);
    ASSERT_EQ(buffers.GetFilterCapacity(), 2048);
    ScriptingArrayPtr reader = buffers.GetReaderArray(100);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(Length(reader), 100);
    // The same array goes from 100 visible elements to its full 4096, so a request for 5000 is cut
    // to the capacity and nothing is reallocated.
    EXPECT_EQ(buffers.GetReaderArray(5000), reader);  // one array, reused
    EXPECT_EQ(Length(reader), 4096);
    // A negative request shows an empty array.
    EXPECT_EQ(Length(buffers.GetReaderArray(-3)), 0);
    EXPECT_EQ(Length(buffers.GetFilterArray(512)), 512);
    EXPECT_EQ(Length(buffers.GetFilterArray(1 << 20)), 2048);
}

// Raised on the mixer thread and read by the test, hence atomic. Nothing resets them.
std::atomic<int> s_Reads{0};
std::atomic<int> s_UnattachedReads{0};

FMOD_RESULT CheckAttached(FMOD_DSP_STATE*, float* in, float* out, unsigned int length, int inchannels, int)
{
    ++s_Reads;
    // Calls on the main thread are left out, because the check concerns the mixer thread.
    if (!CurrentThread::IsMainThread() && !IsCurrentThreadAttachedToScripting())
        ++s_UnattachedReads;
    // Passes the sound through unchanged. The length counts samples per channel, so it is
    // multiplied by the channels.
    std::copy(in, in + length * unsigned(inchannels), out);
    return FMOD_OK;
}

TEST(AudioMixerThread, EngineCallbacksOnTheMixerThreadRunAttachedToTheRuntime)
{
    StartTestScriptingRuntime();
    FMOD::StandIn::RemoveOutputDevice();
    AudioManager manager(kMemBaseObject);
    manager.SetDSPBufferSize(256);
    manager.AwakeAfterLoad(kDefaultAwakeFromLoad);
    FMOD::System* system = manager.GetFMODSystem();
    ASSERT_NE(system, nullptr);
    FMOD_DSP_DESCRIPTION description{};
    description.read = CheckAttached;
    FMOD::DSP* dsp = nullptr;
    ASSERT_EQ(system->createDSP(&description, &dsp), FMOD_OK);
    ASSERT_EQ(manager.GetFXIgnoreVolGroup()->addDSP(dsp), FMOD_OK);
    // Mixing runs on its own thread, so the test polls for five callbacks and gives up after five
    // seconds rather than hanging.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (s_Reads.load() < 5 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Released before the counts are checked and before the manager is destroyed.
    dsp->release();
    // Without this, a mixer that never ran would pass the next check with zero unattached reads.
    EXPECT_GE(s_Reads.load(), 5);
    EXPECT_EQ(s_UnattachedReads.load(), 0);
    EXPECT_FALSE(IsCurrentThreadAttachedToScripting() && !CurrentThread::IsMainThread());

    AudioScriptBuffers* buffers = manager.GetScriptBuffers();
    ASSERT_NE(buffers, nullptr);
    // 256 x 6 = 1536 elements.
    EXPECT_EQ(buffers->GetFilterCapacity(), 256 * 6);  // block length x the larger channel count
}
}  // namespace
