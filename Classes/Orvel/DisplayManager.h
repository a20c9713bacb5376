// The displays the engine draws to: each screen's connection holds a window, a view and the
// GL surface of that screen. This is the device's own screen; the main display's view is
// the application controller's engine view. Main thread only.
#pragma once

#include "Classes/Orvel/GlesHelper.h"
#include "Platform/UIKit/CGGeometry.h"

#include <memory>
#include <vector>

class UIScreen;
class UIView;
class UIWindow;
class GLView;

class DisplayConnection {
public:
    explicit DisplayConnection(UIScreen* screen);
    /// Destroys the GL surface and the context, then the view and the window.
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    void createView(bool useForRendering, bool showRightAway = true);
    void shouldShowWindow(bool show);
    /// Makes the surface's context (sharing with `shareContext`) unless it has one.
    void createContext(EAGLContext* shareContext);
    /// Creates the context when missing, re-reads the layer's pixel size and applies `params`.
    void recreateSurface(const RenderingSurfaceParams& params);
    /// Resolves and presents the system colour buffer; applies a pending rendering size after.
    void present();
    void requestRenderingResolution(CGSize size);

    UIScreen* screen = nullptr;
    UIWindow* window = nullptr;
    UIView* view = nullptr;
    CGSize screenSize;
    OrvelRenderingSurface surface;
    bool needRecreateSurface = false;
    CGSize requestedRenderingSize;

private:
    GLView* glView() const;
    void UpdateScreenSizeFromLayer();
};

class DisplayManager {
public:
    /// Creates the instance; a second call reports an assertion and keeps the first.
    static void Initialize();
    static DisplayManager* Instance();
    /// Tests: destroys the instance and its connections.
    static void Destroy();

    DisplayConnection* mainDisplay() const { return m_MainDisplay; }
    size_t displayCount() const { return m_Connections.size(); }
    DisplayConnection* display(UIScreen* screen) const;
    bool displayAvailable(UIScreen* screen) const { return display(screen) != nullptr; }

    /// Tells the scripts which displays exist (nothing to tell before scripts run).
    void updateDisplayListInOrvel();
    void presentAll();
    void presentAllButMain();

private:
    DisplayManager();
    void registerScreen(UIScreen* screen);

    std::vector<std::unique_ptr<DisplayConnection>> m_Connections;
    DisplayConnection* m_MainDisplay = nullptr;
};
