// The managed-heap liveness scan of the unused-asset collection: which managed objects of
// interest are reachable from the static fields of the loaded script classes or from given
// managed objects. Written on the runtime's public embedding interface: it walks classes,
// fields and arrays itself and keeps its own visited set, so nothing in the objects is marked.
// That interface has no way to suspend the other threads, so the world is not stopped: the scan
// runs on the main thread (the collection's thread), and a script running meanwhile on another
// thread (an audio clip's read callback on the mixer thread, a game-service completion) can move
// a reference the scan has not reached yet. Main thread only.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Runtime/Mono/MonoIncludes.h"

/// Called with batches of at most 64 words: an object's address, with bit 0 set for an
/// instance of an always-reported class.
typedef void (*LivenessCallback)(void** found, int count, void* userData);

struct LivenessState {
    size_t firstUnreported = 0;
    std::vector<MonoObject*> found;
    MonoClass* filter = nullptr;
    std::vector<MonoObject*> pending;
    void* userData = nullptr;
    LivenessCallback callback = nullptr;
    std::unordered_set<MonoObject*> visited;
    /// Whether instances of a class can hold references, computed once per class.
    std::unordered_map<MonoClass*, bool> holdsReferences;
};

/// Room for 4 x max(expected, 1000) found and max(expected, 1000) pending objects.
LivenessState* liveness_state_new(MonoClass* filter, int expectedCount, LivenessCallback callback, void* userData);
/// Scans from the static fields of every class of the loaded assemblies outside the core library.
void liveness_scan_statics(LivenessState* state);
/// Scans from one managed object; reports only objects no earlier scan of the state found.
void liveness_scan_from_object(MonoObject* root, LivenessState* state);
void liveness_state_free(LivenessState* state);
/// 2 for a class with the wrapper-class flag, 1 for an instance of the filter (or any object
/// without a filter), else 0.
int liveness_object_matches(MonoObject* object, LivenessState* state);
/// Gives the object's class the wrapper-class flag.
void SetWrapperClassFlag(MonoObject* object);
/// Forgets every wrapper-class flag (runtime shut-down and tests).
void ClearWrapperClassFlags();
