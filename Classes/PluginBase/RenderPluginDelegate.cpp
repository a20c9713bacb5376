// The base render delegate and the array delegate's forwarding.
#include "Classes/PluginBase/RenderPluginDelegate.h"

#include "Classes/ShellAssert.h"

// The base delegate stores the surface and starts its life-cycle observation here, so neither is
// in place before this message. The array delegate relays each message by handing a base-class
// method pointer to callSelectorOnArray, which calls the elements in array order; virtual dispatch
// then reaches each element's override.
void RenderPluginDelegate::mainDisplayInited(OrvelRenderingSurface* surface)
{
    m_MainDisplaySurface = surface;
    RegisterLifeCycleListener(this);
}

// A null element fails the cast as well, so it is reported and skipped like one of the wrong type.
bool RenderPluginArrayDelegate::ConformsOrReport(NSObject* element, RenderPluginDelegate*& delegate)
{
    delegate = dynamic_cast<RenderPluginDelegate*>(element);
    SHELL_ASSERT(delegate != nullptr, "only render delegates can be added to RenderPluginArrayDelegate",
                 "-[RenderPluginArrayDelegate callSelectorOnArray:]", "Classes/PluginBase/RenderPluginDelegate");
    return delegate != nullptr;
}

void RenderPluginArrayDelegate::mainDisplayInited(OrvelRenderingSurface* surface)
{
    // The array delegate keeps the surface for itself too; each element then stores it and
    // registers on its own.
    RenderPluginDelegate::mainDisplayInited(surface);
    callSelectorOnArray(&RenderPluginDelegate::mainDisplayInited, surface);
}

void RenderPluginArrayDelegate::onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params)
{
    // Every element gets the same pointer, so later ones see the changes made by earlier ones.
    callSelectorOnArray(&RenderPluginDelegate::onBeforeMainDisplaySurfaceRecreate, params);
}

void RenderPluginArrayDelegate::onAfterMainDisplaySurfaceRecreate()
{
    callSelectorOnArray(&RenderPluginDelegate::onAfterMainDisplaySurfaceRecreate);
}

void RenderPluginArrayDelegate::onOrientationChange(int orientation)
{
    callSelectorOnArray(&RenderPluginDelegate::onOrientationChange, orientation);
}

void RenderPluginArrayDelegate::onFrameResolved()
{
    callSelectorOnArray(&RenderPluginDelegate::onFrameResolved);
}

void RenderPluginArrayDelegate::onDidBecomeActive()
{
    callSelectorOnArray(&RenderPluginDelegate::onDidBecomeActive);
}

void RenderPluginArrayDelegate::onWillResignActive()
{
    callSelectorOnArray(&RenderPluginDelegate::onWillResignActive);
}

void RenderPluginArrayDelegate::onDidReceiveMemoryWarning()
{
    callSelectorOnArray(&RenderPluginDelegate::onDidReceiveMemoryWarning);
}

void RenderPluginArrayDelegate::onWillTerminate()
{
    callSelectorOnArray(&RenderPluginDelegate::onWillTerminate);
}
