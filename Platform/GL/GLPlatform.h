// The EGL side of the stand-in GL layer: one EGL display and config for the process on Mesa.
// Headless by default (the surfaceless platform, else the device platform, else the default
// display); frames go to a window only when one is asked for, a window system is installed and
// its display is present. Main thread only.
#pragma once

#include <EGL/egl.h>

#include <vector>

struct GLPlatformConfig {
    /// The highest OpenGL ES major version the simulated GPU offers; 0 offers none.
    int maxApi = 3;
    /// Show the main layer's frames in a window when a display is present.
    bool window = false;
};

/// The user's input in the window, in window pixels from the top left.
struct GLWindowInputEvent {
    enum Kind { kPointerDown, kPointerMove, kPointerUp, kBackKeyDown, kBackKeyUp };
    Kind kind;
    int x, y;
};

/// What the window reports between two pumps.
struct GLWindowEvents {
    unsigned width = 0, height = 0;  ///< the window's size, updated by a resize
    bool closeRequested = false;
    /// The window system took the window away (destroyed it or dropped the connection) without
    /// asking the player to close it.
    bool destroyed = false;
    /// Appended in the order the input happened.
    std::vector<GLWindowInputEvent> input;
};

/// A picture's place in a window, in window pixels from the top left.
struct GLWindowPictureRect {
    int x, y, width, height;
};

/// A window's size in pixels.
struct GLWindowSize {
    unsigned width, height;
};

/// An input of the window at its place on the picture shown: x and y from 0 to 1 across and
/// down the picture, outside that range off it.
struct GLWindowInput {
    GLWindowInputEvent::Kind kind;
    float x, y;
};

/// The native window system frames are shown in; the application object installs the X11 one.
class GLWindowSystem {
public:
    virtual ~GLWindowSystem() {}
    /// Opens the native display and the initialised EGL display on it; EGL_NO_DISPLAY (and
    /// nothing left open) when there is none.
    virtual EGLDisplay OpenDisplay() = 0;
    /// Creates and shows the window for the config, of the picture's size (width x height) or
    /// smaller where the window system has less room, the picture's shape kept; gives the size
    /// made in width and height. Its EGL surface, or EGL_NO_SURFACE.
    virtual EGLSurface CreateWindowSurface(EGLDisplay display, EGLConfig config, unsigned& width,
                                           unsigned& height) = 0;
    /// Handles the pending events: a resize updates the size, a close sets the flag, the window's
    /// loss sets `destroyed`, the left mouse button (its press, its moves while pressed, its
    /// release) and the back key are input.
    virtual void PumpEvents(GLWindowEvents& events) = 0;
    /// Destroys the window, if any, and closes the native display.
    virtual void Close() = 0;
};

namespace GLPlatform {

/// Takes effect at the next Initialize; null (the default) keeps the platform headless.
void SetWindowSystem(GLWindowSystem* windowSystem);

/// Takes effect at the next Initialize (call Shutdown first to change a running platform).
void Configure(const GLPlatformConfig& config);
const GLPlatformConfig& GetConfiguration();

/// Opens the display once; false (reported once) when no EGL display can be initialised.
bool Initialize();
/// Destroys the window and terminates the display; contexts must be gone.
void Shutdown();

EGLDisplay GetDisplay();
EGLConfig GetConfig();
/// Whether contexts of this OpenGL ES major version can be made.
bool IsApiSupported(int api);

/// The surface a context is made current with: the window once it exists, else none (or a
/// 1x1 pbuffer where the display cannot go without a surface).
EGLSurface GetCurrentDrawSurface();

/// Whether frames are shown in a window (asked for and a display is present).
bool IsWindowed();
/// Copies the colour renderbuffer (width x height) to the window, scaled to fit with its aspect
/// kept on black, and swaps; creates the window on first use. Needs the context current and
/// GLES 3.0 blits; false when headless.
bool PresentRenderbufferToWindow(unsigned renderbuffer, unsigned width, unsigned height);
/// True once the user closed the window or the window system took it away.
bool IsWindowCloseRequested();
/// True once the window system took the window away without a close request.
bool IsWindowDestroyed();

/// Where a picture of pictureW x pictureH is shown in a window of windowW x windowH: as large as
/// fits with its aspect kept, centred.
GLWindowPictureRect FitPictureToWindow(unsigned pictureW, unsigned pictureH, unsigned windowW, unsigned windowH);

/// The window a picture of pictureW x pictureH opens in within an area of areaW x areaH: the
/// picture's size where it fits, else as large as fits with its shape kept (never below 1x1).
/// An empty area does not limit it.
GLWindowSize FitWindowToArea(unsigned pictureW, unsigned pictureH, unsigned areaW, unsigned areaH);

/// Handles the window's pending events and hands over its input since the last call, oldest
/// first; none when headless or before the first picture was shown.
std::vector<GLWindowInput> TakeWindowInput();

/// Whether the space-separated extension list names `name`.
bool HasExtension(const char* list, const char* name);
/// The initialised EGL display of the platform on the native display; EGL_NO_DISPLAY when the
/// platform displays are not offered or it cannot be initialised.
EGLDisplay OpenPlatformDisplay(EGLenum platform, void* nativeDisplay);

}
