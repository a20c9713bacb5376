// The player's part of the program's class list: the settings managers this folder defines.
#pragma once

/// RegisterMonoClasses, RegisterTextClasses, then the hooks of TimeManager, InputManager, QualitySettings,
/// PlayerSettings, BuildSettings, GraphicsSettings and PreloadData. The player and the data
/// builder register their classes with it.
void RegisterPlayerClasses();

/// The program's class list, registered once by the engine's start-up without graphics before any
/// engine object exists: every class hook of the build (RegisterPlayerClasses holds them all),
/// then the optional modules in their slots.
void RegisterEngineClasses();
