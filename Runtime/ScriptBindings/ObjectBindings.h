// The internal calls of the managed Object: instantiation, destruction, names, flags, comparison
// of wrappers, finding objects by type and keeping them across level loads.
#pragma once

/// Registers them while the scripting runtime runs. Main thread.
void RegisterObjectBindings();
