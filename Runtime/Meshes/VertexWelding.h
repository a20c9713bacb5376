// Welding of vertices with equal positions (and equal skin, when given) before collision meshes
// are cooked: duplicates are merged into their first occurrence and the indices rewritten.
#pragma once

#include "Runtime/Core/Math/Vector3f.h"

#include <cstdint>
#include <vector>

struct BoneInfluence;

/// Merges vertices whose positions are exactly equal (and, with influences, whose weights differ
/// by less than 1e-6 and whose bone indices are equal). remap receives each vertex's new index.
/// Returns false, changing nothing but remap, when no vertex was merged.
bool WeldVertices(std::vector<Vector3f>& positions, std::vector<BoneInfluence>* influences,
                  std::vector<uint16_t>& indices, std::vector<uint16_t>& remap);
