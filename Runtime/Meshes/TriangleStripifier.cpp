#include "Runtime/Meshes/TriangleStripifier.h"

#include <algorithm>

namespace {
const int kEdgeVertices[3][2] = {{0, 1}, {0, 2}, {1, 2}};
}

bool TriangleStripifier::BuildAdjacency(const uint32_t* indices, int triangleCount)
{
    m_Triangles.assign(size_t(triangleCount), Triangle());
    const size_t edgeCount = size_t(triangleCount) * 3;
    std::vector<uint32_t> smaller(edgeCount), larger(edgeCount), owner(edgeCount);
    for (int t = 0; t < triangleCount; ++t) {
        Triangle& triangle = m_Triangles[size_t(t)];
        for (int corner = 0; corner < 3; ++corner) {
            triangle.vertices[corner] = indices[t * 3 + corner];
            triangle.links[corner] = kNoNeighbour;
        }
        for (int edge = 0; edge < 3; ++edge) {
            const uint32_t a = triangle.vertices[kEdgeVertices[edge][0]];
            const uint32_t b = triangle.vertices[kEdgeVertices[edge][1]];
            const size_t slot = size_t(t) * 3 + size_t(edge);
            smaller[slot] = std::min(a, b);
            larger[slot] = std::max(a, b);
            owner[slot] = uint32_t(t);
        }
    }
    m_Sort.Reset();
    m_Sort.Sort(owner.data(), uint32_t(edgeCount));
    m_Sort.Sort(smaller.data(), uint32_t(edgeCount));
    const uint32_t* order = m_Sort.Sort(larger.data(), uint32_t(edgeCount));

    size_t run = 0;
    while (run < edgeCount) {
        size_t end = run + 1;
        while (
            end < edgeCount && smaller[order[end]] == smaller[order[run]] && larger[order[end]] == larger[order[run]])
            ++end;
        if (end - run > 2)
            return false;
        if (end - run == 2) {
            const uint32_t first = order[run], second = order[run + 1];
            const uint32_t firstTriangle = first / 3, firstEdge = first % 3;
            const uint32_t secondTriangle = second / 3, secondEdge = second % 3;
            m_Triangles[firstTriangle].links[firstEdge] = secondTriangle | (secondEdge << kEdgeShift);
            m_Triangles[secondTriangle].links[secondEdge] = firstTriangle | (firstEdge << kEdgeShift);
        }
        run = end;
    }
    return true;
}

uint32_t TriangleStripifier::NeighbourAcross(uint32_t triangle, uint32_t a, uint32_t b) const
{
    const Triangle& t = m_Triangles[triangle];
    for (int edge = 0; edge < 3; ++edge) {
        const uint32_t x = t.vertices[kEdgeVertices[edge][0]], y = t.vertices[kEdgeVertices[edge][1]];
        if ((x == a && y == b) || (x == b && y == a))
            return t.links[edge] == kNoNeighbour ? kNoNeighbour : (t.links[edge] & kTriangleMask);
    }
    return kNoNeighbour;
}

uint32_t TriangleStripifier::ThirdInWinding(uint32_t triangle, uint32_t first, uint32_t second) const
{
    const uint32_t* v = m_Triangles[triangle].vertices;
    for (int corner = 0; corner < 3; ++corner)
        if (v[corner] == first && v[(corner + 1) % 3] == second)
            return v[(corner + 2) % 3];
    return kNoNeighbour;
}

void TriangleStripifier::ExtendStrip(std::vector<uint32_t>& strip, std::vector<uint32_t>& triangles, uint32_t current,
                                     bool reversed)
{
    for (;;) {
        const size_t i = strip.size() - 2;
        const uint32_t a = strip[i], b = strip[i + 1];
        const uint32_t next = NeighbourAcross(current, a, b);
        if (next == kNoNeighbour || m_Taken[next])
            return;
        // Triangle i of the strip is (a, b, d) for even i and (b, a, d) for odd i; it must run in
        // the neighbour's own winding (against it while the strip runs reversed).
        const bool forwardOrder = (i % 2 == 0) != reversed;
        const uint32_t d = forwardOrder ? ThirdInWinding(next, a, b) : ThirdInWinding(next, b, a);
        if (d == kNoNeighbour)
            return;
        strip.push_back(d);
        triangles.push_back(next);
        m_Taken[next] = 1;
        current = next;
    }
}

void TriangleStripifier::TrackStrip(uint32_t triangle, int rotation, std::vector<uint32_t>& strip,
                                    std::vector<uint32_t>& triangles)
{
    const uint32_t* v = m_Triangles[triangle].vertices;
    strip.assign({v[rotation % 3], v[(rotation + 1) % 3], v[(rotation + 2) % 3]});
    triangles.assign(1, triangle);
    m_Taken[triangle] = 1;
    ExtendStrip(strip, triangles, triangle, false);

    // Extend at the start: run the strip backwards from the first triangle. Reversing a strip of
    // odd length turns every triangle's winding round, so the extension then follows the reversed
    // winding and the result is put right at the end.
    const bool reversed = strip.size() % 2 == 1;
    std::reverse(strip.begin(), strip.end());
    std::reverse(triangles.begin(), triangles.end());
    ExtendStrip(strip, triangles, triangle, reversed);
    // Only the used triangles stay taken: the next tracking starts from the used flags again.
    for (uint32_t tracked : triangles)
        m_Taken[tracked] = 0;
    if (!reversed)
        return;
    // The first triangle runs against its winding. A strip of one or two triangles swaps its
    // second and third vertices; a longer one is reversed, and when that leaves the parity wrong
    // (an even length), one leading duplicate shifts every triangle to the other parity.
    if (strip.size() <= 4) {
        std::swap(strip[1], strip[2]);
        return;
    }
    std::reverse(strip.begin(), strip.end());
    std::reverse(triangles.begin(), triangles.end());
    if (strip.size() % 2 == 0)
        strip.insert(strip.begin(), strip.front());
}

bool TriangleStripifier::Build(const uint32_t* indices, int triangleCount)
{
    m_Strips.clear();
    if (!BuildAdjacency(indices, triangleCount))
        return false;
    std::vector<uint32_t> linkCounts(static_cast<size_t>(triangleCount));
    for (int t = 0; t < triangleCount; ++t) {
        const Triangle& triangle = m_Triangles[size_t(t)];
        linkCounts[size_t(t)] = uint32_t(std::count_if(std::begin(triangle.links), std::end(triangle.links),
                                                       [](uint32_t link) { return link != kNoNeighbour; }));
    }
    m_Sort.Reset();
    const uint32_t* order = m_Sort.Sort(linkCounts.data(), uint32_t(triangleCount));
    const std::vector<uint32_t> visit(order, order + triangleCount);
    m_Used.assign(size_t(triangleCount), 0);
    m_Taken = m_Used;
    std::vector<uint32_t> strip, triangles, bestStrip, bestTriangles;
    for (uint32_t triangle : visit) {
        if (m_Used[triangle])
            continue;
        bestStrip.clear();
        for (int rotation = 0; rotation < 3; ++rotation) {
            TrackStrip(triangle, rotation, strip, triangles);
            // The longest (the most triangles) of the three; the first of equal ones.
            const bool better = bestStrip.empty() || triangles.size() > bestTriangles.size();
            if (better) {
                bestStrip.swap(strip);
                bestTriangles.swap(triangles);
            }
        }
        for (uint32_t used : bestTriangles)
            m_Used[used] = m_Taken[used] = 1;
        m_Strips.push_back(bestStrip);
    }
    return true;
}

void TriangleStripifier::JoinStrips(std::vector<uint32_t>& output) const
{
    output.clear();
    for (const std::vector<uint32_t>& strip : m_Strips) {
        if (strip.empty())
            continue;
        size_t first = 0;
        if (!output.empty()) {
            // The bridge repeats the last vertex and the next strip's first: degenerate triangles.
            const bool odd = output.size() % 2 == 1;
            output.push_back(output.back());
            output.push_back(strip[0]);
            // The next strip's first triangle must land on an even position to keep its winding.
            if (odd) {
                if (strip.size() > 1 && strip[1] == strip[0])
                    first = 1;
                else
                    output.push_back(strip[0]);
            }
        }
        output.insert(output.end(), strip.begin() + long(first), strip.end());
    }
}
