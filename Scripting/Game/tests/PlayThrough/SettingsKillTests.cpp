// The volumes of the settings screen on the built Data/: a slider moved and then the player killed
// (SIGKILL, no quit) keeps the new volume, with its hash, for the next launch.
#include "Scripting/Game/tests/PlayThrough/GamePlaySession.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <string>

namespace {
const char kMusicVolumeKey[] = "gq.musicVolume";
const char kSoundVolumeKey[] = "gq.soundVolume";
const float kDefaultVolume = 0.8f;

// From the launch to the settings (main menu's settings button), then a press on a slider's track
// a fifth of the way along (the tracks run from x 60 to 260 points).
std::string SliderScript(float sliderY)
{
    const std::string y = std::to_string(sliderY);
    return "300 0 began 160 354\n302 0 ended 160 354\n400 0 began 100 " + y + "\n402 0 ended 100 " + y + "\n";
}

float StoredVolume(const PropertyListValue::Dictionary& entries, const char* key)
{
    auto entry = entries.find(key);
    return entry != entries.end() ? entry->second.floatValue() : -1.0f;
}

struct SliderCase {
    const char* name;
    const char* key;
    const char* otherKey;
    float sliderY;
};

class SettingsKillTest : public ::testing::TestWithParam<SliderCase> {};

TEST_P(SettingsKillTest, AVolumeChangedAndThenKilledIsThereAtTheNextLaunch)
{
    const SliderCase& slider = GetParam();
    GamePlaySession session;
    GamePlayOptions options;
    // The player is killed once the new volume is stored, or at the latest when the picture of a
    // frame well after the change is written; it never gets to quit.
    const std::string marker = session.Folder() + "/after-the-change.png";
    options.frames = 3000;
    options.touchScript = SliderScript(slider.sliderY);
    options.screenshots = {{1000, marker}};
    bool killed = false;
    const GamePlayRun killedRun = session.PlayKilledWhen(options, [&] {
        PropertyListValue::Dictionary entries;
        if (session.ReadPreferences(entries) && std::fabs(StoredVolume(entries, slider.key) - 0.2f) < 0.05f)
            return true;
        return access(marker.c_str(), F_OK) == 0;
    }, killed);
    ASSERT_TRUE(killed) << "the player ended before it was killed\n" << killedRun.output;

    PropertyListValue::Dictionary stored = session.Preferences();
    EXPECT_NEAR(0.2f, StoredVolume(stored, slider.key), 0.05f);
    EXPECT_FLOAT_EQ(kDefaultVolume, StoredVolume(stored, slider.otherKey));
    const std::string suffix = BuiltProductSetting("HashSuffix");
    EXPECT_TRUE(UnverifiedProgressEntries(stored, suffix).empty());

    // The next launch reads it: its own saves write back what it read.
    GamePlayOptions relaunch;
    relaunch.frames = 120;
    const GamePlayRun next = session.Play(relaunch);
    EXPECT_EQ(0, next.exitCode) << next.output;
    const PropertyListValue::Dictionary after = session.Preferences();
    EXPECT_FLOAT_EQ(StoredVolume(stored, slider.key), StoredVolume(after, slider.key));
    EXPECT_TRUE(UnverifiedProgressEntries(after, suffix).empty());
}

INSTANTIATE_TEST_SUITE_P(BothSliders, SettingsKillTest,
                         ::testing::Values(SliderCase{"Music", kMusicVolumeKey, kSoundVolumeKey, 144.0f},
                                           SliderCase{"Sounds", kSoundVolumeKey, kMusicVolumeKey, 204.0f}),
                         [](const ::testing::TestParamInfo<SliderCase>& info) { return info.param.name; });
}  // namespace
