// Native records that managed objects hold until their finalizer or dispose gives them back (an
// operation's reference, a backend's leaderboard). A managed object still reachable when the
// runtime shuts down is never finalized: what such objects still hold is given back after the
// finalizers have run (CleanupScriptingRuntime). Any thread may call these: finalizers run on the
// runtime's finalizer thread.
#pragma once

#include <cstddef>

/// Gives one hold of a record back, as its holder would.
using WrapperHeldRecordRelease = void (*)(void* record);

/// A managed object now holds the record (once more); `release` gives that hold back.
void HoldRecordForWrapper(void* record, WrapperHeldRecordRelease release);
/// The managed object gives one hold of the record back itself: the hold is no longer recorded,
/// and the function it was recorded with is returned for the caller to release it by (null when
/// none is recorded).
WrapperHeldRecordRelease TakeRecordHeldByWrapper(void* record);
/// Gives back every hold still recorded, each through its release function.
void ReleaseRecordsLeftToWrappers();
/// How many holds are recorded now.
size_t GetRecordsHeldByWrappersCount();
