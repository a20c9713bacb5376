// The runtime's side of the object model's cached managed wrappers: pinned GC handles, and
// clearing a wrapper's native-object pointer when its engine object goes away.
#pragma once

/// Installs the hooks into the object model; done by the runtime's start.
void InstallScriptingWrapperHooks();
/// Takes them out again when the runtime shuts down.
void RemoveScriptingWrapperHooks();
