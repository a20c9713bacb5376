// Builds triangle strips from a triangle list: edge adjacency from radix-sorted edges, then from
// each unused triangle (fewest neighbours first) the strip of its three start edges that covers
// most triangles, run on at both ends, keeping each triangle's winding; the strips are joined
// into one with degenerate triangles.
// Working memory only; one instance per build.
#pragma once

#include "Runtime/Meshes/RadixSort.h"

#include <cstdint>
#include <vector>

class TriangleStripifier {
public:
    /// False when some edge is shared by more than two triangles.
    bool Build(const uint32_t* indices, int triangleCount);
    /// The strips joined into one.
    void JoinStrips(std::vector<uint32_t>& output) const;

private:
    enum { kNoNeighbour = 0xFFFFFFFFu, kEdgeShift = 30, kTriangleMask = (1u << 30) - 1 };

    struct Triangle {
        uint32_t vertices[3];
        /// Per edge (0: v0-v1, 1: v0-v2, 2: v1-v2) the neighbour with its edge number in the top two bits.
        uint32_t links[3];
    };

    bool BuildAdjacency(const uint32_t* indices, int triangleCount);
    /// Appends the third vertices of neighbours not taken across the strip's last edge, starting at
    /// `current`, and takes them.
    void ExtendStrip(std::vector<uint32_t>& strip, std::vector<uint32_t>& triangles, uint32_t current, bool reversed);
    /// The strip through rotation `rotation` of the triangle, extended at both ends through unused
    /// neighbours; the taken flags are the used flags again afterwards.
    void TrackStrip(uint32_t triangle, int rotation, std::vector<uint32_t>& strip, std::vector<uint32_t>& triangles);
    uint32_t NeighbourAcross(uint32_t triangle, uint32_t a, uint32_t b) const;
    /// The triangle's third vertex when (first, second, third) runs in its winding; else kNoNeighbour.
    uint32_t ThirdInWinding(uint32_t triangle, uint32_t first, uint32_t second) const;

    std::vector<Triangle> m_Triangles;
    std::vector<uint8_t> m_Used;
    /// The scratch copy of the used flags a tracking marks its own triangles in, so that a strip
    /// never runs into itself; each test is one look-up, which keeps the build linear.
    std::vector<uint8_t> m_Taken;
    std::vector<std::vector<uint32_t>> m_Strips;
    RadixSort m_Sort;
};
