// The internal calls of Input and of the on-screen keyboards: the input manager's frame state,
// the shell's touch slots and keyboard.
#pragma once

/// Registers them; main thread, at engine start.
void RegisterInputInternalCalls();
