// The class-registration hooks of the settings managers this folder defines.
#pragma once

/// Adds the hooks of TimeManager, InputManager, QualitySettings, PlayerSettings and BuildSettings.
void AddClassHooks_SettingsManagers();
