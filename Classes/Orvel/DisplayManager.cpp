// Display connections and their views, contexts, surfaces and presents.
#include "Classes/Orvel/DisplayManager.h"

#include "Classes/OrvelAppController.h"
#include "Classes/Orvel/GLView.h"
#include "Classes/ShellAssert.h"
#include "Classes/UI/OrvelView.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"

#include <cmath>

namespace {
DisplayManager* s_Instance = nullptr;
const char* const kDisplayManagerSource = "Classes/Orvel/DisplayManager";
}

DisplayConnection::DisplayConnection(UIScreen* screen) : screen(screen)
{
    screenSize = CGSizeMake(screen->bounds().size.width * screen->scale(), screen->bounds().size.height * screen->scale());
    requestedRenderingSize = CGSizeMake(-1.0f, -1.0f);
}

DisplayConnection::~DisplayConnection()
{
    if (surface.context != nullptr) {
        DestroyAllRenderingSurfaces(&surface);
        delete surface.context;
        surface = OrvelRenderingSurface();
    }
    delete view;
    delete window;
}

GLView* DisplayConnection::glView() const
{
    return dynamic_cast<GLView*>(view);
}

void DisplayConnection::UpdateScreenSizeFromLayer()
{
    CGRect bounds = view->bounds();
    float scale = screen->scale();
    screenSize = CGSizeMake(std::round(bounds.size.width) * scale, std::round(bounds.size.height) * scale);
}

void DisplayConnection::createView(bool useForRendering, bool showRightAway)
{
    if (view != nullptr)
        return;
    window = new UIWindow(screen->bounds());
    window->setScreen(screen);
    if (screen == UIScreen::mainScreen()) {
        OrvelView* orvelView = GetAppController() != nullptr ? GetAppController()->initOrvelView() : nullptr;
        SHELL_ASSERT(orvelView != nullptr, "You MUST use OrvelView subclass as orvel view",
                     "-[DisplayConnection createView:showRightAway:]", kDisplayManagerSource);
        view = orvelView;
    } else if (useForRendering) {
        view = new GLView(screen->bounds());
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
    window->setHidden(!show);
    window->setScreen(show ? screen : nullptr);
}

void DisplayConnection::createContext(EAGLContext* shareContext)
{
    if (surface.context != nullptr || glView() == nullptr)
        return;
    surface.layer = glView()->layer();
    surface.context = CreateGLContext(shareContext);
}

void DisplayConnection::recreateSurface(const RenderingSurfaceParams& params)
{
    DisplayConnection* main = DisplayManager::Instance()->mainDisplay();
    createContext(main != nullptr && main != this ? main->surface.context : nullptr);
    if (surface.context == nullptr)
        return;
    UpdateScreenSizeFromLayer();
    RecreateRenderingSurface(&surface, params, static_cast<unsigned>(screenSize.width),
                             static_cast<unsigned>(screenSize.height));
}

void DisplayConnection::present()
{
    if (surface.context == nullptr)
        return;
    DisplayConnection* main = DisplayManager::Instance()->mainDisplay();
    PreparePresentRenderingSurface(&surface, main != nullptr ? main->surface.context : surface.context);
    {
        ContextCurrentScope scope(surface.context);
        glBindRenderbuffer(GL_RENDERBUFFER, surface.systemColorRB);
        surface.context->PresentRenderbuffer(GL_RENDERBUFFER);
    }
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
        requestedRenderingSize = CGSizeMake(static_cast<float>(surface.targetW), static_cast<float>(surface.targetH));
    }
}

void DisplayConnection::requestRenderingResolution(CGSize size)
{
    requestedRenderingSize = size;
    needRecreateSurface = true;
}

DisplayManager::DisplayManager()
{
    for (UIScreen* screen : UIScreen::screens())
        registerScreen(screen);
    if (m_Connections.empty())
        registerScreen(UIScreen::mainScreen());
    m_MainDisplay = display(UIScreen::mainScreen());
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
    m_Connections.push_back(std::unique_ptr<DisplayConnection>(new DisplayConnection(screen)));
}

DisplayConnection* DisplayManager::display(UIScreen* screen) const
{
    for (const auto& connection : m_Connections) {
        if (connection->screen == screen)
            return connection.get();
    }
    return nullptr;
}

void DisplayManager::updateDisplayListInOrvel()
{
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
