// Render plugins: native code that draws with its own GL calls attaches to the shell as the
// application controller's render delegate and hears about the main surface, its rebuilds,
// orientation changes and resolved frames. Several plugins share the one slot through a
// RenderPluginArrayDelegate. Main thread only.
#pragma once

#include "Classes/Orvel/AppControllerInterface.h"
#include "Classes/PluginBase/LifeCycleListener.h"
#include "Platform/UIKit/NSObject.h"

#include <memory>
#include <vector>

struct OrvelRenderingSurface;
struct RenderingSurfaceParams;

class RenderPluginDelegate : public NSObject, public LifeCycleListener {
public:
    /// Keeps the surface (not owned) and registers for the life-cycle methods implemented.
    virtual void mainDisplayInited(OrvelRenderingSurface* surface);
    /// The parameters may be changed before they are applied.
    virtual void onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) {}
    virtual void onAfterMainDisplaySurfaceRecreate() {}
    virtual void onOrientationChange(int orientation) {}
    virtual void onFrameResolved() {}
    // Forwarded by the array delegate when someone sends them; the shell does not.
    virtual void onDidBecomeActive() {}
    virtual void onWillResignActive() {}
    virtual void onDidReceiveMemoryWarning() {}
    virtual void onWillTerminate() {}

    OrvelRenderingSurface* mainDisplaySurface() const { return m_MainDisplaySurface; }

private:
    OrvelRenderingSurface* m_MainDisplaySurface = nullptr;
};

/// Forwards every message to each element of its array that is a render delegate.
class RenderPluginArrayDelegate : public RenderPluginDelegate {
public:
    const std::vector<std::shared_ptr<NSObject>>& delegateArray() const { return m_DelegateArray; }
    void setDelegateArray(const std::vector<std::shared_ptr<NSObject>>& delegates) { m_DelegateArray = delegates; }

    void mainDisplayInited(OrvelRenderingSurface* surface) override;
    void onBeforeMainDisplaySurfaceRecreate(RenderingSurfaceParams* params) override;
    void onAfterMainDisplaySurfaceRecreate() override;
    void onOrientationChange(int orientation) override;
    void onFrameResolved() override;
    void onDidBecomeActive() override;
    void onWillResignActive() override;
    void onDidReceiveMemoryWarning() override;
    void onWillTerminate() override;

    /// Sends the message to every element; an element that is not a render delegate is
    /// reported as an assertion and skipped.
    template <class... Args, class... Values>
    void callSelectorOnArray(void (RenderPluginDelegate::*selector)(Args...), Values... values);

private:
    static bool ConformsOrReport(NSObject* element, RenderPluginDelegate*& delegate);
    std::vector<std::shared_ptr<NSObject>> m_DelegateArray;
};

/// Sends the message to the application controller's render delegate when one is set.
template <class... Args, class... Values>
void CallRenderDelegate(void (RenderPluginDelegate::*selector)(Args...), Values... values)
{
    if (RenderPluginDelegate* delegate = GetAppRenderDelegate())
        (delegate->*selector)(values...);
}

template <class... Args, class... Values>
void RenderPluginArrayDelegate::callSelectorOnArray(void (RenderPluginDelegate::*selector)(Args...), Values... values)
{
    // A copy: an element may change the array while it is called.
    std::vector<std::shared_ptr<NSObject>> elements = m_DelegateArray;
    for (const std::shared_ptr<NSObject>& element : elements) {
        RenderPluginDelegate* delegate = nullptr;
        if (ConformsOrReport(element.get(), delegate))
            (delegate->*selector)(values...);
    }
}
