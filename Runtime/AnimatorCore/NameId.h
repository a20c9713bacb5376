// Name identifiers of the animator core: everything it matches by name (parameters, clip curves,
// states, transitions, blend-tree inputs, skeleton nodes) it matches by the CRC-32 of the name's
// bytes, the value zlib's crc32 gives. The built-in names are a fixed table addressed by index.
// The ids are Core's CRC-32; the built-in table is built once, on first use, under the runtime's
// one-time guard, and reading it needs no lock.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Utilities/CRC32.h"

typedef uint32_t NameId;

/// The CRC-32 of `length` bytes (start value all ones, result complemented); 0 for none.
NameId ComputeNameId(const void* bytes, size_t length);
/// The identifier of a zero-terminated name, without its terminator.
NameId ComputeNameId(const char* name);

struct BuiltinNameIdEntry {
    NameId id;
    const char* name;
};

enum { kBuiltinNameIdCount = 103, kGravityWeightNameIndex = 43 };

/// Entry 0 of the built-in table of kBuiltinNameIdCount names.
const BuiltinNameIdEntry* GetBuiltinNameIdTable();
/// The identifier of built-in name `index` (0 to 102; not range-tested).
NameId GetBuiltinNameId(int index);
