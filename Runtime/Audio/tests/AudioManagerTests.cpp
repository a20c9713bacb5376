// The audio manager over the sound-system stand-in: initialisation and its failures, the group
// tree and volumes, pause and scheduled starts on the DSP clock, speaker-mode reloads, device
// changes, sound creation and the serialized settings.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Runtime/Audio/AudioFormats.h"
#include "Runtime/Audio/tests/AudioTestSupport.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Transfer/BinaryReadTransfer.h"
#include "Runtime/Transfer/BinaryWriteTransfer.h"
#include "Runtime/Transfer/MemoryCacheReader.h"
#include "Runtime/Transfer/MemoryCacheWriter.h"

using namespace AudioTest;

namespace {
// The expected sample positions below assume the offline device runs at this rate: kRate / 2 is
// 24000 samples, half a second of DSP clock.
const int kRate = 48000;

// The fixture owns one heap-allocated manager and the paths of the WAV files that stand for output
// devices. A test that sets manager must not delete it without replacing it, because TearDown
// deletes whatever is left there.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Armed failures and the plugged device belong to the process, not to a manager, so they
        // are reset before as well as after each test. Without a further call a test therefore
        // starts with no output device.
        FMOD::StandIn::ClearFailures();
        FMOD::StandIn::RemoveOutputDevice();
    }
    void TearDown() override
    {
        // The manager goes before the files, as its sound system may still hold the WAV open. In a
        // test that never made a manager this deletes null, which does nothing.
        delete manager;
        FMOD::StandIn::ClearFailures();
        FMOD::StandIn::RemoveOutputDevice();
        // A path whose file was never written is fine here, since the result of remove is ignored.
        for (const std::string& path : files)
            std::remove(path.c_str());
    }
    /// A manager on an offline WAV device, initialised.
    AudioManager& OfflineManager()
    {
        // The path is recorded before the device is plugged in, so TearDown removes the file
        // whatever happens next. Call this once per test: it overwrites manager without deleting
        // an earlier one.
        files.push_back(TempPath("out.wav"));
        PlugOfflineDevice(files.back());
        manager = new AudioManager(kMemBaseObject);
        manager->AwakeAfterLoad(kDefaultAwakeFromLoad);
        // ASSERT_NE cannot be used in a function that returns a value. A failed initialisation is
        // recorded here, but the calling test still runs on.
        EXPECT_NE(manager->GetFMODSystem(), nullptr);
        return *manager;
    }
    std::string GroupName(FMOD::ChannelGroup* group)
    {
        // Zero-filled, so a call that writes nothing yields an empty name.
        char name[64] = {};
        group->getName(name, sizeof(name));
        return name;
    }
    float Volume(FMOD::ChannelGroup* group)
    {
        // No test expects -1, so a volume that was never written cannot pass a comparison.
        float volume = -1;
        group->getVolume(&volume);
        return volume;
    }
    FMOD::ChannelGroup* Parent(FMOD::ChannelGroup* group)
    {
        FMOD::ChannelGroup* parent = nullptr;
        group->getParentGroup(&parent);
        return parent;
    }

    AudioManager* manager = nullptr;
    // Paths to delete after the test. The tests add each new path just before plugging it in, so
    // back() is the latest device.
    std::vector<std::string> files;
};

TEST_F(AudioManagerTest, WithoutADeviceItRunsOnTheNoSoundOutputWithTheGroupTree)
{
    LogRecorder log;
    manager = new AudioManager(kMemBaseObject);
    // Set before the sound system exists, to show that initialisation itself applies the stored
    // volume to the groups.
    manager->SetVolume(0.25f);
    manager->AwakeAfterLoad(kDefaultAwakeFromLoad);
    FMOD::System* system = manager->GetFMODSystem();
    ASSERT_NE(system, nullptr);
    // Having no device is not treated as an error, so nothing may be logged.
    EXPECT_TRUE(log.Reports().empty());
    FMOD_OUTPUTTYPE output = FMOD_OUTPUTTYPE_UNKNOWN;
    system->getOutput(&output);
    EXPECT_EQ(output, FMOD_OUTPUTTYPE_NOSOUND);

    EXPECT_EQ(GroupName(manager->GetFXIgnoreVolGroup()), "FX_IgnoreVol");
    EXPECT_EQ(GroupName(manager->GetFXUseVolGroup()), "FX_UseVol");
    EXPECT_EQ(GroupName(manager->GetNoFXIgnoreVolGroup()), "NoFX_IgnoreVol");
    EXPECT_EQ(GroupName(manager->GetNoFXUseVolGroup()), "NoFX_UseVol");
    // Each UseVol group hangs below its IgnoreVol group, which hangs below the master. The volume
    // sits on the UseVol groups alone, so sounds played into an IgnoreVol group keep full level:
    // 0.25 below, 1.0 above.
    EXPECT_EQ(Parent(manager->GetFXIgnoreVolGroup()), manager->GetMasterGroup());
    EXPECT_EQ(Parent(manager->GetNoFXIgnoreVolGroup()), manager->GetMasterGroup());
    EXPECT_EQ(Parent(manager->GetFXUseVolGroup()), manager->GetFXIgnoreVolGroup());
    EXPECT_EQ(Parent(manager->GetNoFXUseVolGroup()), manager->GetNoFXIgnoreVolGroup());
    EXPECT_FLOAT_EQ(Volume(manager->GetFXUseVolGroup()), 0.25f);
    EXPECT_FLOAT_EQ(Volume(manager->GetNoFXUseVolGroup()), 0.25f);
    EXPECT_FLOAT_EQ(Volume(manager->GetFXIgnoreVolGroup()), 1.0f);
    EXPECT_FLOAT_EQ(Volume(manager->GetNoFXIgnoreVolGroup()), 1.0f);

    // The game's audio mixes with the device's own music unless the setting overrides it.
    EXPECT_EQ(manager->GetSessionDriverData().sessionCategory, 1);
    EXPECT_TRUE(manager->GetSessionDriverData().forceMixWithOthers);

    FMOD::Sound* sound = ConstantSound(*manager, 0.5f);
    ASSERT_NE(sound, nullptr);
    EXPECT_NE(manager->PlaySound(sound, true), nullptr);
}

// One initialisation step to break: the sound-system call that fails, the text that must stand
// before the error in the log, and whether a device must be plugged in for the step to be reached.
struct InitFailure {
    const char* operation;
    const char* prefix;
    bool withDevice;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the fixture's own.
class InitFailures : public AudioManagerTest, public ::testing::WithParamInterface<InitFailure> {};

TEST_P(InitFailures, AFailedStepStopsInitialisationWithItsPrefixAndLaterCallsDoNothing)
{
    const InitFailure& param = GetParam();
    if (param.withDevice)
    {
        files.push_back(TempPath("out.wav"));
        PlugOfflineDevice(files.back());
    }
    // The failure is armed before the manager is created, because the very first step,
    // System_Create, is among the cases.
    FMOD::StandIn::FailCall(param.operation, FMOD_ERR_INVALID_PARAM);
    LogRecorder log;
    manager = new AudioManager(kMemBaseObject);
    manager->AwakeAfterLoad(kDefaultAwakeFromLoad);
    // The log line is the prefix followed directly by the library's text, for example "FMOD failed
    // to initialize ... An invalid parameter was passed to this function."
    EXPECT_TRUE(log.Has(std::string(param.prefix) + "An invalid parameter was passed to this function."))
        << param.operation;
    EXPECT_EQ(manager->GetLastErrorCode(), FMOD_ERR_INVALID_PARAM);
    // The stored text is the library's alone, without the prefix.
    EXPECT_EQ(manager->GetLastErrorText(), "An invalid parameter was passed to this function.");
    // Harmless afterwards.
    manager->SetPause(true);
    // Nothing is asserted about these calls. The case passes if they all return although
    // initialisation stopped part way.
    manager->SetPause(false);
    manager->Update();
    manager->FixedUpdate();
}

// Three rows share the prefix "FMOD failed to initialize ... ", so the log alone does not tell
// them apart; the operation is printed on failure for that reason. Only the driver-capabilities
// row needs a device.
INSTANTIATE_TEST_SUITE_P(
    Steps, InitFailures,
    ::testing::Values(InitFailure{"System_Create", "FMOD failed to initialize ... ", false},
                      InitFailure{"System::getNumDrivers", "FMOD failed to get number of drivers ... ", false},
                      InitFailure{"System::setOutput", "FMOD failed to initialize nosound device ... ", false},
                      InitFailure{"System::getDriverCaps", "FMOD failed to get driver capabilities ... ", true},
                      InitFailure{"System::init", "FMOD failed to initialize ... ", false},
                      InitFailure{"System::setStreamBufferSize", "FMOD failed to initialize ... ", false},
                      InitFailure{"System::setCallback", "FMOD failed to setup system callbacks ... ", false},
                      InitFailure{"System::set3DRolloffCallback", "FMOD failed to setup channel callbacks ... ", false},
                      InitFailure{"System::createChannelGroup", "FMOD failed to setup channel groups ... ", false}),
    [](const ::testing::TestParamInfo<InitFailure>& info) {
        // Test names may hold only letters, digits and underscores, so "System::init" becomes
        // "System__init".
        std::string name = info.param.operation;
        for (char& c : name)
        {
            if (c == ':')
                c = '_';
        }
        return name;
    });

TEST_F(AudioManagerTest, ResultCodesBeyondTheTableAreUnknownErrors)
{
    LogRecorder log;
    // The manager is never awakened: turning a result code into a log line needs no running sound
    // system.
    manager = new AudioManager(kMemBaseObject);
    EXPECT_TRUE(manager->CheckFMODError(FMOD_OK, "never "));
    EXPECT_FALSE(manager->CheckFMODError(FMOD_RESULT(200), "Prefix: "));
    EXPECT_TRUE(log.Has("Prefix: Unknown error."));
    EXPECT_EQ(manager->GetLastErrorCode(), 200);
    // The edge of the table: 95 still has a text, the same as 94, while 96 already falls through
    // to the unknown error.
    EXPECT_STREQ(FMOD_ErrorString(95), FMOD_ErrorString(94));
    EXPECT_STRNE(FMOD_ErrorString(95), "Unknown error.");
    EXPECT_STREQ(FMOD_ErrorString(96), "Unknown error.");
}

TEST_F(AudioManagerTest, ARefusedSpeakerModeFallsBackToStereo)
{
    FMOD::StandIn::FailCall("System::setSpeakerMode", FMOD_ERR_UNSUPPORTED);
    LogRecorder log;
    manager = new AudioManager(kMemBaseObject);
    manager->AwakeAfterLoad(kDefaultAwakeFromLoad);
    EXPECT_TRUE(log.Has("FMOD could not set speaker mode to the one specified in the project settings. Falling back "
                        "to stereo."));
    // Unlike the steps in InitFailures, this refusal does not stop initialisation, so the group
    // tree must exist.
    EXPECT_NE(manager->GetMasterGroup(), nullptr);
}

TEST_F(AudioManagerTest, AChangedSpeakerModeClosesAndReinitialisesTheSoundSystem)
{
    AudioManager& audio = OfflineManager();
    FMOD::System* system = audio.GetFMODSystem();
    audio.AwakeAfterLoad(kDefaultAwakeFromLoad);  // nothing changed: no reload
    // The counters tell a real reload from a mere update: one init and no close so far, then two
    // inits and one close after the mode changes.
    FMOD_STANDIN_STATS stats{};
    system->getStandInStats(&stats);
    EXPECT_EQ(stats.initCount, 1);
    EXPECT_EQ(stats.closeCount, 0);

    audio.SetSpeakerMode(FMOD_SPEAKERMODE_MONO);
    // Changed together with the mode, so the groups made by the reload must come up at 0.5.
    audio.SetVolume(0.5f);
    audio.AwakeAfterLoad(kDefaultAwakeFromLoad);
    // The system object survives the reload, so pointers to it stay valid. The groups are fetched
    // again through the getters.
    EXPECT_EQ(audio.GetFMODSystem(), system);
    system->getStandInStats(&stats);
    EXPECT_EQ(stats.initCount, 2);
    EXPECT_EQ(stats.closeCount, 1);
    // Starts at a mode other than the expected one, so an unwritten result cannot pass.
    FMOD_SPEAKERMODE mode = FMOD_SPEAKERMODE_RAW;
    system->getSpeakerMode(&mode);
    EXPECT_EQ(mode, FMOD_SPEAKERMODE_MONO);
    ASSERT_NE(audio.GetFXUseVolGroup(), nullptr);
    EXPECT_EQ(Parent(audio.GetFXUseVolGroup()), audio.GetFXIgnoreVolGroup());
    EXPECT_FLOAT_EQ(Volume(audio.GetFXUseVolGroup()), 0.5f);
    EXPECT_FLOAT_EQ(Volume(audio.GetNoFXUseVolGroup()), 0.5f);
}

TEST_F(AudioManagerTest, MasterVolumeScalesBothUseVolGroupsAndZeroSilencesThem)
{
    AudioManager& audio = OfflineManager();
    // Every sample of the sound has the same value, so whichever sample is read gives amplitude
    // times volume.
    FMOD::Sound* sound = ConstantSound(audio, 0.8f);
    // The sources are locals, destroyed at the end of the test body and so before TearDown deletes
    // the manager they refer to.
    TestSource withEffects(audio, sound, audio.GetFXUseVolGroup());
    TestSource withoutEffects(audio, sound, audio.GetNoFXUseVolGroup());
    withEffects.Play(0.0);
    audio.Update();
    FMOD::System* system = audio.GetFMODSystem();
    system->mixOffline(256);
    EXPECT_FLOAT_EQ(LastMixLeft(system, 100), 0.8f);

    audio.SetVolume(0.5f);
    audio.AwakeAfterLoad(kDefaultAwakeFromLoad);
    system->mixOffline(256);
    // 0.8 x 0.5 = 0.4. The source is still playing, so a change of volume alone is applied without
    // a reload that would cut it off.
    EXPECT_FLOAT_EQ(LastMixLeft(system, 100), 0.4f);

    withoutEffects.Play(0.0);
    audio.Update();
    audio.SetVolume(0.0f);
    audio.AwakeAfterLoad(kDefaultAwakeFromLoad);
    system->mixOffline(256);
    // Both sources play now, one in each UseVol group. Had either group kept a volume above zero,
    // the mix would not be exactly 0.
    EXPECT_EQ(LastMixLeft(system, 100), 0.0f);
}

TEST_F(AudioManagerTest, AScheduledStartSpanningAPauseStartsLaterByThePausedTime)
{
    AudioManager& audio = OfflineManager();
    FMOD::System* system = audio.GetFMODSystem();
    FMOD::Sound* sound = ConstantSound(audio, 0.5f);
    TestSource source(audio, sound, audio.GetFXUseVolGroup());
    // A positive time is a point on the audio clock, a negative one a delay from now, and 0 starts
    // at once.
    source.Play(0.5);  // half a second on the audio clock
    audio.Update();
    EXPECT_TRUE(source.HasScheduledStart());
    EXPECT_EQ(audio.GetActiveSources().Count(), 1);

    // 4800 samples of the wait pass before the pause.
    system->mixOffline(kRate / 10);
    audio.SetPause(true);
    audio.SetPause(true);  // a second pause changes nothing
    EXPECT_EQ(audio.GetPausedSources().Count(), 1);
    // The DSP clock runs on while the manager is paused, so these 24000 samples must be added to
    // the scheduled start.
    system->mixOffline(kRate / 2);
    audio.SetPause(false);
    audio.SetPause(false);
    // The second resume must not count the paused span again.
    EXPECT_EQ(audio.GetPausedClockTotal(), uint64_t(kRate / 2));
    EXPECT_EQ(audio.GetActiveSources().Count(), 1);

    // Start at 0.5 s + 0.5 s paused: clock 48000.
    const uint64_t start = uint64_t(kRate / 2) + uint64_t(kRate / 2);
    // 4800 + 24000 = 28800 samples are mixed so far, so this mixes 48000 - 28800 - 10 = 19190 and
    // stops at clock 47990. In the next block of 20 the start falls on index 10: index 9 is
    // silent, index 10 sounds.
    system->mixOffline(unsigned(start - DSPClock(system)) - 10);
    system->mixOffline(20);
    EXPECT_EQ(LastMixLeft(system, 9), 0.0f);
    EXPECT_EQ(LastMixLeft(system, 10), 0.5f);
}

TEST_F(AudioManagerTest, ARelativeStartCountsFromNowAndAScriptPauseOutlastsAGlobalPause)
{
    AudioManager& audio = OfflineManager();
    FMOD::System* system = audio.GetFMODSystem();
    // Moves the clock off zero. Counted from zero, a start at 480 would already be past; counted
    // from now it falls at 1480.
    system->mixOffline(1000);
    FMOD::Sound* sound = ConstantSound(audio, 0.25f);
    TestSource delayed(audio, sound, audio.GetFXUseVolGroup());
    delayed.Play(-0.01);  // 480 samples from now
    audio.Update();
    system->mixOffline(480);
    // This block covers clock 1000 to 1479, so its last sample is still silent and the first
    // sample of the next block is the start.
    EXPECT_EQ(LastMixLeft(system, 479), 0.0f);
    system->mixOffline(10);
    EXPECT_EQ(LastMixLeft(system, 0), 0.25f);

    delayed.Pause();  // by script
    audio.SetPause(true);
    // A source paused by its script is not put in the paused list, so ending the global pause has
    // nothing to resume.
    EXPECT_EQ(audio.GetPausedSources().Count(), 0);
    audio.SetPause(false);
    system->mixOffline(10);
    EXPECT_EQ(LastMixLeft(system, 5), 0.0f);
    EXPECT_FALSE(delayed.IsPlaying());
}

TEST_F(AudioManagerTest, UpdatesReachListsAndSourcesStartedWhilePausedStartPaused)
{
    AudioManager& audio = OfflineManager();
    FMOD::Sound* sound = ConstantSound(audio, 0.5f);
    TestSource source(audio, sound, audio.GetFXUseVolGroup());
    audio.SetPause(true);
    source.Play(0.0);
    audio.Update();
    EXPECT_EQ(audio.GetPausedSources().Count(), 1);
    EXPECT_EQ(audio.GetActiveSources().Count(), 0);
    audio.SetPause(false);
    audio.Update();
    audio.FixedUpdate();
    // Update ran twice, but the call made during the pause does not count.
    EXPECT_EQ(source.updates, 1);
    EXPECT_EQ(source.fixedUpdates, 1);
    audio.RemoveSource(source);
    audio.RemoveSource(source);  // not in a list: nothing
    EXPECT_EQ(audio.GetActiveSources().Count(), 0);
}

TEST_F(AudioManagerTest, ADeviceChangeSwitchesToTheNewDeviceOrLogsWhyNot)
{
    AudioManager& audio = OfflineManager();
    files.push_back(TempPath("second.wav"));
    PlugOfflineDevice(files.back());
    audio.Update();
    // The new device is mixed into once; its file can be opened afterwards only if the output has
    // moved to it.
    audio.GetFMODSystem()->mixOffline(64);
    std::FILE* second = std::fopen(files.back().c_str(), "rb");
    EXPECT_NE(second, nullptr);
    if (second != nullptr)
        std::fclose(second);

    LogRecorder log;
    // Armed only after the first switch has succeeded, so that just the second one fails.
    FMOD::StandIn::FailCall("System::setDriver", FMOD_ERR_OUTPUT_INIT);
    // Plugging in the same path again still counts as a device change.
    PlugOfflineDevice(files.back());
    audio.Update();
    EXPECT_TRUE(log.Has("Default audio device was changed, but the audio system failed to initialize it (The output "
                        "device could not be initialized.)."));
}

TEST_F(AudioManagerTest, SoundFilesAreOpenedOnlyInsideTheDataFolder)
{
    AudioManager& audio = OfflineManager();
    FMOD_CREATESOUNDEXINFO exinfo{};
    // FMOD expects the structure's size here and uses it to recognise the layout.
    exinfo.cbsize = sizeof(exinfo);
    // An absolute path and one climbing out with ".." are both refused, and the absolute one is
    // reported as a missing file.
    EXPECT_EQ(audio.CreateFMODSound("/etc/passwd", exinfo, FMOD_DEFAULT, false), nullptr);
    EXPECT_EQ(audio.GetLastErrorCode(), FMOD_ERR_FILE_NOTFOUND);
    EXPECT_EQ(audio.CreateFMODSound("../../x.wav", exinfo, FMOD_DEFAULT, false), nullptr);
    EXPECT_EQ(audio.PlaySound(nullptr, true), nullptr);
}

// A 16-bit mono WAV of eight samples, its data chunk saying 16 bytes.
std::string EightSampleWav()
{
    // Appends the value with its lowest byte first, as WAV headers need: 44100 is 0xAC44, so it is
    // written as 44 AC 00 00.
    auto le = [](std::string& out, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += char((value >> (8 * i)) & 0xff);
    };
    std::string wav = "RIFF";
    // The RIFF size leaves out its own eight-byte header: 4 for "WAVE", 24 for the format chunk
    // and 8 for the data header make 36, plus 16 bytes of samples.
    le(wav, 36 + 16, 4);
    wav += "WAVEfmt ";
    le(wav, 16, 4);
    le(wav, 1, 2);
    le(wav, 1, 2);
    le(wav, 22050, 4);
    // Bytes per second: 22050 samples x 1 channel x 2 bytes.
    le(wav, 44100, 4);
    le(wav, 2, 2);
    le(wav, 16, 2);
    wav += "data";
    le(wav, 16, 4);
    for (int i = 0; i < 8; ++i)
        le(wav, 100, 2);
    return wav;
}

// What the sound library says of a header that does not fit the bytes (here a data chunk one
// byte longer than what follows it) stays with the sound: the manager creates it without a word,
// and its creator, which knows the sound's name and file, passes it on (the clip's tests).
TEST_F(AudioManagerTest, HeaderComplaintsOfTheSoundLibraryAreLeftToTheSoundsCreator)
{
    AudioManager& audio = OfflineManager();
    std::string wav = EightSampleWav();
    // Leaves 15 bytes of samples while the header still says 16.
    wav.pop_back();
    FMOD_CREATESOUNDEXINFO exinfo{};
    exinfo.cbsize = sizeof(exinfo);
    // With FMOD_OPENMEMORY the library gets a bare pointer, so the length must be given, and taken
    // after the byte is dropped.
    exinfo.length = unsigned(wav.size());
    LogRecorder log;
    FMOD::Sound* sound = audio.CreateFMODSound(wav.data(), exinfo, FMOD_OPENMEMORY, false);
    ASSERT_NE(nullptr, sound);
    // The streamed text is evaluated only when the check fails, so Reports()[0] is never read from
    // an empty list.
    EXPECT_TRUE(log.Reports().empty()) << log.Reports()[0];
    EXPECT_NE(std::string::npos, sound->GetHeaderComplaints().find("data : 16 (should be 15)"))
        << sound->GetHeaderComplaints();
    sound->release();
}

TEST_F(AudioManagerTest, ACompactPlatformWriteLeavesOutFourSettingsAndTheReadTakesAll)
{
    manager = new AudioManager(kMemBaseObject);
    manager->SetVolume(0.75f);
    manager->SetDisableAudio(true);
    manager->SetSpeakerMode(5);
    auto write = [this](int platform) { return AudioTest::WriteForPlatform(*manager, platform); };
    const dynamic_array<uint8_t> full = write(kTargetPlatformRunning);
    // The four settings left out account for 25 - 9 = 16 bytes.
    EXPECT_EQ(full.size(), 25u);
    EXPECT_EQ(write(kAudioCompactTargetPlatformA).size(), 9u);
    EXPECT_EQ(write(kAudioCompactTargetPlatformB).size(), 9u);

    AudioManager back(kMemBaseObject);
    // The reader takes a non-const array, hence the cast; here it is only read from.
    MemoryCacheReader reader(const_cast<dynamic_array<uint8_t>&>(full));
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().Init(reader, 0, full.size());
    back.TransferRead(transfer);
    EXPECT_FLOAT_EQ(back.GetVolume(), 0.75f);
    EXPECT_EQ(back.GetSpeakerMode(), 5);
    EXPECT_TRUE(back.IsAudioDisabled());
}

// The type and the support flag are separate answers: "ogg" is recognised yet not supported, while
// "flac" is neither.
struct ExtensionCase {
    const char* extension;
    FMOD_SOUND_TYPE type;
    bool supported;
};

TEST(AudioFormats, ExtensionsMapToTypesIgnoringCase)
{
    const ExtensionCase cases[] = {
        {"ogg", FMOD_SOUND_TYPE_OGGVORBIS, false}, {"MP3", FMOD_SOUND_TYPE_MPEG, true},
        {"mp2", FMOD_SOUND_TYPE_MPEG, true},       {"Wav", FMOD_SOUND_TYPE_WAV, true},
        {"it", FMOD_SOUND_TYPE_IT, true},          {"xm", FMOD_SOUND_TYPE_XM, true},
        {"s3m", FMOD_SOUND_TYPE_S3M, true},        {"mod", FMOD_SOUND_TYPE_MOD, true},
        {"flac", FMOD_SOUND_TYPE_UNKNOWN, false},  {"", FMOD_SOUND_TYPE_UNKNOWN, false},
    };
    for (const ExtensionCase& c : cases)
    {
        EXPECT_EQ(AudioTypeFromExtension(c.extension), c.type) << c.extension;
        EXPECT_EQ(IsAudioFormatSupported(c.extension), c.supported) << c.extension;
    }
    // A null extension is accepted and treated like an unknown one.
    EXPECT_EQ(AudioTypeFromExtension(nullptr), FMOD_SOUND_TYPE_UNKNOWN);
}
}  // namespace

TEST_F(AudioManagerTest, AStoredSpeakerModeOutOfRangeIsReportedAndStereoIsUsed)
{
    // One below the range, the first value past its end, and one far beyond.
    for (int stored : {-1, int(FMOD_SPEAKERMODE_MAX), 1 << 30})
    {
        // A new recorder for each value, so front() is a report from this round.
        LogRecorder log;
        // Null in the first round; later it drops the manager of the previous value.
        delete manager;
        manager = new AudioManager(kMemBaseObject);
        manager->SetSpeakerMode(stored);
        manager->AwakeAfterLoad(kDefaultAwakeFromLoad);
        ASSERT_NE(manager->GetFMODSystem(), nullptr) << stored;
        // The replacement is stored in the setting itself, so the getter no longer returns the bad
        // value.
        EXPECT_EQ(manager->GetSpeakerMode(), FMOD_SPEAKERMODE_STEREO) << stored;
        ASSERT_FALSE(log.Reports().empty()) << stored;
        EXPECT_NE(log.Reports().front().find("'Default Speaker Mode'"), std::string::npos) << log.Reports().front();
    }
}
