// The script bindings: the internal calls of every managed engine class, one file per class
// in Runtime/ScriptBindings (MeshBindings.cpp holds Mesh's calls), registered from one list.
#pragma once

/// Registers the internal calls of every managed engine class while the scripting runtime runs
/// (nothing otherwise). Main thread, after the runtime has started and before scripts run: the
/// player's start-up and the hosts of the tests call it. Registering again changes nothing.
void InstallScriptBindings();
