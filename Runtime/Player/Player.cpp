// The player's start-up stages, pause state and quit, reduced to what the shell relies on.
#include "Runtime/Player/Player.h"

#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/PlayerShellInterface.h"

#include <cstdlib>

namespace {
bool s_StaticInitialized = false;
bool s_AtExitRegistered = false;
bool s_ShuttingDown = false;
PlayerPauseState s_PauseState = kPlayerRunning;
int s_TargetFrameRate = -1;
bool s_StageFails[2] = {false, false};

void CleanupAtExit()
{
    RuntimeStaticCleanup();
}
}

void RuntimeStaticInitialize()
{
    if (s_StaticInitialized)
        return;
    s_StaticInitialized = true;
    SetCurrentThreadAsMainThread();
    RunRuntimeInitializers();
    if (!s_AtExitRegistered) {
        std::atexit(CleanupAtExit);
        s_AtExitRegistered = true;
    }
}

void RuntimeStaticCleanup()
{
    if (!s_StaticInitialized)
        return;
    s_StaticInitialized = false;
    RunRuntimeCleanups();
}

bool PlayerInitEngineNoGraphics(const EngineString& dataFolder, const EngineString& applicationFolder)
{
    return !s_StageFails[kStageEngineNoGraphics];
}

bool PlayerInitEngineGraphics()
{
    return !s_StageFails[kStageEngineGraphics];
}

void PlayerLoadFirstLevel()
{
}

void SetPlayerPause(PlayerPauseState state)
{
    s_PauseState = state;
}

PlayerPauseState GetPlayerPause()
{
    return s_PauseState;
}

void PlayerCleanup(bool cleanupEngine)
{
    s_PauseState = kPlayerPaused;
    s_ShuttingDown = true;
    GetInputManager().SetShouldQuit(true);
    if (cleanupEngine)
        CleanupScriptingRuntime();
}

bool IsPlayerShuttingDown()
{
    return s_ShuttingDown;
}

int GetTargetFrameRate()
{
    return s_TargetFrameRate;
}

void SetTargetFrameRate(int fps)
{
    s_TargetFrameRate = fps;
    NotifyShellFrameRateChange(fps);
}

void SetPlayerStartupStageFailsForTests(PlayerStartupStage stage, bool fails)
{
    s_StageFails[stage] = fails;
}
