// The internal calls of managed classes whose native half lives in the player: keeping objects
// across level loads and unloading unused assets; also the audio module's calls.
#pragma once

/// Registers them while the scripting runtime runs. Main thread, at engine start.
void InstallPlayerScriptingBindings();
