// The one player-settings record of the process.
#include "Runtime/Player/PlayerSettings.h"

PlayerSettings& GetPlayerSettings()
{
    static PlayerSettings* s_Settings = new PlayerSettings();
    return *s_Settings;
}
