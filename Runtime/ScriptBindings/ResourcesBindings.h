// The internal calls of the managed Resources.
#pragma once

/// Registers them while the scripting runtime runs. Main thread.
void RegisterResourcesBindings();
