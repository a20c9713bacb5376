// Clips, sources, listeners and reverb zones on game objects, with a manager mixing offline:
// what scripts hear in the mixed output (volume, pitch, 3D rolloff), sample access at the
// extremes, one-shots and their lifetime, the consistency clamps and the reverb presets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "Platform/FMOD/tests/SoundSystemTestSupport.h"
#include "Runtime/Audio/AudioClassRegistration.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioHost.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioModule.h"
#include "Runtime/Audio/AudioReverbZone.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/ReverbPresets.h"
#include "Runtime/Core/Files/DeviceFolders.h"
#include "Runtime/Audio/tests/AudioTestSupport.h"
#include "Runtime/Audio/tests/DamagedWaveFiles.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Mono/tests/MonoTestEnvironment.h"
#include "Runtime/Mono/tests/ScriptComponentTestSupport.h"
#include "Runtime/Networking/WWW.h"
#include "Runtime/Objects/GameObjectCreation.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialization/PersistentManager.h"
#include "Runtime/Transfer/BinaryReadTransfer.h"
#include "Runtime/Transfer/BinaryWriteTransfer.h"
#include "Runtime/Transfer/MemoryCacheReader.h"
#include "Runtime/Transfer/MemoryCacheWriter.h"

void DestroyObjectForScriptTests(Object* object);

namespace {

/// A download whose bytes and end the test hands over.
class TestDownload : public WWW {
public:
    explicit TestDownload(const char* url) : WWW(false, 0, 0), m_Url(url) {}
    /// The first `count` bytes have arrived (of `total`); done when they are all there.
    void Receive(const std::vector<unsigned char>& bytes, size_t count, size_t total)
    {
        m_Bytes.assign(bytes.begin(), bytes.begin() + long(count));
        m_Total = total;
        m_Done = count == total;
    }
    const uint8_t* ReceivedBytes() const override { return m_Bytes.empty() ? nullptr : m_Bytes.data(); }
    const uint8_t* PartialBytes() const override { return ReceivedBytes(); }
    size_t ReceivedSize() const override { return m_Bytes.size(); }
    size_t PartialSize() const override { return m_Bytes.size(); }
    double SecondsRemaining() const override { return 0.0; }
    void LockPartial() override {}
    void UnlockPartial() override {}
    void RequestAbort() override {}
    float DownloadFraction() const override { return m_Total == 0 ? 0.0f : float(m_Bytes.size()) / float(m_Total); }
    float UploadFraction() const override { return 1.0f; }
    const char* GetError() const override { return nullptr; }
    EngineString RequestUrl() const override { return m_Url; }
    bool IsTransferDone() const override { return m_Done; }
    void WaitForStream() override {}
    int DownloadKind() const override { return 1; }
    bool IsPlatformDone() const override { return m_Done; }
    uint32_t ExpectedTotalSize() const override { return uint32_t(m_Total); }

private:
    EngineString m_Url;
    std::vector<uint8_t> m_Bytes;
    size_t m_Total = 0;
    bool m_Done = false;
};

const float kMixTolerance = 1e-4f;
const unsigned int kBlock = 1024;

float g_InverseDeltaTime = 0.0f;

class AudioComponentTest : public ScriptComponentTest {
protected:
    void SetUp() override
    {
        FMOD::StandIn::ClearFailures();
        wavPath = AudioTest::TempPath("out.wav");
        AudioTest::PlugOfflineDevice(wavPath);
        // Another fixture of this program may have reset the class table since the last test.
        if (Object::ClassIDToRTTI(AudioManager::kClassID) == nullptr)
            RegisterAudioClasses();
        ScriptComponentTest::SetUp();
        AudioHost host;
        host.inverseDeltaTime = [] { return g_InverseDeltaTime; };
        SetAudioHost(host);
        g_InverseDeltaTime = 0.0f;
        manager = static_cast<AudioManager*>(Object::Produce(AudioManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(manager, nullptr);
        SetManagerInContext(ManagerContext::kAudioManager, manager);
        manager->AwakeAfterLoad(kDefaultAwakeFromLoad);
        ASSERT_EQ(GetAudioManagerIfExists(), manager);
        ASSERT_NE(manager->GetFMODSystem(), nullptr);
        manager->GetFMODSystem()->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    }

    void TearDown() override
    {
        dynamic_array<Object*> clips;
        Object::FindObjectsOfClass(AudioClip::kClassID, &clips, false);
        for (Object* clip : clips)
            DestroyObjectForScriptTests(clip);
        ScriptComponentTest::TearDown();
        SetManagerInContext(ManagerContext::kAudioManager, nullptr);
        DestroyObjectForScriptTests(manager);
        SetAudioHost(AudioHost());
        FMOD::StandIn::RemoveOutputDevice();
        std::remove(wavPath.c_str());
    }

    GameObject& NewObject(const char* name, const Vector3f& position, const char* component)
    {
        GameObject* gameObject = CreateGameObject(name, "Transform", component, nullptr);
        gameObject->QueryTransform()->SetPosition(position);
        return *gameObject;
    }

    AudioSource& NewSource(const Vector3f& position)
    {
        GameObject& gameObject = NewObject("source", position, "AudioSource");
        return *gameObject.QueryComponent<AudioSource>();
    }

    AudioListener& NewListener(const Vector3f& position)
    {
        GameObject& gameObject = NewObject("listener", position, "AudioListener");
        return *gameObject.QueryComponent<AudioListener>();
    }

    ScriptingClassPtr Checks()
    {
        static MonoImage* image = nullptr;
        if (image == nullptr)
        {
            const std::string path = std::string(ORVEL_TEST_DATA_DIR) + "/Managed/AudioTestFixtures.dll";
            MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), path.c_str());
            EXPECT_NE(assembly, nullptr);
            image = assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
        }
        return image != nullptr ? mono_class_from_name(image, "AudioTestFixtures", "AudioChecks") : nullptr;
    }

    std::string Check(const char* method, void** arguments = nullptr)
    {
        ScriptingExceptionPtr exception = nullptr;
        ScriptingObjectPtr result = CallStaticMethodByName(Checks(), method, arguments, &exception);
        if (exception != nullptr)
            return std::string("exception in ") + method;
        return ConvertScriptingStringToUtf8(reinterpret_cast<ScriptingStringPtr>(result)).c_str();
    }

    /// The source plays a constant clip through the scripts' calls.
    std::string PlayConstantFromScript(AudioSource& source, int frames, float value, float volume, float pitch,
                                       int rolloffMode, float minDistance, float maxDistance, bool loop)
    {
        MonoBoolean loopArgument = loop ? 1 : 0;
        void* arguments[] = {GetScriptingWrapperForObject(&source), &rate, &frames, &value, &volume, &pitch,
                             &rolloffMode, &minDistance, &maxDistance, &loopArgument};
        return Check("PlayConstant", arguments);
    }

    /// One manager update, then one mixed block; the left sample at `frame`.
    float MixLeft(unsigned int frame = 0)
    {
        manager->Update();
        manager->GetFMODSystem()->mixOffline(kBlock);
        return AudioTest::LastMixLeft(manager->GetFMODSystem(), frame);
    }

    AudioManager* manager = nullptr;
    std::string wavPath;
    int rate = 0;
};

struct RolloffCase {
    const char* name;
    int mode;
    float minDistance;
    float maxDistance;
    float rolloffScale;
    float distance;
    float gain;
};

void PrintTo(const RolloffCase& c, std::ostream* out)
{
    *out << c.name;
}

class AudioRolloffTest : public AudioComponentTest, public ::testing::WithParamInterface<RolloffCase> {};

// A script plays a 3D clip straight ahead of the listener: the mixed output is the sample
// value times the volume times the rolloff gain at that distance.
TEST_P(AudioRolloffTest, ScriptPlayedClipIsHeardWithVolumeAndRolloff)
{
    const RolloffCase& c = GetParam();
    manager->SetRolloffScale(c.rolloffScale);
    NewListener(Vector3f(0, 0, 0));
    AudioSource& source = NewSource(Vector3f(0, 0, c.distance));
    ASSERT_EQ("", PlayConstantFromScript(source, rate, 0.8f, 0.5f, 1.0f, c.mode, c.minDistance, c.maxDistance, true));
    EXPECT_NEAR(source.GetRolloffGain(c.distance), c.gain, 1e-6f);
    EXPECT_NEAR(MixLeft(100), 0.8f * 0.5f * c.gain, kMixTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AudioRolloffTest,
    ::testing::Values(RolloffCase{"LinearHalfway", kRolloffLinear, 1, 11, 1, 6, 0.5f},
                      RolloffCase{"LinearBeyondMax", kRolloffLinear, 1, 11, 1, 12, 0.0f},
                      RolloffCase{"LogarithmicAtFourTimesMin", kRolloffLogarithmic, 1, 500, 1, 4, 0.25f},
                      RolloffCase{"LogarithmicScaled", kRolloffLogarithmic, 1, 500, 2, 3, 0.2f},
                      RolloffCase{"InsideMinIsFull", kRolloffLogarithmic, 2, 500, 1, 1, 1.0f},
                      RolloffCase{"CustomDefaultCurve", kRolloffCustom, 1, 10, 1, 5, 0.5f}),
    [](const ::testing::TestParamInfo<RolloffCase>& info) { return std::string(info.param.name); });

TEST_F(AudioComponentTest, PitchPlaysTheClipFasterAndAOneShotScalesTheVolume)
{
    NewListener(Vector3f(0, 0, 0));
    AudioSource& source = NewSource(Vector3f(0, 0, 1));
    // 600 frames at pitch 2 last 300 output frames.
    ASSERT_EQ("", PlayConstantFromScript(source, 600, 0.5f, 1.0f, 2.0f, kRolloffLinear, 1, 11, false));
    EXPECT_EQ(source.GetPitch(), 2.0f);
    EXPECT_NEAR(MixLeft(290), 0.5f, kMixTolerance);
    EXPECT_NEAR(AudioTest::LastMixLeft(manager->GetFMODSystem(), 310), 0.0f, kMixTolerance);

    // A one-shot of the same clip at scale 0.5 with the source volume 0.5 plays at 0.25.
    source.Stop(true);
    source.SetVolume(0.5f);
    source.SetPitch(1.0f);
    source.PlayOneShot(*source.GetAudioClip(), 0.5f);
    EXPECT_EQ(source.GetOneShotCount(), 1);
    EXPECT_NEAR(MixLeft(10), 0.5f * 0.25f, kMixTolerance);
}

// A negative pitch plays the clip backwards from where Play puts it, its start: a looping clip
// goes on from its end, and any other ends there, taking the source off the manager's list.
TEST_F(AudioComponentTest, ANegativePitchPlaysTheClipBackwardsFromItsStart)
{
    const int frames = 3000;
    std::vector<short> samples(frames);
    for (int i = 0; i < frames; ++i)
        samples[size_t(i)] = short(i * 10 - 15000);
    AudioClip* clip = static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    const std::vector<unsigned char> wav = SoundSystemTest::MakeWav16(samples, 1, rate);
    clip->SetAudioData(wav.data(), wav.size());
    clip->Set3D(false);
    ASSERT_TRUE(clip->LoadSound());
    AudioSource& source = NewSource(Vector3f(0, 0, 0));
    source.SetAudioClip(clip);
    source.SetPitch(-1.0f);
    const auto sample = [&](int frame) { return float(samples[size_t(frame)]) / 32768.0f; };

    source.SetLoop(true);
    source.Play();
    EXPECT_NEAR(MixLeft(0), sample(0), kMixTolerance);
    for (unsigned int k = 1; k < kBlock; k += 97)
        EXPECT_NEAR(AudioTest::LastMixLeft(manager->GetFMODSystem(), k), sample(frames - int(k)), kMixTolerance) << k;
    MixLeft();
    // Output frame 3000 + 5 reads frame 0 again, then 2995.
    EXPECT_NEAR(MixLeft(frames + 5 - 2 * kBlock), sample(frames - 5), kMixTolerance) << "once more from the end";
    EXPECT_TRUE(source.IsPlaying());

    source.Stop(true);
    source.SetLoop(false);
    source.Play();
    EXPECT_NEAR(MixLeft(0), sample(0), kMixTolerance);
    EXPECT_EQ(AudioTest::LastMixLeft(manager->GetFMODSystem(), 1), 0.0f) << "nothing before the start";
    manager->Update();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(manager->GetActiveSources().Count(), 0);
}

TEST_F(AudioComponentTest, ScriptedSamplesRoundTripIncludingTheExtremes)
{
    EXPECT_EQ("", Check("RoundTripExtremes"));
    EXPECT_EQ("", Check("ReaderCallbackFillsTheClip"));
}

TEST_F(AudioComponentTest, AStreamedScriptClipPlaysWhatItsReaderWrites)
{
    AudioSource& source = NewSource(Vector3f(0, 0, 1));
    float value = 0.375f;
    void* arguments[] = {GetScriptingWrapperForObject(&source), &rate, &value};
    ASSERT_EQ("", Check("PlayStreamFromCallback", arguments));
    ASSERT_TRUE(source.GetAudioClip()->IsStreamed());
    MixLeft();
    EXPECT_NEAR(MixLeft(500), value, kMixTolerance);
}

TEST_F(AudioComponentTest, SetDataRefusesBadOffsetsAndDataWithArgumentExceptions)
{
    EXPECT_EQ("", Check("SetDataArgumentChecks"));
}

TEST_F(AudioComponentTest, AClipWithoutSoundReadsNothingAndDoesNotDivideByZero)
{
    AudioTest::LogRecorder log;
    EXPECT_EQ("", Check("GetDataWithoutSound"));
}

// A clip loaded from bytes that give no playable sound, or whose WAV header does not fit them
// (the data builder refuses the same bytes with the same words), says so with its name and is not
// ready; its frequency never reads back negative.
TEST_F(AudioComponentTest, AClipOfDamagedBytesIsReportedAtLoadAndNotReadyToPlay)
{
    const std::string real = DamagedWaveFiles::MakeWithSox(AudioTest::TempPath("real.wav"));
    ASSERT_FALSE(real.empty()) << "sox made no WAV file";
    struct Input {
        std::string name;
        std::string bytes;
        std::string reason;
        int type;
    };
    std::vector<Input> inputs;
    for (const DamagedWaveFiles::Damage& damage : DamagedWaveFiles::FormatDamages())
        inputs.push_back({damage.name, DamagedWaveFiles::Damaged(real, damage), "", 0});
    for (const DamagedWaveFiles::Mismatch& mismatch : DamagedWaveFiles::HeaderMismatches(real))
    {
        inputs.push_back({mismatch.name, mismatch.bytes, std::string("(the sound ") + mismatch.problem + ")", 0});
        inputs.push_back({std::string(mismatch.name) + ", typed", mismatch.bytes,
                          std::string("(the sound ") + mismatch.problem + ")", FMOD_SOUND_TYPE_WAV});
    }
    inputs.push_back({"0 bytes of a WAV clip", "", "(the sound holds no bytes)", FMOD_SOUND_TYPE_WAV});
    inputs.push_back({"not a sound", "This text is no sound file at all.", "", 0});
    inputs.push_back({"not a sound, typed", "This text is no sound file at all.", "(the sound is not a WAV file)",
                      FMOD_SOUND_TYPE_WAV});
    for (const Input& input : inputs)
    {
        SCOPED_TRACE(input.name);
        AudioClip* clip = static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        clip->SetName("Click");
        clip->SetAudioData(input.bytes.data(), input.bytes.size());
        clip->SetType(FMOD_SOUND_TYPE(input.type));
        AudioTest::LogRecorder log;
        clip->AwakeAfterLoad(kDefaultAwakeFromLoad);
        EXPECT_TRUE(log.Has("AudioClip 'Click': its audio data gives no sound that can play (" +
                            input.reason.substr(std::min<size_t>(1, input.reason.size()))))
            << log.Reports().size();
        EXPECT_FALSE(clip->IsReadyToPlay());
        EXPECT_EQ(nullptr, clip->GetSound());
        EXPECT_EQ(0, clip->GetFrequency());
        EXPECT_EQ(0, clip->GetChannelCount());
        EXPECT_EQ(input.bytes.size(), clip->GetAudioData().size()) << "the bytes are kept";
        DestroyObjectForScriptTests(clip);
    }

    AudioClip* clip = static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    clip->SetAudioData(real.data(), real.size());
    AudioTest::LogRecorder log;
    clip->AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_TRUE(log.Reports().empty());
    EXPECT_TRUE(clip->IsReadyToPlay());
    EXPECT_EQ(22050, clip->GetFrequency());
    EXPECT_EQ(1, clip->GetChannelCount());
    EXPECT_EQ(2205u, clip->GetSampleCount());
}

// Debian's alsa-utils sounds with one header field made to disagree with the others, put into a
// clip as they are (as a level's raw bytes would be): what the data builder refuses is reported at
// load in the same words, and the clip is not ready; what it warns of plays at the sound's own
// rate, with one warning naming the clip that also passes on what the sound library read past.
TEST_F(AudioComponentTest, ClipsOfWaveFilesWhoseFieldsDisagreeAreRefusedOrPlayWithAWarning)
{
    for (const std::string& sound : DamagedWaveFiles::AlsaSoundNames())
    {
        const std::string real = DamagedWaveFiles::ReadAlsaSound(sound);
        ASSERT_FALSE(real.empty()) << sound << ".wav of alsa-utils";
        const auto load = [&](const std::string& bytes) {
            AudioClip* clip =
                static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
            clip->SetName(sound.c_str());
            clip->SetAudioData(bytes.data(), bytes.size());
            clip->AwakeAfterLoad(kDefaultAwakeFromLoad);
            return clip;
        };
        {
            AudioTest::LogRecorder log;
            AudioClip* clip = load(real);
            EXPECT_TRUE(log.Reports().empty()) << sound;
            EXPECT_TRUE(clip->IsReadyToPlay());
            EXPECT_EQ(48000, clip->GetFrequency());
            DestroyObjectForScriptTests(clip);
        }
        const std::string named = "AudioClip '" + sound + "': ";
        for (const DamagedWaveFiles::Disagreement& disagreement : DamagedWaveFiles::FieldDisagreements(real))
        {
            SCOPED_TRACE(sound + ", " + disagreement.name);
            AudioTest::LogRecorder log;
            AudioClip* clip = load(disagreement.bytes);
            ASSERT_EQ(1u, log.Reports().size());
            const std::string report = log.Reports()[0];
            if (!disagreement.problem.empty())
            {
                EXPECT_EQ(named + "its audio data gives no sound that can play (the sound " + disagreement.problem +
                              "); the clip is not ready to play",
                          report);
                EXPECT_FALSE(clip->IsReadyToPlay());
                EXPECT_EQ(nullptr, clip->GetSound());
                EXPECT_EQ(0, clip->GetFrequency());
            }
            else
            {
                const std::string warning = named + "its audio data plays, though the sound " + disagreement.warning;
                EXPECT_EQ(warning, report.substr(0, warning.size()));
                EXPECT_NE(std::string::npos, report.find("; the sound library read past faults of its header: ", warning.size()))
                    << report;
                EXPECT_TRUE(clip->IsReadyToPlay());
                EXPECT_EQ(48000, clip->GetFrequency());
                EXPECT_EQ(1, clip->GetChannelCount());
            }
            DestroyObjectForScriptTests(clip);
        }
    }
}

// The lowest rate holds for every encoding the sound library reads, not only for WAV headers:
// an AIFF file sox makes at 999 Hz is refused, one at 1000 Hz plays.
TEST_F(AudioComponentTest, SoundsOfAnyEncodingBelowTheLowestRateAreRefused)
{
    for (int rate : {999, 1000})
    {
        SCOPED_TRACE(rate);
        const std::string path = AudioTest::TempPath("low-" + std::to_string(rate) + ".aiff");
        const std::string command =
            "sox -q -n -r " + std::to_string(rate) + " -b 16 -c 1 '" + path + "' synth 0.5 sine 100 2>&1";
        ASSERT_EQ(0, std::system(command.c_str())) << "sox made no AIFF file";
        std::ifstream file(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        AudioClip* clip = static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        clip->SetName("Hum");
        clip->SetAudioData(bytes.data(), bytes.size());
        AudioTest::LogRecorder log;
        clip->AwakeAfterLoad(kDefaultAwakeFromLoad);
        if (rate < AudioClip::kMinFileFrequency)
        {
            EXPECT_TRUE(log.Has("AudioClip 'Hum': its audio data gives no sound that can play (1 channels at 999 Hz; a "
                                "clip plays 1000 to 1000000 Hz)"))
                << log.Reports().size();
            EXPECT_FALSE(clip->IsReadyToPlay());
        }
        else
        {
            EXPECT_TRUE(log.Reports().empty());
            EXPECT_TRUE(clip->IsReadyToPlay());
            EXPECT_EQ(rate, clip->GetFrequency());
        }
        DestroyObjectForScriptTests(clip);
        std::remove(path.c_str());
    }
}

// A 16-bit clip keeps values to 1/32768; beyond full scale they saturate instead of wrapping.
TEST_F(AudioComponentTest, IntegerClipsSaturateAtFullScale)
{
    AudioClip* clip = static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    const std::vector<unsigned char> wav = SoundSystemTest::MakeWav16(std::vector<short>(8, 0), 1, 44100);
    clip->SetAudioData(wav.data(), wav.size());
    ASSERT_TRUE(clip->LoadSound());
    ASSERT_EQ(clip->GetFormat(), FMOD_SOUND_FORMAT_PCM16);
    ASSERT_EQ(clip->GetSampleCount(), 8u);
    EXPECT_TRUE(clip->GetAudioData().empty()) << "a decoded sample lets go of its encoded bytes";
    const float written[] = {1.0f, -1.0f, 0.5f, 2.0f, -2.0f, 0.123456f, NAN, -0.5f};
    clip->SetData(written, 8, 0);
    float read[8] = {};
    clip->GetData(read, 8, 0);
    const float expected[] = {32767.0f / 32768.0f, -1.0f, 0.5f, 32767.0f / 32768.0f, -1.0f,
                              float(int(0.123456 * 32768.0)) / 32768.0f, 0.0f, -0.5f};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(read[i], expected[i]) << i;

    // Past the end: written frames are cut with a warning, reads stop at the end.
    AudioTest::LogRecorder log;
    const float ones[] = {0.25f, 0.25f, 0.25f, 0.25f};
    clip->SetData(ones, 4, 6);
    EXPECT_TRUE(log.Has("Data too long to fit the audioclip: . 2 sample(s) discarded"));
    float tail[4] = {9, 9, 9, 9};
    clip->GetData(tail, 4, 6);
    EXPECT_EQ(tail[0], 0.25f);
    EXPECT_EQ(tail[1], 0.25f);
    EXPECT_EQ(tail[2], 9.0f) << "nothing is read past the end";
    float none[2] = {9, 9};
    clip->GetData(none, 2, 8);
    EXPECT_EQ(none[0], 9.0f) << "an offset at the end reads nothing";
}

TEST_F(AudioComponentTest, OneShotsLeaveAtTheFirstUpdateAfterTheyEndAndTheSourceWithTheLast)
{
    NewListener(Vector3f(0, 0, 0));
    AudioSource& source = NewSource(Vector3f(0, 0, 1));
    ASSERT_EQ("", PlayConstantFromScript(source, 100, 0.5f, 1.0f, 1.0f, kRolloffLinear, 1, 11, true));
    AudioClip& clip = *source.GetAudioClip();
    for (int i = 0; i < 3; ++i)
        source.PlayOneShot(clip, 1.0f);
    EXPECT_EQ(source.GetOneShotCount(), 3);
    MixLeft();
    MixLeft();
    EXPECT_EQ(source.GetOneShotCount(), 0) << "each record goes once its channel has ended";
    EXPECT_TRUE(source.IsPlaying()) << "the looping main channel still plays";
    EXPECT_EQ(manager->GetActiveSources().Count(), 1);

    // Without a main channel the source leaves the manager with its last one-shot.
    source.Stop(false);
    source.PlayOneShot(clip, 1.0f);
    EXPECT_EQ(manager->GetActiveSources().Count(), 1);
    MixLeft();
    MixLeft();
    EXPECT_EQ(manager->GetActiveSources().Count(), 0);

    EXPECT_EQ("", Check("PlayOneShotWithNullClip", std::vector<void*>{GetScriptingWrapperForObject(&source)}.data()));
    EXPECT_EQ(source.GetOneShotCount(), 0);
}

TEST_F(AudioComponentTest, PlayRestartsAPlayingSourceAndResumesAPausedOne)
{
    NewListener(Vector3f(0, 0, 0));
    AudioSource& source = NewSource(Vector3f(0, 0, 1));
    ASSERT_EQ("", PlayConstantFromScript(source, rate, 0.5f, 1.0f, 1.0f, kRolloffLinear, 1, 11, true));
    MixLeft();
    MixLeft();
    unsigned int position = 0;
    source.GetMainChannel()->getPosition(&position, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(position, 2 * kBlock);

    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    MixLeft();
    source.Play();
    source.GetMainChannel()->getPosition(&position, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(position, 2 * kBlock) << "a paused source resumes where it was";

    source.Play();
    source.GetMainChannel()->getPosition(&position, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(position, 0u) << "a playing source starts again";

    EXPECT_EQ("", Check("ClearClip", std::vector<void*>{GetScriptingWrapperForObject(&source)}.data()));
    EXPECT_EQ(source.GetAudioClip(), nullptr);
}

template <class T>
dynamic_array<uint8_t> WriteFields(T& object)
{
    return AudioTest::WriteForPlatform(object, kTargetPlatformRunning);
}

template <class T>
void ReadFields(T& object, dynamic_array<uint8_t>& bytes)
{
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().Init(reader, 0, bytes.size());
    object.TransferRead(transfer);
}

TEST_F(AudioComponentTest, SourcesZonesAndClipsReadBackWhatTheyWrote)
{
    AudioSource& source = NewSource(Vector3f(0, 0, 1));
    source.SetVolume(0.25f);
    source.SetRolloffMode(kRolloffCustom);
    source.SetMaxDistance(42.0f);
    source.GetRolloffCustomCurve().AddKey(Keyframe(0.5f, 0.75f));
    dynamic_array<uint8_t> bytes = WriteFields(source);
    AudioSource* back = static_cast<AudioSource*>(Object::Produce(AudioSource::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ReadFields(*back, bytes);
    EXPECT_EQ(back->GetVolume(), 0.25f);
    EXPECT_EQ(back->GetRolloffMode(), kRolloffCustom);
    EXPECT_EQ(back->GetMaxDistance(), 42.0f);
    ASSERT_EQ(back->GetRolloffCustomCurve().GetKeyCount(), 3);
    EXPECT_EQ(back->GetRolloffCustomCurve().GetKey(1).value, 0.75f);
    DestroyObjectForScriptTests(back);

    GameObject& gameObject = NewObject("zone", Vector3f(0, 0, 0), "AudioReverbZone");
    AudioReverbZone& zone = *gameObject.QueryComponent<AudioReverbZone>();
    zone.SetPreset(30);
    zone.SetRoom(-1234);
    bytes = WriteFields(zone);
    AudioReverbZone* zoneBack =
        static_cast<AudioReverbZone*>(Object::Produce(AudioReverbZone::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ReadFields(*zoneBack, bytes);
    EXPECT_EQ(zoneBack->GetPreset(), 30);
    EXPECT_EQ(zoneBack->GetRoom(), -1234);
    DestroyObjectForScriptTests(zoneBack);

    AudioClip* clip = static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    const std::vector<unsigned char> wav = SoundSystemTest::MakeWav16(SoundSystemTest::TestSignal(64, 2), 2, 22050);
    clip->SetAudioData(wav.data(), wav.size());
    clip->SetLoadType(kAudioCompressedInMemory);
    bytes = WriteFields(*clip);
    AudioClip* clipBack = static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ReadFields(*clipBack, bytes);
    clipBack->AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(clipBack->GetSampleCount(), 64u);
    EXPECT_EQ(clipBack->GetChannelCount(), 2);
    EXPECT_EQ(clipBack->GetFrequency(), 22050);
    EXPECT_EQ(clipBack->GetType(), FMOD_SOUND_TYPE_WAV);
    EXPECT_EQ(clipBack->CalculateMode() & (FMOD_CREATECOMPRESSEDSAMPLE | FMOD_OPENMEMORY),
              FMOD_CREATECOMPRESSEDSAMPLE | FMOD_OPENMEMORY);
}

// A damaged file's clip may hold any number where its type or sample format stands: one that is
// no value of either is reported at load, the clip is not ready and has no sound, and the accessor
// answers "unknown" or "none"; the values the enums hold still load.
TEST_F(AudioComponentTest, AClipReadWithATypeOrFormatOfNoKnownValueIsReportedAndNotReadyToPlay)
{
    const std::vector<unsigned char> wav = SoundSystemTest::MakeWav16(SoundSystemTest::TestSignal(64, 1), 1, 22050);
    AudioClip* clip = static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    clip->SetAudioData(wav.data(), wav.size());
    clip->SetType(FMOD_SOUND_TYPE_WAV);
    clip->SetFormat(FMOD_SOUND_FORMAT_PCM16);
    const dynamic_array<uint8_t> written = WriteFields(*clip);
    DestroyObjectForScriptTests(clip);
    // After the empty name's length word: the format, then the type.
    const size_t formatAt = 4, typeAt = 8;
    struct Case {
        const char* name;
        size_t at;
        int32_t value;
        const char* reason;  // empty: the clip loads
    };
    const Case cases[] = {
        {"a type far beyond the enum", typeAt, 10101, "its type 10101 is no sound type"},
        {"a negative type", typeAt, -1, "its type -1 is no sound type"},
        {"a type between two values", typeAt, 1, "its type 1 is no sound type"},
        {"a type just past the last value", typeAt, FMOD_SOUND_TYPE_AUDIOQUEUE + 1, "its type 25 is no sound type"},
        {"a format past PCM float", formatAt, FMOD_SOUND_FORMAT_PCMFLOAT + 1, "its sample format 6 is no sample format"},
        {"a negative format", formatAt, -7, "its sample format -7 is no sample format"},
        {"the WAV type", typeAt, FMOD_SOUND_TYPE_WAV, ""},
        {"no type", typeAt, FMOD_SOUND_TYPE_UNKNOWN, ""},
        {"no format", formatAt, FMOD_SOUND_FORMAT_NONE, ""},
        {"the PCM16 format", formatAt, FMOD_SOUND_FORMAT_PCM16, ""},
    };
    for (const Case& damage : cases)
    {
        SCOPED_TRACE(damage.name);
        dynamic_array<uint8_t> bytes(written);
        std::memcpy(&bytes[damage.at], &damage.value, 4);
        AudioClip* back = static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ReadFields(*back, bytes);
        back->SetName("Chime");
        AudioTest::LogRecorder log;
        back->AwakeAfterLoad(kDefaultAwakeFromLoad);
        if (*damage.reason == '\0')
        {
            EXPECT_TRUE(log.Reports().empty());
            EXPECT_TRUE(back->IsReadyToPlay());
            EXPECT_EQ(back->GetFrequency(), 22050);
        }
        else
        {
            EXPECT_TRUE(log.Has(std::string("AudioClip 'Chime': its audio data gives no sound that can play (") +
                                damage.reason + "); the clip is not ready to play"))
                << (log.Reports().empty() ? "" : log.Reports()[0]);
            EXPECT_EQ(1u, log.Reports().size());
            EXPECT_FALSE(back->IsReadyToPlay());
            EXPECT_EQ(nullptr, back->GetSound());
            EXPECT_EQ(damage.at == typeAt ? FMOD_SOUND_TYPE_UNKNOWN : FMOD_SOUND_TYPE_WAV, back->GetType());
            EXPECT_EQ(damage.at == formatAt ? FMOD_SOUND_FORMAT_NONE : FMOD_SOUND_FORMAT_PCM16, back->GetFormat());
        }
        DestroyObjectForScriptTests(back);
    }
}

TEST_F(AudioComponentTest, ACompactPlatformWriteHoldsTheSampleCountThe3DFlagAndTheBytes)
{
    AudioClip* clip = static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    const std::vector<unsigned char> wav = SoundSystemTest::MakeWav16(SoundSystemTest::TestSignal(64, 1), 1, 22050);
    clip->SetAudioData(wav.data(), wav.size());
    clip->SetLoadType(kAudioCompressedInMemory);
    clip->Set3D(false);
    ASSERT_TRUE(clip->LoadSound());
    auto write = [clip](int platform) {
        const dynamic_array<uint8_t> bytes = AudioTest::WriteForPlatform(*clip, platform);
        return std::vector<uint8_t>(bytes.begin(), bytes.end());
    };
    const size_t name = 4;  // the empty name's length word
    const std::vector<uint8_t> a = write(kAudioCompactTargetPlatformA);
    const std::vector<uint8_t> b = write(kAudioCompactTargetPlatformB);
    // Platform 18: count, flag, then the bytes; 20 aligns after the flag.
    ASSERT_EQ(a.size(), name + 4 + 1 + 4 + wav.size());
    ASSERT_EQ(b.size(), name + 4 + 4 + 4 + wav.size());
    uint32_t samples = 0, length = 0;
    std::memcpy(&samples, &a[name], 4);
    EXPECT_EQ(samples, 64u);
    EXPECT_EQ(a[name + 4], 0) << "2D";
    std::memcpy(&length, &a[name + 5], 4);
    EXPECT_EQ(length, wav.size());
    EXPECT_TRUE(std::equal(wav.begin(), wav.end(), a.begin() + long(name + 9)));
    std::memcpy(&length, &b[name + 8], 4);
    EXPECT_EQ(length, wav.size());
    EXPECT_TRUE(std::equal(wav.begin(), wav.end(), b.begin() + long(name + 12)));
    // Any other platform writes every field.
    EXPECT_EQ(write(kTargetPlatformRunning).size(), name + 4 + 4 + 1 + 1 + 2 + 4 + 4 + wav.size());
    DestroyObjectForScriptTests(clip);
}

TEST_F(AudioComponentTest, AClipStreamedFromItsFilesStreamingImagePlaysItsRegionThere)
{
    // The bundle's data folder holds a file whose clip streams from a region of the file's
    // streaming resource image; the file holds the region's place, not the bytes.
    char pattern[] = "/tmp/orvel-audio-resource-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string bundle = pattern;
    ASSERT_EQ(mkdir((bundle + "/Data").c_str(), 0755), 0);
    Device::SetBundlePath(bundle);
    const std::string path = bundle + "/Data/sounds.assets";
    const std::string image = path + ".resS";
    const std::vector<unsigned char> wav = SoundSystemTest::MakeWav16(SoundSystemTest::TestSignal(2048, 1), 1, 22050);
    const uint32_t offset = 100;
    {
        std::vector<unsigned char> bytes(offset + wav.size(), 0xEE);
        std::copy(wav.begin(), wav.end(), bytes.begin() + long(offset));
        FILE* file = std::fopen(image.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
        std::fclose(file);
    }
    std::vector<int32_t> ids;
    {
        PathNamePersistentManager persistent(2);
        // One clip on the region; one whose region runs past the image's end.
        dynamic_array<Object*> objects(kMemTempAlloc);
        for (uint32_t size : {uint32_t(wav.size()), uint32_t(wav.size()) + 4096})
        {
            ids.push_back(persistent.InstanceIDForPathAndLocalID(path.c_str(), int32_t(ids.size()) + 1));
            AudioClip& clip =
                *static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, ids.back(), kMemBaseObject, kCreateObjectDefault));
            clip.SetIsPersistent(true);
            clip.SetName(ids.size() == 1 ? "Chime" : "Cut");
            clip.SetType(FMOD_SOUND_TYPE_WAV);
            clip.SetStreamedResource(image, offset, size);
            objects.push_back(&clip);
        }
        ASSERT_TRUE(persistent.WriteFile(path.c_str(), objects));
        for (Object* object : objects)
            DestroyObjectForScriptTests(object);
    }
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::fseek(file, 0, SEEK_END);
    EXPECT_LT(std::ftell(file), long(wav.size())) << "the bytes stay in the image";
    std::fclose(file);
    {
        // As the next run reads the file.
        PathNamePersistentManager persistent(2);
        AudioTest::LogRecorder log;
        AudioClip* clip = dynamic_cast<AudioClip*>(persistent.ReadObject(persistent.InstanceIDForPathAndLocalID(path.c_str(), 1)));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->GetResourcePath(), image);
        EXPECT_EQ(clip->GetLoadType(), kAudioStreamFromResource);
        EXPECT_TRUE(clip->GetAudioData().empty());
        ASSERT_NE(clip->GetSound(), nullptr);
        EXPECT_TRUE(clip->IsStreamed());
        EXPECT_EQ(clip->GetSampleCount(), 2048u);
        EXPECT_EQ(clip->GetFrequency(), 22050);
        EXPECT_TRUE(log.Reports().empty()) << log.Reports().front();
        AudioSource& source = NewSource(Vector3f(0, 0, 0));
        source.SetAudioClip(clip);
        source.Play();
        EXPECT_TRUE(source.IsPlaying());
        source.Stop(true);

        AudioClip* cut = dynamic_cast<AudioClip*>(persistent.ReadObject(persistent.InstanceIDForPathAndLocalID(path.c_str(), 2)));
        ASSERT_NE(cut, nullptr);
        EXPECT_EQ(cut->GetSound(), nullptr);
        EXPECT_FALSE(cut->IsReadyToPlay());
        ASSERT_EQ(log.Reports().size(), 1u);
        EXPECT_NE(log.Reports()[0].find("'Cut'"), std::string::npos) << log.Reports()[0];
        DestroyObjectForScriptTests(clip);
        DestroyObjectForScriptTests(cut);
    }
    Device::SetBundlePath("");
    std::remove(image.c_str());
    std::remove(path.c_str());
    rmdir((bundle + "/Data").c_str());
    rmdir(bundle.c_str());
}

static int LiveClipCount()
{
    dynamic_array<Object*> clips(kMemTempAlloc);
    Object::FindObjectsOfClass(AudioClip::kClassID, &clips, false);
    return int(clips.size());
}

TEST_F(AudioComponentTest, DownloadsTheClipCannotPlayAreRefusedAndTheClipDestroyed)
{
    AudioModule module;
    const struct {
        const char* url;
        bool stream;
        FMOD_SOUND_TYPE type;
        const char* error;
    } cases[] = {
        {"http://example.org/theme.ogg", false, FMOD_SOUND_TYPE_UNKNOWN, "Streaming of 'ogg' on this platform is not supported"},
        {"http://example.org/theme.OGG?v=2", true, FMOD_SOUND_TYPE_UNKNOWN, "Streaming of 'ogg' on this platform is not supported"},
        {"http://example.org/theme.wav", false, FMOD_SOUND_TYPE_OGGVORBIS, "Streaming of 'wav' on this platform is not supported"},
        {"http://example.org/theme", false, FMOD_SOUND_TYPE_UNKNOWN,
         "Unable to determine the audio type from the URL (http://example.org/theme) . Please specify the type."},
        // The log leaves out what may be a password or an access token.
        {"https://player:secret@example.org/theme?token=abc#top", false, FMOD_SOUND_TYPE_UNKNOWN,
         "Unable to determine the audio type from the URL (https://example.org/theme) . Please specify the type."},
        {"http://example.org/tune.xm", true, FMOD_SOUND_TYPE_UNKNOWN,
         "Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded before they can play."},
        {"http://example.org/tune.mp3", true, FMOD_SOUND_TYPE_MOD,
         "Tracker files (XM/IT/MOD/S3M) cannot be streamed in realtime but must be fully downloaded before they can play."},
    };
    const int clips = LiveClipCount();
    for (const auto& c : cases)
    {
        TestDownload* download = new TestDownload(c.url);
        AudioTest::LogRecorder log;
        EXPECT_EQ(module.CreateAudioClipFromWWW(*download, false, c.stream, c.type), nullptr) << c.url;
        ASSERT_EQ(log.Reports().size(), 1u) << c.url;
        EXPECT_EQ(log.Reports()[0], c.error);
        EXPECT_EQ(LiveClipCount(), clips) << c.url;
        EXPECT_EQ(download->GetReferenceCount(), 1) << c.url;
        EXPECT_EQ(download->GetStreamingAudioClip(), nullptr);
        download->Release();
    }
}

TEST_F(AudioComponentTest, ADownloadedClipWaitsForItsDownloadAndAStreamedOnePlaysWhatHasCome)
{
    AudioModule module;
    const std::vector<unsigned char> wav = SoundSystemTest::MakeWav16(SoundSystemTest::TestSignal(4096, 1), 1, 22050);
    TestDownload* download = new TestDownload("https://example.org/sounds/Chime.WAV");
    download->Receive(wav, wav.size() / 2, wav.size());
    AudioTest::LogRecorder log;
    AudioClip* clip = module.CreateAudioClipFromWWW(*download, false, false, FMOD_SOUND_TYPE_UNKNOWN);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(download->GetReferenceCount(), 2) << "the clip holds the download";
    EXPECT_EQ(download->GetStreamingAudioClip(), clip);
    EXPECT_EQ(clip->GetType(), FMOD_SOUND_TYPE_WAV);
    EXPECT_FALSE(clip->Is3D());
    // A sample waits for the whole download.
    EXPECT_FALSE(clip->IsReadyToPlay());
    EXPECT_EQ(clip->GetSound(), nullptr);
    AudioSource& source = NewSource(Vector3f(0, 0, 0));
    source.SetAudioClip(clip);
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    download->Receive(wav, wav.size(), wav.size());
    EXPECT_TRUE(clip->IsReadyToPlay());
    EXPECT_EQ(clip->GetSampleCount(), 4096u);
    EXPECT_FALSE(clip->IsStreamed());
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_TRUE(log.Reports().empty()) << log.Reports().front();
    source.Stop(true);
    source.SetAudioClip(nullptr);
    DestroyObjectForScriptTests(clip);
    EXPECT_EQ(download->GetReferenceCount(), 1) << "the destroyed clip let the download go";
    EXPECT_EQ(download->GetStreamingAudioClip(), nullptr);

    // A stream of a running download plays the bytes that have come; a playback makes it anew.
    download->Receive(wav, wav.size() / 2, wav.size());
    AudioClip* stream = module.CreateAudioClipFromWWW(*download, true, true, FMOD_SOUND_TYPE_WAV);
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(stream->IsReadyToPlay());
    EXPECT_TRUE(stream->IsStreamed());
    EXPECT_TRUE(stream->Is3D());
    source.SetAudioClip(stream);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    download->Receive(wav, wav.size(), wav.size());
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(stream->GetSampleCount(), 4096u);
    source.Stop(true);
    source.SetAudioClip(nullptr);
    DestroyObjectForScriptTests(stream);

    // Bytes that are no sound are reported once the download is done.
    const std::vector<unsigned char> junk(512, 0x5A);
    download->Receive(junk, junk.size(), junk.size());
    AudioClip* broken = module.CreateAudioClipFromWWW(*download, false, false, FMOD_SOUND_TYPE_UNKNOWN);
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(broken->IsReadyToPlay());
    ASSERT_FALSE(log.Reports().empty());
    EXPECT_NE(log.Reports()[0].find("no sound that can play"), std::string::npos) << log.Reports()[0];
    DestroyObjectForScriptTests(broken);
    download->Release();
}

// Headerless samples of a download are read in the layout the creator gives, as a sample once
// the download is done or as a stream while it runs; without a layout there is no sound.
TEST_F(AudioComponentTest, RawSamplesOfADownloadPlayInTheLayoutTheyAreGiven)
{
    std::vector<short> samples(3000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = short(int(i) * 20 - 30000);
    std::vector<unsigned char> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    TestDownload* download = new TestDownload("https://example.org/pcm");
    download->Receive(bytes, bytes.size(), bytes.size());
    for (bool stream : {false, true})
    {
        SCOPED_TRACE(stream ? "stream" : "sample");
        FMOD::Sound* sound = manager->CreateFMODSoundFromStream(download, false, FMOD_SOUND_TYPE_RAW,
                                                                FMOD_SOUND_FORMAT_PCM16, rate, 1, stream);
        ASSERT_NE(sound, nullptr) << manager->GetLastErrorText();
        unsigned int frames = 0;
        sound->getLength(&frames, FMOD_TIMEUNIT_PCM);
        EXPECT_EQ(frames, samples.size());
        FMOD_SOUND_TYPE type = FMOD_SOUND_TYPE_UNKNOWN;
        sound->getFormat(&type, nullptr, nullptr, nullptr);
        EXPECT_EQ(type, FMOD_SOUND_TYPE_RAW);
        FMOD::Channel* channel = manager->PlaySound(sound, false);
        ASSERT_NE(channel, nullptr);
        manager->GetFMODSystem()->mixOffline(kBlock);
        for (unsigned int k : {0u, 1u, 500u, 1023u})
            EXPECT_NEAR(AudioTest::LastMixLeft(manager->GetFMODSystem(), k), samples[k] / 32768.0f, kMixTolerance) << k;
        channel->stop();
        sound->release();
    }
    EXPECT_EQ(manager->CreateFMODSoundFromStream(download, false, FMOD_SOUND_TYPE_RAW, FMOD_SOUND_FORMAT_NONE, 0, 0, false),
              nullptr);
    EXPECT_EQ(manager->GetLastErrorCode(), FMOD_ERR_FORMAT);
    download->Release();
}

TEST_F(AudioComponentTest, OggDataBecomesAClipNamedAfterItsSourceStreamedFromMemory)
{
    AudioModule module;
    const std::vector<unsigned char> ogg = SoundSystemTest::MakeOggVorbis(SoundSystemTest::TestSignal(8000, 1), 1, 16000);
    AudioClip* clip = module.CreateAudioClipFromOggData("Sounds/Intro/tone.ogg", ogg.data(), ogg.size());
    ASSERT_NE(clip, nullptr);
    EXPECT_STREQ(clip->GetName(), "tone.ogg");
    EXPECT_EQ(clip->GetType(), FMOD_SOUND_TYPE_OGGVORBIS);
    EXPECT_EQ(clip->GetLoadType(), kAudioCompressedInMemory);
    EXPECT_FALSE(clip->Is3D());
    EXPECT_TRUE(clip->IsStreamed());
    EXPECT_EQ(clip->GetSampleCount(), 8000u);
    EXPECT_EQ(clip->GetFrequency(), 16000);
    DestroyObjectForScriptTests(clip);

    const int clips = LiveClipCount();
    AudioTest::LogRecorder log;
    const std::vector<unsigned char> junk(64, 0x11);
    EXPECT_EQ(module.CreateAudioClipFromOggData("junk", junk.data(), junk.size()), nullptr);
    EXPECT_EQ(LiveClipCount(), clips);
    EXPECT_EQ(log.Reports().size(), 1u);
}

TEST_F(AudioComponentTest, ScriptDelayStartsOneSecondLaterWithADeprecationWarning)
{
    NewListener(Vector3f(0, 0, 0));
    AudioSource& source = NewSource(Vector3f(0, 0, 1));
    ASSERT_EQ("", PlayConstantFromScript(source, rate, 0.5f, 1.0f, 1.0f, kRolloffLinear, 1, 11, true));
    source.Stop(true);
    AudioTest::LogRecorder log;
    void* arguments[] = {GetScriptingWrapperForObject(&source)};
    ASSERT_EQ("", Check("DelayedPlayAndRefusedPitch", arguments));
    EXPECT_TRUE(log.Has("Attempt to set pitch to NaN value from script ignored!"));
    EXPECT_TRUE(log.Has("Attempt to set pitch to infinite value from script ignored!"));
    EXPECT_TRUE(log.Has("Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!"));
    const uint64_t clock = AudioTest::DSPClock(manager->GetFMODSystem());
    EXPECT_NEAR(MixLeft(kBlock - 1), 0.0f, kMixTolerance) << "nothing in the first second";
    unsigned int hi = 0, lo = 0;
    ASSERT_EQ(source.GetMainChannel()->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &hi, &lo), FMOD_OK);
    EXPECT_EQ((uint64_t(hi) << 32) | lo, clock + uint64_t(rate));
}

// Each simultaneous playback of a streamed clip has a stream of its own; a finished one is reused.
TEST_F(AudioComponentTest, StreamedClipsKeepOneInstancePerPlaybackAndReuseFinishedOnes)
{
    AudioClip* clip = static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    const std::vector<unsigned char> wav = SoundSystemTest::MakeWav16(SoundSystemTest::TestSignal(4096, 1), 1, 44100);
    clip->SetAudioData(wav.data(), wav.size());
    clip->SetLoadType(kAudioStreamFromResource);
    ASSERT_TRUE(clip->LoadSound());
    ASSERT_TRUE(clip->IsStreamed());
    EXPECT_FALSE(clip->GetAudioData().empty()) << "a stream keeps its bytes";
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 3; ++i)
    {
        sources.push_back(&NewSource(Vector3f(0, 0, 1)));
        sources.back()->SetAudioClip(clip);
        sources.back()->Play();
        ASSERT_NE(sources.back()->GetMainChannel(), nullptr);
    }
    EXPECT_EQ(clip->GetStreamInstanceCount(), 3);

    sources[1]->Stop(true);
    AudioSource& fourth = NewSource(Vector3f(0, 0, 1));
    fourth.SetAudioClip(clip);
    fourth.Play();
    EXPECT_NE(fourth.GetMainChannel(), nullptr);
    EXPECT_EQ(clip->GetStreamInstanceCount(), 3) << "the stopped playback's stream is reused";
    EXPECT_TRUE(sources[0]->IsPlaying());
    EXPECT_TRUE(fourth.IsPlaying());
}

// An MPEG stream asks for the device's hardware decoder first; there is none here, so the
// sound system finds the format unsupported and the clip is made again by the software decoder.
// MPEG samples and other streams never ask for it.
TEST_F(AudioComponentTest, MpegStreamsTryTheHardwareDecoderThenTheSoftwareOne)
{
    const std::vector<short> signal = SoundSystemTest::TestSignal(4410, 1);
    const std::vector<unsigned char> mp3 = SoundSystemTest::MakeMp3(signal, 1, 44100);
    const std::vector<unsigned char> wav = SoundSystemTest::MakeWav16(signal, 1, 44100);
    const struct {
        const std::vector<unsigned char>* bytes;
        FMOD_SOUND_TYPE type;
        int loadType;
        int hardwareRequests;
        bool streamed;
    } cases[] = {
        {&mp3, FMOD_SOUND_TYPE_MPEG, kAudioStreamFromResource, 1, true},
        {&mp3, FMOD_SOUND_TYPE_MPEG, kAudioCompressedInMemory, 0, false},
        {&wav, FMOD_SOUND_TYPE_WAV, kAudioStreamFromResource, 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", load type " << c.loadType);
        FMOD_STANDIN_STATS before{}, after{};
        manager->GetFMODSystem()->getStandInStats(&before);
        AudioClip* clip = static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        clip->SetAudioData(c.bytes->data(), c.bytes->size());
        clip->SetType(c.type);
        clip->SetLoadType(c.loadType);
        AudioTest::LogRecorder log;
        ASSERT_TRUE(clip->LoadSound());
        manager->GetFMODSystem()->getStandInStats(&after);
        EXPECT_EQ(after.hardwareDecoderRequests - before.hardwareDecoderRequests, c.hardwareRequests);
        EXPECT_EQ(clip->IsStreamed(), c.streamed);
        EXPECT_EQ(clip->GetChannelCount(), 1);
        EXPECT_EQ(clip->GetFrequency(), 44100);
        AudioSource& source = NewSource(Vector3f(0, 0, 0));
        source.SetAudioClip(clip);
        source.Play();
        EXPECT_TRUE(source.IsPlaying());
        source.Stop(true);
        source.SetAudioClip(nullptr);
        EXPECT_TRUE(log.Reports().empty()) << log.Reports().front();
        DestroyObjectForScriptTests(clip);
    }
}

// A creation the sound system refuses as of an unsupported format is tried once more as MPEG;
// a second refusal leaves the clip without a sound, with the sound system's reason logged.
TEST_F(AudioComponentTest, ASoundOfAnUnsupportedFormatIsTriedOnceMoreAsMpeg)
{
    const std::vector<unsigned char> wav = SoundSystemTest::MakeWav16(SoundSystemTest::TestSignal(2048, 1), 1, 22050);
    for (int refusals : {1, 2})
    {
        SCOPED_TRACE(refusals);
        AudioClip* clip = static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        clip->SetName("Chime");
        clip->SetAudioData(wav.data(), wav.size());
        clip->SetType(FMOD_SOUND_TYPE_WAV);
        AudioTest::LogRecorder log;
        FMOD::StandIn::FailCall("System::createSound", FMOD_ERR_FORMAT, refusals);
        EXPECT_EQ(clip->LoadSound(), refusals == 1);
        EXPECT_EQ(FMOD::StandIn::TakeInjectedFailure("System::createSound"), FMOD_OK) << "no third try";
        if (refusals == 1)
        {
            EXPECT_EQ(clip->GetSampleCount(), 2048u);
            EXPECT_TRUE(log.Reports().empty()) << log.Reports().front();
        }
        else
        {
            EXPECT_EQ(clip->GetSound(), nullptr);
            EXPECT_EQ(manager->GetLastErrorCode(), FMOD_ERR_FORMAT);
            EXPECT_TRUE(log.Has("Unsupported file or audio format.")) << (log.Reports().empty() ? "" : log.Reports()[0]);
        }
        DestroyObjectForScriptTests(clip);
    }
}

TEST_F(AudioComponentTest, AClipWhoseBytesWentToTheSoundSystemIsReadFromItsFileAfterARestart)
{
    // A decoded clip lets its bytes go once the sound system holds a copy; a new sound system
    // (the speaker mode changed) has none, so the clip is read again from its file.
    const std::string path = AudioTest::TempPath("clip.assets");
    PathNamePersistentManager persistent(2);
    const std::vector<unsigned char> wav = SoundSystemTest::MakeWav16(SoundSystemTest::TestSignal(2048, 1), 1, 22050);
    const int32_t id = persistent.InstanceIDForPathAndLocalID(path.c_str(), 1);
    AudioClip& stored = *static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, id, kMemBaseObject, kCreateObjectDefault));
    stored.SetIsPersistent(true);
    stored.SetName("Chime");
    stored.SetAudioData(wav.data(), wav.size());
    stored.SetType(FMOD_SOUND_TYPE_WAV);
    dynamic_array<Object*> objects(kMemTempAlloc);
    objects.push_back(&stored);
    ASSERT_TRUE(persistent.WriteFile(path.c_str(), objects));
    ASSERT_TRUE(stored.LoadSound());
    ASSERT_TRUE(stored.GetAudioData().empty()) << "a decoded clip keeps no bytes";

    // A clip made in code without a file has nothing to read its bytes from.
    AudioClip& unstored = *static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    unstored.SetAudioData(wav.data(), wav.size());
    ASSERT_TRUE(unstored.LoadSound());

    AudioTest::LogRecorder log;
    manager->SetSpeakerMode(FMOD_SPEAKERMODE_MONO);
    manager->AwakeAfterLoad(kDefaultAwakeFromLoad);
    ASSERT_NE(manager->GetFMODSystem(), nullptr);
    ASSERT_NE(stored.GetSound(), nullptr) << "read again from its file";
    EXPECT_EQ(stored.GetSampleCount(), 2048u);
    EXPECT_TRUE(stored.IsReadyToPlay());
    EXPECT_EQ(unstored.GetSound(), nullptr);
    EXPECT_TRUE(log.Reports().empty()) << log.Reports().front();

    AudioSource& source = NewSource(Vector3f(0, 0, 0));
    source.SetAudioClip(&stored);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    DestroyObjectForScriptTests(&unstored);
    DestroyObjectForScriptTests(&stored);
    std::remove(path.c_str());
}

TEST_F(AudioComponentTest, PitchRefusesNaNAndInfinity)
{
    AudioSource& source = NewSource(Vector3f(0, 0, 1));
    source.SetPitch(1.5f);
    AudioTest::LogRecorder log;
    source.SetPitch(NAN);
    source.SetPitch(INFINITY);
    EXPECT_EQ(source.GetPitch(), 1.5f);
    EXPECT_TRUE(log.Has("Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!"));
    EXPECT_TRUE(log.Has("Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!"));
}

TEST_F(AudioComponentTest, DisabledSourcesWarnAndPlayNothing)
{
    AudioSource& source = NewSource(Vector3f(0, 0, 1));
    source.SetEnabled(false);
    AudioTest::LogRecorder log;
    source.Play();
    EXPECT_TRUE(log.Has("Can not play a disabled audio source"));
    EXPECT_EQ(source.GetMainChannel(), nullptr);
}

TEST_F(AudioComponentTest, ConsistencyClampsTheSourceFields)
{
    AudioSource& source = NewSource(Vector3f(0, 0, 1));
    source.SetMinDistance(5.0f);
    source.SetMaxDistance(2.0f);
    EXPECT_EQ(source.GetMaxDistance(), 5.0f);
    source.SetVolume(3.0f);
    EXPECT_EQ(source.GetVolume(), 1.0f);
    source.SetPriority(999);
    EXPECT_EQ(source.GetPriority(), 255);
    source.CheckConsistency();
    EXPECT_FLOAT_EQ(source.GetMaxDistance(), 5.000001f);
    EXPECT_EQ(source.GetRolloffCustomCurve().GetKeyCount(), 2);
    EXPECT_EQ(source.GetPanLevelCustomCurve().GetKey(0).value, 1.0f);
}

TEST_F(AudioComponentTest, AListenerMovingOneUnitInA50HzFrameHasVelocity50)
{
    AudioListener& listener = NewListener(Vector3f(0, 0, 0));
    g_InverseDeltaTime = 50.0f;
    manager->Update();
    FMOD_VECTOR position{}, velocity{}, forward{}, up{};
    manager->GetFMODSystem()->get3DListenerAttributes(0, &position, &velocity, &forward, &up);
    EXPECT_EQ(velocity.x, 0.0f) << "a listener that does not move";
    listener.GetGameObject()->QueryTransform()->SetPosition(Vector3f(1, 0, 0));
    manager->Update();
    manager->GetFMODSystem()->get3DListenerAttributes(0, &position, &velocity, &forward, &up);
    EXPECT_FLOAT_EQ(velocity.x, 50.0f);
    EXPECT_FLOAT_EQ(position.x, 1.0f);
    EXPECT_FLOAT_EQ(forward.z, 1.0f);
    EXPECT_FLOAT_EQ(up.y, 1.0f);
}

TEST_F(AudioComponentTest, ReverbZonesTakeTheirPresetOrKeepTheirOwnValues)
{
    GameObject& gameObject = NewObject("zone", Vector3f(0, 0, 0), "AudioReverbZone");
    AudioReverbZone& zone = *gameObject.QueryComponent<AudioReverbZone>();
    EXPECT_NE(zone.GetReverb(), nullptr);
    EXPECT_EQ(zone.GetRoom(), -1000);

    zone.SetPreset(3);
    zone.SetRoom(-5);
    zone.AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(zone.GetRoom(), GetReverbPreset(3)->Room);

    zone.SetPreset(27);
    zone.SetRoom(-5);
    zone.SetDecayTime(50.0f);
    zone.SetMinDistance(20.0f);
    zone.SetMaxDistance(1.0f);
    zone.CheckConsistency();
    zone.AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(zone.GetRoom(), -5);
    EXPECT_EQ(zone.GetDecayTime(), 20.0f);
    EXPECT_EQ(zone.GetMaxDistance(), 20.0f);
    FMOD_REVERB_PROPERTIES properties{};
    zone.GetReverb()->getProperties(&properties);
    EXPECT_EQ(properties.Room, -5);
    EXPECT_EQ(properties.Environment, -1);
}

// The rows the table must reproduce exactly.
TEST(ReverbPresets, TellingRowsAndCommonFields)
{
    struct Row {
        int entry, environment, room, roomHF;
        float decay, decayHF;
        int reflections;
        float modulationTime;
        unsigned int flags;
    };
    const Row rows[] = {{0, -1, -10000, -10000, 1.0f, 1.0f, -2602, 0.25f, 0x33F},
                        {1, 0, -1000, -100, 1.49f, 0.83f, -2602, 0.25f, 0x3F},
                        {2, 1, -1000, -6000, 0.17f, 0.1f, -1204, 0.25f, 0x3F},
                        {23, 22, -1000, -4000, 1.49f, 0.1f, -449, 1.18f, 0x3F},
                        {26, 25, -1000, -151, 7.56f, 0.91f, -626, 0.25f, 0x1F}};
    for (const Row& row : rows)
    {
        const FMOD_REVERB_PROPERTIES& p = *GetReverbPreset(row.entry);
        EXPECT_EQ(p.Environment, row.environment) << row.entry;
        EXPECT_EQ(p.Room, row.room) << row.entry;
        EXPECT_EQ(p.RoomHF, row.roomHF) << row.entry;
        EXPECT_FLOAT_EQ(p.DecayTime, row.decay) << row.entry;
        EXPECT_FLOAT_EQ(p.DecayHFRatio, row.decayHF) << row.entry;
        EXPECT_EQ(p.Reflections, row.reflections) << row.entry;
        EXPECT_FLOAT_EQ(p.ModulationTime, row.modulationTime) << row.entry;
        EXPECT_EQ(p.Flags, row.flags) << row.entry;
    }
    for (int entry = 0; entry < kReverbPresetCount; ++entry)
    {
        const FMOD_REVERB_PROPERTIES& p = *GetReverbPreset(entry);
        EXPECT_EQ(p.Environment, entry - 1);
        EXPECT_EQ(p.RoomLF, 0);
        EXPECT_EQ(p.DecayLFRatio, 1.0f);
        EXPECT_EQ(p.HFReference, 5000.0f);
        EXPECT_EQ(p.LFReference, 250.0f);
    }
    EXPECT_EQ(GetReverbPreset(kReverbPresetCount), nullptr);
    EXPECT_EQ(GetReverbPreset(-1), nullptr);
}

}  // namespace
