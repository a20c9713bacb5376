// The internal calls of the managed Component.
#pragma once

/// Registers them while the scripting runtime runs. Main thread.
void RegisterComponentBindings();
