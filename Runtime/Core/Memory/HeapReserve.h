// The C heap's settings for a game's process: a large reserved end and large blocks taken from
// the heap, so the heap's growth and large buffers reuse pages the process already has instead
// of mapping (and zero-filling) fresh ones and unmapping them again.
#pragma once

/// Makes the C heap (glibc's arenas) keep a large end beyond its top whenever it grows or trims,
/// and serve blocks below 32 MB itself instead of mapping each on its own. True when set; false,
/// changing nothing, under a sanitizer, whose allocator replaces the C heap. Called first thing in
/// the process; later calls change nothing.
bool ReserveHeapEnd();
