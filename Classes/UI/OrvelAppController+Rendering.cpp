// The frame loop: one display link on the main run loop runs an engine frame per tick, and
// the three callbacks through which the engine talks back to the shell.
#include "Classes/UI/OrvelAppController.h"

#include "Classes/EngineEntryPoints.h"
#include "Classes/Orvel/DisplayManager.h"
#include "Classes/Orvel/GlesHelper.h"
#include "Classes/Orvel/ScreenManagerIPhone.h"
#include "Classes/Orvel/ShellState.h"
#include "Classes/PluginBase/OrvelFrameStats.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/ShellAssert.h"
#include "Classes/UI/OrvelView.h"
#include "Classes/UI/TouchScript.h"
#include "Classes/UI/WindowInput.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/QuartzCore/CADisplayLink.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Player/Player.h"
#include "Runtime/Player/PlayerLoop.h"

#include <cstdlib>

namespace {
// With ORVEL_FRAME_REPORT set to frame numbers ("1100" or "290,1100", counted as -frames counts
// them), the shell logs each of those frames' draw calls, clears and triangles at its present,
// and the by-name field lookups of managed wrappers made since the frame began.
bool IsReportedFrame(unsigned frame)
{
    static const char* const s_Frames = std::getenv("ORVEL_FRAME_REPORT");
    if (s_Frames == nullptr)
        return false;
    for (const char* at = s_Frames; *at != '\0';) {
        char* end = nullptr;
        const unsigned long value = std::strtoul(at, &end, 10);
        if (end == at)
            return false;
        if (value == frame)
            return true;
        at = *end == ',' ? end + 1 : end;
    }
    return false;
}

uint64_t s_FieldLookupsAtFrameStart = 0;

// After a change the raw target counts: below 1 gives 1, and the division is single precision.
int ChangedFrameInterval(int fps)
{
    if (fps < 1)
        return 1;
    int interval = static_cast<int>(60.0f / static_cast<float>(fps));
    return interval < 1 ? 1 : interval;
}
}

void OrvelAppController::createDisplayLink()
{
    int animationFrameInterval = static_cast<int>(60.0 / GetShellTargetFrameRate());
    SHELL_ASSERT(animationFrameInterval >= 1, "animationFrameInterval >= 1",
                 "-[OrvelAppController(Rendering) createDisplayLink]", "Classes/OrvelAppController+Rendering");
    _displayLink = CADisplayLink::displayLinkWithTarget([this]() { repaintDisplayLink(); });
    _displayLink->setFrameInterval(animationFrameInterval);
    _displayLink->addToRunLoop(NSRunLoop::currentRunLoop(), NSRunLoopCommonModes);
}

void OrvelAppController::repaintDisplayLink()
{
    if (gShellState.didResignActive)
        return;
    repaint();
    DisplayManager::Instance()->presentAllButMain();
    SetRenderTargetToMainDisplay();
}

void OrvelAppController::repaint()
{
    ContextCurrentScope scope(_mainDisplay != nullptr ? _mainDisplay->surface.context : nullptr);
    SetRenderTargetToMainDisplay();
    int requested = GetScreenManagerIPhone().GetRequestedOrientation();
    if (requested != 5 && _orvelView != nullptr && requested != _orvelView->contentOrientation())
        orientOrvel(requested);
    if (_orvelView != nullptr)
        _orvelView->recreateGLESSurfaceIfNeeded();
    s_FieldLookupsAtFrameStart = GetScriptingWrapperFieldLookupCount();
    DeliverScheduledTouches();
    DeliverWindowInput();
    UpdatePlayerInput();
    RunPlayerFrame();
}

void OrvelAppController::callbackGfxInited()
{
    InitGLFeatureFlags();
    gShellState.gfxInited = true;
    shouldAttachRenderDelegate();
    if (_renderDelegate != nullptr)
        _renderDelegate->mainDisplayInited(&_mainDisplay->surface);
    if (_orvelView != nullptr)
        _orvelView->recreateGLESSurface();
    _mainDisplay->surface.allowScreenshot = true;
    SetRenderTargetToMainDisplay();
    glViewport(0, 0, static_cast<GLsizei>(_mainDisplay->surface.targetW),
               static_cast<GLsizei>(_mainDisplay->surface.targetH));
}

void OrvelAppController::callbackPresent(const OrvelFrameStats* stats)
{
    if (stats != nullptr && IsReportedFrame(GetPlayerLoopFrameCount()))
        PrintToConsole("frame report %u: %u draw calls, %u clears, %u triangles, %llu field lookups by name\n",
                       GetPlayerLoopFrameCount(), stats->drawCalls, stats->clears, stats->triangles,
                       static_cast<unsigned long long>(GetScriptingWrapperFieldLookupCount() -
                                                       s_FieldLookupsAtFrameStart));
    if (gShellState.didResignActive)
        return;
    if (gShellState.skipPresent) {
        // The frame is not shown, but it is the one a pending screenshot asked for.
        if (_mainDisplay != nullptr)
            CaptureFrameWithoutPresent(&_mainDisplay->surface);
        return;
    }
    if (_mainDisplay != nullptr)
        _mainDisplay->present();
}

void OrvelAppController::callbackFramerateChange(int fps)
{
    if (_displayLink != nullptr)
        _displayLink->setFrameInterval(ChangedFrameInterval(fps));
}

int GetShellTargetFrameRate()
{
    int fps = GetTargetFrameRate();
    return fps < 1 ? 30 : (fps > 60 ? 60 : fps);
}
