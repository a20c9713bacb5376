// Script filters: scripts whose "OnAudioFilterRead" receives and changes the mixer's blocks, as a
// source's filter, as the sound of a source without a clip, on the real-time mixer thread while
// behaviours come and go and the collector runs; scripts that throw, write out of range or
// declare the wrong parameters; a block larger than the shared filter array.
#include <gtest/gtest.h>

#include <sndfile.h>

#include <chrono>
#include <thread>
#include <vector>

#include "Platform/FMOD/FMOD.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioEchoFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioScriptBuffers.h"
#include "Runtime/Audio/tests/AudioFilterTestSupport.h"
#include "Runtime/Objects/GameObjectUtility.h"

using AudioTest::AudioFilterTest;
using AudioTest::kFilterTestBlock;

namespace {

int CountReports(const AudioTest::LogRecorder& log, const std::string& text)
{
    int count = 0;
    for (const std::string& report : log.Reports())
        count += report.find(text) != std::string::npos ? 1 : 0;
    return count;
}

/// The left channel of a 16-bit WAV file.
std::vector<float> ReadWavLeft(const std::string& path)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    EXPECT_NE(file, nullptr) << path;
    if (file == nullptr)
        return {};
    std::vector<float> frames(size_t(info.frames) * size_t(info.channels));
    sf_readf_float(file, frames.data(), info.frames);
    sf_close(file);
    std::vector<float> left(size_t(info.frames));
    for (size_t i = 0; i < left.size(); ++i)
        left[i] = frames[i * size_t(info.channels)];
    return left;
}

TEST_F(AudioFilterTest, AScriptScalingByHalfHalvesTheRMSOfTheWAVAndADisabledOneIsNeverCalled)
{
    GameObject& gameObject = NewObject("source", "AudioSource");
    MonoBehaviour& script = AddScript(gameObject, "HalvingFilter", false);
    Play(gameObject, NewClip(Sine(440.0f, 0.5f, 48000)));
    ASSERT_NE(script.GetAudioFilterDSP(), nullptr) << "the source made the disabled script's filter";
    MixLeft(4 * kFilterTestBlock);
    EXPECT_EQ(CallRecord("Calls"), 0) << "a disabled behaviour's filter is bypassed";

    // Even when its DSP is not bypassed, a disabled owner's block passes without a call.
    script.GetAudioFilterDSP()->setBypass(false);
    MixLeft(4 * kFilterTestBlock);
    EXPECT_EQ(CallRecord("Calls"), 0);

    script.SetEnabled(true);
    MixLeft(4 * kFilterTestBlock);
    EXPECT_EQ(CallRecord("Calls"), 4) << "one call per block";
    EXPECT_EQ(CallRecord("Channels"), channels);
    EXPECT_EQ(CallRecord("MaxLength"), int(kFilterTestBlock) * channels);

    manager->CloseFMOD();  // finishes the WAV file
    const std::vector<float> wav = ReadWavLeft(wavPath);
    ASSERT_EQ(wav.size(), 12u * kFilterTestBlock);
    const double unchanged = RMS(wav, 0, 8 * kFilterTestBlock);
    const double halved = RMS(wav, 8 * kFilterTestBlock);
    EXPECT_NEAR(unchanged, 0.5 / std::sqrt(2.0), 0.005);
    EXPECT_NEAR(halved / unchanged, 0.5, 0.005);
}

struct FailingScriptCase {
    const char* className;
    const char* logged;
};

void PrintTo(const FailingScriptCase& c, std::ostream* out)
{
    *out << c.className;
}

class AudioFailingScriptFilterTest : public AudioFilterTest, public ::testing::WithParamInterface<FailingScriptCase> {};

// The script changed the array before it failed; the output is the input all the same.
TEST_P(AudioFailingScriptFilterTest, AFailingScriptLogsOncePerBlockAndTheBlockPassesUnchanged)
{
    GameObject& gameObject = NewObject("source", "AudioSource");
    AddScript(gameObject, GetParam().className);
    Play(gameObject, NewClip(std::vector<float>(48000, 0.25f)));
    AudioTest::LogRecorder log;
    const std::vector<float> mixed = MixLeft(3 * kFilterTestBlock);
    EXPECT_EQ(CallRecord("Calls"), 3);
    EXPECT_EQ(CountReports(log, GetParam().logged), 3);
    for (size_t i = 0; i < mixed.size(); ++i)
        ASSERT_EQ(mixed[i], 0.25f) << i;
}

INSTANTIATE_TEST_SUITE_P(Scripts, AudioFailingScriptFilterTest,
                         ::testing::Values(FailingScriptCase{"ThrowingFilter", "filter failed"},
                                           FailingScriptCase{"OutOfRangeFilter", "IndexOutOfRangeException"}),
                         [](const ::testing::TestParamInfo<FailingScriptCase>& info) {
                             return std::string(info.param.className);
                         });

// A script added as a script adds it (its class bound after the component joined the object)
// to the object of a playing source, or of the listener: the filter works from the next block.
TEST_F(AudioFilterTest, AScriptFilterAddedToAPlayingSourceOrToTheListenerWorksAtOnce)
{
    for (const char* host : {"AudioSource", "AudioListener"})
    {
        SCOPED_TRACE(host);
        CallRecord("Clear");
        GameObject& source = NewObject("source", "AudioSource");
        GameObject& listener = NewObject("listener", "AudioListener");
        Play(source, NewClip(std::vector<float>(48000, 0.25f)));
        EXPECT_EQ(MixLeft(2 * kFilterTestBlock).back(), 0.25f);
        GameObject& target = std::string(host) == "AudioSource" ? source : listener;
        EngineString error;
        Component* script = AddComponent(target, MonoBehaviour::kClassID, FixtureClass("HalvingFilter"), &error);
        ASSERT_NE(script, nullptr) << error.c_str();
        const std::vector<float> mixed = MixLeft(4 * kFilterTestBlock);
        EXPECT_EQ(CallRecord("Calls"), 4);
        EXPECT_EQ(mixed.back(), 0.125f);
        Destroy(&source);
        Destroy(&listener);
    }
}

TEST_F(AudioFilterTest, AScriptWhoseFilterMethodTakesOtherParametersGetsNoFilter)
{
    AudioTest::LogRecorder log;
    GameObject& gameObject = NewObject("source", "AudioSource");
    MonoBehaviour& script = AddScript(gameObject, "WrongSignatureFilter");
    EXPECT_TRUE(log.Has("OnAudioFilterRead")) << "the script cache refuses the method";
    EXPECT_EQ(script.GetOrCreateAudioFilterDSP(), nullptr);
    EXPECT_EQ(script.GetAudioCustomFilter(), nullptr);
    Play(gameObject, NewClip(std::vector<float>(48000, 0.25f)));
    const std::vector<float> mixed = MixLeft(2 * kFilterTestBlock);
    EXPECT_EQ(CallRecord("Calls"), 0);
    EXPECT_EQ(mixed.back(), 0.25f);
}

TEST_F(AudioFilterTest, ASourceWithoutAClipPlaysItsScriptFilterUntilTheBehaviourIsDestroyed)
{
    EXPECT_EQ(CallStaticMethodByName(FixtureClass("SineFilter"), "SetSampleRate",
                                     std::vector<void*>{&rate}.data()),
              nullptr);
    GameObject& gameObject = NewObject("Speaker", "AudioSource");
    MonoBehaviour& script = AddScript(gameObject, "SineFilter");
    AudioSource& source = *gameObject.QueryComponent<AudioSource>();
    source.Play();
    ASSERT_TRUE(source.IsPlaying());
    ASSERT_NE(source.GetPlayingDSP(), nullptr);
    EXPECT_EQ(source.GetPlayingDSP(), script.GetAudioFilterDSP());
    int dsps = -1;
    source.GetWetGroup()->getNumDSPs(&dsps);
    EXPECT_EQ(dsps, 0) << "the played filter is not also in the chain";
    const std::vector<float> mixed = MixLeft(8 * kFilterTestBlock);
    EXPECT_GT(CallRecord("Calls"), 0);
    const std::vector<float> sine = Sine(1000.0f, 0.5f, unsigned(mixed.size()));
    for (size_t i = 0; i < mixed.size(); ++i)
        ASSERT_NEAR(mixed[i], sine[i], 1e-4f) << i;

    Destroy(&script);
    EXPECT_FALSE(source.IsPlaying()) << "destroying the behaviour stops the source that plays its filter";
    EXPECT_EQ(source.GetPlayingDSP(), nullptr);
    const std::vector<float> after = MixLeft(2 * kFilterTestBlock);
    EXPECT_EQ(RMS(after), 0.0);
}

TEST_F(AudioFilterTest, ASourceWithoutAClipAndOnlyBuiltInFiltersWarnsWithTheObjectsName)
{
    GameObject& gameObject = NewObject("Speaker", "AudioSource", "AudioEchoFilter");
    AudioSource& source = *gameObject.QueryComponent<AudioSource>();
    AudioTest::LogRecorder log;
    source.Play();
    EXPECT_TRUE(log.Has("Only custom filters can be played. Please add a custom filter or an audioclip to the "
                        "audiosource (Speaker)."));
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.GetPlayingDSP(), nullptr);
}

// A block four times the filter array's size reaches the script in full-array chunks, and all of
// it comes back changed; nothing is written past the output block.
TEST_F(AudioFilterTest, ABlockLargerThanTheFilterArrayIsServedInChunksWithinIt)
{
    GameObject& gameObject = NewObject("filter");
    MonoBehaviour& script = AddScript(gameObject, "DoublingFilter");
    FMOD::DSP* dsp = script.GetAudioFilterDSP();
    ASSERT_NE(dsp, nullptr);
    const int capacity = manager->GetScriptBuffers()->GetFilterCapacity();
    ASSERT_GT(capacity, 0);
    const int kChannels = 2;
    const unsigned int frames = unsigned(4 * capacity / kChannels);
    std::vector<float> in(size_t(frames) * kChannels);
    for (size_t i = 0; i < in.size(); ++i)
        in[i] = float(i % 1000) / 2000.0f;
    const size_t kGuard = 64;
    std::vector<float> out(in.size() + kGuard, -7.0f);
    FMOD_DSP_STATE state{dsp, nullptr};
    EXPECT_EQ(AudioCustomFilter::ReadCallback(&state, in.data(), out.data(), frames, kChannels, kChannels), FMOD_OK);
    EXPECT_EQ(CallRecord("Calls"), 4);
    EXPECT_EQ(CallRecord("MaxLength"), capacity);
    for (size_t i = 0; i < in.size(); ++i)
        ASSERT_EQ(out[i], in[i] * 2.0f) << i;
    for (size_t i = in.size(); i < out.size(); ++i)
        ASSERT_EQ(out[i], -7.0f) << "written past the block at " << i;
}

TEST_F(AudioFilterTest, AfterTheSoundSystemIsReloadedScriptFiltersWorkAgainWithTheirBypass)
{
    GameObject& gameObject = NewObject("source", "AudioSource");
    MonoBehaviour& halving = AddScript(gameObject, "HalvingFilter");
    MonoBehaviour& idle = AddScript(gameObject, "DoublingFilter", false);
    Play(gameObject, NewClip(std::vector<float>(48000, 0.5f)));
    EXPECT_EQ(MixLeft(kFilterTestBlock).back(), 0.25f);

    manager->SetSpeakerMode(FMOD_SPEAKERMODE_MONO);
    manager->AwakeAfterLoad(kDefaultAwakeFromLoad);
    ASSERT_NE(halving.GetAudioFilterDSP(), nullptr);
    ASSERT_NE(idle.GetAudioFilterDSP(), nullptr);
    bool bypass = true;
    halving.GetAudioFilterDSP()->getBypass(&bypass);
    EXPECT_FALSE(bypass);
    idle.GetAudioFilterDSP()->getBypass(&bypass);
    EXPECT_TRUE(bypass);
    Play(gameObject, NewClip(std::vector<float>(48000, 0.5f)));
    EXPECT_EQ(MixLeft(kFilterTestBlock).back(), 0.25f);
}

/// The manager mixes on its real-time mixer thread (no device is plugged in).
class AudioMixerThreadFilterTest : public AudioFilterTest {
protected:
    AudioMixerThreadFilterTest() { realTimeMixer = true; }

    /// Waits until the scripts were called more often than `calls`; false after ten seconds.
    bool WaitForCallsAbove(int calls)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (CallRecord("Calls") <= calls)
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

// Script filters made and destroyed a thousand times while the mixer calls them, as a source's
// chain filter or as its sound, with collections forced from C# as they run (except under the
// thread sanitizer, whose build turns the collector off: cmake/SanitizerDefaults.cpp.in).
TEST_F(AudioMixerThreadFilterTest, FilterBehavioursComeAndGoWhileTheMixerCallsThem)
{
    NewObject("listener", "AudioListener");
    AudioClip& clip = NewClip(std::vector<float>(48000, 0.25f));
    const int collectionsBefore = CallRecord("Collections");
    for (int cycle = 0; cycle < 1000; ++cycle)
    {
        GameObject& gameObject = NewObject("cycle", "AudioSource");
        AddScript(gameObject, "GarbageFilter");
        AudioSource& source = *gameObject.QueryComponent<AudioSource>();
        if (cycle % 2 == 0)
            source.SetAudioClip(&clip);
        source.Play();
        manager->Update();
        if (cycle % 100 == 0)
        {
            ASSERT_TRUE(WaitForCallsAbove(CallRecord("Calls"))) << "cycle " << cycle;
            CallRecord("Collect");
        }
        Destroy(&gameObject);
    }
    EXPECT_GT(CallRecord("Calls"), 0);
    EXPECT_EQ(CallRecord("MainThreadCalls"), 0) << "the scripts ran on the mixer thread";
    const int collections = CallRecord("Collections") - collectionsBefore;
#if defined(__SANITIZE_THREAD__)
    EXPECT_EQ(collections, 0) << "the collector collects under the thread sanitizer";
#else
    EXPECT_GE(collections, 10) << "every forced collection ran";
#endif
}

}  // namespace
