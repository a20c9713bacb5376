// The X11 display, its one window titled "orvel-player" and the window's close and resize events.
#include "Platform/UIKit/X11WindowSystem.h"

#include <EGL/eglext.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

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
        attributes.event_mask = StructureNotifyMask;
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
        XMapWindow(x, m_Window);
        XFlush(x);
        return eglCreateWindowSurface(display, config, static_cast<EGLNativeWindowType>(m_Window), nullptr);
    }

    void PumpEvents(unsigned& width, unsigned& height, bool& closeRequested) override
    {
        Display* x = m_Display;
        while (XPending(x) > 0) {
            XEvent event;
            XNextEvent(x, &event);
            if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == m_DeleteAtom)
                closeRequested = true;
            else if (event.type == ConfigureNotify) {
                width = static_cast<unsigned>(event.xconfigure.width);
                height = static_cast<unsigned>(event.xconfigure.height);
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
    }

private:
    Display* m_Display = nullptr;
    Window m_Window = 0;
    Atom m_DeleteAtom = 0;
};
}

GLWindowSystem& GetX11WindowSystem()
{
    static X11WindowSystem* s_WindowSystem = new X11WindowSystem();
    return *s_WindowSystem;
}
