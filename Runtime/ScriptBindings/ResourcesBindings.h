// The internal calls of the managed Resources: loading by path, finding every live object of a
// type and unloading unused assets.
#pragma once

/// Registers them while the scripting runtime runs. Main thread.
void RegisterResourcesBindings();
