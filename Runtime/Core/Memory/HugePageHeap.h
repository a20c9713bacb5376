// The C heap's growth on transparent huge pages where the system hands them out only to memory
// that asks: fewer, larger pages make the heap cheaper to fault in and much cheaper to tear down
// when the process ends.
#pragma once

#include <cstddef>

/// The system's transparent huge page setting.
enum HugePageMode { kHugePagesUnknown, kHugePagesNever, kHugePagesOnRequest, kHugePagesAlways };

/// The mode a transparent_hugepage/enabled line names in brackets ("always [madvise] never").
HugePageMode ParseHugePageMode(const char* line);

/// When the system gives huge pages on request only, makes the C heap reserve a large end now and
/// asks for huge pages over it, before anything touches it. True when the advice was given; false,
/// changing nothing, in any other mode and under a sanitizer, whose allocator replaces the C heap
/// (and false with the heap's settings changed in the unlikely case that it did not grow). Called
/// first thing in the process; later calls change nothing.
bool AdviseHugePagesForHeap();
