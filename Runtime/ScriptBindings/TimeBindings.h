// The internal calls of the managed Time: the time manager's clock.
#pragma once

/// Registers them while the scripting runtime runs. Main thread, at engine start.
void RegisterTimeBindings();
