// The X11 display, its one window titled "orvel-player" and the window's events: close, resize,
// the window's loss, the left mouse button and the Escape key. The window opens scaled down to the
// screen's work area where the picture is larger. A window destroyed by another client, or a
// connection the server dropped, is the window's loss: the player ends as when it is closed.
#include "Platform/UIKit/X11WindowSystem.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"

#include <EGL/eglext.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <cstring>

namespace {
// Xlib's default handlers end the process on the first error; the window system's errors (a
// request on a window another client destroyed) are logged instead, and a lost connection is
// noted for the next pump.
int LogXError(Display* display, XErrorEvent* error)
{
    char text[256] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    WarningString(FormatString("X11: %s (request %d)", text, int(error->request_code)).c_str());
    return 0;
}

int IgnoreXIOError(Display*)
{
    return 0;
}

// The root window's _NET_WORKAREA for the current desktop: the screen less the desktop's panels,
// where a window manager publishes it.
bool ReadWorkArea(Display* x, unsigned& width, unsigned& height)
{
    Window root = DefaultRootWindow(x);
    auto readCardinals = [&](const char* name, unsigned long& count) -> long* {
        Atom type = 0;
        int format = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        count = 0;
        if (XGetWindowProperty(x, root, XInternAtom(x, name, False), 0, 1024, False, XA_CARDINAL, &type, &format,
                               &count, &after, &data) != Success ||
            data == nullptr)
            return nullptr;
        if (type != XA_CARDINAL || format != 32) {
            XFree(data);
            count = 0;
            return nullptr;
        }
        return reinterpret_cast<long*>(data);
    };
    unsigned long desktop = 0, count = 0;
    if (long* current = readCardinals("_NET_CURRENT_DESKTOP", count)) {
        if (count > 0)
            desktop = static_cast<unsigned long>(current[0]);
        XFree(current);
    }
    long* area = readCardinals("_NET_WORKAREA", count);
    if (area == nullptr)
        return false;
    if (4 * desktop + 3 >= count)
        desktop = 0;
    const bool found = count >= 4 && area[4 * desktop + 2] > 0 && area[4 * desktop + 3] > 0;
    if (found) {
        width = static_cast<unsigned>(area[4 * desktop + 2]);
        height = static_cast<unsigned>(area[4 * desktop + 3]);
    }
    XFree(area);
    return found;
}

class X11WindowSystem : public GLWindowSystem {
public:
    EGLDisplay OpenDisplay() override
    {
        const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
        if (!GLPlatform::HasExtension(clientExtensions, "EGL_EXT_platform_x11") &&
            !GLPlatform::HasExtension(clientExtensions, "EGL_KHR_platform_x11"))
            return EGL_NO_DISPLAY;
        const char* name = std::getenv("DISPLAY");
        if (name == nullptr || *name == '\0')
            return EGL_NO_DISPLAY;
        m_Display = XOpenDisplay(nullptr);
        if (m_Display == nullptr)
            return EGL_NO_DISPLAY;
        m_ConnectionLost = false;
        XSetErrorHandler(LogXError);
        XSetIOErrorHandler(IgnoreXIOError);
        // Returning from this handler keeps the process: Xlib marks the display dead and its
        // calls return at once from then on.
        XSetIOErrorExitHandler(
            m_Display, [](Display*, void* system) { static_cast<X11WindowSystem*>(system)->m_ConnectionLost = true; },
            this);
        EGLDisplay display = GLPlatform::OpenPlatformDisplay(EGL_PLATFORM_X11_KHR, m_Display);
        if (display == EGL_NO_DISPLAY) {
            XCloseDisplay(m_Display);
            m_Display = nullptr;
        }
        return display;
    }

    EGLSurface CreateWindowSurface(EGLDisplay display, EGLConfig config, unsigned& width, unsigned& height) override
    {
        Display* x = m_Display;
        unsigned areaW = 0, areaH = 0;
        if (!ReadWorkArea(x, areaW, areaH)) {
            areaW = static_cast<unsigned>(DisplayWidth(x, DefaultScreen(x)));
            areaH = static_cast<unsigned>(DisplayHeight(x, DefaultScreen(x)));
        }
        const GLWindowSize size = GLPlatform::FitWindowToArea(width, height, areaW, areaH);
        width = size.width;
        height = size.height;
        EGLint visualID = 0;
        eglGetConfigAttrib(display, config, EGL_NATIVE_VISUAL_ID, &visualID);
        XVisualInfo visualTemplate;
        visualTemplate.visualid = static_cast<VisualID>(visualID);
        int visualCount = 0;
        XVisualInfo* visual = XGetVisualInfo(x, VisualIDMask, &visualTemplate, &visualCount);
        Window root = DefaultRootWindow(x);
        XSetWindowAttributes attributes;
        std::memset(&attributes, 0, sizeof(attributes));
        unsigned long mask = CWEventMask;
        attributes.event_mask =
            StructureNotifyMask | ButtonPressMask | ButtonReleaseMask | Button1MotionMask | KeyPressMask | KeyReleaseMask;
        int depth = CopyFromParent;
        Visual* xVisual = CopyFromParent;
        if (visual != nullptr) {
            attributes.colormap = XCreateColormap(x, root, visual->visual, AllocNone);
            mask |= CWColormap;
            depth = visual->depth;
            xVisual = visual->visual;
        }
        m_Window = XCreateWindow(x, root, 0, 0, width, height, 0, depth, InputOutput, xVisual, mask, &attributes);
        if (visual != nullptr)
            XFree(visual);
        XStoreName(x, m_Window, "orvel-player");
        // The size asked for is the one the window should keep when the manager places it.
        XSizeHints* hints = XAllocSizeHints();
        if (hints != nullptr) {
            hints->flags = PSize;
            hints->width = static_cast<int>(width);
            hints->height = static_cast<int>(height);
            XSetWMNormalHints(x, m_Window, hints);
            XFree(hints);
        }
        m_DeleteAtom = XInternAtom(x, "WM_DELETE_WINDOW", False);
        XSetWMProtocols(x, m_Window, &m_DeleteAtom, 1);
        // A key held down repeats its presses without releases in between.
        XkbSetDetectableAutoRepeat(x, True, nullptr);
        XMapWindow(x, m_Window);
        XFlush(x);
        return eglCreateWindowSurface(display, config, static_cast<EGLNativeWindowType>(m_Window), nullptr);
    }

    void PumpEvents(GLWindowEvents& events) override
    {
        Display* x = m_Display;
        while (!m_ConnectionLost && m_Window != 0 && XPending(x) > 0) {
            XEvent event;
            XNextEvent(x, &event);
            switch (event.type) {
            case DestroyNotify:
                if (event.xdestroywindow.window == m_Window)
                    m_Window = 0;
                break;
            case ClientMessage:
                if (static_cast<Atom>(event.xclient.data.l[0]) == m_DeleteAtom)
                    events.closeRequested = true;
                break;
            case ConfigureNotify:
                events.width = static_cast<unsigned>(event.xconfigure.width);
                events.height = static_cast<unsigned>(event.xconfigure.height);
                break;
            case ButtonPress:
            case ButtonRelease:
                if (event.xbutton.button == Button1)
                    events.input.push_back({event.type == ButtonPress ? GLWindowInputEvent::kPointerDown
                                                                      : GLWindowInputEvent::kPointerUp,
                                            event.xbutton.x, event.xbutton.y});
                break;
            case MotionNotify:
                events.input.push_back({GLWindowInputEvent::kPointerMove, event.xmotion.x, event.xmotion.y});
                break;
            case KeyPress:
            case KeyRelease:
                if (XLookupKeysym(&event.xkey, 0) == XK_Escape && (event.type == KeyRelease || !m_BackKeyDown)) {
                    m_BackKeyDown = event.type == KeyPress;
                    events.input.push_back({m_BackKeyDown ? GLWindowInputEvent::kBackKeyDown
                                                          : GLWindowInputEvent::kBackKeyUp,
                                            event.xkey.x, event.xkey.y});
                }
                break;
            default:
                break;
            }
        }
        if (m_ConnectionLost || m_Window == 0)
            events.destroyed = true;
    }

    void Close() override
    {
        if (m_Display != nullptr) {
            if (m_Window != 0 && !m_ConnectionLost)
                XDestroyWindow(m_Display, m_Window);
            XCloseDisplay(m_Display);
        }
        m_Display = nullptr;
        m_Window = 0;
        m_DeleteAtom = 0;
        m_BackKeyDown = false;
        m_ConnectionLost = false;
    }

private:
    Display* m_Display = nullptr;
    Window m_Window = 0;
    Atom m_DeleteAtom = 0;
    /// Presses that repeat while the key is held are not new presses.
    bool m_BackKeyDown = false;
    /// The server dropped the connection (a client killed it, or the server ended).
    bool m_ConnectionLost = false;
};
}

GLWindowSystem& GetX11WindowSystem()
{
    static X11WindowSystem* s_WindowSystem = new X11WindowSystem();
    return *s_WindowSystem;
}
