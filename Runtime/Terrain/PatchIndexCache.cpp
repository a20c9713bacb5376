// Building the stitched patch strips: fans along stitched sides and around the corners, the
// interior quads, then one strip through them all.
#include "Runtime/Terrain/PatchIndexCache.h"

#include <cstring>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/Meshes/TriangleStrips.h"

namespace {

struct PatchIndexEntry {
    int count;
    uint16_t* indices;
};

PatchIndexEntry* s_Entries = nullptr;

void InitializePatchIndexCache()
{
    s_Entries = static_cast<PatchIndexEntry*>(
        ORVEL_MALLOC_ALIGNED(kMemDefault, sizeof(PatchIndexEntry) * kPatchStitchMaskCount, 16));
    if (s_Entries != nullptr)
        std::memset(s_Entries, 0, sizeof(PatchIndexEntry) * kPatchStitchMaskCount);
}

void CleanupPatchIndexCache()
{
    if (s_Entries == nullptr)
        return;
    for (int mask = 0; mask < kPatchStitchMaskCount; ++mask)
        ORVEL_FREE(kMemVertexData, s_Entries[mask].indices);
    ORVEL_FREE(kMemDefault, s_Entries);
    s_Entries = nullptr;
}

ORVEL_RUNTIME_CALLBACKS(PatchIndexCache, InitializePatchIndexCache, CleanupPatchIndexCache, 0);

/// Room for the triangles of every mask.
constexpr int kPatchTriangleListCapacity = 1734;
/// The temporary 32-bit triangle list, charged to the vertex data.
typedef dynamic_array<uint32_t> TriangleList;

inline uint32_t V(int j, int i)
{
    return uint32_t(17 * j + i);
}

bool SideIsStitched(int mask, int side)
{
    return (mask & (1 << side)) == 0;
}

/// Appends the triangle with the winding of the interior quads (clockwise seen with j right and
/// i up), reordering its last two corners where needed.
void AddTriangle(TriangleList& list, uint32_t a, uint32_t b, uint32_t c)
{
    const int aj = int(a / 17), ai = int(a % 17), bj = int(b / 17), bi = int(b % 17), cj = int(c / 17),
              ci = int(c % 17);
    const int cross = (bj - aj) * (ci - ai) - (bi - ai) * (cj - aj);
    list.push_back(a);
    if (cross > 0)
    {
        list.push_back(c);
        list.push_back(b);
    }
    else
    {
        list.push_back(b);
        list.push_back(c);
    }
}

void AddSideFans(TriangleList& list, int side)
{
    for (int m = 2; m <= 12; m += 2)
    {
        switch (side)
        {
        case 0:
            AddTriangle(list, V(1, m), V(0, m), V(1, m + 1));
            AddTriangle(list, V(0, m), V(0, m + 2), V(1, m + 1));
            AddTriangle(list, V(0, m + 2), V(1, m + 2), V(1, m + 1));
            break;
        case 1:
            AddTriangle(list, V(15, m), V(15, m + 1), V(16, m));
            AddTriangle(list, V(16, m), V(15, m + 1), V(16, m + 2));
            AddTriangle(list, V(16, m + 2), V(15, m + 1), V(15, m + 2));
            break;
        case 2:
            AddTriangle(list, V(m, 16), V(m + 1, 15), V(m, 15));
            AddTriangle(list, V(m + 1, 15), V(m, 16), V(m + 2, 16));
            AddTriangle(list, V(m + 2, 16), V(m + 2, 15), V(m + 1, 15));
            break;
        default:
            AddTriangle(list, V(m, 0), V(m, 1), V(m + 1, 1));
            AddTriangle(list, V(m + 1, 1), V(m + 2, 0), V(m, 0));
            AddTriangle(list, V(m + 2, 0), V(m + 1, 1), V(m + 2, 1));
            break;
        }
    }
}

/// The side (0..3) of the patch border the vertex (j, i) lies on away from the corners, or -1.
int BorderSideOf(int j, int i)
{
    if (j == 0)
        return 0;
    if (j == 16)
        return 1;
    if (i == 16)
        return 2;
    if (i == 0)
        return 3;
    return -1;
}

/// The fan around the corner block's centre (cj, ci) over the block's quads that touch a stitched
/// side: its rim runs along those quads' outer edges and skips the middle border vertex of each
/// stitched side, giving 3 triangles with one side stitched and 4 with both.
void AddCornerFan(TriangleList& list, int mask, int cj, int ci)
{
    // The block's rim, counter-clockwise from its lowest corner; rim segment k runs from ring[k]
    // to ring[k + 1] and bounds the quad whose lower-left corner is quadOf[k].
    const int ring[8][2] = {{cj - 1, ci - 1}, {cj, ci - 1}, {cj + 1, ci - 1}, {cj + 1, ci},
                            {cj + 1, ci + 1}, {cj, ci + 1}, {cj - 1, ci + 1}, {cj - 1, ci}};
    const int quadOf[8][2] = {{cj - 1, ci - 1}, {cj, ci - 1}, {cj, ci - 1}, {cj, ci},
                              {cj, ci}, {cj - 1, ci}, {cj - 1, ci}, {cj - 1, ci - 1}};
    auto quadInFan = [mask](int qj, int qi) {
        return (qj == 0 && SideIsStitched(mask, 0)) || (qj + 1 == 16 && SideIsStitched(mask, 1)) ||
               (qi + 1 == 16 && SideIsStitched(mask, 2)) || (qi == 0 && SideIsStitched(mask, 3));
    };
    auto skipped = [mask](int j, int i) {
        const int side = BorderSideOf(j, i);
        return side >= 0 && SideIsStitched(mask, side) && (j % 2 != 0 || i % 2 != 0);
    };
    const uint32_t centre = V(cj, ci);
    // Start at a rim vertex that begins a fan segment and is not skipped.
    int start = -1;
    for (int k = 0; k < 8 && start < 0; ++k)
    {
        const int previous = (k + 7) % 8;
        if (quadInFan(quadOf[k][0], quadOf[k][1]) && !skipped(ring[k][0], ring[k][1]) &&
            !quadInFan(quadOf[previous][0], quadOf[previous][1]))
            start = k;
    }
    if (start < 0)
        return;
    int from = start;
    for (int step = 0; step < 8; ++step)
    {
        const int k = (start + step) % 8;
        if (!quadInFan(quadOf[k][0], quadOf[k][1]))
            break;
        const int next = (k + 1) % 8;
        if (skipped(ring[next][0], ring[next][1]))
            continue;
        AddTriangle(list, centre, V(ring[from][0], ring[from][1]), V(ring[next][0], ring[next][1]));
        from = next;
    }
}

void BuildPatchIndices(int mask, PatchIndexEntry& entry)
{
    TriangleList list(kMemVertexData);
    list.reserve(kPatchTriangleListCapacity);
    for (int side = 0; side < 4; ++side)
        if (SideIsStitched(mask, side))
            AddSideFans(list, side);
    // Corners 0..3: sides (0, 2), (1, 2), (0, 3), (1, 3).
    const int corners[4][4] = {{0, 2, 1, 15}, {1, 2, 15, 15}, {0, 3, 1, 1}, {1, 3, 15, 1}};
    for (const int* corner : corners)
        if (SideIsStitched(mask, corner[0]) || SideIsStitched(mask, corner[1]))
            AddCornerFan(list, mask, corner[2], corner[3]);
    const int jBegin = SideIsStitched(mask, 0) ? 1 : 0, jEnd = SideIsStitched(mask, 1) ? 15 : 16;
    const int iBegin = SideIsStitched(mask, 3) ? 1 : 0, iEnd = SideIsStitched(mask, 2) ? 15 : 16;
    for (int i = iBegin; i < iEnd; ++i)
        for (int j = jBegin; j < jEnd; ++j)
        {
            const uint32_t d = V(j, i);
            list.push_back(d);
            list.push_back(d + 1);
            list.push_back(d + 18);
            list.push_back(d);
            list.push_back(d + 18);
            list.push_back(d + 17);
        }

    std::vector<uint32_t> strip;
    if (!TriangleListToStrip(list.data(), int(list.size()), strip))
        return;
    uint16_t* indices = static_cast<uint16_t*>(ORVEL_MALLOC(kMemVertexData, strip.size() * sizeof(uint16_t)));
    if (indices == nullptr)
        return;
    for (size_t k = 0; k < strip.size(); ++k)
        indices[k] = uint16_t(strip[k]);
    entry.indices = indices;
    entry.count = int(strip.size());
}

}  // namespace

const uint16_t* GetPatchIndices(int stitchMask, int& count)
{
    count = 0;
    if (s_Entries == nullptr)
        return nullptr;
    PatchIndexEntry& entry = s_Entries[stitchMask & (kPatchStitchMaskCount - 1)];
    if (entry.indices == nullptr)
        BuildPatchIndices(stitchMask & (kPatchStitchMaskCount - 1), entry);
    count = entry.count;
    return entry.indices;
}
