// Run-time mesh numbers: a free list of integers from 1 up; the most recently freed number is
// handed out first and 0 never. Main thread.
#pragma once

#include <cstdint>

uint32_t AllocateMeshID();
/// 0 is ignored.
void FreeMeshID(uint32_t id);
