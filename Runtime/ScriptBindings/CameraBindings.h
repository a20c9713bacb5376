// The internal calls of Camera.
#pragma once

/// Registers them; main thread, at engine start.
void RegisterCameraBindings();
