// Registry of memory the engine does not allocate itself (the graphics device's buffers and
// textures), keyed by any pointer-sized value. Any thread; guarded by a mutex of its own.
#pragma once

#include <cstddef>

struct TrackedAllocation {
    const void* pointer;
    size_t size;
    const void* owner;
    const char* file;
    int line;
};

/// Records an entry; the owner defaults to the pointer itself. A pointer already tracked is
/// reported as an error and keeps its first entry.
void TrackAllocation(const void* pointer, size_t size, const void* owner, const char* file, int line);
/// Forgets an entry; null and unknown pointers are ignored.
void UntrackAllocation(const void* pointer);
/// Copies the entry of a tracked pointer; false when it is not tracked.
bool GetTrackedAllocation(const void* pointer, TrackedAllocation* entry);
