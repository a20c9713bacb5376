// The class-registration hooks of the settings managers this folder defines.
#pragma once

/// Adds the hooks of TimeManager, InputManager, QualitySettings, PlayerSettings, BuildSettings,
/// GraphicsSettings and PreloadData.
void AddClassHooks_SettingsManagers();
