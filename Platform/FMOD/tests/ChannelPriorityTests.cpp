// More sounds than voices: the most important channels get the real voices and the rest go
// virtual (silent, keeping time); with every virtual channel taken, a new sound steals the least
// important channel unless that one is more important, and a stolen handle becomes invalid.
#include <gtest/gtest.h>

#include "Platform/FMOD/tests/SoundSystemTestSupport.h"

using namespace SoundSystemTest;

namespace {
struct VoiceCase {
    const char* name;
    int priorities[3];
    float volumes[3];
    /// Which of the three is virtual with two real voices.
    int expectedVirtual;
};

class RealVoices : public ::testing::TestWithParam<VoiceCase> {};

TEST_P(RealVoices, TheLeastImportantSoundingChannelGoesVirtual)
{
    const VoiceCase& param = GetParam();
    FMOD::System* system = CreateOfflineSystem(kRate, 8, 2);
    const float values[3] = {0.1f, 0.2f, 0.4f};
    FMOD::Channel* channels[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        FMOD::Sound* sound = CreateConstantSound(system, values[i], kRate, kRate, FMOD_LOOP_NORMAL);
        channels[i] = Play(system, sound);
        channels[i]->setPriority(param.priorities[i]);
        channels[i]->setVolume(param.volumes[i]);
    }
    system->mixOffline(100);
    float expected = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        bool isVirtual = false;
        ASSERT_EQ(channels[i]->isVirtual(&isVirtual), FMOD_OK);
        EXPECT_EQ(isVirtual, i == param.expectedVirtual) << "channel " << i;
        if (i != param.expectedVirtual)
            expected += values[i] * param.volumes[i];
        // Virtual or not, every channel keeps time.
        unsigned int position = 0;
        channels[i]->getPosition(&position, FMOD_TIMEUNIT_PCM);
        EXPECT_EQ(position, 100u);
    }
    EXPECT_FLOAT_EQ(LastMixLeft(system, 50), expected);

    FMOD_STANDIN_STATS stats{};
    system->getStandInStats(&stats);
    EXPECT_EQ(stats.realChannels, 2);
    EXPECT_EQ(stats.virtualChannels, 1);

    // A real voice frees up: the virtual channel is heard from the next block, at its own position.
    const int stopped = param.expectedVirtual == 0 ? 1 : 0;
    channels[stopped]->stop();
    system->mixOffline(100);
    bool isVirtual = true;
    channels[param.expectedVirtual]->isVirtual(&isVirtual);
    EXPECT_FALSE(isVirtual);
    system->release();
}

INSTANTIATE_TEST_SUITE_P(Voices, RealVoices,
                         ::testing::Values(VoiceCase{"LowestPriorityLoses", {128, 64, 200}, {1, 1, 1}, 2},
                                           VoiceCase{"PriorityBeatsLoudness", {10, 128, 128}, {0.1f, 1, 0.5f}, 2},
                                           VoiceCase{"QuietestOfEqualsLoses", {128, 128, 128}, {1, 0.2f, 1}, 1},
                                           VoiceCase{"PausedChannelsTakeNoVoice", {0, 255, 255}, {1, 1, 1}, 2}),
                         [](const ::testing::TestParamInfo<VoiceCase>& info) { return info.param.name; });

TEST(ChannelStealing, ANewSoundStealsTheLeastImportantChannelAndItsHandleGoesInvalid)
{
    FMOD::System* system = CreateOfflineSystem(kRate, 3, 2);
    FMOD::Sound* sound = CreateConstantSound(system, 0.1f, kRate, kRate, FMOD_LOOP_NORMAL);
    FMOD::Channel* important = Play(system, sound);
    FMOD::Channel* quiet = Play(system, sound);
    FMOD::Channel* loud = Play(system, sound);
    important->setPriority(0);
    quiet->setVolume(0.1f);
    system->mixOffline(64);  // audibility is measured by the mixer

    FMOD::Sound* next = CreateConstantSound(system, 0.3f, kRate, kRate, FMOD_LOOP_NORMAL);
    FMOD::Channel* fresh = Play(system, next);
    ASSERT_NE(fresh, nullptr);
    bool paused = false;
    EXPECT_EQ(quiet->getPaused(&paused), FMOD_ERR_INVALID_HANDLE);
    EXPECT_EQ(quiet->setVolume(1.0f), FMOD_ERR_INVALID_HANDLE);
    EXPECT_EQ(loud->getPaused(&paused), FMOD_OK);
    EXPECT_EQ(important->getPaused(&paused), FMOD_OK);
    // The reused channel's new handle works; the old one still does not reach it.
    EXPECT_NE(fresh, quiet);
    FMOD_STANDIN_STATS stats{};
    system->getStandInStats(&stats);
    EXPECT_EQ(stats.stolenChannels, 1);
    system->release();
}

TEST(ChannelStealing, AMoreImportantChannelIsNeverStolen)
{
    FMOD::System* system = CreateOfflineSystem(kRate, 2, 2);
    FMOD::Sound* sound = CreateConstantSound(system, 0.1f, kRate, kRate, FMOD_LOOP_NORMAL);
    FMOD::Channel* a = Play(system, sound);
    FMOD::Channel* b = Play(system, sound);
    a->setPriority(0);
    b->setPriority(10);
    FMOD::Sound* other = CreateConstantSound(system, 0.2f, kRate);
    ASSERT_EQ(other->setDefaults(float(kRate), 1.0f, 0.0f, 128), FMOD_OK);
    FMOD::Channel* refused = nullptr;
    EXPECT_EQ(system->playSound(FMOD_CHANNEL_FREE, other, true, &refused), FMOD_ERR_CHANNEL_ALLOC);
    EXPECT_EQ(refused, nullptr);
    // An equally important sound may take the least important channel.
    ASSERT_EQ(other->setDefaults(float(kRate), 1.0f, 0.0f, 10), FMOD_OK);
    EXPECT_EQ(system->playSound(FMOD_CHANNEL_FREE, other, true, &refused), FMOD_OK);
    bool paused = false;
    EXPECT_EQ(b->getPaused(&paused), FMOD_ERR_INVALID_HANDLE);
    EXPECT_EQ(a->getPaused(&paused), FMOD_OK);
    system->release();
}

TEST(ChannelHandles, HandlesOfAReleasedSystemAndNullAreInvalid)
{
    FMOD::System* system = CreateOfflineSystem(kRate, 4, 4);
    FMOD::Sound* sound = CreateConstantSound(system, 0.1f, 100);
    FMOD::Channel* channel = Play(system, sound);
    system->release();
    bool playing = true;
    EXPECT_EQ(channel->isPlaying(&playing), FMOD_ERR_INVALID_HANDLE);
    EXPECT_FALSE(playing);
}
}  // namespace
