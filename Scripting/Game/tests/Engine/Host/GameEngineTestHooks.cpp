// Native side of the game's engine tests: the device music player's playback state, which the
// services plugin's listener reports to scripts as plugin messages in a later frame, and the
// device's preferred language, which the system language is read from, and the presence of the
// game service's framework.
#include "Platform/Device/DeviceSettings.h"
#include "Platform/GameKit/GameKitStandIn.h"
#include "Platform/MediaPlayer/MPMusicPlayerController.h"
#include "Platform/UIKit/UIAlertView.h"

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

// The number of system alerts on the screen (the rating question is one).
GAME_ENGINE_TEST_EXPORT int GameEngineTest_VisibleAlertCount()
{
    return static_cast<int>(UIAlertView::GetVisibleAlerts().size());
}
