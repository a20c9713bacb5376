// The internal calls of the managed Random, over the script random generator.
#pragma once

class Rand;

/// The process-wide generator of OrvelEngine.Random, seeded from the calendar time on first use.
/// Main thread only.
Rand& GetScriptRandom();

/// Registers them; at scripting start, before the assemblies load.
void RegisterRandomBindings();
