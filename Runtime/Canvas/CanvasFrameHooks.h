// The canvas module's three player-loop hooks: each frame the top-level canvases are laid out,
// the camera-mode canvases are queued for the cameras, and the overlay canvases are drawn over
// the finished frame. The player installs an installer before the classes start; the Canvas
// class's start-up hands it the hooks and its clean-up takes them out again. Main thread only.
#pragma once

struct CanvasLoopHooks {
    /// Early in the loop, before input and the fixed steps.
    void (*layoutRootCanvases)() = nullptr;
    /// At the end of the update passes, before the frame is rendered.
    void (*queueCameraCanvases)() = nullptr;
    /// In the frame render, after the cameras and before the immediate-mode GUI.
    void (*drawOverlayCanvases)() = nullptr;
};
typedef void (*CanvasLoopHookInstaller)(const CanvasLoopHooks& hooks);
void SetCanvasLoopHookInstaller(CanvasLoopHookInstaller installer);
/// Hands the hooks (or empty ones) to the installer, when there is one.
void InstallCanvasLoopHooks(bool install);

/// The depth-test mode user-interface shaders read ("orvel_GUIZTestMode" in the global sheet):
/// 4 from the camera-mode queuing on, 8 from the overlay drawing on.
extern const char* const kGUIZTestModeProperty;
const float kGUIZTestModeCameras = 4.0f;
const float kGUIZTestModeOverlay = 8.0f;

/// UpdateScreenLayout of every top-level canvas, in list order.
void LayoutRootCanvases();
/// Sets the mode to 4; queues every top-level camera-mode canvas for every camera.
void QueueCameraCanvases();
/// Sets the mode to 8; draws every top-level overlay canvas, in list order.
void DrawOverlayCanvases();
