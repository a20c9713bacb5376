// Engine start-up and shut-down in the stages the application shell drives, the pause state,
// the target frame rate and the run-in-background flag. Main thread only.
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

/// The scripts' target frame rate; -1 until set. Setting it tells the shell (the
/// frameRateChanged callback) with the raw value.
int GetTargetFrameRate();
void SetTargetFrameRate(int fps);

/// The player settings' runInBackground; turning it on resumes a paused player.
bool GetRunInBackground();
void SetRunInBackground(bool run);
/// This player's platform code (8).
int GetRuntimePlatform();

/// Tests only: makes the start-up stage fail (or succeed again).
enum PlayerStartupStage { kStageEngineNoGraphics, kStageEngineGraphics };
void SetPlayerStartupStageFailsForTests(PlayerStartupStage stage, bool fails);
