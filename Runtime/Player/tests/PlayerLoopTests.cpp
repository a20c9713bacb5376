// The player loop: the passes of one frame in their order with the fixed steps the time manager
// asks for, the refusal of re-entry, the mouse-events pass only for builds that use it, and
// text-field input clearing the input at the end of the frame that switched it on, frames and
// passes left out while the graphics device is in an invalid state; the pause state with its
// audio pause and time resynchronisation, the run-in-background switch, and frames that never sleep.
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/InputManager.h"
#include "Runtime/Player/KeyNames.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PreloadManager.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Textures/RenderTexturePool.h"
#include "Runtime/Textures/ScreenManager.h"
#include "Tools/DataBuilder/DataBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
std::vector<std::string> s_Passes;
double s_LoopNow = 0;
double LoopClock() { return s_LoopNow; }
void RecordPass(const char* pass) { s_Passes.push_back(pass); }

class PlayerLoopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_LoopNow = 10.0;
        SetTimeManagerClock(LoopClock);
        ResetClassRegistryForTests();
        RegisterDataBuilderClasses();
        m_Time = static_cast<TimeManager*>(Make(TimeManager::kClassID));
        m_Time->ResetTime();
        m_Build = static_cast<BuildSettings*>(Make(BuildSettings::kClassID));
        SetManagerInContext(ManagerContext::kTimeManager, m_Time);
        SetManagerInContext(ManagerContext::kBuildSettings, m_Build);
        s_Passes.clear();
        SetPlayerLoopPassObserver(RecordPass);
    }
    void TearDown() override
    {
        SetPlayerLoopPassObserver(nullptr);
        GetPlayerLoopEngineHooks() = PlayerLoopEngineHooks();
        GetPlayerLoopCallbacks() = PlayerLoopCallbacks();
        SetManagerInContext(ManagerContext::kTimeManager, nullptr);
        SetManagerInContext(ManagerContext::kBuildSettings, nullptr);
        DestroySingleObject(m_Time);
        DestroySingleObject(m_Build);
        SetTimeManagerClock(nullptr);
        DestroyPreloadManager();
        CallClassCleanupHooks();
    }
    static Object* Make(int classID)
    {
        Object* object = Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        object->AwakeAfterLoad(kDefaultAwakeFromLoad);
        return object;
    }
    int Count(const std::string& pass) const { return int(std::count(s_Passes.begin(), s_Passes.end(), pass)); }

    TimeManager* m_Time = nullptr;
    BuildSettings* m_Build = nullptr;
};

TEST_F(PlayerLoopTest, OneFramesPassesRunInTheirOrder)
{
    // The first frame after a reset runs exactly one fixed step.
    PlayerLoop();
    const std::vector<std::string> expected = {
        "ProceduralMaterialUpdate", "MouseInsideScreen", "TimeManager::Update", "UpdateWebStreams",
        "PreloadManager::UpdatePreloading", "RendererVisibilityUpdate", "ReleaseStaleRenderTextures",
        "ReleaseStaleTextMeshes", "CanvasFrameStart", "InputManager::ProcessInput", "DelayedCalls(4)",
        "DispatchPlatformEvents",
        // The fixed step.
        "PhysicsBeforeFixedSteps", "AudioFixedUpdate", "FixedBehaviourUpdate", "AnimatorFixedUpdateBegin",
        "AnimationUpdate", "PhysicsFixedUpdate", "Physics2DFixedUpdate", "AnimatorFixedUpdateEnd", "DelayedCalls(1)",
        "PhysicsAfterFixedSteps", "Physics2DAfterFixedSteps", "GUISendQueuedEvents", "SendMouseEvents",
        "NavMeshUpdate", "BehaviourUpdate", "DelayedCalls(2)", "AnimatorUpdateBegin", "AnimationUpdate",
        "AnimatorUpdateEnd", "NetworkUpdate", "ParticleSystem::BeginUpdateAll", "LateBehaviourUpdate",
        "DelayedCalls(2)", "AudioUpdate", "LegacyParticleUpdate", "PhysicsClothUpdate",
        "ParticleSystem::EndUpdateAll", "SkinnedMeshUpdate", "SendMessage", "EngineBehaviourUpdate",
        "VideoTextureUpdate", "CanvasBeforeRender",
        // Render and present.
        "BeginFrame", "RenderCameras", "CanvasAfterCameras", "GUIRepaint", "DelayedCalls(32)", "Present",
        "ReleaseIntermediateRenderers", "ApplyPendingResolution",
        "InputManager::EndFrame", "ClearInputEventQueue",
        "ReleasePendingParsedShaders", "MemoryFrameMaintenance", "DispatchSocialCallback", "ResetFrameStats"};
    EXPECT_EQ(expected, s_Passes);
}

// The pool ages its free temporaries in the frame-start step: one handed back before the first
// frame is gone by the step right after it in the 16th frame, before that frame's updates and
// rendering could take it again, and no earlier frame destroys it.
TEST_F(PlayerLoopTest, AFreeTemporaryIsDestroyedAtTheStartOfItsSixteenthFrame)
{
    RenderTexturePool* pool = GetRenderTexturePoolPtr();
    ASSERT_NE(nullptr, pool);
    RenderTexture* texture = pool->GetTemporary(16, 16, kDepthFormatNone, kRTFormatARGB32, 0, kRTReadWriteDefault, 1);
    ASSERT_NE(nullptr, texture);
    static int32_t s_TextureID;
    static std::vector<bool> s_Alive;
    s_TextureID = texture->GetInstanceID();
    s_Alive.clear();
    pool->ReleaseTemporary(texture);
    GetPlayerLoopEngineHooks().ReleaseStaleTextMeshes = [] {
        s_Alive.push_back(InstanceIDMap::Lookup(s_TextureID) != nullptr);
    };
    for (int frame = 1; frame <= kTempBufferMaxAge + 1; ++frame)
        PlayerLoop();
    std::vector<bool> expected(kTempBufferMaxAge, true);
    expected.push_back(false);
    EXPECT_EQ(expected, s_Alive);
    EXPECT_EQ(0, pool->GetFreeCount());
}

// A resolution request waits for the end of the frame, where the loop applies it.
TEST_F(PlayerLoopTest, APendingResolutionRequestIsAppliedAtTheEndOfTheFrame)
{
    ScreenManager& screen = GetScreenManager();
    screen.RequestResolution(320, 240, true, 60);
    PlayerLoop();
    EXPECT_FALSE(screen.ApplyPendingRequests()) << "the frame applied the request and cleared it";
}

// A frame with nothing loading waits for nothing: a run on a simulated clock takes no sleep.
TEST_F(PlayerLoopTest, FramesTakeNoSleep)
{
    const uint64_t sleeps = Thread::GetSleepCount();
    for (int frame = 0; frame < 3; ++frame)
        PlayerLoop();
    EXPECT_EQ(sleeps, Thread::GetSleepCount());
}

TEST_F(PlayerLoopTest, FixedStepsFollowTheTimeManagerAndTheTimeScale)
{
    PlayerLoop();
    EXPECT_EQ(1, Count("FixedBehaviourUpdate"));
    // The frame after a reset advances by one synchronising step; from then on real time counts.
    s_LoopNow += 0.5;
    PlayerLoop();
    // A frame shorter than the fixed step runs none; its time carries over to the next frame,
    // which runs as many steps as fit (0.01 + 0.05 s: three).
    struct Case {
        double seconds;
        int steps;
    } cases[] = {{0.01, 0}, {0.05, 3}};
    for (const Case& c : cases) {
        s_Passes.clear();
        s_LoopNow += c.seconds;
        PlayerLoop();
        EXPECT_EQ(c.steps, Count("FixedBehaviourUpdate")) << c.seconds;
        EXPECT_EQ(c.steps > 0 ? 1 : 0, Count("PhysicsBeforeFixedSteps")) << c.seconds;
        EXPECT_EQ(0, Count("PhysicsTimeScaleZero"));
    }
    m_Time->SetTimeScale(0);
    s_Passes.clear();
    s_LoopNow += 0.1;
    PlayerLoop();
    EXPECT_EQ(1, Count("PhysicsTimeScaleZero"));
    EXPECT_EQ(0, Count("FixedBehaviourUpdate"));
}

TEST_F(PlayerLoopTest, FilledSlotsRunAtTheirPlaceAndReEntryIsRefusedOnce)
{
    static int s_Updates, s_Fixed;
    s_Updates = s_Fixed = 0;
    GetPlayerLoopCallbacks().PhysicsFixedUpdate = []() { ++s_Fixed; };
    GetPlayerLoopEngineHooks().BehaviourUpdate = []() {
        ++s_Updates;
        PlayerLoop();
    };
    unsigned frames = GetPlayerLoopFrameCount();
    LogCapture log;
    PlayerLoop();
    EXPECT_EQ(1, s_Updates);
    EXPECT_EQ(1, s_Fixed);
    EXPECT_EQ(std::vector<std::string>({"PlayerLoop called recursively!"}), log.GetMessages());
    EXPECT_EQ(frames + 1, GetPlayerLoopFrameCount());
    EXPECT_EQ("ResetFrameStats", s_Passes.back()) << "the outer frame completes";
    // The flag is cleared: the next frame runs.
    GetPlayerLoopEngineHooks().BehaviourUpdate = nullptr;
    PlayerLoop();
    EXPECT_EQ(1u, log.Count());
}

TEST_F(PlayerLoopTest, MouseEventsOnlyForBuildsThatUseThem)
{
    m_Build->usesOnMouseEvents = false;
    PlayerLoop();
    EXPECT_EQ(0, Count("SendMouseEvents"));
    m_Build->usesOnMouseEvents = true;
    PlayerLoop();
    EXPECT_EQ(1, Count("SendMouseEvents"));
}

// A device whose state can be lost; it counts how often it was asked to handle the loss.
class LosableDevice : public RecordingGfxDevice {
public:
    bool IsValidState() const override { return valid; }
    bool HandleInvalidState() override
    {
        ++handleRequests;
        valid = valid || recovers;
        return recovers;
    }
    bool valid = true;
    bool recovers = false;
    int handleRequests = 0;
};

class PlayerLoopDeviceTest : public PlayerLoopTest {
protected:
    void SetUp() override
    {
        PlayerLoopTest::SetUp();
        m_Device = new LosableDevice();
        SetGfxDevice(m_Device);
    }
    void TearDown() override
    {
        SetGfxDevice(nullptr);
        PlayerLoopTest::TearDown();
    }
    LosableDevice* m_Device = nullptr;
};

TEST_F(PlayerLoopDeviceTest, ALostDeviceThatCannotRecoverSkipsTheWholeFrame)
{
    PlayerLoop();
    const double time = m_Time->GetCurTime();
    const unsigned frames = GetPlayerLoopFrameCount();
    m_Device->valid = false;
    s_Passes.clear();
    s_LoopNow += 0.5;
    LogCapture log;
    PlayerLoop();
    EXPECT_EQ(std::vector<std::string>(), s_Passes) << "nothing of the frame runs, memory maintenance included";
    EXPECT_EQ(std::vector<std::string>({"Skipped frame because GfxDevice is in invalid state (device lost)"}),
              log.GetMessages());
    EXPECT_EQ(time, m_Time->GetCurTime());
    EXPECT_EQ(frames, GetPlayerLoopFrameCount());
    EXPECT_EQ(1, m_Device->handleRequests);
    // The loop is not left marked as running: a device that recovers runs the next frame whole.
    m_Device->recovers = true;
    PlayerLoop();
    EXPECT_EQ(1, Count("MemoryFrameMaintenance"));
    EXPECT_EQ(1, Count("SkinnedMeshUpdate"));
    EXPECT_EQ(frames + 1, GetPlayerLoopFrameCount());
}

// The device is lost during the frame (after the update passes) and cannot recover: the
// passes that need it and the rendering are left out, the rest of the frame and its present run.
TEST_F(PlayerLoopDeviceTest, ADeviceLostDuringTheFrameLeavesOutItsPassesAndTheRendering)
{
    static LosableDevice* s_Device;
    s_Device = m_Device;
    GetPlayerLoopEngineHooks().LegacyParticleUpdate = []() { s_Device->valid = false; };
    LogCapture log;
    PlayerLoop();
    for (const char* pass : {"PhysicsClothUpdate", "SkinnedMeshUpdate", "VideoTextureUpdate", "RenderCameras",
                             "CanvasAfterCameras", "GUIRepaint"})
        EXPECT_EQ(0, Count(pass)) << pass;
    for (const char* pass : {"ParticleSystem::EndUpdateAll", "SendMessage", "CanvasBeforeRender", "BeginFrame",
                             "DelayedCalls(32)", "Present", "MemoryFrameMaintenance", "ResetFrameStats"})
        EXPECT_EQ(1, Count(pass)) << pass;
    EXPECT_EQ(std::vector<std::string>(
                  {"Skipped rendering frame because GfxDevice is in invalid state (device lost)"}),
              log.GetMessages());
}

TEST_F(PlayerLoopTest, TheFrameCountsItsFixedStepsAndTheDelayedCallMasks)
{
    static std::vector<int> s_Masks;
    s_Masks.clear();
    GetPlayerLoopEngineHooks().DelayedCalls = [](DelayedCallMode mask) { s_Masks.push_back(mask); };
    // The frame's statistics are read by the present step, before they are zeroed.
    static uint32_t s_StepsAtPresent;
    GetPlayerLoopEngineHooks().GUIRepaint = []() { s_StepsAtPresent = GetFrameProfileStats().fixedUpdateCount; };
    s_LoopNow += 0.0;
    PlayerLoop();
    EXPECT_EQ(1u, s_StepsAtPresent);
    EXPECT_EQ(std::vector<int>({4, 1, 2, 2, 32}), s_Masks);
    EXPECT_EQ(0u, GetFrameProfileStats().fixedUpdateCount);
}
}

// A text field that takes the keyboard during the frame (the GUI's event pass switches the
// input manager's flag on) clears every key and axis at the end of that frame, after the end of
// the frame's one-frame events; a flag already on when the frame sampled it clears nothing.
TEST_F(PlayerLoopTest, TextFieldInputSwitchedOnInAFrameClearsTheInputAtItsEnd)
{
    InputManager* input = static_cast<InputManager*>(Make(InputManager::kClassID));
    SetManagerInContext(ManagerContext::kInputManager, input);
    const int right = KeyNameToCode("right");
    static InputManager* s_Input = nullptr;
    static bool s_HeldDuringFrame = false;
    s_Input = input;
    GetPlayerLoopEngineHooks().GUISendQueuedEvents = [] { s_Input->SetTextFieldInput(true); };
    GetPlayerLoopEngineHooks().LateBehaviourUpdate = [] { s_HeldDuringFrame = s_Input->GetKey(KeyNameToCode("right")); };
    for (bool alreadyOn : {false, true}) {
        SCOPED_TRACE(alreadyOn ? "text field input already on" : "text field input switched on");
        input->SetTextFieldInput(alreadyOn);
        input->SetKeyState(right, true);
        s_LoopNow += 0.1;
        PlayerLoop();
        // The frame itself still saw the key and moved the axis.
        EXPECT_TRUE(s_HeldDuringFrame);
        EXPECT_EQ(alreadyOn ? 0 : 1, Count("InputManager::ResetInput"));
        if (!alreadyOn)
            EXPECT_LT(std::find(s_Passes.begin(), s_Passes.end(), "InputManager::EndFrame"),
                      std::find(s_Passes.begin(), s_Passes.end(), "InputManager::ResetInput"));
        EXPECT_EQ(alreadyOn, input->GetKey(right));
        EXPECT_EQ(alreadyOn, input->GetAxis("Horizontal") != 0.0f);
        s_Passes.clear();
    }
    SetManagerInContext(ManagerContext::kInputManager, nullptr);
    DestroySingleObject(input);
}

namespace {
class RecordingAudio : public IAudio {
public:
    void SetPause(bool paused) override { pauses.push_back(paused); }
    void FixedUpdate() override {}
    void Update() override {}
    void StopVideoTextures() override {}
    void UpdateVideoTextures() override {}
    void PauseVideoTextures() override {}
    std::vector<bool> pauses;
};

class PlayerPauseTest : public PlayerLoopTest {
protected:
    void SetUp() override
    {
        PlayerLoopTest::SetUp();
        SetIAudio(&m_Audio);
    }
    void TearDown() override
    {
        SetPlayerPause(kPlayerRunning);
        SetIAudio(nullptr);
        SetManagerInContext(ManagerContext::kPlayerSettings, nullptr);
        PlayerLoopTest::TearDown();
    }
    RecordingAudio m_Audio;
};

TEST_F(PlayerPauseTest, PausingTwiceActsOnceAndResumingWhileRunningDoesNothing)
{
    for (int frame = 0; frame < 3; ++frame) {
        s_LoopNow += 0.1;
        PlayerLoop();
    }
    SetPlayerPause(kPlayerRunning);
    EXPECT_TRUE(m_Audio.pauses.empty());
    SetPlayerPause(kPlayerPaused);
    SetPlayerPause(kPlayerPaused);
    EXPECT_EQ(kPlayerPaused, GetPlayerPause());
    EXPECT_EQ(std::vector<bool>({true}), m_Audio.pauses);
    SetPlayerPause(kPlayerRunning);
    EXPECT_EQ(std::vector<bool>({true, false}), m_Audio.pauses);
    // The first frame after the change advances by one synchronising step.
    double before = m_Time->GetCurTime();
    s_LoopNow += 5.0;
    PlayerLoop();
    EXPECT_NEAR(before + 0.02, m_Time->GetCurTime(), 1e-6);
}

// Pausing and quitting take the cursor away from the window: it is outside and not allowed there.
TEST_F(PlayerPauseTest, PausingDisallowsTheCursor)
{
    ScreenManager& screen = GetScreenManager();
    screen.SetCursorAllowed(true);
    screen.SetCursorInsideWindow(true);
    SetPlayerPause(kPlayerPaused);
    EXPECT_FALSE(screen.GetCursorAllowed());
    EXPECT_FALSE(screen.GetCursorInsideWindow());
}

TEST_F(PlayerPauseTest, RunInBackgroundResumesOnlyWhenSwitchedOn)
{
    PlayerSettings* settings = static_cast<PlayerSettings*>(Make(PlayerSettings::kClassID));
    SetManagerInContext(ManagerContext::kPlayerSettings, settings);
    SetPlayerPause(kPlayerPaused);
    SetRunInBackground(false);
    EXPECT_EQ(kPlayerPaused, GetPlayerPause());
    EXPECT_FALSE(GetRunInBackground());
    SetRunInBackground(true);
    EXPECT_TRUE(GetRunInBackground());
    EXPECT_EQ(kPlayerRunning, GetPlayerPause());
    EXPECT_EQ(std::vector<bool>({true, false}), m_Audio.pauses);
    // Only a change resumes: switched on again while on, a paused player stays paused.
    SetPlayerPause(kPlayerPaused);
    SetRunInBackground(true);
    EXPECT_EQ(kPlayerPaused, GetPlayerPause());
    EXPECT_EQ(std::vector<bool>({true, false, true}), m_Audio.pauses);
    SetPlayerPause(kPlayerRunning);
    SetManagerInContext(ManagerContext::kPlayerSettings, nullptr);
    DestroySingleObject(settings);
    EXPECT_FALSE(GetRunInBackground());
    EXPECT_EQ(8, GetRuntimePlatform());
}
}
