// The internal call of the managed OrvelLogWriter: console text reaches the engine's console.
#pragma once

/// Registers it; at scripting start, before the assemblies load.
void RegisterOrvelLogWriterBindings();
