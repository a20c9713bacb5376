// Loading the managers into the manager context: the five global managers needed before
// graphics, all global managers with their checks, the level managers after each level load,
// and their destruction before the next level. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"

#include "Runtime/Core/Strings/EngineString.h"

class AwakeQueue;

/// Player, input, build, graphics and quality settings from the first data file; the error
/// text, empty on success.
EngineString PreloadGlobalManagers(const EngineString& path);
/// Every global slot from the first data file, creating missing managers from code, then checks
/// that each slot has exactly one candidate; the error text, empty on success.
EngineString PlayerLoadGlobalManagers(const EngineString& path);
/// After a level's objects are read: wakes the managers read with the level (the instance IDs of
/// bucket 0 of the level's awake queue, emptied here) and fills every slot from the live managers.
void CollectLevelGameManagers(dynamic_array<int32_t>& levelManagerIDs);
/// The same over the level's awake queue: its manager bucket is woken and emptied.
void CollectLevelGameManagers(AwakeQueue& levelQueue);
/// Destroys the level managers in the context.
void DestroyLevelManagers();
/// Appends, in slot order, the instance ID of every slot's manager that is a level manager.
void CollectLevelManagerIDs(dynamic_array<int32_t>& out);
