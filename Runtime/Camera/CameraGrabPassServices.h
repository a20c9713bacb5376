// What grab passes need of the rendering core: the camera being rendered, temporaries of the
// render-texture pool and the copy of the current target. Installed with the camera class.
#pragma once

/// Makes grab passes capture from the render manager's current camera.
void InstallCameraGrabPassServices();
/// Takes them away again (only when they are still the installed ones).
void RemoveCameraGrabPassServices();
