// The internal call of the managed SystemInfo: the graphics device's shader level.
#pragma once

/// Registers it while the scripting runtime runs. Main thread.
void RegisterSystemInfoBindings();
