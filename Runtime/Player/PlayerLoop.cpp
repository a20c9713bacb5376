// The frame in its fixed order of passes. Each pass is named to the test observer as it runs.
// A frame whose graphics device is in an invalid state that it cannot handle is skipped whole;
// while the state stays invalid the passes that need the device are left out.
#include "Runtime/Player/PlayerLoop.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Time/MonotonicClock.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/PlayerShellInterface.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Player/Screenshot.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Textures/RenderTexturePool.h"
#include "Runtime/Textures/ScreenManager.h"

#include <cmath>

namespace {
bool s_InsidePlayerLoop = false;
unsigned s_FrameCount = 0;
PlayerLoopCallbacks s_Callbacks;
PlayerLoopEngineHooks s_Hooks;
FrameProfileStats s_Stats;
PlayerLoopPassObserver s_Observer = nullptr;

inline void Note(const char* pass)
{
    if (s_Observer != nullptr)
        s_Observer(pass);
}

// Runs a slot when filled, naming the pass either way so the order is visible in tests.
inline void Run(const char* pass, PlayerLoopCallback callback)
{
    Note(pass);
    if (callback != nullptr)
        callback();
}

void DelayedCalls(DelayedCallMode mask)
{
    static const char* const kNames[] = {"", "DelayedCalls(1)", "DelayedCalls(2)", "", "DelayedCalls(4)"};
    const char* name = mask == kRunAtFrameEnd ? "DelayedCalls(32)" : (mask == kRunAfterLevelLoad ? "DelayedCalls(16)" : kNames[mask]);
    Note(name);
    if (s_Hooks.DelayedCalls != nullptr)
        s_Hooks.DelayedCalls(mask);
}

// Sums the ticks a pass takes into one field of the frame's statistics.
class TimedPass {
public:
    explicit TimedPass(uint64_t& sum) : m_Sum(sum), m_Start(GetProfileTicks()) {}
    ~TimedPass() { m_Sum += GetProfileTicks() - m_Start; }

private:
    uint64_t& m_Sum;
    uint64_t m_Start;
};

void ShellCall(const char* pass, void (*function)())
{
    Note(pass);
    if (function != nullptr)
        function();
}

// Without a device there is nothing to lose.
bool IsDeviceStateValid()
{
    GfxDevice* device = GetGfxDevice();
    return device == nullptr || device->IsValidState();
}

// Whether the frame may run: a device in an invalid state gets the chance to handle it first.
bool PrepareDeviceForFrame()
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || device->IsValidState() || device->HandleInvalidState())
        return true;
    LogString("Skipped frame because GfxDevice is in invalid state (device lost)");
    return false;
}

// A pass that needs a usable device; left out (and not named) while the state is invalid.
inline void RunWithValidDevice(const char* pass, PlayerLoopCallback callback)
{
    if (IsDeviceStateValid())
        Run(pass, callback);
}

void RunMemoryFrameMaintenance()
{
    Note("MemoryFrameMaintenance");
    GetMemoryManager().EndFrame(false);
}
}

PlayerLoopCallbacks& GetPlayerLoopCallbacks()
{
    return s_Callbacks;
}

PlayerLoopEngineHooks& GetPlayerLoopEngineHooks()
{
    return s_Hooks;
}

FrameProfileStats& GetFrameProfileStats()
{
    return s_Stats;
}

uint64_t GetProfileTicks()
{
    return GetMonotonicNanoseconds();
}

void SetPlayerLoopPassObserver(PlayerLoopPassObserver observer)
{
    s_Observer = observer;
}

void PlayerRender()
{
    GfxDevice* device = GetGfxDevice();
    Note("BeginFrame");
    if (device != nullptr && !device->IsInsideFrame())
        device->BeginFrame();
    if (device != nullptr && !device->IsValidState() && !device->HandleInvalidState()) {
        LogString("Skipped rendering frame because GfxDevice is in invalid state (device lost)");
        return;
    }
    // A frame whose picture is not taken runs every render step but draws nothing on the GPU.
    const bool discard = device != nullptr && DrawsOnlyCapturedFrames() && !IsScreenshotRequested();
    if (discard)
        device->SetDrawsDiscarded(true);
    Note("RenderCameras");
    if (s_Hooks.RenderCameras != nullptr) {
        s_Hooks.RenderCameras();
    } else if (device != nullptr) {
        const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        device->Clear(kGfxClearColor, black, 1.0f, 0);
    }
    Run("CanvasAfterCameras", s_Callbacks.CanvasAfterCameras);
    Run("GUIRepaint", s_Hooks.GUIRepaint);
    if (discard)
        device->SetDrawsDiscarded(false);
}

void PlayerLoop()
{
    if (s_InsidePlayerLoop) {
        ErrorString("PlayerLoop called recursively!");
        return;
    }
    s_InsidePlayerLoop = true;
    if (!PrepareDeviceForFrame()) {
        s_InsidePlayerLoop = false;
        return;
    }
    ++s_FrameCount;
    RequestScheduledScreenshot(s_FrameCount);
    // A device that keeps its statistics across the frame's end has them cleared at its start;
    // the client-frame timer runs from here to the end of the frame's render.
    if (GfxDevice* device = GetGfxDevice()) {
        if (!device->ResetsStatsAtFrameEnd())
            device->ResetFrameStats();
        device->BeginFrameStats();
    }
    const PlayerShellCallbacks& shell = GetPlayerShellCallbacks();
    InputManager* input = GetInputManagerPtr();
    TimeManager* time = GetTimeManagerPtr();

    Run("ProceduralMaterialUpdate", s_Hooks.ProceduralMaterialUpdate);

    Note("MouseInsideScreen");
    ScreenManager* screen = GetScreenManagerPtr();
    if (input != nullptr && screen != nullptr) {
        const Vector3f mouse = input->GetMousePosition();
        screen->SetCursorInsideWindow(mouse.x >= 0 && mouse.x <= screen->GetWidth() && mouse.y >= 0 &&
                                      mouse.y <= screen->GetHeight());
    }

    Note("TimeManager::Update");
    if (time != nullptr)
        time->Update();
    Run("UpdateWebStreams", s_Hooks.UpdateWebStreams);
    Note("PreloadManager::UpdatePreloading");
    GetPreloadManager().UpdatePreloading();
    Run("RendererVisibilityUpdate", s_Hooks.RendererVisibilityUpdate);
    Note("ReleaseStaleRenderTextures");
    if (RenderTexturePool* pool = GetRenderTexturePoolPtr())
        pool->UpdateFrame(kTempBufferMaxAge);
    Run("ReleaseStaleTextMeshes", s_Hooks.ReleaseStaleTextMeshes);
    Run("CanvasFrameStart", s_Callbacks.CanvasFrameStart);
    Note("InputManager::ProcessInput");
    if (input != nullptr)
        input->ProcessInput();
    {
        TimedPass timed(s_Stats.delayedCallTime);
        DelayedCalls(kRunAtFrameStart);
    }
    if (time != nullptr && std::fabs(time->GetTimeScale()) < 0.000001f)
        Run("PhysicsTimeScaleZero", s_Callbacks.PhysicsTimeScaleZero);
    ShellCall("DispatchPlatformEvents", shell.dispatchPlatformEvents);

    uint32_t fixedSteps = 0;
    while (time != nullptr && time->StepFixedTime()) {
        if (fixedSteps == 0)
            Run("PhysicsBeforeFixedSteps", s_Callbacks.PhysicsBeforeFixedSteps);
        ++fixedSteps;
        Note("AudioFixedUpdate");
        if (IAudio* audio = GetIAudio())
            audio->FixedUpdate();
        {
            TimedPass timed(s_Stats.fixedBehaviourUpdateTime);
            Run("FixedBehaviourUpdate", s_Hooks.FixedBehaviourUpdate);
        }
        {
            // Both animation systems' fixed passes run before both physics steps: this loop's
            // order of the step holds over the animation modules' account of it, which puts the
            // 2D physics step between the two.
            TimedPass timed(s_Stats.animationTime);
            Run("AnimatorFixedUpdateBegin", s_Callbacks.AnimatorFixedUpdateBegin);
            Run("AnimationUpdate", s_Callbacks.AnimationUpdate);
        }
        {
            TimedPass timed(s_Stats.physicsTime);
            Run("PhysicsFixedUpdate", s_Callbacks.PhysicsFixedUpdate);
            Run("Physics2DFixedUpdate", s_Callbacks.Physics2DFixedUpdate);
        }
        Run("AnimatorFixedUpdateEnd", s_Callbacks.AnimatorFixedUpdateEnd);
        TimedPass timed(s_Stats.delayedCallTime);
        DelayedCalls(kRunInFixedStep);
    }
    s_Stats.fixedUpdateCount = fixedSteps;
    Run("PhysicsAfterFixedSteps", s_Callbacks.PhysicsAfterFixedSteps);
    Run("Physics2DAfterFixedSteps", s_Callbacks.Physics2DAfterFixedSteps);

    bool textFieldInput = input != nullptr && input->GetTextFieldInput();
    Run("GUISendQueuedEvents", s_Hooks.GUISendQueuedEvents);
    BuildSettings* build = GetBuildSettingsIfLoaded();
    if (build != nullptr && build->usesOnMouseEvents)
        Run("SendMouseEvents", s_Hooks.SendMouseEvents);
    Run("NavMeshUpdate", s_Callbacks.NavMeshUpdate);
    {
        TimedPass timed(s_Stats.behaviourUpdateTime);
        Run("BehaviourUpdate", s_Hooks.BehaviourUpdate);
    }
    {
        TimedPass timed(s_Stats.delayedCallTime);
        DelayedCalls(kRunInFrame);
    }
    {
        TimedPass timed(s_Stats.animationTime);
        Run("AnimatorUpdateBegin", s_Callbacks.AnimatorUpdateBegin);
        Run("AnimationUpdate", s_Callbacks.AnimationUpdate);
        Run("AnimatorUpdateEnd", s_Callbacks.AnimatorUpdateEnd);
    }
    Run("NetworkUpdate", s_Hooks.NetworkUpdate);
    Run("ParticleSystem::BeginUpdateAll", s_Hooks.ParticleSystemBeginUpdateAll);
    {
        TimedPass timed(s_Stats.behaviourUpdateTime);
        Run("LateBehaviourUpdate", s_Hooks.LateBehaviourUpdate);
    }
    {
        TimedPass timed(s_Stats.delayedCallTime);
        DelayedCalls(kRunInFrame);
    }
    Note("AudioUpdate");
    if (IAudio* audio = GetIAudio())
        audio->Update();
    Run("LegacyParticleUpdate", s_Hooks.LegacyParticleUpdate);
    RunWithValidDevice("PhysicsClothUpdate", s_Callbacks.PhysicsClothUpdate);
    Run("ParticleSystem::EndUpdateAll", s_Hooks.ParticleSystemEndUpdateAll);
    {
        TimedPass timed(s_Stats.skinningTime);
        RunWithValidDevice("SkinnedMeshUpdate", s_Hooks.SkinnedMeshUpdate);
    }
    ShellCall("SendMessage", shell.deliverPluginMessages);
    Run("EngineBehaviourUpdate", s_Hooks.EngineBehaviourUpdate);
    if (IsDeviceStateValid()) {
        Note("VideoTextureUpdate");
        if (IAudio* audio = GetIAudio())
            audio->UpdateVideoTextures();
    }
    Run("CanvasBeforeRender", s_Callbacks.CanvasBeforeRender);

    uint64_t renderStart = GetProfileTicks();
    PlayerRender();
    DelayedCalls(kRunAtFrameEnd);
    Note("Present");
    // The device's present hands the frame's statistics to the shell before they are zeroed.
    if (GfxDevice* device = GetGfxDevice()) {
        device->EndFrameStats();
        device->EndFrame();
        device->PresentFrameWithFlag(0);
    }
    s_Stats = FrameProfileStats();
    // Added after the present, so each report carries the render time of the frame before it.
    s_Stats.renderTime += GetProfileTicks() - renderStart;

    Run("ReleaseIntermediateRenderers", s_Hooks.ReleaseIntermediateRenderers);
    // This device's screen manager keeps its requests for the shell, which recreates the surface
    // at its next tick; the base screen manager applies them here.
    Note("ApplyPendingResolution");
    if (ScreenManager* screenAtEnd = GetScreenManagerPtr())
        screenAtEnd->ApplyPendingRequests();
    Note("InputManager::EndFrame");
    if (input != nullptr)
        input->EndFrame();
    Run("ClearInputEventQueue", s_Hooks.ClearInputEventQueue);
    Run("ReleasePendingParsedShaders", s_Hooks.ReleasePendingParsedShaders);
    if (input != nullptr && !textFieldInput && input->GetTextFieldInput()) {
        Note("InputManager::ResetInput");
        input->ResetInput();
    }
    RunMemoryFrameMaintenance();
    ShellCall("DispatchSocialCallback", shell.dispatchSocialCallback);
    Note("ResetFrameStats");
    if (GfxDevice* device = GetGfxDevice())
        if (device->ResetsStatsAtFrameEnd())
            device->ResetFrameStats();
    s_InsidePlayerLoop = false;
}

unsigned GetPlayerLoopFrameCount()
{
    return s_FrameCount;
}
