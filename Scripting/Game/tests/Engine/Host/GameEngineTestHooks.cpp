// Native side of the game's engine tests: the device music player's playback state, which the
// services plugin's listener reports to scripts as plugin messages in a later frame, the
// device's preferred language, which the system language is read from, the presence of the
// game service's framework, the game service's local player and what it stored, and the alerts
// on the screen. Texts go back in a buffer that lives until the next call.
#include "Platform/Device/DeviceSettings.h"
#include "Platform/GameKit/GameKitStandIn.h"
#include "Platform/MediaPlayer/MPMusicPlayerController.h"
#include "Platform/UIKit/UIAlertView.h"

#include <string>

#define GAME_ENGINE_TEST_EXPORT extern "C" __attribute__((visibility("default")))

GAME_ENGINE_TEST_EXPORT void GameEngineTest_SetMusicState(int state)
{
    MPMusicPlayerController::iPodMusicPlayer().SetPlaybackState(static_cast<MPMusicPlaybackState>(state));
}

GAME_ENGINE_TEST_EXPORT void GameEngineTest_SetDeviceLanguage(const char* language)
{
    Device::SetPreferredLanguages({language != nullptr ? language : ""});
}

// Whether the game service's framework is on the device (it offers achievements and
// leaderboards only then).
GAME_ENGINE_TEST_EXPORT void GameEngineTest_SetGameServicePresent(int present)
{
    GameKitStandIn::SetFrameworkPresent(present != 0);
}

/// Whether the game service signs the local player in when the game asks.
GAME_ENGINE_TEST_EXPORT void GameEngineTest_AllowSignIn(int allow)
{
    PropertyListValue::Dictionary player;
    if (allow != 0)
        player["playerID"] = PropertyListValue::String("G:1");
    GameKitStandIn::WriteStore("LocalPlayer", player);
}

/// Waits until the game service's requests have completed; their handlers run in a later frame.
GAME_ENGINE_TEST_EXPORT void GameEngineTest_WaitForServiceCompletions()
{
    GameKitStandIn::WaitForCompletions();
}

/// The achievement's stored percent text; empty when none.
GAME_ENGINE_TEST_EXPORT const char* GameEngineTest_StoredAchievement(const char* identifier)
{
    static std::string s_Text;
    std::string entry = GameKitStandIn::GetStoreString(GameKitStandIn::ReadStore("Achievements"), identifier);
    s_Text = entry.substr(0, entry.find(' '));
    return s_Text.c_str();
}

// The number of system alerts on the screen (the rating question is one).
GAME_ENGINE_TEST_EXPORT int GameEngineTest_VisibleAlertCount()
{
    return static_cast<int>(UIAlertView::GetVisibleAlerts().size());
}
