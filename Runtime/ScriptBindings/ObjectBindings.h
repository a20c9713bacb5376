// The internal calls of the managed Object.
#pragma once

/// Registers them while the scripting runtime runs. Main thread.
void RegisterObjectBindings();
