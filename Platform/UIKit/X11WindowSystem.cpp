// The X11 display, its one window titled "orvel-player" and the window's events: close, resize,
// the left mouse button and the Escape key.
#include "Platform/UIKit/X11WindowSystem.h"

#include <EGL/eglext.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdlib>
#include <cstring>

namespace {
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
        EGLDisplay display = GLPlatform::OpenPlatformDisplay(EGL_PLATFORM_X11_KHR, m_Display);
        if (display == EGL_NO_DISPLAY) {
            XCloseDisplay(m_Display);
            m_Display = nullptr;
        }
        return display;
    }

    EGLSurface CreateWindowSurface(EGLDisplay display, EGLConfig config, unsigned width, unsigned height) override
    {
        Display* x = m_Display;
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
        while (XPending(x) > 0) {
            XEvent event;
            XNextEvent(x, &event);
            switch (event.type) {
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
    }

    void Close() override
    {
        if (m_Display != nullptr) {
            if (m_Window != 0)
                XDestroyWindow(m_Display, m_Window);
            XCloseDisplay(m_Display);
        }
        m_Display = nullptr;
        m_Window = 0;
        m_DeleteAtom = 0;
        m_BackKeyDown = false;
    }

private:
    Display* m_Display = nullptr;
    Window m_Window = 0;
    Atom m_DeleteAtom = 0;
    /// Presses that repeat while the key is held are not new presses.
    bool m_BackKeyDown = false;
};
}

GLWindowSystem& GetX11WindowSystem()
{
    static X11WindowSystem* s_WindowSystem = new X11WindowSystem();
    return *s_WindowSystem;
}
