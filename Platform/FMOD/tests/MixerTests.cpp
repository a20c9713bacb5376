// The mixer's output: a clip mixed into a WAV file comes back sample for sample, starts on the
// DSP clock are sample-accurate, groups scale and pause, streams match samples, DSPs process.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <thread>

#include "Platform/FMOD/tests/SoundSystemTestSupport.h"
#include "Runtime/TestSupport/LogCapture.h"

using namespace SoundSystemTest;

namespace {
// The tests play known signals through a system and compare the result with numbers worked out by
// hand. On the offline outputs nothing is mixed until mixOffline is called, so a test sets up
// sounds, channels, groups and DSPs, advances the clock by an exact number of frames, then checks
// the last mix or the WAV file it wrote. One test runs a real-time output instead, where a mixer
// thread calls back on its own and the test has to wait for it. Callbacks find their state through
// user data, except for the recording DSP, which uses a file-level pointer.
struct WavCase {
    const char* name;
    int channels;
    FMOD_MODE streamBit;
};

class WavRoundTrip : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavRoundTrip, OneSecondClipMixesIntoAWavThatMatchesTheSource)
{
    const WavCase& param = GetParam();
    const std::vector<short> source = TestSignal(kRate, param.channels);
    const std::vector<unsigned char> bytes = MakeWav16(source, param.channels, kRate);
    const std::string outPath = TempPath("mix.wav");

    FMOD::System* system = CreateOfflineSystem(kRate, 100, 32, outPath);
    FMOD_CREATESOUNDEXINFO exinfo{};
    exinfo.cbsize = sizeof(exinfo);
    exinfo.length = unsigned(bytes.size());
    FMOD::Sound* sound = nullptr;
    // A memory source carries no size of its own, so the byte count travels in exinfo.length. The
    // mode bit of the case decides between a sample and a stream; everything else is the same for
    // both.
    ASSERT_EQ(system->createSound(reinterpret_cast<const char*>(bytes.data()),
                                  FMOD_OPENMEMORY | FMOD_2D | FMOD_SOFTWARE | param.streamBit, &exinfo, &sound),
              FMOD_OK);
    unsigned int length = 0;
    ASSERT_EQ(sound->getLength(&length, FMOD_TIMEUNIT_PCM), FMOD_OK);
    EXPECT_EQ(length, unsigned(kRate));
    Play(system, sound);
    // One call may span many blocks and need not end on a block edge: 44100 frames are 43 blocks
    // of 1024 and 68 frames more. The clock must then read 44100, not the 45056 of 44 whole
    // blocks.
    ASSERT_EQ(system->mixOffline(kRate), FMOD_OK);
    unsigned int hi = 0, lo = 0;
    system->getDSPClock(&hi, &lo);
    EXPECT_EQ(lo, unsigned(kRate));
    // The system writes the file, so it is released before the file is read back.
    system->release();

    int channels = 0, rate = 0;
    const std::vector<short> mixed = ReadWav16(outPath, channels, rate);
    // Removed before the assertions below, which may leave the test early and would otherwise
    // leave the file behind.
    std::remove(outPath.c_str());
    // Fatal, like the size check below, because the comparison loop indexes the mix as kRate
    // stereo frames.
    ASSERT_EQ(channels, 2);
    EXPECT_EQ(rate, kRate);
    ASSERT_EQ(mixed.size(), size_t(kRate) * 2);
    int worst = 0;
    for (int i = 0; i < kRate; ++i)
    {
        for (int c = 0; c < 2; ++c)
        {
            // A mono clip feeds both output sides. Frame 10 is source[10] for left and right when
            // mono, but source[20] and source[21] when stereo.
            const int expected = source[size_t(i) * size_t(param.channels) + size_t(param.channels == 1 ? 0 : c)];
            worst = std::max(worst, std::abs(mixed[size_t(i) * 2 + size_t(c)] - expected));
        }
    }
    // The samples pass through a float mix and back to 16 bits, so a rounding difference of one
    // step is allowed.
    EXPECT_LE(worst, 1) << "largest difference in 16-bit steps";
}

// The case name becomes the end of the test's name, so it must be unique and hold only characters
// that GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Clips, WavRoundTrip,
                         ::testing::Values(WavCase{"MonoSample", 1, 0}, WavCase{"StereoSample", 2, 0},
                                           WavCase{"StereoStream", 2, FMOD_CREATESTREAM}),
                         [](const ::testing::TestParamInfo<WavCase>& info) { return info.param.name; });

TEST(Mixer, StartOnTheDSPClockIsSampleAccurateAndAFinishedChannelIsInvalid)
{
    // Blocks of 256 frames make each mixOffline call below exactly one block, so an index into the
    // last mix is the clock time minus the block's start.
    FMOD::System* system = CreateOfflineSystem(kRate, 100, 32, std::string(), 256);
    FMOD::Sound* sound = CreateConstantSound(system, 0.5f, 300);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(system->playSound(FMOD_CHANNEL_FREE, sound, true, &channel), FMOD_OK);
    // The clock is 64 bits wide, passed as a high and a low half, so this is clock 300. It is set
    // while the channel is still paused, so the start time is in place before the channel may run.
    ASSERT_EQ(channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, 0, 300), FMOD_OK);
    ASSERT_EQ(channel->setPaused(false), FMOD_OK);

    ASSERT_EQ(system->mixOffline(256), FMOD_OK);  // clock 0..255: silent
    EXPECT_EQ(LastMixLeft(system, 255), 0.0f);
    ASSERT_EQ(system->mixOffline(256), FMOD_OK);  // clock 256..511: starts at 300
    // Clock 299 is index 43 of this block and still silent; clock 300 is index 44 and holds the
    // first frame.
    EXPECT_EQ(LastMixLeft(system, 300 - 256 - 1), 0.0f);
    EXPECT_EQ(LastMixLeft(system, 300 - 256), 0.5f);
    ASSERT_EQ(system->mixOffline(256), FMOD_OK);  // 300 frames end at clock 600
    // The last of the 300 frames falls on clock 599, index 87 of the block that starts at 512;
    // index 88 is silent again.
    EXPECT_EQ(LastMixLeft(system, 599 - 512), 0.5f);
    EXPECT_EQ(LastMixLeft(system, 600 - 512), 0.0f);
    bool paused = false;
    // The sound does not loop, so its channel ended within that block and the old handle is
    // refused.
    EXPECT_EQ(channel->getPaused(&paused), FMOD_ERR_INVALID_HANDLE);
    system->release();
}

TEST(Mixer, GroupVolumesMultiplyAndAPausedGroupIsSilent)
{
    FMOD::System* system = CreateOfflineSystem();
    FMOD::ChannelGroup* master = nullptr;
    FMOD::ChannelGroup* outer = nullptr;
    FMOD::ChannelGroup* inner = nullptr;
    system->getMasterChannelGroup(&master);
    system->createChannelGroup("outer", &outer);
    system->createChannelGroup("inner", &inner);
    ASSERT_EQ(outer->addGroup(inner), FMOD_OK);
    EXPECT_EQ(inner->addGroup(outer), FMOD_ERR_INVALID_PARAM);  // no cycles
    outer->setVolume(0.5f);
    inner->setVolume(0.5f);
    // The sound loops, so silence further down can only come from a pause or a mute, not from the
    // sound running out.
    FMOD::Sound* sound = CreateConstantSound(system, 0.8f, kRate, kRate, FMOD_LOOP_NORMAL);
    FMOD::Channel* channel = Play(system, sound);
    channel->setChannelGroup(inner);
    system->mixOffline(64);
    // The gains of all groups on the way up multiply: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(LastMixLeft(system, 10), 0.2f);
    // The channel sits in the inner group, so this also shows that a pause reaches nested groups.
    outer->setPaused(true);
    system->mixOffline(64);
    EXPECT_EQ(LastMixLeft(system, 10), 0.0f);
    // The pause is lifted before the master is muted, so the next silence is due to the mute
    // alone.
    outer->setPaused(false);
    master->setMute(true);
    system->mixOffline(64);
    EXPECT_EQ(LastMixLeft(system, 10), 0.0f);
    system->release();
}

TEST(Mixer, PanAndFrequencyShapeTheMix)
{
    FMOD::System* system = CreateOfflineSystem();
    FMOD::Sound* sound = CreateConstantSound(system, 0.5f, kRate, kRate, FMOD_LOOP_NORMAL);
    FMOD::Channel* channel = Play(system, sound);
    channel->setPan(1.0f);
    system->mixOffline(32);
    const float* samples = nullptr;
    unsigned int frames = 0;
    int channels = 0;
    system->getLastMix(&samples, &frames, &channels);
    // Samples are interleaved, left first. Panned fully right, the left side is silent and the
    // right keeps the full 0.5.
    EXPECT_EQ(samples[0], 0.0f);
    EXPECT_EQ(samples[1], 0.5f);
    channel->setFrequency(kRate * 2.0f);
    system->mixOffline(100);
    unsigned int position = 0;
    channel->getPosition(&position, FMOD_TIMEUNIT_PCM);
    // The first 32 output frames read 32 source frames; the next 100, at twice the rate, read 200.
    EXPECT_EQ(position, 32u + 200u);
    system->release();
}

// Halves its input and counts its calls in the atomic that the DSP's user data points to. The
// length is in frames, so the loop covers length * inchannels samples; it writes as many channels
// as it reads.
FMOD_RESULT HalveRead(FMOD_DSP_STATE* state, float* in, float* out, unsigned int length, int inchannels, int)
{
    void* user = nullptr;
    state->instance->getUserData(&user);
    static_cast<std::atomic<int>*>(user)->fetch_add(1);
    for (unsigned int i = 0; i < length * unsigned(inchannels); ++i)
        out[i] = in[i] * 0.5f;
    return FMOD_OK;
}

TEST(Mixer, CustomAndBuiltInDSPsProcessTheirGroupAndBypassPassesThrough)
{
    FMOD::System* system = CreateOfflineSystem();
    std::atomic<int> reads{0};
    FMOD_DSP_DESCRIPTION description{};
    description.read = HalveRead;
    description.userdata = &reads;
    FMOD::DSP* halve = nullptr;
    ASSERT_EQ(system->createDSP(&description, &halve), FMOD_OK);
    FMOD::ChannelGroup* group = nullptr;
    system->createChannelGroup("fx", &group);
    ASSERT_EQ(group->addDSP(halve), FMOD_OK);
    // A DSP can be in a group only once; adding it again is an error and must not halve the signal
    // twice.
    EXPECT_EQ(group->addDSP(halve), FMOD_ERR_DSP_CONNECTION);
    FMOD::Sound* sound = CreateConstantSound(system, 0.8f, kRate, kRate, FMOD_LOOP_NORMAL);
    Play(system, sound)->setChannelGroup(group);
    system->mixOffline(64);
    EXPECT_FLOAT_EQ(LastMixLeft(system, 5), 0.4f);
    // The 64 frames fit in one block of 1024, so the DSP is called exactly once.
    EXPECT_EQ(reads.load(), 1);
    halve->setBypass(true);
    system->mixOffline(64);
    EXPECT_FLOAT_EQ(LastMixLeft(system, 5), 0.8f);
    halve->setBypass(false);

    FMOD::DSP* lowPass = nullptr;
    ASSERT_EQ(system->createDSPByType(FMOD_DSP_TYPE_LOWPASS, &lowPass), FMOD_OK);
    EXPECT_EQ(lowPass->setParameter(0, 500.0f), FMOD_OK);
    // An index beyond the filter's parameters is refused, not ignored.
    EXPECT_EQ(lowPass->setParameter(7, 1.0f), FMOD_ERR_INVALID_PARAM);
    // Taken out before the low-pass goes in; if it stayed, the settled level would be 0.4 instead
    // of 0.8.
    EXPECT_EQ(halve->remove(), FMOD_OK);
    ASSERT_EQ(group->addDSP(lowPass), FMOD_OK);
    system->mixOffline(4096);  // a constant passes a low-pass unchanged once settled
    EXPECT_NEAR(LastMixLeft(system, 1000), 0.8f, 1e-3f);
    // Removing the DSP from its group did not destroy it, so it still has to be released.
    EXPECT_EQ(halve->release(), FMOD_OK);
    system->release();
}

// What the hooks and the DSP callback saw. The mixer thread writes while the test polls, hence the
// atomics; the two thread ids are plain and are compared only after the system is released.
struct HookRecord {
    std::atomic<int> enters{0};
    std::atomic<int> leaves{0};
    std::atomic<bool> inside{false};
    std::atomic<bool> readOutside{false};
    std::atomic<int> reads{0};
    std::thread::id hookThread;
    std::thread::id readThread;
};
// RecordingRead takes its record from here and not from user data, so this must be set before the
// DSP can run.
HookRecord* s_Hooks = nullptr;

// Passes the signal through unchanged and records where it was called. Once readOutside is set it
// stays set, so a single call outside the hooks fails the test however many good ones follow.
FMOD_RESULT RecordingRead(FMOD_DSP_STATE*, float* in, float* out, unsigned int length, int inchannels, int)
{
    if (!s_Hooks->inside.load())
        s_Hooks->readOutside = true;
    s_Hooks->readThread = std::this_thread::get_id();
    ++s_Hooks->reads;
    std::copy(in, in + length * unsigned(inchannels), out);
    return FMOD_OK;
}

TEST(Mixer, CallbacksOnTheMixerThreadRunBetweenTheThreadHooks)
{
    HookRecord record;
    s_Hooks = &record;
    FMOD::System* system = nullptr;
    ASSERT_EQ(FMOD::System_Create(&system), FMOD_OK);
    ASSERT_EQ(system->setOutput(FMOD_OUTPUTTYPE_NOSOUND), FMOD_OK);
    ASSERT_EQ(system->setDSPBufferSize(256, 2), FMOD_OK);
    // Installed before init, so that the hooks are in place when mixing begins.
    system->setCallbackThreadHooks(
        [](void* user) {
            HookRecord* hooks = static_cast<HookRecord*>(user);
            hooks->hookThread = std::this_thread::get_id();
            ++hooks->enters;
            // Raised last on entry and lowered first on exit, so the flag is true only within the
            // span that the hooks enclose.
            hooks->inside = true;
        },
        [](void* user) {
            HookRecord* hooks = static_cast<HookRecord*>(user);
            hooks->inside = false;
            ++hooks->leaves;
        },
        &record);
    ASSERT_EQ(system->init(16, FMOD_INIT_NORMAL, nullptr), FMOD_OK);
    EXPECT_EQ(system->mixOffline(16), FMOD_ERR_BADCOMMAND);  // a real-time output mixes itself
    FMOD_DSP_DESCRIPTION description{};
    description.read = RecordingRead;
    FMOD::DSP* dsp = nullptr;
    system->createDSP(&description, &dsp);
    FMOD::ChannelGroup* master = nullptr;
    system->getMasterChannelGroup(&master);
    master->addDSP(dsp);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The wait is bounded: if the mixer never calls back, the test fails at the count check below
    // after five seconds instead of hanging.
    while (record.reads.load() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    dsp->release();  // waits for a block that runs it
    system->release();
    EXPECT_GE(record.reads.load(), 3);
    EXPECT_FALSE(record.readOutside.load());
    // Compared after the release, when each enter must have been matched by a leave.
    EXPECT_EQ(record.enters.load(), record.leaves.load());
    EXPECT_EQ(record.hookThread, record.readThread);
    EXPECT_NE(record.readThread, std::this_thread::get_id());
    s_Hooks = nullptr;
}

struct RampState {
    int next = 0;
};

// Fills the buffer with a ramp that repeats every 100 samples and goes on from call to call
// through ramp->next. The datalen is in bytes, four to a float.
FMOD_RESULT RampRead(FMOD::Sound* sound, void* data, unsigned int datalen)
{
    void* user = nullptr;
    sound->getUserData(&user);
    RampState* ramp = static_cast<RampState*>(user);
    float* out = static_cast<float*>(data);
    for (unsigned int i = 0; i < datalen / 4; ++i)
        out[i] = float(ramp->next++ % 100) / 100.0f;
    return FMOD_OK;
}

TEST(Mixer, UserStreamIsReadWhilePlaying)
{
    FMOD::System* system = CreateOfflineSystem();
    RampState ramp;
    FMOD_CREATESOUNDEXINFO exinfo{};
    exinfo.cbsize = sizeof(exinfo);
    exinfo.numchannels = 1;
    exinfo.defaultfrequency = kRate;
    exinfo.format = FMOD_SOUND_FORMAT_PCMFLOAT;
    // In bytes: one second of mono float samples.
    exinfo.length = kRate * 4;
    exinfo.decodebuffersize = 4096;
    exinfo.pcmreadcallback = RampRead;
    exinfo.userdata = &ramp;
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(system->createSound("label only", FMOD_OPENUSER | FMOD_CREATESTREAM | FMOD_2D, &exinfo, &sound), FMOD_OK);
    // Creating the stream must not call the reader yet; the first data is fetched later.
    EXPECT_EQ(ramp.next, 0);
    Play(system, sound);
    system->mixOffline(200);
    // Sample 150 of the ramp is (150 % 100) / 100 = 0.5.
    EXPECT_FLOAT_EQ(LastMixLeft(system, 150), 0.5f);
    EXPECT_GT(ramp.next, 0);
    system->release();
}

TEST(Mixer, BadSoundDataIsRefusedWithAFormatError)
{
    FMOD::System* system = CreateOfflineSystem();
    const char junk[] = "definitely not audio data at all";
    FMOD_CREATESOUNDEXINFO exinfo{};
    exinfo.cbsize = sizeof(exinfo);
    exinfo.length = sizeof(junk);
    FMOD::Sound* sound = nullptr;
    EXPECT_EQ(system->createSound(junk, FMOD_OPENMEMORY, &exinfo, &sound), FMOD_ERR_FORMAT);
    EXPECT_EQ(sound, nullptr);
    EXPECT_EQ(system->createSound("/nonexistent/dir/a.wav", FMOD_DEFAULT, nullptr, &sound), FMOD_ERR_FILE_NOTFOUND);
    // The same junk now gives a parameter error and not a format error: a record of the wrong size
    // is refused before the data is judged.
    exinfo.cbsize = 12;
    EXPECT_EQ(system->createSound(junk, FMOD_OPENMEMORY, &exinfo, &sound), FMOD_ERR_INVALID_PARAM);
    // Headerless samples need their layout: without a format there is none to read them in.
    exinfo.cbsize = sizeof(exinfo);
    exinfo.numchannels = 1;
    exinfo.defaultfrequency = 8000;
    EXPECT_EQ(system->createSound(junk, FMOD_OPENMEMORY | FMOD_OPENRAW, &exinfo, &sound), FMOD_ERR_FORMAT);
    EXPECT_EQ(sound, nullptr);
    system->release();
}

// Headerless samples named by a path are read from the file's region in the layout of the
// creation record, as a sample or as a stream, like those in memory.
TEST(Mixer, HeaderlessSamplesAreReadFromAFileRegion)
{
    // The system runs at the rate of the samples, so nothing is resampled and output frame k is
    // source frame k.
    FMOD::System* system = CreateOfflineSystem(8000);
    const std::string path = SoundSystemTest::TempPath("samples.raw");
    // A ramp from -15000 to 14950 in steps of 50: each frame is distinct and fits in 16 bits.
    std::vector<short> samples(600);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = short(int(i) * 50 - 15000);
    {
        // The inner scope closes the file, and so flushes it, before the system opens it.
        std::ofstream out(path, std::ios::binary);
        // Ten filler bytes make the offset matter. If it were ignored, the first sample would be
        // two 'x' bytes, about 0.94, instead of -15000 / 32768, about -0.46.
        out << std::string(10, 'x');
        out.write(reinterpret_cast<const char*>(samples.data()), std::streamsize(samples.size() * 2));
    }
    FMOD_CREATESOUNDEXINFO exinfo{};
    exinfo.cbsize = sizeof(exinfo);
    exinfo.format = FMOD_SOUND_FORMAT_PCM16;
    exinfo.numchannels = 1;
    exinfo.defaultfrequency = 8000;
    exinfo.fileoffset = 10;
    exinfo.length = unsigned(samples.size() * 2);
    for (FMOD_MODE kind : {FMOD_MODE(FMOD_CREATESAMPLE), FMOD_MODE(FMOD_CREATESTREAM)})
    {
        FMOD::Sound* sound = nullptr;
        ASSERT_EQ(system->createSound(path.c_str(), FMOD_OPENRAW | FMOD_2D | kind, &exinfo, &sound), FMOD_OK);
        unsigned int frames = 0;
        sound->getLength(&frames, FMOD_TIMEUNIT_PCM);
        EXPECT_EQ(frames, samples.size());
        Play(system, sound);
        system->mixOffline(256);
        for (unsigned int k : {0u, 1u, 255u})
            EXPECT_NEAR(LastMixLeft(system, k), samples[k] / 32768.0f, 1e-4f) << k;
        // Only 256 of the 600 frames have played, so without this release the sample would still
        // sound under the stream in the next round.
        sound->release();
    }
    FMOD::Sound* sound = nullptr;
    EXPECT_EQ(system->createSound("/nonexistent/dir/a.raw", FMOD_OPENRAW, &exinfo, &sound), FMOD_ERR_FILE_NOTFOUND);
    std::remove(path.c_str());
    system->release();
}

// The sound library reads past a header whose sizes do not fit the bytes (here a data chunk one
// byte longer than what follows it); the sound keeps what the library said, for its creator to
// pass on, and holds the samples that are there. This layer logs nothing.
TEST(Mixer, TheSoundKeepsTheHeaderComplaintsOfTheSoundLibrary)
{
    FMOD::System* system = CreateOfflineSystem();
    std::vector<unsigned char> wav = SoundSystemTest::MakeWav16(std::vector<short>(8, 100), 1, 22050);
    // Eight 16-bit samples take 16 bytes and the header says so; 15 are left.
    wav.pop_back();
    FMOD_CREATESOUNDEXINFO exinfo{};
    exinfo.cbsize = sizeof(exinfo);
    exinfo.length = unsigned(wav.size());
    FMOD::Sound* sound = nullptr;
    LogCapture log;
    ASSERT_EQ(system->createSound(reinterpret_cast<const char*>(wav.data()), FMOD_OPENMEMORY, &exinfo, &sound), FMOD_OK);
    EXPECT_EQ(0u, log.Count());
    EXPECT_NE(std::string::npos, sound->GetHeaderComplaints().find("data : 16 (should be 15)"))
        << sound->GetHeaderComplaints();
    unsigned int length = 0;
    sound->getLength(&length, FMOD_TIMEUNIT_PCM);
    // Fifteen bytes hold seven whole samples; the odd byte is dropped.
    EXPECT_EQ(7u, length);
    sound->release();

    // The same sound with its bytes intact must bring no complaint, which ties the one above to
    // the missing byte.
    wav = SoundSystemTest::MakeWav16(std::vector<short>(8, 100), 1, 22050);
    exinfo.length = unsigned(wav.size());
    ASSERT_EQ(system->createSound(reinterpret_cast<const char*>(wav.data()), FMOD_OPENMEMORY, &exinfo, &sound), FMOD_OK);
    EXPECT_TRUE(sound->GetHeaderComplaints().empty());
    sound->release();
    system->release();
}
}  // namespace

namespace {
// Gives the same gain at any distance, so a result that follows the distance cannot come from
// here.
float HalfGain(FMOD::Channel*, float)
{
    return 0.5f;
}

struct RolloffCase {
    const char* name;
    FMOD_MODE rolloff;
    float distance;
    float expected;
};

class Rolloff : public ::testing::TestWithParam<RolloffCase> {};

TEST_P(Rolloff, ThreeDAttenuationIsComputedAtUpdate)
{
    const RolloffCase& param = GetParam();
    FMOD::System* system = CreateOfflineSystem();
    // Installed in all cases, although only one asks for it. The cases that expect 0 and 0.25
    // would fail if the callback were used regardless of the sound's mode.
    system->set3DRolloffCallback(HalfGain);
    system->set3DSettings(1.0f, 1.0f, 1.0f);
    FMOD::Sound* sound = CreateConstantSound(system, 0.8f, kRate, kRate, FMOD_LOOP_NORMAL);
    FMOD::Channel* channel = Play(system, sound);
    // The helper creates its sounds as 2D, so the channel is switched to 3D. That must leave the
    // channel on the same sound, as checked next.
    channel->setMode(FMOD_3D);
    FMOD::Sound* current = nullptr;
    channel->getCurrentSound(&current);
    EXPECT_EQ(current, sound);
    sound->setMode(param.rolloff);
    // The rolloff kind comes from the sound when the channel starts.
    channel->stop();
    channel = Play(system, sound);
    channel->setMode(FMOD_3D);
    // Full 3D level, so that the attenuation applies completely and is not blended with the 2D
    // level.
    channel->set3DPanLevel(1.0f);
    channel->set3DMinMaxDistance(1.0f, 11.0f);
    const FMOD_VECTOR ahead{0, 0, param.distance};
    channel->set3DAttributes(&ahead, nullptr);
    system->mixOffline(16);
    EXPECT_FLOAT_EQ(LastMixLeft(system, 5), 0.8f);  // before the update: unattenuated
    // Moving the channel only stores its position; the gain follows at the update, so the same mix
    // is taken before and after it.
    system->update();
    system->mixOffline(16);
    EXPECT_NEAR(LastMixLeft(system, 5), 0.8f * param.expected, 1e-5f);
    system->release();
}

// With distances from 1 to 11, linear rolloff at 6 gives (11 - 6) / (11 - 1) = 0.5, and 20 is past
// the maximum, so silent. With no rolloff bit the gain is logarithmic, minimum over distance: 1 /
// 4 = 0.25.
INSTANTIATE_TEST_SUITE_P(Modes, Rolloff,
                         ::testing::Values(RolloffCase{"CustomCallback", FMOD_3D_CUSTOMROLLOFF, 6.0f, 0.5f},
                                           RolloffCase{"Linear", FMOD_3D_LINEARROLLOFF, 6.0f, 0.5f},
                                           RolloffCase{"LinearBeyondMax", FMOD_3D_LINEARROLLOFF, 20.0f, 0.0f},
                                           RolloffCase{"Logarithmic", 0, 4.0f, 0.25f}),
                         [](const ::testing::TestParamInfo<RolloffCase>& info) { return info.param.name; });
}  // namespace
