// Index assembly of batches, all on 16-bit indices: sub-mesh ranges appended to one static-batch
// list and mesh indices moved to a dynamic batch's vertex base. Triangle strips are joined by two
// degenerate indices, and an odd-length strip gets one more copy of its last index so the next
// strip keeps its winding.
#pragma once

#include <cstddef>
#include <cstdint>

/// Appends `n` indices of `src` at dst[count]; `count` grows by what was written.
void AppendStaticBatchIndices(uint16_t* dst, int& count, const uint16_t* src, int n, bool isStrip);

/// Writes the `n` indices at byte `firstByte` of `srcBase`, each moved by batchVertexBase -
/// firstVertex (16-bit wrap-around). A strip joined after earlier vertices (batchVertexBase not 0)
/// first repeats the index just before `dst`. Returns the number written.
int CopyIndicesWithOffset(uint16_t* dst, const uint16_t* srcBase, size_t firstByte, int n, int firstVertex,
                          int batchVertexBase, bool isStrip);
