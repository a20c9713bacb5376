// Surface rebuilds of the engine view: compared against the main display's surface, applied
// through the main display, and followed by one frame once the game is shown.
#include "Classes/UI/OrvelView.h"

#include "Classes/EngineEntryPoints.h"
#include "Classes/Orvel/ShellState.h"
#include "Classes/OSVersionFlags.h"
#include "Classes/Orvel/DisplayManager.h"
#include "Classes/Orvel/OSQueries.h"
#include "Classes/Orvel/ScreenManagerIPhone.h"
#include "Classes/Orvel/TouchInput.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Classes/UI/OrvelAppController.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UIScreen.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/QualitySettings.h"

// Reports the view's size and orientation to the screen manager and rebuilds the main display's
// surface when it no longer matches what is wanted. A layout with a new size sets m_RecreateView;
// didRotate and recreateGLESSurfaceIfNeeded act on that flag, and recreateGLESSurface clears it.
// The size is stored in points and multiplied by the content scale on its way to the screen
// manager. Touches are not kept here but go straight on to HandleTouches.
const char* const kOrvelViewWillRotate = "kOrvelViewWillRotate";
const char* const kOrvelViewDidRotate = "kOrvelViewDidRotate";

OrvelView::OrvelView(const CGRect& frame, float scale) : GLView(frame)
{
    setMultipleTouchEnabled(true);
    setExclusiveTouch(true);
    setContentScaleFactor(scale);
    if (gIOS50OrLater) {
        setIsAccessibilityElement(true);
        setAccessibilityTraits(UIAccessibilityTraitAllowsDirectInteraction);
    }
    // Comes after setContentScaleFactor because the report multiplies by that scale: 320 x 480
    // points at scale 2 are reported as 640 x 960 pixels. It also fills m_SurfaceSize, so a first
    // layout at the same size asks for no rebuild.
    onUpdateSurfaceSize(frame.size);
}

OrvelView* OrvelView::initWithFrame(const CGRect& frame)
{
    return new OrvelView(frame, 1.0f);
}

OrvelView* OrvelView::initFromMainScreen()
{
    UIScreen* screen = UIScreen::mainScreen();
    return new OrvelView(screen->bounds(), screen->scale());
}

void OrvelView::onUpdateSurfaceSize(CGSize size)
{
    m_SurfaceSize = size;
    float scale = contentScaleFactor();
    // The casts cut off fractions of a pixel. The orientation goes along here because willRotateTo
    // only stores it.
    GetScreenManagerIPhone().SetSystemSurfaceSize(static_cast<unsigned>(size.width * scale),
                                            static_cast<unsigned>(size.height * scale), contentOrientation());
}

void OrvelView::layoutSubviews()
{
    CGSize size = bounds().size;
    // Compared before onUpdateSurfaceSize overwrites the old size; in the other order no change
    // would be seen.
    if (size.width != m_SurfaceSize.width || size.height != m_SurfaceSize.height)
        m_RecreateView = true;
    // Reported even when the size is the same, since a half turn changes only the orientation.
    onUpdateSurfaceSize(size);
    GLView::layoutSubviews();
}

void OrvelView::willRotateTo(int orientation)
{
    m_CurOrientation = orientation;
    CallRenderDelegate(&RenderPluginDelegate::onOrientationChange, orientation);
    NSNotificationCenter::defaultCenter().postNotification(kOrvelViewWillRotate, this);
}

void OrvelView::didRotate()
{
    // A half turn keeps the size and does not set the flag. This frame runs with skipPresent off
    // again, unlike the one inside the rebuild.
    if (m_RecreateView) {
        recreateGLESSurface();
        RunPlayerFrame();
    }
    NSNotificationCenter::defaultCenter().postNotification(kOrvelViewDidRotate, this);
}

void OrvelView::recreateGLESSurfaceIfNeeded()
{
    DisplayConnection* main = DisplayManager::Instance()->mainDisplay();
    if (main == nullptr)
        return;
    const OrvelRenderingSurface& surface = main->surface;
    int wantedW = 0, wantedH = 0;
    GetScreenManagerIPhone().GetWantedRenderingSize(wantedW, wantedH);
    unsigned systemW = 0, systemH = 0;
    GetScreenManagerIPhone().GetSystemSurfaceSize(systemW, systemH);
    // Where gSupportsMSAA is false the sample count is left out, so a changed quality setting
    // alone causes no rebuild there.
    bool differs = static_cast<unsigned>(wantedW) != surface.targetW || static_cast<unsigned>(wantedH) != surface.targetH ||
                   systemW != surface.systemW || systemH != surface.systemH ||
                   GetUse32BitDisplayBuffer() != surface.use32bitColor ||
                   GetUse24BitDepthBuffer() != surface.use24bitDepth ||
                   (gSupportsMSAA && GetMSAASampleCount() != surface.msaaSamples);
    if (differs || m_RecreateView)
        recreateGLESSurface();
}

void OrvelView::recreateGLESSurface()
{
    if (!gShellState.gfxInited) {
        m_RecreateView = false;
        return;
    }
    RenderingSurfaceParams params;
    params.msaaSampleCount = GetMSAASampleCount();
    GetScreenManagerIPhone().GetWantedRenderingSize(params.renderW, params.renderH);
    params.use32bitColor = GetUse32BitDisplayBuffer();
    params.use24bitDepth = GetUse24BitDepthBuffer();
    params.useCVTextureCache = false;

    // The delegate gets a pointer to the parameters before they are used, so what it changes in
    // them reaches recreateSurface.
    CallRenderDelegate(&RenderPluginDelegate::onBeforeMainDisplaySurfaceRecreate, &params);
    DisplayConnection* main = DisplayManager::Instance()->mainDisplay();
    main->recreateSurface(params);
    SetRenderTargetToMainDisplay();
    // Reports the size the surface really has after the rebuild, which need not be the wanted one.
    GetScreenManagerIPhone().SetRenderingSize(static_cast<int>(main->surface.targetW), static_cast<int>(main->surface.targetH));
    CallRenderDelegate(&RenderPluginDelegate::onAfterMainDisplaySurfaceRecreate);

    if (gShellState.appReady) {
        // Draws one frame into the new surface with skipPresent set, and waits for the device to
        // finish before the flag is dropped.
        gShellState.skipPresent = true;
        RunPlayerFrame();
        if (GfxDevice* device = GetGfxDevice())
            device->FinishRendering();
        gShellState.skipPresent = false;
    }
    m_RecreateView = false;
}

void OrvelView::touchesBegan(const UITouchSet& touches, const UIEvent* event)
{
    // Without an event the changed touches also stand in for the full set; the other three
    // handlers do the same.
    HandleTouches(touches, event != nullptr ? event->allTouches() : touches);
}

void OrvelView::touchesMoved(const UITouchSet& touches, const UIEvent* event)
{
    HandleTouches(touches, event != nullptr ? event->allTouches() : touches);
}

void OrvelView::touchesEnded(const UITouchSet& touches, const UIEvent* event)
{
    HandleTouches(touches, event != nullptr ? event->allTouches() : touches);
}

void OrvelView::touchesCancelled(const UITouchSet& touches, const UIEvent* event)
{
    HandleTouches(touches, event != nullptr ? event->allTouches() : touches);
}

int GetMSAASampleCount()
{
    return GetCurrentAntiAliasing(0);
}
