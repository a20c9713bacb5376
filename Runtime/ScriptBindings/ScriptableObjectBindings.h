// The internal calls of the managed ScriptableObject.
#pragma once

/// Registers them while the scripting runtime runs. Main thread.
void RegisterScriptableObjectBindings();
