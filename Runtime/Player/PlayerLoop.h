// One engine frame: time, work finished on other threads, the fixed-step loop, the script and
// engine update passes, rendering and present. Optional modules take part through
// PlayerLoopCallbacks; the passes of engine subsystems not built yet are slots of
// PlayerLoopEngineHooks that stay empty until their subsystem fills them. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Objects/DelayedCallMode.h"

typedef void (*PlayerLoopCallback)();

/// Filled by optional modules from their initialisation; an empty slot is skipped.
struct PlayerLoopCallbacks {
    PlayerLoopCallback CanvasFrameStart = nullptr;
    PlayerLoopCallback PhysicsTimeScaleZero = nullptr;
    PlayerLoopCallback PhysicsBeforeFixedSteps = nullptr;
    PlayerLoopCallback AnimatorFixedUpdateBegin = nullptr;
    PlayerLoopCallback AnimationUpdate = nullptr;
    PlayerLoopCallback PhysicsFixedUpdate = nullptr;
    PlayerLoopCallback Physics2DFixedUpdate = nullptr;
    PlayerLoopCallback AnimatorFixedUpdateEnd = nullptr;
    PlayerLoopCallback PhysicsAfterFixedSteps = nullptr;
    PlayerLoopCallback Physics2DAfterFixedSteps = nullptr;
    PlayerLoopCallback NavMeshUpdate = nullptr;
    PlayerLoopCallback AnimatorUpdateBegin = nullptr;
    PlayerLoopCallback AnimatorUpdateEnd = nullptr;
    PlayerLoopCallback PhysicsClothUpdate = nullptr;
    PlayerLoopCallback CanvasBeforeRender = nullptr;
    PlayerLoopCallback CanvasAfterCameras = nullptr;
};
PlayerLoopCallbacks& GetPlayerLoopCallbacks();

/// The passes of engine subsystems (rendering, GUI, particles, behaviours, delayed calls, audio,
/// networking...), each filled by its subsystem when it starts; an empty slot is skipped.
struct PlayerLoopEngineHooks {
    PlayerLoopCallback ProceduralMaterialUpdate = nullptr;
    PlayerLoopCallback UpdateWebStreams = nullptr;
    PlayerLoopCallback RendererVisibilityUpdate = nullptr;
    PlayerLoopCallback ReleaseStaleTextMeshes = nullptr;
    /// Runs the delayed calls due now whose mode shares a bit with the mask.
    void (*DelayedCalls)(DelayedCallMode modeMask) = nullptr;
    PlayerLoopCallback AudioFixedUpdate = nullptr;
    PlayerLoopCallback FixedBehaviourUpdate = nullptr;
    PlayerLoopCallback GUISendQueuedEvents = nullptr;
    /// "DoSendMouseEvents" with the GUI's mouse-held flag (usesOnMouseEvents builds only).
    PlayerLoopCallback SendMouseEvents = nullptr;
    PlayerLoopCallback BehaviourUpdate = nullptr;
    PlayerLoopCallback NetworkUpdate = nullptr;
    PlayerLoopCallback ParticleSystemBeginUpdateAll = nullptr;
    PlayerLoopCallback LateBehaviourUpdate = nullptr;
    PlayerLoopCallback AudioUpdate = nullptr;
    PlayerLoopCallback LegacyParticleUpdate = nullptr;
    PlayerLoopCallback ParticleSystemEndUpdateAll = nullptr;
    PlayerLoopCallback SkinnedMeshUpdate = nullptr;
    PlayerLoopCallback EngineBehaviourUpdate = nullptr;
    PlayerLoopCallback RenderCameras = nullptr;
    PlayerLoopCallback GUIRepaint = nullptr;
    PlayerLoopCallback ReleaseIntermediateRenderers = nullptr;
    PlayerLoopCallback ClearInputEventQueue = nullptr;
    PlayerLoopCallback ReleasePendingParsedShaders = nullptr;
};
PlayerLoopEngineHooks& GetPlayerLoopEngineHooks();

/// The frame's timing sums in monotonic ticks and its fixed-step count. The present step hands
/// them to the shell and the loop zeroes them after it; the render time is added after the
/// present, so each report carries the render time of the frame before.
struct FrameProfileStats {
    uint64_t fixedBehaviourUpdateTime = 0;
    uint64_t physicsTime = 0;
    uint64_t behaviourUpdateTime = 0;
    uint64_t delayedCallTime = 0;
    uint64_t skinningTime = 0;
    uint64_t animationTime = 0;
    uint64_t renderTime = 0;
    uint32_t fixedUpdateCount = 0;
};
FrameProfileStats& GetFrameProfileStats();
/// The monotonic tick counter the timings use (nanoseconds).
uint64_t GetProfileTicks();

void PlayerLoop();
/// Cameras, canvas overlay and immediate-mode GUI, without presenting.
void PlayerRender();
/// Frames run so far.
unsigned GetPlayerLoopFrameCount();

/// Tests: receives the name of every pass the loop reaches, in order (null: none).
typedef void (*PlayerLoopPassObserver)(const char* pass);
void SetPlayerLoopPassObserver(PlayerLoopPassObserver observer);
