// The displays the engine draws to: the device's own screen and any external one. Each
// screen's connection holds a window, a view and the GL surface of that screen; the main
// display's view is the application controller's engine view, an external display's a GL
// view made when scripts first ask for it. The manager follows screens being connected and
// disconnected, presents the displays and tells the scripts which displays exist. A small C
// interface lets the engine's display bindings query and configure a display by its native
// screen pointer. Main thread only.
#pragma once

#include "Classes/Orvel/GlesHelper.h"
#include "Platform/UIKit/CGGeometry.h"

#include <memory>
#include <unordered_map>
#include <vector>

class GLView;
class GfxDevice;
class UIScreen;
class UIView;
class UIWindow;
struct NSNotification;

class DisplayConnection {
public:
    /// Takes the screen's preferred mode and the application-frame overscan compensation;
    /// no view, window or surface yet.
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
    /// Applied after the next present.
    void requestRenderingResolution(CGSize size);

    UIScreen* screen = nullptr;
    UIWindow* window = nullptr;
    UIView* view = nullptr;
    /// The layer's size in pixels.
    CGSize screenSize;
    OrvelRenderingSurface surface;
    bool needRecreateSurface = false;
    /// (-1, -1) when none.
    CGSize requestedRenderingSize;

private:
    GLView* glView() const;
    void UpdateScreenSizeFromLayer();
};

class DisplayManager {
public:
    /// Creates the instance; a second call reports an assertion and keeps the first.
    static void Initialize();
    /// The instance, created on first use.
    static DisplayManager* Instance();
    /// Tests: destroys the instance and its connections.
    static void Destroy();
    ~DisplayManager();

    DisplayConnection* mainDisplay() const { return m_MainDisplay; }
    size_t displayCount() const { return m_Connections.size(); }
    /// The screen's connection, or null; the pointer is only compared.
    DisplayConnection* display(const void* screen) const;
    bool displayAvailable(const void* screen) const { return display(screen) != nullptr; }

    /// Marks the scripts' displays-changed event for the next frame and hands the scripts the
    /// screens that have a connection, in the order of the screen list.
    void updateDisplayListInOrvel();
    /// The screens of the display list, in the order of the screen list.
    std::vector<UIScreen*> ConnectedScreens() const;
    void presentAll();
    /// The main display is presented from inside the frame.
    void presentAllButMain();

    void screenDidConnect(const NSNotification& notification);
    /// A display with a surface first lets cameras drawing to it fall back to the back buffer.
    void screenDidDisconnect(const NSNotification& notification);

private:
    DisplayManager();
    void registerScreen(UIScreen* screen);

    std::vector<std::unique_ptr<DisplayConnection>> m_Connections;
    /// The connections by screen pointer: every notification looks screens up, and a scan per
    /// lookup made many screens cost their number cubed.
    std::unordered_map<const void*, DisplayConnection*> m_ConnectionByScreen;
    DisplayConnection* m_MainDisplay = nullptr;
};

/// Set by the display list update; the frame that takes it calls the scripts' display event.
bool TakeDisplaysChangedFlag();

// The display C interface. Screens are native screen pointers from the scripts' display list;
// an unknown one is reported and answered with zeros.
int GetDisplayCount();
bool IsDisplayAvailable(const void* screen);
/// Makes the display's view when missing and, without a system framebuffer, its surface in the
/// player settings' formats; the main display's context is current again after.
void EnsureDisplayIsInited(DisplayConnection* connection);
void GetDisplaySystemResolution(const void* screen, int* width, int* height);
/// Either out pointer may be null.
void GetDisplayRenderBuffers(const void* screen, RenderSurfaceBase** color, RenderSurfaceBase** depth);
/// The main screen's size goes to the screen manager; another display's is applied after its
/// next present.
void SetDisplayRenderingResolution(const void* screen, int width, int height);
/// Displays need no activation here: does nothing and answers 0.
int ActivateDisplay(const void* screen);
/// The engine's resolution request for the main display, applied at the next tick.
void RequestResolutionFromShell(int width, int height);
/// Waits for the GPU, then every camera drawing to one of the two surfaces gets the back buffer.
void DisplayDisconnectedFromShell(RenderSurfaceBase* color, RenderSurfaceBase* depth);

/// Makes the main display's engine buffers the device's render target.
void SetRenderTargetToMainDisplay();
/// The device factory: creates the main display's context and the device of its API, and
/// routes the device's present to the application controller.
GfxDevice* CreateGfxDevice();
/// Makes the current graphics device through the shell's device factory (with the shell's
/// memory query for the capabilities); false when none could be made.
bool InitializeShellGfxDevice();
/// The rendering size the player settings' "targetResolution" gives on the main display.
void GetTargetResolutionSize(int& width, int& height);

/// The rendering core's reset of the cameras that draw to a display's surfaces.
typedef void (*CameraTargetResetFunction)(RenderSurfaceBase* color, RenderSurfaceBase* depth);
/// Installed by the rendering core; null (the default) while no cameras exist.
void SetCameraTargetResetFunction(CameraTargetResetFunction reset);
