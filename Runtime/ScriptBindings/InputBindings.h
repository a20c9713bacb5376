// The internal calls of Input: the input manager's frame state and the shell's touch slots.
#pragma once

/// Registers them; main thread, at engine start.
void RegisterInputBindings();
