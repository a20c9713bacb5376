// A channel with a negative frequency plays its sound backwards: samples, decoded streams and
// streams fed by a reader come out reversed; at the start a looping sound goes on from its end
// and any other ends; a virtual channel keeps time backwards too.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Platform/FMOD/tests/SoundSystemTestSupport.h"

using namespace SoundSystemTest;

namespace {
/// The stereo output of `frames` frames mixed block by block (256 frames, no more than a block
/// of any system here, so the last mix holds them all).
std::vector<float> MixFrames(FMOD::System* system, unsigned int frames)
{
    std::vector<float> mixed;
    while (frames > 0)
    {
        const unsigned int block = std::min(frames, 256u);
        system->mixOffline(block);
        const float* samples = nullptr;
        unsigned int got = 0;
        int channels = 0;
        system->getLastMix(&samples, &got, &channels);
        EXPECT_EQ(channels, 2);
        mixed.insert(mixed.end(), samples, samples + size_t(got) * 2);
        frames -= block;
    }
    return mixed;
}

/// Sample `i` of the reader-fed stream: a ramp that tells frames apart.
float ReaderValue(unsigned int frame)
{
    return float(frame % 1000) / 1000.0f - 0.5f;
}

struct ReaderState {
    unsigned int position = 0;
    int seeks = 0;
};

FMOD_RESULT ReadAtPosition(FMOD::Sound* sound, void* data, unsigned int datalen)
{
    void* user = nullptr;
    sound->getUserData(&user);
    ReaderState* state = static_cast<ReaderState*>(user);
    float* out = static_cast<float*>(data);
    for (unsigned int i = 0; i < datalen / 4; ++i)
        out[i] = ReaderValue(state->position++);
    return FMOD_OK;
}

FMOD_RESULT SeekReader(FMOD::Sound* sound, int, unsigned int position, FMOD_TIMEUNIT)
{
    void* user = nullptr;
    sound->getUserData(&user);
    ReaderState* state = static_cast<ReaderState*>(user);
    state->position = position;
    ++state->seeks;
    return FMOD_OK;
}

enum class Source { kFloatSample, kWavSample, kWavStream, kReaderStream };

struct ReverseCase {
    const char* name;
    Source source;
    int channels;
    int frames;
    /// Source frames read per output frame, backwards.
    int speed;
};

void PrintTo(const ReverseCase& c, std::ostream* out)
{
    *out << c.name;
}

class ReversePlayback : public ::testing::TestWithParam<ReverseCase> {
protected:
    void TearDown() override
    {
        if (system != nullptr)
            system->release();
    }

    /// A looping sound of the case's kind; `expected` gets its frames as floats, interleaved.
    FMOD::Sound* MakeSound(const ReverseCase& c, std::vector<float>& expected)
    {
        FMOD_CREATESOUNDEXINFO exinfo{};
        exinfo.cbsize = sizeof(exinfo);
        FMOD::Sound* sound = nullptr;
        const FMOD_MODE base = FMOD_2D | FMOD_SOFTWARE | FMOD_LOOP_NORMAL;
        if (c.source == Source::kFloatSample)
        {
            for (int i = 0; i < c.frames * c.channels; ++i)
                expected.push_back(ReaderValue(unsigned(i)));
            sound = CreateFloatSound(system, expected, c.channels, kRate, FMOD_LOOP_NORMAL);
        }
        else if (c.source == Source::kReaderStream)
        {
            for (int i = 0; i < c.frames; ++i)
                expected.push_back(ReaderValue(unsigned(i)));
            exinfo.numchannels = 1;
            exinfo.defaultfrequency = kRate;
            exinfo.format = FMOD_SOUND_FORMAT_PCMFLOAT;
            exinfo.length = unsigned(c.frames) * 4;
            exinfo.decodebuffersize = 4096;
            exinfo.pcmreadcallback = ReadAtPosition;
            exinfo.pcmsetposcallback = SeekReader;
            exinfo.userdata = &reader;
            EXPECT_EQ(system->createSound("reader", FMOD_OPENUSER | FMOD_CREATESTREAM | base, &exinfo, &sound), FMOD_OK);
        }
        else
        {
            const std::vector<short> samples = TestSignal(c.frames, c.channels);
            for (short s : samples)
                expected.push_back(float(s) / 32768.0f);
            wav = MakeWav16(samples, c.channels, kRate);
            exinfo.length = unsigned(wav.size());
            const FMOD_MODE stream = c.source == Source::kWavStream ? FMOD_MODE(FMOD_CREATESTREAM) : FMOD_MODE(0);
            EXPECT_EQ(system->createSound(reinterpret_cast<const char*>(wav.data()), FMOD_OPENMEMORY | base | stream,
                                          &exinfo, &sound),
                      FMOD_OK);
        }
        return sound;
    }

    FMOD::System* system = nullptr;
    ReaderState reader;
    std::vector<unsigned char> wav;
};

// From the start a looping sound read backwards goes on from its end: output frame k is source
// frame -k * speed, wrapped into the sound, on both output channels.
TEST_P(ReversePlayback, TheMixHoldsTheSoundReversedAndALoopWrapsAtTheStart)
{
    const ReverseCase& c = GetParam();
    system = CreateOfflineSystem();
    std::vector<float> source;
    FMOD::Sound* sound = MakeSound(c, source);
    ASSERT_NE(sound, nullptr);
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(system->playSound(FMOD_CHANNEL_FREE, sound, true, &channel), FMOD_OK);
    ASSERT_EQ(channel->setFrequency(-float(kRate * c.speed)), FMOD_OK);
    float frequency = 0.0f;
    channel->getFrequency(&frequency);
    EXPECT_EQ(frequency, -float(kRate * c.speed));
    ASSERT_EQ(channel->setPaused(false), FMOD_OK);

    // More than a whole pass, so the read crosses the start (and a stream's windows) twice.
    const unsigned int frames = unsigned(c.frames / c.speed) + 3000;
    const std::vector<float> mixed = MixFrames(system, frames);
    ASSERT_EQ(mixed.size(), size_t(frames) * 2);
    int wrong = 0;
    for (unsigned int k = 0; k < frames && wrong < 5; ++k)
    {
        const int frame = int((int64_t(c.frames) * 8 - int64_t(k) * c.speed) % c.frames);
        for (int side = 0; side < 2; ++side)
        {
            const float expected = source[size_t(frame) * size_t(c.channels) + size_t(c.channels == 1 ? 0 : side)];
            if (std::fabs(mixed[size_t(k) * 2 + size_t(side)] - expected) > 1e-6f)
            {
                ADD_FAILURE() << "output frame " << k << " side " << side << ": " << mixed[size_t(k) * 2 + size_t(side)]
                              << ", source frame " << frame << " holds " << expected;
                ++wrong;
            }
        }
    }
    bool playing = false;
    EXPECT_EQ(channel->isPlaying(&playing), FMOD_OK);
    EXPECT_TRUE(playing);
    if (c.source == Source::kReaderStream)
    {
        // A window holds several blocks' worth: the reader is not sent back for every block.
        EXPECT_LT(reader.seeks, int(frames / 1024));
    }
}

INSTANTIATE_TEST_SUITE_P(Sounds, ReversePlayback,
                         ::testing::Values(ReverseCase{"MonoFloatSample", Source::kFloatSample, 1, 2500, 1},
                                           ReverseCase{"StereoFloatSampleAtTwiceTheRate", Source::kFloatSample, 2, 2500, 2},
                                           ReverseCase{"StereoWavSample", Source::kWavSample, 2, 3000, 1},
                                           ReverseCase{"StereoWavStream", Source::kWavStream, 2, 11000, 1},
                                           ReverseCase{"MonoWavStreamAtTwiceTheRate", Source::kWavStream, 1, 11000, 2},
                                           ReverseCase{"ReaderStream", Source::kReaderStream, 1, 10000, 1}),
                         [](const ::testing::TestParamInfo<ReverseCase>& info) { return info.param.name; });

// Without a loop the backwards read ends at the start: the frames before it come out reversed,
// then silence, and the channel ends in that block.
TEST(ReversePlaybackEnd, ASoundWithoutALoopEndsAtItsStart)
{
    FMOD::System* system = CreateOfflineSystem(kRate, 100, 32, std::string(), 256);
    std::vector<float> ramp(1000);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = float(i + 1) / 1000.0f;
    FMOD::Sound* sound = CreateFloatSound(system, ramp, 1, kRate, FMOD_LOOP_OFF);
    ASSERT_NE(sound, nullptr);

    // From frame 99 backwards: 100 frames, then nothing.
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(system->playSound(FMOD_CHANNEL_FREE, sound, true, &channel), FMOD_OK);
    channel->setPosition(99, FMOD_TIMEUNIT_PCM);
    channel->setFrequency(-float(kRate));
    channel->setPaused(false);
    system->mixOffline(256);
    for (unsigned int k = 0; k < 100; ++k)
        EXPECT_FLOAT_EQ(LastMixLeft(system, k), ramp[99 - k]) << k;
    EXPECT_EQ(LastMixLeft(system, 100), 0.0f);
    EXPECT_EQ(LastMixLeft(system, 255), 0.0f);
    bool paused = false;
    EXPECT_EQ(channel->getPaused(&paused), FMOD_ERR_INVALID_HANDLE) << "the channel ended at the start";

    // Started at the start, as a source starts its channel: the first frame and the end.
    channel = Play(system, sound);
    channel->setFrequency(-float(kRate));
    system->mixOffline(256);
    EXPECT_FLOAT_EQ(LastMixLeft(system, 0), ramp[0]);
    EXPECT_EQ(LastMixLeft(system, 1), 0.0f);
    EXPECT_EQ(channel->getPaused(&paused), FMOD_ERR_INVALID_HANDLE);

    // From the end (the position one past the last frame) the whole sound comes out reversed.
    channel = Play(system, sound);
    ASSERT_EQ(channel->setPosition(1000, FMOD_TIMEUNIT_PCM), FMOD_OK);
    channel->setFrequency(-float(kRate));
    const std::vector<float> mixed = MixFrames(system, 1024);
    EXPECT_EQ(mixed[0], 0.0f) << "one past the last frame is silence";
    for (unsigned int k = 1; k <= 1000; ++k)
        EXPECT_FLOAT_EQ(mixed[size_t(k) * 2], ramp[1000 - k]) << k;
    EXPECT_EQ(mixed[size_t(1001) * 2], 0.0f);
    system->release();
}

// A channel without a real voice keeps time backwards: it wraps with a loop and ends without one.
TEST(ReversePlaybackEnd, AVirtualChannelKeepsTimeBackwards)
{
    FMOD::System* system = CreateOfflineSystem(kRate, 8, 1);
    FMOD::Sound* loud = CreateConstantSound(system, 0.5f, kRate, kRate, FMOD_LOOP_NORMAL);
    FMOD::Sound* looping = CreateConstantSound(system, 0.1f, 1000, kRate, FMOD_LOOP_NORMAL);
    FMOD::Sound* once = CreateConstantSound(system, 0.1f, 1000, kRate, FMOD_LOOP_OFF);
    Play(system, loud)->setPriority(0);
    FMOD::Channel* wrapping = Play(system, looping);
    FMOD::Channel* ending = Play(system, once);
    wrapping->setPosition(300, FMOD_TIMEUNIT_PCM);
    ending->setPosition(300, FMOD_TIMEUNIT_PCM);
    wrapping->setFrequency(-float(kRate));
    ending->setFrequency(-float(kRate));
    system->mixOffline(200);
    bool isVirtual = false;
    wrapping->isVirtual(&isVirtual);
    EXPECT_TRUE(isVirtual);
    unsigned int position = 0;
    wrapping->getPosition(&position, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(position, 100u);
    ending->getPosition(&position, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(position, 100u);

    system->mixOffline(200);
    wrapping->getPosition(&position, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(position, 900u) << "1000 frames: 100 back from the start is frame 900";
    bool paused = false;
    EXPECT_EQ(ending->getPaused(&paused), FMOD_ERR_INVALID_HANDLE) << "without a loop it ended at the start";
    system->release();
}
}  // namespace
