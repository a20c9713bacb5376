// The internal calls of the scripts' GameCenterPlatform over the game-service backend.
#pragma once

/// Registers them; main thread, at engine start.
void RegisterGameCenterPlatformBindings();
