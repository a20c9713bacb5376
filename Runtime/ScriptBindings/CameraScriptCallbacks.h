// The rendering side of script behaviours: image effects on the camera of a behaviour's game
// object and the render manager's "OnRenderObject" list, installed with the camera's bindings.
#pragma once

/// Makes script behaviours with "OnRenderImage" and "OnRenderObject" take part in rendering.
void InstallCameraScriptCallbacks();
