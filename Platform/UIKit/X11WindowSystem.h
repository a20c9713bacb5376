// The window frames are shown in when the player runs with a window: one X11 window on the
// display named by DISPLAY, over EGL's X11 platform. Main thread only.
#pragma once

#include "Platform/GL/GLPlatform.h"

/// The process's X11 window system, to install with GLPlatform::SetWindowSystem.
GLWindowSystem& GetX11WindowSystem();
