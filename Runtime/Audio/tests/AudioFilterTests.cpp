// The built-in filter components on game objects with a source or a listener, mixed offline:
// what each filter does to the samples it produces (spectrum, echo repeats), the clamps at load,
// parameter pushes and presets, the bypass of a disabled filter, the distance low-pass, the
// listener's filter chain and BypassEffects.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "Platform/FMOD/FMOD.h"
#include "Runtime/Audio/AudioEchoFilter.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioHighPassFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioLowPassFilter.h"
#include "Runtime/Audio/AudioReverbFilter.h"
#include "Runtime/Audio/ReverbPresets.h"
#include "Runtime/Audio/tests/AudioFilterTestSupport.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Transfer/BinaryReadTransfer.h"
#include "Runtime/Transfer/BinaryWriteTransfer.h"
#include "Runtime/Transfer/MemoryCacheReader.h"
#include "Runtime/Transfer/MemoryCacheWriter.h"

using AudioTest::AudioFilterTest;

namespace {

// A failed read records a failure but does not stop the test, and the result is then -1 unless the
// call wrote something else. The DSP must not be null.
float Parameter(FMOD::DSP* dsp, int index)
{
    float value = -1.0f;
    EXPECT_EQ(dsp->getParameter(index, &value), FMOD_OK);
    return value;
}

// Sends the original through the binary writer and reader into a newly produced object of the same
// class, so the copy goes through reading and CheckConsistency, while the original keeps the
// values its setters gave it. The caller has both objects to look after: the copy still needs a
// game object, the original needs destroying.
template <class T>
T& LoadedCopy(T& original)
{
    dynamic_array<uint8_t> bytes = AudioTest::WriteForPlatform(original, kTargetPlatformRunning);
    T* loaded = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer read;
    read.GetCachedReader().Init(reader, 0, bytes.size());
    loaded->TransferRead(read);
    // As the loader does after reading.
    loaded->CheckConsistency();
    return *loaded;
}

// Passes the type NONE to the base class and adds nothing, which leaves GetOrCreateDSP of
// AudioFilter itself under test.
class NoEffectFilter : public AudioFilter {
public:
    explicit NoEffectFilter(MemoryLabel label) : AudioFilter(label, FMOD_DSP_TYPE_NONE) {}
};

TEST_F(AudioFilterTest, AFilterOfTheTypeNoneMakesNoDSPAndReportsNothing)
{
    // Declared ahead of the filter so that the recorder already exists when the filter is
    // constructed and asked for its DSP.
    AudioTest::LogRecorder log;
    NoEffectFilter filter(kMemBaseObject);
    EXPECT_EQ(filter.GetOrCreateDSP(), nullptr);
    EXPECT_TRUE(log.Reports().empty());
    // Pins the number behind the enumerator; the expectations above would hold with another value
    // too.
    EXPECT_EQ(int(FMOD_DSP_TYPE_NONE), 0x10000);
}

TEST_F(AudioFilterTest, LoadedFieldsAreClampedAndReachTheDSPWhenEnabled)
{
    AudioEchoFilter& echo = *static_cast<AudioEchoFilter*>(Object::Produce(AudioEchoFilter::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // Both values lie outside the range a load accepts: the delay of 3 has to come back as 10 and
    // the ratio of 1.5 as 1.
    echo.SetDelay(3);
    echo.SetDecayRatio(1.5f);
    AudioEchoFilter& loadedEcho = LoadedCopy(echo);
    EXPECT_EQ(loadedEcho.GetDelay(), 10u);
    EXPECT_EQ(loadedEcho.GetDecayRatio(), 1.0f);

    AudioHighPassFilter& highPass =
        *static_cast<AudioHighPassFilter*>(Object::Produce(AudioHighPassFilter::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // One value is too high and one too low: 30000 comes back as 22000, and a Q of 0 as 1.
    highPass.SetCutoffFrequency(30000.0f);
    highPass.SetResonanceQ(0.0f);
    AudioHighPassFilter& loadedHighPass = LoadedCopy(highPass);
    EXPECT_EQ(loadedHighPass.GetCutoffFrequency(), 22000.0f);
    EXPECT_EQ(loadedHighPass.GetResonanceQ(), 1.0f);

    // On an active game object the enabled filters make their DSPs and push the loaded fields.
    GameObject& gameObject = NewObject("filters", "AudioSource");
    gameObject.AddComponentInternal(&loadedEcho);
    gameObject.AddComponentInternal(&loadedHighPass);
    ASSERT_NE(loadedEcho.GetDSP(), nullptr);
    ASSERT_NE(loadedHighPass.GetDSP(), nullptr);
    // Index 0 of the echo's DSP is the delay and index 1 the decay ratio; index 0 of the high-pass
    // is the cutoff. The clamped values are expected here, not the 3, 1.5 and 30000 set on the
    // originals.
    EXPECT_EQ(Parameter(loadedEcho.GetDSP(), 0), 10.0f);
    EXPECT_EQ(Parameter(loadedEcho.GetDSP(), 1), 1.0f);
    EXPECT_EQ(Parameter(loadedHighPass.GetDSP(), 0), 22000.0f);
    // Starts as the opposite of the expected answer, so a getBypass that wrote nothing would fail
    // the check.
    bool bypass = true;
    loadedEcho.GetDSP()->getBypass(&bypass);
    EXPECT_FALSE(bypass);
    // The originals were never added to a game object, so the test destroys them itself.
    DestroyObjectForScriptTests(&echo);
    DestroyObjectForScriptTests(&highPass);
}

TEST_F(AudioFilterTest, ALowPassAddedAtRunTimeGetsTheLevelKeyOfItsCutoff)
{
    GameObject& gameObject = NewObject("source", "AudioSource");
    AudioLowPassFilter* filter = static_cast<AudioLowPassFilter*>(AddComponentByName(gameObject, "AudioLowPassFilter", nullptr));
    ASSERT_NE(filter, nullptr);
    ASSERT_EQ(filter->GetLevelCurve().GetKeyCount(), 1);
    EXPECT_EQ(filter->GetLevelCurve().GetKey(0).time, 0.0f);
    // The value is 1 - 5000 / 22000 = 0.772727, from the default cutoff of 5000 that the DSP also
    // reports below.
    EXPECT_NEAR(filter->GetLevelCurve().GetKey(0).value, 0.77272727f, 1e-6f);
    EXPECT_EQ(Parameter(filter->GetDSP(), 0), 5000.0f);
}

TEST_F(AudioFilterTest, AReverbPresetOverwritesTheRoomFieldsAtTheFirstPush)
{
    // The expected numbers come from the preset table itself, so the test does not depend on what
    // the row contains.
    const FMOD_REVERB_PROPERTIES& row = *GetReverbPreset(3);
    GameObject& gameObject = NewObject("reverb", "AudioSource");
    AudioReverbFilter& filter =
        *static_cast<AudioReverbFilter*>(Object::Produce(AudioReverbFilter::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    filter.SetReverbPreset(3);
    // Room and decay time belong to the preset and must be lost at the push; dry level and room
    // rolloff do not and must survive it.
    filter.SetRoom(-50.0f);
    filter.SetDecayTime(7.0f);
    filter.SetDryLevel(-300.0f);
    filter.SetRoomRolloff(4.0f);
    EXPECT_EQ(filter.GetRoom(), -50.0f) << "nothing changes before a push";
    gameObject.AddComponentInternal(&filter);
    ASSERT_NE(filter.GetDSP(), nullptr);
    EXPECT_EQ(filter.GetRoom(), float(row.Room));
    EXPECT_EQ(filter.GetRoomHF(), float(row.RoomHF));
    EXPECT_EQ(filter.GetDecayTime(), row.DecayTime);
    EXPECT_EQ(filter.GetReflectionsLevel(), float(row.Reflections));
    EXPECT_EQ(filter.GetReverbLevel(), float(row.Reverb));
    EXPECT_EQ(filter.GetDryLevel(), -300.0f) << "the dry level is not the preset's";
    EXPECT_EQ(filter.GetRoomRolloff(), 4.0f);
    // Index 1 is the room level, 3 the decay time and 0 the dry level, so both the replaced fields
    // and a kept one are seen to reach the DSP.
    EXPECT_EQ(Parameter(filter.GetDSP(), 1), float(row.Room));
    EXPECT_EQ(Parameter(filter.GetDSP(), 3), row.DecayTime);
    EXPECT_EQ(Parameter(filter.GetDSP(), 0), -300.0f);

    // A user preset keeps the fields.
    filter.SetReverbPreset(AudioReverbFilter::kUserPreset);
    filter.SetRoom(-50.0f);
    filter.Update();
    EXPECT_EQ(filter.GetRoom(), -50.0f);
    EXPECT_EQ(Parameter(filter.GetDSP(), 1), -50.0f);
}

TEST_F(AudioFilterTest, ADisabledFilterStaysInTheChainBypassedAndLeavesTheSamplesBitIdentical)
{
    // Two tones of amplitude 0.25 add up to at most 0.5, which stays clear of full scale. The 10
    // kHz one lies far above the 2000 Hz cutoff set later, so a filter that was not bypassed would
    // change the samples.
    std::vector<float> signal = Sine(1000.0f, 0.25f, 48000);
    const std::vector<float> high = Sine(10000.0f, 0.25f, 48000);
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] += high[i];
    AudioClip& clip = NewClip(signal);

    GameObject& plain = NewObject("plain", "AudioSource");
    AudioSource& plainSource = Play(plain, clip, false);
    // The reference run. Both runs start the same unlooped clip from its beginning and take 8192
    // of its 48000 frames, so equal indices mean equal clip samples.
    const std::vector<float> unfiltered = MixLeft(8 * AudioTest::kFilterTestBlock);
    // Without this the first source would still sound in the second mix and the comparison would
    // fail.
    plainSource.Stop(true);

    GameObject& gameObject = NewObject("filtered", "AudioSource", "AudioLowPassFilter");
    AudioLowPassFilter& filter = *gameObject.QueryComponent<AudioLowPassFilter>();
    // Disabled before the cutoff is set: the field then holds 2000 while the DSP stays at 5000
    // until the filter is enabled again.
    filter.SetEnabled(false);
    filter.SetCutoffFrequency(2000.0f);
    AudioSource& source = Play(gameObject, clip, false);
    int dsps = 0;
    source.GetWetGroup()->getNumDSPs(&dsps);
    EXPECT_EQ(dsps, 1) << "the disabled filter's DSP is in the wet group's chain";
    bool bypass = false;
    filter.GetDSP()->getBypass(&bypass);
    EXPECT_TRUE(bypass);
    const std::vector<float> bypassed = MixLeft(8 * AudioTest::kFilterTestBlock);
    ASSERT_EQ(bypassed.size(), unfiltered.size());
    // Compares bytes rather than values within a tolerance, so even a rounding difference fails.
    // The size check before it keeps memcmp inside both buffers.
    EXPECT_EQ(std::memcmp(bypassed.data(), unfiltered.data(), bypassed.size() * sizeof(float)), 0);

    // Enabling it un-bypasses the DSP and pushes the fields set meanwhile.
    EXPECT_EQ(Parameter(filter.GetDSP(), 0), 5000.0f);
    filter.SetEnabled(true);
    filter.GetDSP()->getBypass(&bypass);
    EXPECT_FALSE(bypass);
    EXPECT_EQ(Parameter(filter.GetDSP(), 0), 2000.0f);
}

// One run of the spectrum test: which filter, its cutoff, and the tone whose loss is measured.
struct SpectrumCase {
    const char* name;
    const char* component;
    float cutoff;
    float tone;
    /// The least and the most the tone may lose, in dB.
    double minLoss;
    // A limit of 1000 asks only for a finite loss: a tone missing entirely has a level of 0, an
    // infinite loss, and fails. A negative minimum allows a small gain.
    double maxLoss;
};

// Found by GoogleTest through the struct's namespace, so it has to stay beside SpectrumCase;
// failures then show the case's name instead of its raw bytes.
void PrintTo(const SpectrumCase& c, std::ostream* out)
{
    *out << c.name;
}

class AudioFilterSpectrumTest : public AudioFilterTest, public ::testing::WithParamInterface<SpectrumCase> {};

// 1 kHz and 10 kHz together, or 100 Hz alone, through the filter: the spectrum of the mix
// against the spectrum of the signal played.
TEST_P(AudioFilterSpectrumTest, TheFilterShapesTheSpectrumOfTheMix)
{
    const SpectrumCase& c = GetParam();
    std::vector<float> signal = Sine(c.tone, 0.25f, 48000);
    // The second tone is 10 kHz beside 1 kHz, and 1 kHz beside any other tone, so the 100 Hz case
    // also plays two tones.
    const std::vector<float> other = Sine(c.tone == 1000.0f ? 10000.0f : 1000.0f, 0.25f, 48000);
    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] += other[i];
    GameObject& gameObject = NewObject("source", "AudioSource", c.component);
    if (AudioLowPassFilter* lowPass = gameObject.QueryComponent<AudioLowPassFilter>())
        lowPass->SetCutoffFrequency(c.cutoff);
    if (AudioHighPassFilter* highPass = gameObject.QueryComponent<AudioHighPassFilter>())
        highPass->SetCutoffFrequency(c.cutoff);
    // Looks the filter up by the base class, so one line serves both kinds. The push comes before
    // Play so that the first mixed block already has the case's cutoff.
    static_cast<AudioFilter*>(gameObject.QueryComponentOfClass(kAudioFilterClassID))->Update();
    Play(gameObject, NewClip(signal));

    // Nine blocks less the one dropped leave 8192 frames, a power of two, so SpectrumLevel uses
    // all of them.
    std::vector<float> mixed = MixLeft(9 * AudioTest::kFilterTestBlock);
    mixed.erase(mixed.begin(), mixed.begin() + AudioTest::kFilterTestBlock);  // the filter's onset
    const std::vector<float> played(signal.begin() + AudioTest::kFilterTestBlock,
                                    signal.begin() + AudioTest::kFilterTestBlock + std::ptrdiff_t(mixed.size()));
    // Both levels come from the same window and length, so their scale cancels out. A tone reduced
    // to a tenth gives a ratio of 0.1, -20 dB, and a loss of 20.
    const double loss = -Decibels(SpectrumLevel(mixed, c.tone) / SpectrumLevel(played, c.tone));
    EXPECT_GE(loss, c.minLoss);
    EXPECT_LE(loss, c.maxLoss);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, AudioFilterSpectrumTest,
    ::testing::Values(SpectrumCase{"LowPassKeeps1kHz", "AudioLowPassFilter", 2000.0f, 1000.0f, -1.0, 1.0},
                      SpectrumCase{"LowPassLoses10kHz", "AudioLowPassFilter", 2000.0f, 10000.0f, 20.0, 1000.0},
                      SpectrumCase{"HighPassLoses100Hz", "AudioHighPassFilter", 5000.0f, 100.0f, 20.0, 1000.0},
                      SpectrumCase{"HighPassKeeps10kHz", "AudioHighPassFilter", 5000.0f, 10000.0f, -1.0, 1.0}),
    [](const ::testing::TestParamInfo<SpectrumCase>& info) { return std::string(info.param.name); });

TEST_F(AudioFilterTest, AnImpulseThroughTheEchoRepeatsEveryDelayEachRepeatHalfTheOneBefore)
{
    // One second with a single full-scale sample at its start; the silence after it leaves every
    // later peak to the echo.
    std::vector<float> impulse(size_t(rate), 0.0f);
    impulse[0] = 1.0f;
    GameObject& gameObject = NewObject("echo", "AudioSource", "AudioEchoFilter");
    AudioEchoFilter& echo = *gameObject.QueryComponent<AudioEchoFilter>();
    echo.SetDelay(100);
    echo.SetDecayRatio(0.5f);
    echo.SetDryMix(1.0f);
    echo.SetWetMix(1.0f);
    // Pushed before Play because the impulse is the very first sample of the clip.
    echo.Update();
    Play(gameObject, NewClip(impulse), false);
    const std::vector<float> mixed = MixLeft(unsigned(rate / 2));

    const size_t delay = size_t(rate) / 10;
    // The dry impulse, then the first echo at full wet level, and from there half each time. At
    // 48000 Hz the delay is 4800 frames and the peaks fall on frames 0, 4800, 9600, 14400 and
    // 19200 of the 24000 mixed.
    const float expected[] = {1.0f, 1.0f, 0.5f, 0.25f, 0.125f};
    for (size_t i = 0; i < mixed.size(); ++i)
    {
        const size_t repeat = i / delay;
        // The bound on repeat guards the read of expected: where the rate does not divide evenly,
        // the half second can reach a sixth multiple of the delay.
        const bool peak = i % delay == 0 && repeat < sizeof(expected) / sizeof(expected[0]);
        ASSERT_NEAR(mixed[i], peak ? expected[repeat] : 0.0f, 1e-6f) << "frame " << i;
    }
}

TEST_F(AudioFilterTest, TheDistanceLowPassFollowsItsCurveAsTheListenerMovesAway)
{
    GameObject& listener = NewObject("listener", "AudioListener");
    GameObject& gameObject = NewObject("source", "AudioSource", "AudioLowPassFilter");
    AudioLowPassFilter& filter = *gameObject.QueryComponent<AudioLowPassFilter>();
    // A straight line from (0, 0) to (1, 1).
    Keyframe keys[] = {Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f)};
    // The curve is the straight line only if the slopes at both keys equal the line's own, which
    // is 1.
    for (Keyframe& key : keys)
        key.inSlope = key.outSlope = 1.0f;
    filter.GetLevelCurve().Assign(keys, keys + 2);
    // Looped, because the five steps mix 81920 frames and the clip has 48000.
    AudioSource& source = Play(gameObject, NewClip(Sine(1000.0f, 0.5f, 48000)));
    // Distance divided by this maximum is the time on the curve, so 2.5 reads the curve at 0.25.
    source.SetMaxDistance(10.0f);

    struct Step {
        float distance;
        float cutoff;
    };
    // The cutoff is 22000 - 21990 * curve value: 0.25 gives 16502.5, 0.5 gives 11005 and 1 gives
    // 10. The step at 30 lies beyond the maximum distance and stays at 10.
    const Step steps[] = {{0.0f, 22000.0f}, {2.5f, 16502.5f}, {5.0f, 11005.0f}, {10.0f, 10.0f}, {30.0f, 10.0f}};
    std::vector<double> levels;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.distance);
        // Only the listener moves. MixLeft updates the manager before each block, and that carries
        // the new distance to the filter without a call to Update here.
        listener.QueryTransform()->SetPosition(Vector3f(0.0f, 0.0f, -step.distance));
        // A jump of the cutoff rings the filter for a while; the level is taken after that.
        const std::vector<float> mixed = MixLeft(16 * AudioTest::kFilterTestBlock);
        EXPECT_NEAR(filter.GetCutoffFrequency(), step.cutoff, 0.05f);
        EXPECT_NEAR(Parameter(filter.GetDSP(), 0), step.cutoff, 0.05f);
        // Measures the last four of the sixteen blocks.
        levels.push_back(RMS(mixed, 12 * AudioTest::kFilterTestBlock));
    }
    // The RMS of a sine is its amplitude over the square root of 2, here about 0.354.
    EXPECT_NEAR(levels[0], 0.5 / std::sqrt(2.0), 0.01) << "a 22 kHz cutoff keeps the tone";
    EXPECT_LT(levels[3], levels[0] / 10.0) << "a 10 Hz cutoff takes it away";
}

TEST_F(AudioFilterTest, ListenerFiltersProcessEverySourceThatDoesNotBypassThem)
{
    GameObject& listener = NewObject("listener", "AudioListener", "AudioHighPassFilter");
    AudioHighPassFilter& filter = *listener.QueryComponent<AudioHighPassFilter>();
    filter.SetCutoffFrequency(5000.0f);
    filter.Update();
    int dsps = 0;
    // The listener's filter sits in this group of the manager, not in the group of a source.
    manager->GetFXIgnoreVolGroup()->getNumDSPs(&dsps);
    EXPECT_EQ(dsps, 1);

    AudioClip& clip = NewClip(Sine(100.0f, 0.5f, 48000));
    GameObject& heard = NewObject("heard", "AudioSource");
    AudioSource& heardSource = Play(heard, clip);
    // Leaves out the first four blocks, where the filter is still settling.
    const double filtered = RMS(MixLeft(8 * AudioTest::kFilterTestBlock), 4 * AudioTest::kFilterTestBlock);
    // Stopped so that the second measurement holds the bypassing source alone.
    heardSource.Stop(true);

    GameObject& bypassing = NewObject("bypassing", "AudioSource");
    AudioSource& bypassingSource = *bypassing.QueryComponent<AudioSource>();
    bypassingSource.SetBypassListenerEffects(true);
    Play(bypassing, clip);
    const double unfiltered = RMS(MixLeft(8 * AudioTest::kFilterTestBlock), 4 * AudioTest::kFilterTestBlock);
    // Checked first because this level is the reference of the ratio below: the bypassing source
    // must arrive at full level before -20 dB, a tenth of it, says anything about the filter.
    EXPECT_NEAR(unfiltered, 0.5 / std::sqrt(2.0), 0.01);
    EXPECT_LT(Decibels(filtered / unfiltered), -20.0);
}

TEST_F(AudioFilterTest, BypassEffectsMakesTheSourceFiltersInactiveAndUnheard)
{
    GameObject& gameObject = NewObject("source", "AudioSource", "AudioLowPassFilter");
    AudioLowPassFilter& filter = *gameObject.QueryComponent<AudioLowPassFilter>();
    // The 10 kHz tone played below is far above this cutoff, so a filter still at work would show
    // in the samples.
    filter.SetCutoffFrequency(1000.0f);
    filter.Update();
    AudioSource& source = *gameObject.QueryComponent<AudioSource>();
    source.SetBypassEffects(true);
    const std::vector<float> signal = Sine(10000.0f, 0.5f, 48000);
    Play(gameObject, NewClip(signal));
    bool active = true;
    filter.GetDSP()->getActive(&active);
    EXPECT_FALSE(active);
    bool bypass = true;
    filter.GetDSP()->getBypass(&bypass);
    EXPECT_FALSE(bypass) << "the enabled filter is inactive, not bypassed";
    const std::vector<float> mixed = MixLeft(4 * AudioTest::kFilterTestBlock);
    // Nothing is skipped at the start: the mix must follow the signal from the first frame, with
    // no delay and no onset.
    for (size_t i = 0; i < mixed.size(); ++i)
        ASSERT_NEAR(mixed[i], signal[i], 1e-6f) << i;

    // The flag is cleared and the source played again before the state is read. The variable still
    // holds false from the read above, so true can only come from the new call.
    source.SetBypassEffects(false);
    source.Play();
    filter.GetDSP()->getActive(&active);
    EXPECT_TRUE(active);
}

}  // namespace
