// Engine start-up and shut-down in the stages the application shell drives, the pause state
// and the target frame rate. Minimal forms until the player subsystem fills them in: each
// start-up stage succeeds unless a test made it fail. Main thread only.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"

enum PlayerPauseState { kPlayerRunning = 0, kPlayerPaused = 2 };

/// Once per process: runs the start-up callbacks and registers RuntimeStaticCleanup at exit.
void RuntimeStaticInitialize();
/// Runs the clean-up callbacks once after RuntimeStaticInitialize; later calls do nothing.
void RuntimeStaticCleanup();

bool PlayerInitEngineNoGraphics(const EngineString& dataFolder, const EngineString& applicationFolder);
bool PlayerInitEngineGraphics();
void PlayerLoadFirstLevel();

void SetPlayerPause(PlayerPauseState state);
PlayerPauseState GetPlayerPause();

/// The quit: the player pauses for good; with cleanupEngine the engine is taken down.
void PlayerCleanup(bool cleanupEngine);
bool IsPlayerShuttingDown();

/// The scripts' target frame rate; -1 until set. Setting it tells the shell
/// (NotifyShellFrameRateChange) with the raw value.
int GetTargetFrameRate();
void SetTargetFrameRate(int fps);

/// Tests only: makes the start-up stage fail (or succeed again).
enum PlayerStartupStage { kStageEngineNoGraphics, kStageEngineGraphics };
void SetPlayerStartupStageFailsForTests(PlayerStartupStage stage, bool fails);
