// The unused-asset collection: a mark-and-sweep over every registered object. Scene components,
// objects with hide-flag value 4 and the game managers are the roots; references are followed
// through each object's remap transfer (with fast paths for game objects, transforms and script
// components) and, when asked, through what script instances and statics reach on the managed
// heap. Everything unreached is deleted. Main thread only: the caller keeps every other thread
// that touches objects from running while it works.
#pragma once

#include <cstdint>

#include "Runtime/Objects/UnusedAssets/UnusedAssetScripting.h"

class Object;

/// Runs one collection and prints its report.
void CollectUnusedAssetsAndDelete(bool includeManaged);

/// Looks every ID up in the registry (no loading, no lock) and deletes the found objects.
void DeleteObjectsByID(const int32_t* instanceIDs, int count);
/// Storage for DeleteObjectArray, which frees it.
Object** AllocateObjectArray(int count);
/// Under the object lock, prepares and destroys every non-null entry; then frees the array.
void DeleteObjectArray(Object** objects, int count);

/// Instances of the managed object's class are reported by the liveness scan as exact hits, and
/// the native objects `references` lists for each found instance are kept.
void RegisterAlwaysReportedClass(void* managedObject, AlwaysReportedReferences references = nullptr);

/// At or above this largest positive instance ID the collector maps every ID through its hash map.
enum { kDirectIndexArrayLimit = 64000 };
