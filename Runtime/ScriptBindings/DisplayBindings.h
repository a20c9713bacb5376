// The internal calls of the managed Display: the sizes and buffers of a display's rendering
// surface and its rendering-size request, answered by the shell's display manager.
#pragma once

/// Registers them while the scripting runtime runs. Main thread, at engine start.
void RegisterDisplayBindings();
