// The shader system's process-wide state: the global property sheet and the level-of-detail
// limit, made at the first shader start-up and torn down at shut-down. Main thread only.
#pragma once

/// Once per process: the global maximum level of detail; the global property sheet whenever
/// there is none.
void InitQuelmarGlobals();
bool AreQuelmarGlobalsInitialized();
/// Deletes the global sheet and switches every keyword off; the property-name and keyword tables
/// stay for the process, so the IDs they gave out keep naming what they named.
void CleanupQuelmarGlobals();
