/*
 * Merges duplicate vertices in place in one pass, with a chained hash table over the vertices kept
 * so far. HashPosition picks the chain, and WeldVertices walks it comparing coordinates exactly
 * and, through SameSkin, the bone influences. Kept vertices move towards the front while remap
 * records where each old vertex went. The indices are rewritten from remap after the pass, and
 * only if something merged.
 */
#include "Runtime/Meshes/VertexWelding.h"

#include "Runtime/Meshes/Mesh.h"

#include <cmath>
#include <cstring>

namespace {
const float kWeightTolerance = 1e-6f;
const int32_t kNoVertex = -1;

uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

uint32_t HashPosition(const Vector3f& p, uint32_t tableMask)
{
    uint32_t h = (FloatBits(p.x) + 11u * FloatBits(p.y) - 17u * FloatBits(p.z)) & 0x7FFFFFFFu;
    h = (h ^ (h >> 12) ^ (h >> 22)) & tableMask;
    return h;
}

bool SameSkin(const BoneInfluence& a, const BoneInfluence& b)
{
    for (int j = 0; j < 4; ++j)
        if (std::fabs(a.weight[j] - b.weight[j]) >= kWeightTolerance || a.boneIndex[j] != b.boneIndex[j])
            return false;
    return true;
}
}

bool WeldVertices(std::vector<Vector3f>& positions, std::vector<BoneInfluence>* influences,
                  std::vector<uint16_t>& indices, std::vector<uint16_t>& remap)
{
    const size_t n = positions.size();
    remap.assign(n, 0);
    // An influence array of the wrong length is ignored and left untouched; welding then goes by
    // position alone.
    if (influences != nullptr && influences->size() != n)
        influences = nullptr;
    // A power of two lets tableSize - 1 act as the bit mask: n = 5 gives 8 buckets and mask 7.
    uint32_t tableSize = 1;
    while (tableSize < n)
        tableSize <<= 1;
    std::vector<int32_t> buckets(tableSize, kNoVertex);
    std::vector<int32_t> next(n, kNoVertex);
    uint32_t kept = 0;
    for (size_t i = 0; i < n; ++i) {
        const Vector3f p = positions[i];
        const uint32_t h = HashPosition(p, tableSize - 1);
        int32_t match = kNoVertex;
        // Chains hold compacted slots, not original indices. For positions A, B, A the third
        // vertex matches slot 0, so remap becomes 0, 1, 0.
        for (int32_t k = buckets[h]; k != kNoVertex; k = next[size_t(k)]) {
            const Vector3f& q = positions[size_t(k)];
            if (q.x == p.x && q.y == p.y && q.z == p.z &&
                (influences == nullptr || SameSkin((*influences)[i], (*influences)[size_t(k)]))) {
                match = k;
                break;
            }
        }
        if (match != kNoVertex) {
            remap[i] = uint16_t(match);
            continue;
        }
        // The vertex stays and moves down to the next free slot.
        positions[kept] = p;
        // kept never exceeds i, so this overwrites no entry still to be read.
        if (influences != nullptr)
            (*influences)[kept] = (*influences)[i];
        next[kept] = buckets[h];
        buckets[h] = int32_t(kept);
        remap[i] = uint16_t(kept);
        ++kept;
    }
    if (kept == n)
        return false;
    positions.resize(kept);
    if (influences != nullptr)
        influences->resize(kept);
    // Indices at or beyond the old vertex count have no remap entry and stay as they are.
    for (uint16_t& index : indices)
        if (index < n)
            index = remap[index];
    return true;
}
