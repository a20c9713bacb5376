// The internal calls of Camera and the colour calls of Light.
#pragma once

/// Registers them; main thread, at engine start.
void RegisterCameraInternalCalls();
