// The engine's internal-call registration, run by the scripting start-up once the root domain
// exists and before any assembly loads.
#pragma once

/// Binds every internal call of the bridge's binding files to its full name, classes in
/// case-insensitive order of their managed names.
void RegisterEngineInternalCalls();

/// RegisterEngineInternalCalls, then the internal calls of every statically linked module.
void RegisterInternalCallsAndModules();
