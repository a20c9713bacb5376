// The player's part of the program's class list: the settings managers this folder defines.
#pragma once

/// RegisterMonoClasses, RegisterTextClasses, then the hooks of TimeManager, InputManager, QualitySettings,
/// PlayerSettings, BuildSettings, GraphicsSettings and PreloadData. The player and the data
/// builder register their classes with it.
void RegisterPlayerClasses();
