// Memory of the navigation core: every block is charged to the "Navigation" label, aligned to 16
// bytes, and taken from the engine's memory manager, which reports a block it cannot give with its
// out-of-memory error; the core itself logs nothing and answers with a status.
#pragma once

#include <cstddef>

/// Null when the memory cannot be had.
void* allocNavMemory(size_t size);
/// Resizes a block made by allocNavMemory (null allocates). On failure the result is null and
/// the old block stays as it was.
void* reallocNavMemory(void* block, size_t size);
/// Null is ignored.
void freeNavMemory(void* block);

/// Allocations and resizes made so far (test support: code that must not allocate checks it).
unsigned long long navMemoryAllocationCount();

/// Test support: the next `count` allocations and resizes succeed and every later one fails,
/// until the limit is lifted with a negative count.
void setNavMemoryFailureAfter(int count);
