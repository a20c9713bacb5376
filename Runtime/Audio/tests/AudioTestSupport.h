// Fixtures of the audio tests: a log recorder, the machine's output device as a WAV file mixed
// offline, and a minimal source that drives one channel the way sources do (created paused,
// scheduled, started by the manager).
#pragma once

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "Platform/FMOD/FMOD.h"
#include "Platform/FMOD/SoundSystemStandIn.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Transfer/BinaryWriteTransfer.h"
#include "Runtime/Transfer/MemoryCacheWriter.h"

namespace AudioTest {
/// The shared log capture with the substring query the audio tests ask.
class LogRecorder {
public:
    bool Has(const std::string& text) const
    {
        // Reports returns its vector by value; the loop keeps that temporary alive until it ends.
        // An empty text matches any report, so it only asks whether something was logged.
        for (const std::string& report : Reports())
        {
            if (report.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
    std::vector<std::string> Reports() const { return m_Capture.GetMessages(); }

private:
    LogCapture m_Capture;
};

/// The object's fields as a write for the target platform gives them.
template <class T>
dynamic_array<uint8_t> WriteForPlatform(T& object, int platform)
{
    dynamic_array<uint8_t> bytes;
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer(kTransferNoFlags, platform);
    transfer.SetCacheWriter(writer);
    object.TransferWrite(transfer);
    // Finishing comes before the bytes are returned. A failure marks the test as failed but does
    // not stop it, so the caller still gets whatever was written.
    EXPECT_TRUE(transfer.GetCachedWriter().FinishWriting());
    return bytes;
}

// Call it only while a test runs, since current_test_info() is null otherwise. Suite and test name
// keep the files of different tests apart.
inline std::string TempPath(const std::string& leaf)
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : name)
    {
        // Parameterized tests have slashes in their names, which would read as directories:
        // "Scripts/Suite" becomes "Scripts_Suite".
        if (c == '/')
            c = '_';
    }
    return ::testing::TempDir() + "audio-" + name + "-" + leaf;
}

/// Plugs in a WAV-file device mixed offline.
inline void PlugOfflineDevice(const std::string& path, FMOD_SPEAKERMODE mode = FMOD_SPEAKERMODE_STEREO)
{
    FMOD::StandIn::OutputDevice device;
    device.name = "Test WAV device";
    device.wavPath = path;
    device.realTime = false;
    device.speakerMode = mode;
    FMOD::StandIn::SetOutputDevice(device);
}

inline uint64_t DSPClock(FMOD::System* system)
{
    unsigned int hi = 0, lo = 0;
    system->getDSPClock(&hi, &lo);
    // The high half is widened before the shift, which would not fit 32 bits: hi 1 and lo 5 give
    // 4294967301.
    return (uint64_t(hi) << 32) | lo;
}

inline float LastMixLeft(FMOD::System* system, unsigned int frame)
{
    const float* samples = nullptr;
    unsigned int frames = 0;
    int channels = 0;
    system->getLastMix(&samples, &frames, &channels);
    // Samples are interleaved, so frame 3 of a stereo mix is samples[6]. A frame past the block
    // gives -100, far outside the normal range of a sample, so it can't pass for silence.
    return frame < frames ? samples[size_t(frame) * size_t(channels)] : -100.0f;
}

/// A looping mono float sound of one value, made through the manager.
inline FMOD::Sound* ConstantSound(AudioManager& manager, float value, int frames = 48000)
{
    std::vector<float> samples(size_t(frames), value);
    FMOD_CREATESOUNDEXINFO exinfo{};
    exinfo.cbsize = sizeof(exinfo);
    // The length is in bytes: 48000 frames of 4-byte floats give 192000.
    exinfo.length = unsigned(samples.size() * sizeof(float));
    exinfo.numchannels = 1;
    exinfo.defaultfrequency = 48000;
    exinfo.format = FMOD_SOUND_FORMAT_PCMFLOAT;
    // FMOD_OPENRAW means there is no header to parse, so exinfo alone describes the data. The
    // buffer dies with this function; FMOD_OPENMEMORY, unlike FMOD_OPENMEMORY_POINT, makes FMOD
    // copy it.
    FMOD::Sound* sound = manager.CreateFMODSound(samples.data(), exinfo,
                                                 FMOD_OPENMEMORY | FMOD_OPENRAW | FMOD_2D | FMOD_SOFTWARE, false);
    if (sound != nullptr)
        sound->setMode(FMOD_LOOP_NORMAL);
    return sound;
}

/// One channel played into a group, paused by script and by the manager as a source is.
class TestSource : public AudioManagedSource {
public:
    TestSource(AudioManager& manager, FMOD::Sound* sound, FMOD::ChannelGroup* group)
        : m_Manager(manager), m_Sound(sound), m_Group(group)
    {
    }
    // The manager is held by reference and must outlive the source.
    ~TestSource() override { m_Manager.RemoveSource(*this); }

    bool IsPlaying() override
    {
        bool paused = false;
        if (m_Channel == nullptr || m_Channel->getPaused(&paused) != FMOD_OK)
            return false;
        // With the flag clear, a channel that still answers counts as playing even while paused,
        // as it is when Play ran under a paused manager.
        if (!m_PausedFlag)
            return true;
        bool playing = false;
        m_Channel->isPlaying(&playing);
        return playing && !paused;
    }
    void Pause() override
    {
        m_PausedFlag = true;
        if (m_Channel != nullptr)
            m_Channel->setPaused(true);
    }
    void PauseOneShots() override {}
    void ResumeOneShots() override {}
    void Play(double delay) override
    {
        bool paused = false;
        // A paused channel is resumed where it stands: no new channel is made and the delay is not
        // used.
        if (m_Channel != nullptr && m_Channel->getPaused(&paused) == FMOD_OK && paused)
        {
            m_Channel->setPaused(m_Manager.GetIsPaused());
            m_Manager.AddPlayingSource(*this, m_Manager.GetIsPaused());
            return;
        }
        if (m_Channel != nullptr)
            m_Channel->stop();
        // Cleared before the new channel is made, so a start scheduled for the old one is not
        // carried over, even when PlaySound returns null.
        m_HasScheduledStart = false;
        // Created paused, so that nothing is heard before the group and the start time are set.
        m_Channel = m_Manager.PlaySound(m_Sound, true);
        if (m_Channel == nullptr)
            return;
        m_Channel->setChannelGroup(m_Group);
        m_Manager.ScheduleSource(*this, delay);
        m_PausedFlag = false;
        m_Channel->setPaused(m_Manager.GetIsPaused());
        m_Manager.AddPlayingSource(*this, m_Manager.GetIsPaused());
    }
    void ShiftScheduledTimes(uint64_t ticks) override
    {
        unsigned int hi = 0, lo = 0;
        if (m_Channel == nullptr || !m_HasScheduledStart ||
            m_Channel->getDelay(FMOD_DELAYTYPE_DSPCLOCK_START, &hi, &lo) != FMOD_OK)
            return;
        // The halves are joined so that a carry reaches the high one: lo 0xFFFFFFF0 plus 0x20
        // ticks gives hi 1, lo 0x10.
        const uint64_t start = ((uint64_t(hi) << 32) | lo) + ticks;
        m_Channel->setDelay(FMOD_DELAYTYPE_DSPCLOCK_START, unsigned(start >> 32), unsigned(start & 0xFFFFFFFFu));
    }
    bool HasScheduledStart() const override { return m_HasScheduledStart; }
    void SetHasScheduledStart(bool scheduled) override { m_HasScheduledStart = scheduled; }
    bool GetPausedFlag() const override { return m_PausedFlag; }
    FMOD::Channel* GetMainChannel() override { return m_Channel; }
    void AudioUpdate() override { ++updates; }
    void AudioFixedUpdate() override { ++fixedUpdates; }

    int updates = 0;
    int fixedUpdates = 0;

private:
    AudioManager& m_Manager;
    FMOD::Sound* m_Sound;
    FMOD::ChannelGroup* m_Group;
    // Null until the first Play, and not reset when the sound ends, so the methods above check
    // FMOD's result as well as the pointer.
    FMOD::Channel* m_Channel = nullptr;
    bool m_PausedFlag = true;
    bool m_HasScheduledStart = false;
};
}  // namespace AudioTest
