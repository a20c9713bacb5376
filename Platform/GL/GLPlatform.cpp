// The process's EGL display on Mesa: surfaceless (llvmpipe) or device platform when headless,
// the installed window system's platform with one window when frames are to be shown and a
// display is present.
#include "Platform/GL/GLPlatform.h"

#include "Platform/GL/GLES.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"

#include <EGL/eglext.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace GLPlatform {
namespace {
// The configuration and the installed window system stand outside PlatformState, so the reset in
// Shutdown leaves them in place for the next Initialize.
GLPlatformConfig s_Config;
GLWindowSystem* s_WindowSystem = nullptr;

// What one run from Initialize to Shutdown gathers. Shutdown assigns a fresh object, so each
// default here must mean "not opened yet".
struct PlatformState {
    bool initialized = false;
    // Makes a failure stick: later Initialize calls return false without trying or reporting
    // again, until Shutdown clears it.
    bool failed = false;
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    // Whether `config` can back OpenGL ES 3 contexts; false when just an ES 2 config was found.
    bool es3Config = false;
    bool surfaceless = false;
    EGLSurface fallbackSurface = EGL_NO_SURFACE;

    GLWindowSystem* windowSystem = nullptr;  ///< the one whose display is open
    // Set before the window is tried, so a failed creation is not repeated at each present.
    bool windowCreated = false;
    EGLSurface windowSurface = EGL_NO_SURFACE;
    // Lives on between pumps: the size, the flags and input nobody has taken yet collect here.
    GLWindowEvents windowEvents;
    /// The size of the picture last shown; 0 before the first.
    unsigned pictureWidth = 0;
    unsigned pictureHeight = 0;
};
/// Input kept for the shell at most; older input is dropped first.
const size_t kMaxPendingWindowInput = 4096;
PlatformState s_State;
}

// Finds the name as a substring and accepts it only between spaces or the list's ends:
// "EGL_KHR_fence" in "EGL_KHR_fence_sync" is followed by '_' and so is passed over. A null list
// names nothing.
bool HasExtension(const char* list, const char* name)
{
    if (list == nullptr)
        return false;
    size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + length, name)) {
        // The character before the match is read only when the match is not at the list's start.
        bool startsWord = at == list || at[-1] == ' ';
        bool endsWord = at[length] == '\0' || at[length] == ' ';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

// Looks the entry point up at run time because it belongs to an EGL extension. A display that
// fails eglInitialize is given back as EGL_NO_DISPLAY, so callers have one value to test.
EGLDisplay OpenPlatformDisplay(EGLenum platform, void* nativeDisplay)
{
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr)
        return EGL_NO_DISPLAY;
    EGLDisplay display = getPlatformDisplay(platform, nativeDisplay, nullptr);
    if (display != EGL_NO_DISPLAY && !eglInitialize(display, nullptr, nullptr))
        return EGL_NO_DISPLAY;
    return display;
}

namespace {
// Takes the first of up to eight devices, in the order EGL lists them, whose display initialises.
EGLDisplay OpenDevicePlatformDisplay()
{
    auto queryDevices = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
    if (queryDevices == nullptr)
        return EGL_NO_DISPLAY;
    EGLDeviceEXT devices[8];
    EGLint count = 0;
    if (!queryDevices(8, devices, &count))
        return EGL_NO_DISPLAY;
    for (EGLint i = 0; i < count; ++i) {
        EGLDisplay display = OpenPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[i]);
        if (display != EGL_NO_DISPLAY)
            return display;
    }
    return EGL_NO_DISPLAY;
}

// Each step runs only while no display has been found, from the surfaceless platform through the
// devices to the default display.
EGLDisplay OpenHeadlessDisplay()
{
    // Without a display this asks for the client extensions, which may be null; HasExtension then
    // finds nothing and the default display is tried.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    EGLDisplay display = EGL_NO_DISPLAY;
    if (HasExtension(clientExtensions, "EGL_MESA_platform_surfaceless"))
        display = OpenPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY && HasExtension(clientExtensions, "EGL_EXT_platform_device"))
        display = OpenDevicePlatformDisplay();
    if (display == EGL_NO_DISPLAY) {
        display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        // This display did not come through OpenPlatformDisplay, so it has to be initialised here.
        if (display != EGL_NO_DISPLAY && !eglInitialize(display, nullptr, nullptr))
            display = EGL_NO_DISPLAY;
    }
    return display;
}

// Stores the first matching config in s_State. eglChooseConfig also succeeds when nothing matches,
// so the count has to be tested too.
bool ChooseConfig(EGLint renderableBits, EGLint surfaceBits)
{
    const EGLint attributes[] = {EGL_SURFACE_TYPE, surfaceBits,  EGL_RENDERABLE_TYPE, renderableBits,
                                 EGL_RED_SIZE,     8,            EGL_GREEN_SIZE,      8,
                                 EGL_BLUE_SIZE,    8,            EGL_ALPHA_SIZE,      8,
                                 EGL_DEPTH_SIZE,   24,           EGL_STENCIL_SIZE,    8,
                                 EGL_NONE};
    EGLint count = 0;
    return eglChooseConfig(s_State.display, attributes, &s_State.config, 1, &count) && count > 0;
}

// Prefers a config that serves both ES 2 and ES 3, then settles for ES 2; es3Config keeps the
// outcome for IsApiSupported.
bool ChooseAnyConfig(EGLint surfaceBits)
{
    if (ChooseConfig(EGL_OPENGL_ES2_BIT | EGL_OPENGL_ES3_BIT_KHR, surfaceBits)) {
        s_State.es3Config = true;
        return true;
    }
    s_State.es3Config = false;
    return ChooseConfig(EGL_OPENGL_ES2_BIT, surfaceBits);
}

// eglGetError returns and resets the error of the latest EGL call, so this has to run before
// another EGL call is made.
void ReportFailure(const char* what)
{
    ErrorString(FormatString("GL platform: %s (EGL error 0x%04X)", what, eglGetError()).c_str());
}
}

void SetWindowSystem(GLWindowSystem* windowSystem)
{
    s_WindowSystem = windowSystem;
}

void Configure(const GLPlatformConfig& config)
{
    s_Config = config;
}

const GLPlatformConfig& GetConfiguration()
{
    return s_Config;
}

// Tries the window system first and goes on headless when it gives no display. The config comes
// after the display, because the surface types it needs depend on whether a window is possible.
bool Initialize()
{
    if (s_State.initialized)
        return true;
    if (s_State.failed)
        return false;

    if (s_Config.window && s_WindowSystem != nullptr) {
        s_State.display = s_WindowSystem->OpenDisplay();
        if (s_State.display != EGL_NO_DISPLAY)
            s_State.windowSystem = s_WindowSystem;
    }
    if (s_Config.window && s_State.windowSystem == nullptr) {
        // DISPLAY only picks the wording of the message; the fallback to headless is already
        // decided.
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0')
            PrintToConsole("No window: DISPLAY is not set, so the run is headless\n");
        else
            PrintToConsole("No window: the display \"%s\" cannot be opened, so the run is headless\n", display);
    }
    if (s_State.display == EGL_NO_DISPLAY)
        s_State.display = OpenHeadlessDisplay();
    if (s_State.display == EGL_NO_DISPLAY) {
        ReportFailure("no EGL display could be initialised");
        s_State.failed = true;
        return false;
    }

    // IsWindowed already holds here if the window system's display opened, so the config is then
    // required to support windows as well.
    EGLint surfaceBits = EGL_PBUFFER_BIT | (IsWindowed() ? EGL_WINDOW_BIT : 0);
    // The second try, with no surface bits, accepts a config that can make no surface at all,
    // which is enough for surfaceless contexts.
    if (!ChooseAnyConfig(surfaceBits) && !ChooseAnyConfig(0)) {
        ReportFailure("no OpenGL ES config");
        eglTerminate(s_State.display);
        s_State.display = EGL_NO_DISPLAY;
        s_State.failed = true;
        return false;
    }
    eglBindAPI(EGL_OPENGL_ES_API);

    s_State.surfaceless = HasExtension(eglQueryString(s_State.display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
    if (!s_State.surfaceless) {
        // One pixel is enough: the surface just gives a context something to be current with.
        const EGLint size[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        s_State.fallbackSurface = eglCreatePbufferSurface(s_State.display, s_State.config, size);
        if (s_State.fallbackSurface == EGL_NO_SURFACE)
            ReportFailure("no surfaceless contexts and no pbuffer");
    }
    s_State.initialized = true;
    return true;
}

// Each step is guarded, so calling this on a platform that was not initialised does nothing but
// reset the state.
void Shutdown()
{
    if (s_State.display != EGL_NO_DISPLAY) {
        // EGL puts off destroying a surface that is still current, so the context is released
        // first.
        eglMakeCurrent(s_State.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (s_State.windowSurface != EGL_NO_SURFACE)
            eglDestroySurface(s_State.display, s_State.windowSurface);
        if (s_State.fallbackSurface != EGL_NO_SURFACE)
            eglDestroySurface(s_State.display, s_State.fallbackSurface);
        eglTerminate(s_State.display);
    }
    // Tested apart from the display: after a failed config choice the EGL display is gone while
    // the window system is still open. It closes last because the EGL display sits on its native
    // one.
    if (s_State.windowSystem != nullptr)
        s_State.windowSystem->Close();
    s_State = PlatformState();
}

EGLDisplay GetDisplay()
{
    return s_State.display;
}

EGLConfig GetConfig()
{
    return s_State.config;
}

bool IsApiSupported(int api)
{
    // The limit is read from s_Config on each call, so a new maxApi counts at once, even while the
    // platform runs. A limit of 0 or 1 leaves nothing to offer.
    if (api < 2 || api > 3 || api > s_Config.maxApi)
        return false;
    return api == 2 || s_State.es3Config;
}

EGLSurface GetCurrentDrawSurface()
{
    if (s_State.windowSurface != EGL_NO_SURFACE)
        return s_State.windowSurface;
    return s_State.surfaceless ? EGL_NO_SURFACE : s_State.fallbackSurface;
}

// True once the window system's display is open, which is before the first present creates the
// window.
bool IsWindowed()
{
    return s_State.windowSystem != nullptr;
}

namespace {
// The window system may write a smaller size into width and height; that size is recorded as the
// window's until a pump reports another.
bool CreateWindow(unsigned width, unsigned height)
{
    s_State.windowCreated = true;
    s_State.windowSurface = s_State.windowSystem->CreateWindowSurface(s_State.display, s_State.config, width, height);
    if (s_State.windowSurface == EGL_NO_SURFACE) {
        ReportFailure("the window surface could not be created");
        return false;
    }
    s_State.windowEvents.width = width;
    s_State.windowEvents.height = height;
    return true;
}

// Keeps the newest 4096 events: with 4100 waiting, the first 4 go. Presents pump as well, so
// without a limit input would pile up if nobody took it.
void PumpWindowEvents()
{
    GLWindowEvents& events = s_State.windowEvents;
    s_State.windowSystem->PumpEvents(events);
    if (events.input.size() > kMaxPendingWindowInput)
        events.input.erase(events.input.begin(), events.input.end() - kMaxPendingWindowInput);
}

// Clears the window to black and draws the picture into its place; the GL state it touches is
// put back as it was.
void BlitPicture(GLuint readFramebuffer, unsigned width, unsigned height)
{
    const unsigned windowW = s_State.windowEvents.width, windowH = s_State.windowEvents.height;
    const GLWindowPictureRect fit = FitPictureToWindow(width, height, windowW, windowH);
    GLfloat clearColor[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
    GLboolean colorMask[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    // The scissor limits both the clear and the blit, and the colour mask limits the clear, so
    // either could leave parts of the window unpainted.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Framebuffer 0 is the window here, because the caller has made its surface current.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer);
    // GL counts rows from the bottom.
    const GLint bottom = static_cast<GLint>(windowH) - fit.y - fit.height;
    // For a 64x32 picture in an 80x80 window the fit is {0, 20, 80, 40}, so bottom is 80 - 20 - 40
    // = 20 and rows 20 to 60 are filled.
    glBlitFramebuffer(0, 0, static_cast<GLint>(width), static_cast<GLint>(height), fit.x, bottom, fit.x + fit.width,
                      bottom + fit.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // The framebuffer bindings changed above are put back by PresentRenderbufferToWindow.
    glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
    glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
}
}

bool PresentRenderbufferToWindow(unsigned renderbuffer, unsigned width, unsigned height)
{
    if (!IsWindowed() || width == 0 || height == 0)
        return false;
    EGLContext context = eglGetCurrentContext();
    if (context == EGL_NO_CONTEXT)
        return false;
    if (s_State.windowEvents.destroyed)
        return false;
    if (s_State.windowSurface == EGL_NO_SURFACE) {
        if (s_State.windowCreated || !CreateWindow(width, height))
            return false;
        // Until now the context was current without the window, so framebuffer 0 did not lead to
        // it.
        eglMakeCurrent(s_State.display, s_State.windowSurface, s_State.windowSurface, context);
    } else if (eglGetCurrentSurface(EGL_DRAW) != s_State.windowSurface) {
        eglMakeCurrent(s_State.display, s_State.windowSurface, s_State.windowSurface, context);
    }
    // Pumping before drawing lets a resize count for this very frame; it may also reveal that the
    // window is gone, hence the second test.
    PumpWindowEvents();
    if (s_State.windowEvents.destroyed)
        return false;

    GLint previousRead = 0, previousDraw = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousDraw);
    // A blit reads from a framebuffer, so the renderbuffer is attached to a temporary one.
    GLuint readFramebuffer = 0;
    glGenFramebuffers(1, &readFramebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer);
    glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    BlitPicture(readFramebuffer, width, height);
    // TakeWindowInput needs this size to place input on the picture.
    s_State.pictureWidth = width;
    s_State.pictureHeight = height;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousRead));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previousDraw));
    glDeleteFramebuffers(1, &readFramebuffer);
    return eglSwapBuffers(s_State.display, s_State.windowSurface) == EGL_TRUE;
}

bool IsWindowCloseRequested()
{
    return s_State.windowEvents.closeRequested || s_State.windowEvents.destroyed;
}

bool IsWindowDestroyed()
{
    return s_State.windowEvents.destroyed;
}

// 640x1136 in an area of 1280x1024: 1280 * 1136 exceeds 1024 * 640, so the height limits, and the
// width is 1024 * 640 / 1136 = 576. The products are 64-bit so that large sides do not overflow.
GLWindowSize FitWindowToArea(unsigned pictureW, unsigned pictureH, unsigned areaW, unsigned areaH)
{
    GLWindowSize size = {pictureW, pictureH};
    if (pictureW == 0 || pictureH == 0 || areaW == 0 || areaH == 0 || (pictureW <= areaW && pictureH <= areaH))
        return size;
    // The side that limits the scale takes the area's whole length; the other is rounded down,
    // so that the window never outgrows the area.
    if (uint64_t(areaW) * pictureH <= uint64_t(areaH) * pictureW) {
        size.width = areaW;
        size.height = static_cast<unsigned>(uint64_t(areaW) * pictureH / pictureW);
    } else {
        size.height = areaH;
        size.width = static_cast<unsigned>(uint64_t(areaH) * pictureW / pictureH);
    }
    // Rounding down can reach 0: 640x1136 in a 1x1 area gives a width of 640 / 1136 = 0, raised to
    // 1.
    size.width = size.width > 0 ? size.width : 1;
    size.height = size.height > 0 ? size.height : 1;
    return size;
}

// 640x1136 in 400x400 is limited by the height: the width is (400 * 640 + 568) / 1136 = 225 and x
// is (400 - 225) / 2 = 87. An empty picture or window yields the whole window.
GLWindowPictureRect FitPictureToWindow(unsigned pictureW, unsigned pictureH, unsigned windowW, unsigned windowH)
{
    GLWindowPictureRect fit = {0, 0, static_cast<int>(windowW), static_cast<int>(windowH)};
    if (pictureW == 0 || pictureH == 0 || windowW == 0 || windowH == 0)
        return fit;
    // The side that limits the scale takes the window's whole length; the other is rounded.
    if (uint64_t(windowW) * pictureH <= uint64_t(windowH) * pictureW) {
        fit.height = static_cast<int>((uint64_t(windowW) * pictureH + pictureW / 2) / pictureW);
        fit.y = (static_cast<int>(windowH) - fit.height) / 2;
    } else {
        fit.width = static_cast<int>((uint64_t(windowH) * pictureW + pictureH / 2) / pictureH);
        fit.x = (static_cast<int>(windowW) - fit.width) / 2;
    }
    return fit;
}

// Positions are worked out here, from the window's present size and the last picture shown, not
// from those at the time of the event. Input that arrives before a picture was shown is dropped.
std::vector<GLWindowInput> TakeWindowInput()
{
    std::vector<GLWindowInput> taken;
    if (!IsWindowed() || s_State.windowSurface == EGL_NO_SURFACE)
        return taken;
    PumpWindowEvents();
    GLWindowEvents& events = s_State.windowEvents;
    if (s_State.pictureWidth != 0 && s_State.pictureHeight != 0) {
        const GLWindowPictureRect fit =
            FitPictureToWindow(s_State.pictureWidth, s_State.pictureHeight, events.width, events.height);
        for (const GLWindowInputEvent& event : events.input) {
            GLWindowInput input;
            input.kind = event.kind;
            // The centre of the pixel the event names.
            input.x = fit.width > 0 ? (static_cast<float>(event.x - fit.x) + 0.5f) / static_cast<float>(fit.width) : 0.0f;
            // With the fit {0, 20, 80, 40}, pixel (39, 20) becomes 39.5 / 80 across and 0.5 / 40
            // down. A side scaled to nothing gives 0 instead of a division by zero.
            input.y = fit.height > 0 ? (static_cast<float>(event.y - fit.y) + 0.5f) / static_cast<float>(fit.height) : 0.0f;
            taken.push_back(input);
        }
    }
    events.input.clear();
    return taken;
}

}

void* GetGLProcAddress(const char* name)
{
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}
