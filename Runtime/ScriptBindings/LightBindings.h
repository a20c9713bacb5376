// The colour calls of the managed Light.
#pragma once

/// Registers them; main thread, at engine start.
void RegisterLightBindings();
