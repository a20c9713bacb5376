// The shader system's process-wide state: the global property sheet and the level-of-detail
// limit, made at the first shader start-up and torn down at shut-down. Main thread only.
#pragma once

/// Once per process: the global maximum level of detail; the global property sheet whenever
/// there is none.
void InitQuelmarGlobals();
bool AreQuelmarGlobalsInitialized();
/// Deletes the global sheet and clears the property names, tag names and keywords.
void CleanupQuelmarGlobals();
