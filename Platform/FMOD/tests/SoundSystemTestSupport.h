// Helpers of the sound-system tests: WAV bytes made with libsndfile, a system on an offline
// output, raw float PCM sounds, and reading a WAV file back.
#pragma once

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Platform/FMOD/FMOD.h"

namespace SoundSystemTest {
/// The sample rate of the tests' offline systems and sounds.
const int kRate = 44100;

/// A temporary file path unique to the test.
inline std::string TempPath(const std::string& leaf)
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
        if (c == '/')
            c = '_';
    return ::testing::TempDir() + "fmod-" + name + "-" + leaf;
}

inline std::vector<unsigned char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The bytes of a sound file of interleaved samples in the sound library's format.
inline std::vector<unsigned char> MakeSoundFile(const std::vector<short>& samples, int channels, int rate, int format)
{
    const std::string path = TempPath("source.sound");
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(file, nullptr);
    sf_writef_short(file, samples.data(), sf_count_t(samples.size() / size_t(channels)));
    sf_close(file);
    std::vector<unsigned char> bytes = ReadBytes(path);
    std::remove(path.c_str());
    return bytes;
}

/// 16-bit PCM WAV bytes of interleaved samples.
inline std::vector<unsigned char> MakeWav16(const std::vector<short>& samples, int channels, int rate)
{
    return MakeSoundFile(samples, channels, rate, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
}

/// Ogg Vorbis bytes of interleaved samples.
inline std::vector<unsigned char> MakeOggVorbis(const std::vector<short>& samples, int channels, int rate)
{
    return MakeSoundFile(samples, channels, rate, SF_FORMAT_OGG | SF_FORMAT_VORBIS);
}

/// MPEG layer III bytes of interleaved samples.
inline std::vector<unsigned char> MakeMp3(const std::vector<short>& samples, int channels, int rate)
{
    return MakeSoundFile(samples, channels, rate, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
}

/// Deterministic test signal: a sine with a little ramp, different per channel.
inline std::vector<short> TestSignal(int frames, int channels)
{
    std::vector<short> samples(size_t(frames) * size_t(channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples[size_t(i) * size_t(channels) + size_t(c)] =
                short(12000.0 * std::sin(0.031 * i * (c + 1)) + (i % 97) * 37 - 1800);
    return samples;
}

inline std::vector<short> ReadWav16(const std::string& path, int& channels, int& rate)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr)
        return {};
    channels = info.channels;
    rate = info.samplerate;
    std::vector<short> samples(size_t(info.frames) * size_t(info.channels));
    sf_readf_short(file, samples.data(), info.frames);
    sf_close(file);
    return samples;
}

/// A system mixing offline (no WAV file unless a path is given), with the given voices.
inline FMOD::System* CreateOfflineSystem(int rate = 44100, int virtualChannels = 100, int realChannels = 32,
                                         const std::string& wavPath = std::string(), unsigned int block = 1024)
{
    FMOD::System* system = nullptr;
    EXPECT_EQ(FMOD::System_Create(&system), FMOD_OK);
    EXPECT_EQ(system->setOutput(wavPath.empty() ? FMOD_OUTPUTTYPE_NOSOUND_NRT : FMOD_OUTPUTTYPE_WAVWRITER_NRT), FMOD_OK);
    EXPECT_EQ(system->setSoftwareFormat(rate, FMOD_SOUND_FORMAT_PCMFLOAT, 2, 6, 1), FMOD_OK);
    EXPECT_EQ(system->setSoftwareChannels(realChannels), FMOD_OK);
    EXPECT_EQ(system->setDSPBufferSize(block, 4), FMOD_OK);
    EXPECT_EQ(system->init(virtualChannels, FMOD_INIT_NORMAL,
                           wavPath.empty() ? nullptr : const_cast<char*>(wavPath.c_str())),
              FMOD_OK);
    return system;
}

/// A float sound of the interleaved samples (raw PCM from memory).
inline FMOD::Sound* CreateFloatSound(FMOD::System* system, const std::vector<float>& samples, int channels, int rate,
                                     FMOD_MODE extra)
{
    FMOD_CREATESOUNDEXINFO exinfo{};
    exinfo.cbsize = sizeof(exinfo);
    exinfo.length = unsigned(samples.size() * sizeof(float));
    exinfo.numchannels = channels;
    exinfo.defaultfrequency = rate;
    exinfo.format = FMOD_SOUND_FORMAT_PCMFLOAT;
    FMOD::Sound* sound = nullptr;
    EXPECT_EQ(system->createSound(reinterpret_cast<const char*>(samples.data()),
                                  FMOD_OPENMEMORY | FMOD_OPENRAW | FMOD_2D | FMOD_SOFTWARE | extra, &exinfo, &sound),
              FMOD_OK);
    return sound;
}

/// A mono float sound holding `value` for `frames` frames.
inline FMOD::Sound* CreateConstantSound(FMOD::System* system, float value, int frames, int rate = 44100,
                                        FMOD_MODE extra = FMOD_LOOP_OFF)
{
    return CreateFloatSound(system, std::vector<float>(size_t(frames), value), 1, rate, extra);
}

/// Plays the sound unpaused (created paused, then started, as the engine does).
inline FMOD::Channel* Play(FMOD::System* system, FMOD::Sound* sound)
{
    FMOD::Channel* channel = nullptr;
    EXPECT_EQ(system->playSound(FMOD_CHANNEL_FREE, sound, true, &channel), FMOD_OK);
    if (channel != nullptr)
    {
        EXPECT_EQ(channel->setPaused(false), FMOD_OK);
    }
    return channel;
}

/// Left-channel sample `frame` of the last offline mix.
inline float LastMixLeft(FMOD::System* system, unsigned int frame)
{
    const float* samples = nullptr;
    unsigned int frames = 0;
    int channels = 0;
    system->getLastMix(&samples, &frames, &channels);
    return frame < frames ? samples[size_t(frame) * size_t(channels)] : -100.0f;
}
}  // namespace SoundSystemTest
