// Display connections and their views, contexts, surfaces and presents; the manager's screen
// notifications and display list; the display C interface.
#include "Classes/Orvel/DisplayManager.h"

#include "Classes/Orvel/AppControllerInterface.h"
#include "Classes/Orvel/DeviceInfo.h"
#include "Classes/Orvel/GLView.h"
#include "Classes/Orvel/OSQueries.h"
#include "Classes/Orvel/ScreenManagerIPhone.h"
#include "Classes/PluginBase/OrvelFrameStats.h"
#include "Classes/ShellAssert.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/GfxDevice/GLES/InterimGLESDevice.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerSettings.h"

#include <algorithm>
#include <cmath>

namespace {
// The one manager, created by Initialize() or by the first Instance() call, whichever comes first,
// and freed by Destroy(). Code below reaches it through Instance(), so even a plain query such as
// GetDisplayCount() creates it, with its screen scan and notification observers, when nothing else
// has.
DisplayManager* s_Instance = nullptr;
// Raised by updateDisplayListInOrvel() and lowered by TakeDisplaysChangedFlag(). It is a flag and
// not a count, so three screen changes before it is taken are seen as one.
bool s_DisplaysChanged = false;

// The cameras that drew to a disconnected display's surfaces get the back buffer, and the render
// manager's window follows the main display again.
void ResetCamerasOfDisplay(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // Without a render manager there are no cameras to redirect, so a display may go before one
    // exists.
    RenderManager* manager = GetRenderManagerOrNull();
    if (manager == nullptr)
        return;
    // The rectangle has the screen manager's size, not that of the lost display, because the
    // redirected cameras now draw to the main one.
    const ScreenManagerIPhone& screen = GetScreenManagerIPhone();
    manager->ResetCamerasDrawingTo(color, depth,
                                   Rectf(0.0f, 0.0f, float(screen.GetWidth()), float(screen.GetHeight())));
}

// Starts as ResetCamerasOfDisplay, so a disconnect works without any installation.
// SetCameraTargetResetFunction() can replace it, and null switches the reset off.
CameraTargetResetFunction s_CameraTargetReset = ResetCamerasOfDisplay;

// The device's present: the player loop's timings of the frame and the device's draw counts go
// to the application controller.
void PresentDeviceFrame(const GfxDeviceStats& deviceStats)
{
    const FrameProfileStats& profile = GetFrameProfileStats();
    // Lives on this stack frame and goes out by address, so a receiver that wants the numbers
    // after the call has to copy them.
    OrvelFrameStats stats;
    stats.fixedBehaviourUpdateTime = profile.fixedBehaviourUpdateTime;
    stats.physicsTime = profile.physicsTime;
    stats.behaviourUpdateTime = profile.behaviourUpdateTime;
    stats.delayedCallTime = profile.delayedCallTime;
    stats.skinningTime = profile.skinningTime;
    stats.animationTime = profile.animationTime;
    stats.renderTime = profile.renderTime;
    stats.fixedUpdateCount = profile.fixedUpdateCount;
    stats.drawCalls = static_cast<uint32_t>(deviceStats.counters.drawCalls);
    stats.triangles = static_cast<uint32_t>(deviceStats.counters.triangles);
    stats.vertices = static_cast<uint32_t>(deviceStats.counters.vertices);
    stats.clears = static_cast<uint32_t>(deviceStats.counters.clears);
    NotifyShellPresent(&stats);
}
const char* const kDisplayManagerSource = "Classes/Orvel/DisplayManager";

// The display of a native screen pointer from the scripts; an unknown pointer is reported.
DisplayConnection* FindDisplayForScript(const void* screen, const char* function)
{
    // The pointer comes from scripts and may name a screen that has since gone, so it is only
    // looked up as a key. Callers have to handle the null that follows the error message.
    DisplayConnection* connection = DisplayManager::Instance()->display(screen);
    if (connection == nullptr)
        ErrorString(FormatString("%s: no display is connected for screen %p", function, screen).c_str());
    return connection;
}

// A managed array of native-pointer elements holding the screens.
ScriptingArrayPtr MakeScreenArray(const std::vector<UIScreen*>& screens)
{
    // No managed array can be allocated without a current domain; the null result makes
    // updateDisplayListInOrvel() skip the script call.
    MonoDomain* domain = mono_domain_get();
    if (domain == nullptr)
        return nullptr;
    // The elements are as wide as a pointer, so each UIScreen* is stored unchanged and scripts can
    // hand the same value back as the `screen` argument of the display functions.
    ScriptingArrayPtr array = mono_array_new(domain, mono_get_intptr_class(), screens.size());
    for (size_t i = 0; i < screens.size(); ++i)
        SetScriptingArrayElement<void*>(array, static_cast<int>(i), screens[i]);
    return array;
}
}

DisplayConnection::DisplayConnection(UIScreen* screen) : screen(screen)
{
    // The mode is set before screenSize is read from it. That first size is the mode's;
    // createView() and recreateSurface() later replace it with the size of the view in pixels.
    screen->setCurrentMode(screen->preferredMode());
    screen->setOverscanCompensation(UIScreenOverscanCompensationInsetApplicationFrame);
    screenSize = screen->currentMode().size;
    requestedRenderingSize = CGSizeMake(-1.0f, -1.0f);
}

DisplayConnection::~DisplayConnection()
{
    // GL objects belong to their context, so the surfaces are destroyed while it still exists.
    // Resetting the struct leaves no pointer to the deleted context for the rest of the teardown.
    if (surface.context != nullptr) {
        DestroyAllRenderingSurfaces(&surface);
        delete surface.context;
        surface = OrvelRenderingSurface();
    }
    delete view;
    delete window;
}

// Null for a missing view as well as for a plain UIView, which createView(false) makes on an
// external screen. createContext() relies on this to skip views that have no GL layer.
GLView* DisplayConnection::glView() const
{
    return dynamic_cast<GLView*>(view);
}

void DisplayConnection::UpdateScreenSizeFromLayer()
{
    // Points are rounded first and scaled afterwards: a width of 319.6 points at scale 2 gives 320
    // x 2 = 640 pixels, where scaling before rounding would give 639. The view must exist.
    CGRect bounds = view->bounds();
    float scale = screen->scale();
    screenSize = CGSizeMake(std::round(bounds.size.width) * scale, std::round(bounds.size.height) * scale);
}

void DisplayConnection::createView(bool useForRendering, bool showRightAway)
{
    // Makes repeated calls harmless, and means that both parameters count only in the call that
    // makes the view.
    if (view != nullptr)
        return;
    window = new UIWindow(screen->bounds());
    window->setScreen(screen);
    // On the main screen the application controller supplies the view and `useForRendering` has no
    // effect.
    if (screen == UIScreen::mainScreen()) {
        AppControllerInterface* controller = GetAppControllerInterface();
        UIView* orvelView = controller != nullptr ? controller->createEngineView() : nullptr;
        SHELL_ASSERT(orvelView != nullptr, "You MUST use OrvelView subclass as orvel view",
                     "-[DisplayConnection createView:showRightAway:]", kDisplayManagerSource);
        view = orvelView;
    } else if (useForRendering) {
        view = new GLView(screen->bounds());
        // GLView forwards the scale to its layer, so the drawable has the screen's pixel density
        // and agrees with the size that UpdateScreenSizeFromLayer() works out.
        view->setContentScaleFactor(screen->scale());
    } else {
        view = new UIView(screen->bounds());
        view->setContentScaleFactor(screen->scale());
    }
    if (view == nullptr)
        return;
    if (showRightAway) {
        window->addSubview(view);
        window->makeKeyAndVisible();
    }
    UpdateScreenSizeFromLayer();
}

void DisplayConnection::shouldShowWindow(bool show)
{
    if (window == nullptr)
        return;
    // Hiding also detaches the window from its screen and showing attaches it again. The `screen`
    // member keeps its value throughout, so the two can alternate.
    window->setHidden(!show);
    window->setScreen(show ? screen : nullptr);
}

void DisplayConnection::createContext(EAGLContext* shareContext)
{
    // An existing context is kept, whatever `shareContext` is passed now. Without a GL view there
    // is no layer to draw to and the context stays null, which recreateSurface() tests for.
    if (surface.context != nullptr || glView() == nullptr)
        return;
    surface.layer = glView()->layer();
    surface.context = CreateGLContext(shareContext);
}

void DisplayConnection::recreateSurface(const RenderingSurfaceParams& params)
{
    DisplayConnection* main = DisplayManager::Instance()->mainDisplay();
    // An external display shares with the main display's context, so that GL objects made in one
    // can be used in the other. The main display cannot share with itself and passes null. If the
    // main context does not exist yet, the new one shares with nothing, so the main display should
    // be set up first.
    createContext(main != nullptr && main != this ? main->surface.context : nullptr);
    if (surface.context == nullptr)
        return;
    // A context is only made for a GL view, so the view can be read here. The size is taken anew
    // because bounds or scale may have changed since the last surface.
    UpdateScreenSizeFromLayer();
    RecreateRenderingSurface(&surface, params, static_cast<unsigned>(screenSize.width),
                             static_cast<unsigned>(screenSize.height));
}

void DisplayConnection::present()
{
    if (surface.context == nullptr)
        return;
    DisplayConnection* main = DisplayManager::Instance()->mainDisplay();
    // Comes before the present because the system colour buffer has to hold the finished image by
    // then.
    PreparePresentRenderingSurface(&surface, main != nullptr ? main->surface.context : surface.context);
    {
        // Presenting acts on the renderbuffer bound in the current context, so this surface's
        // context is made current and its colour buffer bound first. The braces end the scope
        // before a rebuild starts below.
        ContextCurrentScope scope(surface.context);
        glBindRenderbuffer(GL_RENDERBUFFER, surface.systemColorRB);
        surface.context->PresentRenderbuffer(GL_RENDERBUFFER);
    }
    // A rebuild waits until the finished frame has been presented, so it does not replace buffers
    // that frame still needs. Only the rendering size changes: sample count, formats and texture
    // cache use are copied from the present surface.
    if (needRecreateSurface) {
        RenderingSurfaceParams params;
        params.msaaSampleCount = surface.msaaSamples;
        params.renderW = static_cast<int>(requestedRenderingSize.width);
        params.renderH = static_cast<int>(requestedRenderingSize.height);
        params.use32bitColor = surface.use32bitColor;
        params.use24bitDepth = surface.use24bitDepth;
        params.useCVTextureCache = surface.cvTextureCacheTexture != nullptr;
        recreateSurface(params);
        needRecreateSurface = false;
        // Records the target size of the new surface, which need not equal the size that was asked
        // for.
        requestedRenderingSize = CGSizeMake(static_cast<float>(surface.targetW), static_cast<float>(surface.targetH));
    }
}

void DisplayConnection::requestRenderingResolution(CGSize size)
{
    // Only noted here; present() does the work. Requests do not queue up: 800 x 600 followed by
    // 1024 x 768 before a present gives one rebuild, at 1024 x 768.
    requestedRenderingSize = size;
    needRecreateSurface = true;
}

DisplayManager::DisplayManager()
{
    // The handlers capture `this`, so the destructor has to remove them. Nothing run by this
    // constructor may call Instance(): s_Instance is assigned only after the constructor returns,
    // and a nested call would build another manager.
    NSNotificationCenter& center = NSNotificationCenter::defaultCenter();
    center.addObserver(
        this, [this](const NSNotification& notification) { screenDidConnect(notification); },
        UIScreenDidConnectNotification, nullptr);
    center.addObserver(
        this, [this](const NSNotification& notification) { screenDidDisconnect(notification); },
        UIScreenDidDisconnectNotification, nullptr);
    m_Connections.reserve(1);
    for (UIScreen* screen : UIScreen::screens())
        registerScreen(screen);
    // With an empty screen list the main screen is registered on its own, so that the lookup below
    // finds a main display.
    if (m_Connections.empty())
        registerScreen(UIScreen::mainScreen());
    // A plain pointer to a connection owned by m_Connections. It stays valid because
    // screenDidDisconnect() leaves the main display alone, and because a growing vector moves the
    // unique_ptrs, not the connections.
    m_MainDisplay = display(UIScreen::mainScreen());
}

DisplayManager::~DisplayManager()
{
    // A screen notification after Destroy() would otherwise call into a deleted manager.
    NSNotificationCenter::defaultCenter().removeObserver(this);
}

void DisplayManager::Initialize()
{
    SHELL_ASSERT(s_Instance == nullptr, "[DisplayManager Initialize] called after creating handler",
                 "+[DisplayManager Initialize]", kDisplayManagerSource);
    if (s_Instance == nullptr)
        s_Instance = new DisplayManager();
}

DisplayManager* DisplayManager::Instance()
{
    if (s_Instance == nullptr)
        s_Instance = new DisplayManager();
    return s_Instance;
}

void DisplayManager::Destroy()
{
    delete s_Instance;
    s_Instance = nullptr;
}

void DisplayManager::registerScreen(UIScreen* screen)
{
    // A connect notification may name a screen the constructor has already listed. Ignoring it
    // keeps the existing connection, together with its view and surface.
    if (display(screen) != nullptr)
        return;
    m_Connections.push_back(std::unique_ptr<DisplayConnection>(new DisplayConnection(screen)));
    // The vector owns the connection and the map only points to it, so both must change together,
    // here and in screenDidDisconnect().
    m_ConnectionByScreen[screen] = m_Connections.back().get();
}

DisplayConnection* DisplayManager::display(const void* screen) const
{
    auto found = m_ConnectionByScreen.find(screen);
    return found != m_ConnectionByScreen.end() ? found->second : nullptr;
}

std::vector<UIScreen*> DisplayManager::ConnectedScreens() const
{
    std::vector<UIScreen*> screens;
    for (UIScreen* screen : UIScreen::screens()) {
        if (display(screen) != nullptr)
            screens.push_back(screen);
    }
    return screens;
}

void DisplayManager::updateDisplayListInOrvel()
{
    // Raised before the early returns below, so the displays-changed event is still due when the
    // scripts cannot be called yet.
    s_DisplaysChanged = true;
    ScriptingManager* manager = FindScriptingManager();
    ScriptingMethodPtr recreate = manager != nullptr ? manager->GetCommonClasses().recreateDisplayList : nullptr;
    if (recreate == nullptr)
        return;
    ScriptingArrayPtr array = MakeScreenArray(ConnectedScreens());
    if (array == nullptr)
        return;
    ScriptingInvocation invocation(recreate);
    invocation.arguments.AddArray(array);
    invocation.InvokeSimple();
}

void DisplayManager::presentAll()
{
    for (const auto& connection : m_Connections)
        connection->present();
}

void DisplayManager::presentAllButMain()
{
    for (const auto& connection : m_Connections) {
        if (connection.get() != m_MainDisplay)
            connection->present();
    }
}

void DisplayManager::screenDidConnect(const NSNotification& notification)
{
    // These handlers are registered for screen notifications only, so the object is taken to be a
    // UIScreen. Const is cast away because the new connection sets the screen's mode.
    registerScreen(static_cast<UIScreen*>(const_cast<void*>(notification.object)));
    updateDisplayListInOrvel();
}

void DisplayManager::screenDidDisconnect(const NSNotification& notification)
{
    DisplayConnection* connection = display(notification.object);
    // The main screen never goes: the engine draws to it and the shell keeps its display.
    if (connection != nullptr && connection != m_MainDisplay) {
        // Cameras must let go of the two engine buffers while these still exist, since erasing the
        // connection below destroys them. Without a system framebuffer no surface has been built,
        // and the step is skipped.
        if (connection->surface.systemFB != 0)
            DisplayDisconnectedFromShell(connection->surface.orvelColorBuffer, connection->surface.orvelDepthBuffer);
        // The map's plain pointer goes before its owner, so no lookup can return a deleted
        // connection. The search below finds its element because registerScreen() fills both
        // containers.
        m_ConnectionByScreen.erase(notification.object);
        m_Connections.erase(std::find_if(m_Connections.begin(), m_Connections.end(),
                                         [connection](const std::unique_ptr<DisplayConnection>& candidate) {
                                             return candidate.get() == connection;
                                         }));
    }
    // Runs for an unknown screen and for the main one too, so the scripts get the current list
    // after each disconnect notification.
    updateDisplayListInOrvel();
}

bool TakeDisplaysChangedFlag()
{
    // Reading lowers the flag, so a second call returns false until the display list is updated
    // again.
    bool changed = s_DisplaysChanged;
    s_DisplaysChanged = false;
    return changed;
}

int GetDisplayCount()
{
    return static_cast<int>(DisplayManager::Instance()->displayCount());
}

bool IsDisplayAvailable(const void* screen)
{
    return DisplayManager::Instance()->displayAvailable(screen);
}

void EnsureDisplayIsInited(DisplayConnection* connection)
{
    if (connection == nullptr)
        return;
    // The view comes first because recreateSurface() can make a context only for a GL view.
    if (connection->view == nullptr)
        connection->createView(true);
    // Zero means that no surface has been built. Once there is one, later calls leave it and any
    // rendering size set for it alone.
    if (connection->surface.systemFB == 0) {
        const PlayerSettings& settings = GetPlayerSettings();
        RenderingSurfaceParams params;
        params.msaaSampleCount = 0;
        params.renderW = -1;
        params.renderH = -1;
        params.use32bitColor = settings.use32BitDisplayBuffer;
        params.use24bitDepth = settings.use24BitDepthBuffer;
        params.useCVTextureCache = false;
        connection->recreateSurface(params);
    }
    // Setting up an external display can leave its context current. The engine draws through the
    // main one, so context and render target are put back even when nothing had to be built.
    DisplayConnection* main = DisplayManager::Instance()->mainDisplay();
    if (main != nullptr && main->surface.context != nullptr)
        EAGLContext::SetCurrentContext(main->surface.context);
    SetRenderTargetToMainDisplay();
}

void GetDisplaySystemResolution(const void* screen, int* width, int* height)
{
    DisplayConnection* connection = FindDisplayForScript(screen, "GetDisplaySystemResolution");
    EnsureDisplayIsInited(connection);
    if (width != nullptr)
        *width = connection != nullptr ? static_cast<int>(connection->surface.systemW) : 0;
    if (height != nullptr)
        *height = connection != nullptr ? static_cast<int>(connection->surface.systemH) : 0;
}

void GetDisplayRenderBuffers(const void* screen, RenderSurfaceBase** color, RenderSurfaceBase** depth)
{
    DisplayConnection* connection = FindDisplayForScript(screen, "GetDisplayRenderBuffers");
    // The buffers exist only once the surface does, so this query may build the display's view,
    // context and surface on the way.
    EnsureDisplayIsInited(connection);
    if (color != nullptr)
        *color = connection != nullptr ? connection->surface.orvelColorBuffer : nullptr;
    if (depth != nullptr)
        *depth = connection != nullptr ? connection->surface.orvelDepthBuffer : nullptr;
}

void SetDisplayRenderingResolution(const void* screen, int width, int height)
{
    DisplayConnection* connection = FindDisplayForScript(screen, "SetDisplayRenderingResolution");
    if (connection == nullptr)
        return;
    // Done first so that there is a surface whose formats present() can copy when it applies the
    // new size.
    EnsureDisplayIsInited(connection);
    if (connection == DisplayManager::Instance()->mainDisplay())
        RequestResolutionFromShell(width, height);
    else
        connection->requestRenderingResolution(CGSizeMake(static_cast<float>(width), static_cast<float>(height)));
}

int ActivateDisplay(const void* screen)
{
    return 0;
}

void RequestResolutionFromShell(int width, int height)
{
    GetScreenManagerIPhone().RequestResolution(width, height, true, -1);
}

void DisplayDisconnectedFromShell(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // glFinish needs a current context. The wait lets the GPU finish with the surfaces before the
    // caller destroys them.
    if (EAGLContext::GetCurrentContext() != nullptr)
        glFinish();
    if (s_CameraTargetReset != nullptr)
        s_CameraTargetReset(color, depth);
}

void SetCameraTargetResetFunction(CameraTargetResetFunction reset)
{
    s_CameraTargetReset = reset;
}

void SetRenderTargetToMainDisplay()
{
    GfxDevice* device = GetGfxDevice();
    DisplayConnection* main = DisplayManager::Instance()->mainDisplay();
    if (device == nullptr || main == nullptr)
        return;
    RenderSurfaceBase* color = main->surface.orvelColorBuffer;
    device->SetBackBufferColorSurface(color);
    device->SetBackBufferDepthSurface(main->surface.orvelDepthBuffer);
    device->SetRenderTargets(1, &color, main->surface.orvelDepthBuffer);
}

GfxDevice* CreateGfxDevice()
{
    DisplayConnection* main = DisplayManager::Instance()->mainDisplay();
    int width = 0, height = 0;
    GetTargetResolutionSize(width, height);
    PrintToConsole("Requesting Resolution: %ux%u\n", static_cast<unsigned>(width), static_cast<unsigned>(height));
    // The request takes effect at a later tick, so the window rectangle below uses the computed
    // width and height instead of asking the screen manager for its size.
    GetScreenManagerIPhone().RequestResolution(width, height, true, -1);

    // The main display's view has to be a GL view by now; otherwise createContext() does nothing
    // and the context is still null in the steps that follow.
    main->createContext(nullptr);
    EAGLContext::SetCurrentContext(main->surface.context);
    if (RenderManager* manager = GetRenderManagerOrNull())
        manager->SetWindowRect(Rectf(0.0f, 0.0f, float(width), float(height)));
    SetGfxPresentCallback(PresentDeviceFrame);
    return CreateGLESDevice(ContextApi(&main->surface), GetPhysicalMemoryMB());
}

bool InitializeShellGfxDevice()
{
    // The factory and the queries are installed before InitializeGfxDevice(), which makes the
    // device through them.
    SetGfxDeviceFactory(CreateGfxDevice);
    SetSystemMemoryQuery(GetPhysicalMemoryMB);
    GfxPlatformQueries platform;
    platform.deviceGeneration = GetDeviceGeneration;
    platform.systemVersionInRange = IsSystemVersionInRange;
    SetGfxPlatformQueries(platform);
    return InitializeGfxDevice();
}

void GetTargetResolutionSize(int& width, int& height)
{
    // Both stay 0 when there is no main display, and the calculation below is then given a 0 x 0
    // screen.
    int screenWidth = 0;
    int screenHeight = 0;
    DisplayManager* displays = DisplayManager::Instance();
    if (displays != nullptr && displays->mainDisplay() != nullptr) {
        screenWidth = static_cast<int>(displays->mainDisplay()->screenSize.width);
        screenHeight = static_cast<int>(displays->mainDisplay()->screenSize.height);
    }
    GetTargetResolutionSizeFor(GetTargetResolutionSetting(), GetDeviceGeneration(), screenWidth, screenHeight, width,
                               height);
}
