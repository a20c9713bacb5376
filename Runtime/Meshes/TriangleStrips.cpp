/*
 * Expands strips into triangle lists through two shared templates, so that the 16-bit and 32-bit
 * overloads count and emit triangles by the same degenerate test. The counting pass sizes the
 * output and the second pass fills it. The opposite direction runs a local TriangleStripifier,
 * whose Build has to succeed before JoinStrips yields the strip.
 */
#include "Runtime/Meshes/TriangleStrips.h"

#include "Runtime/Meshes/TriangleStripifier.h"

#include <cstddef>

namespace {
template <typename Index>
int CountStripTriangles(const Index* strip, int count)
{
    int triangles = 0;
    for (int i = 0; i + 2 < count; ++i) {
        const Index a = strip[i], b = strip[i + 1], c = strip[i + 2];
        if (a != b && a != c && b != c)
            ++triangles;
    }
    return triangles;
}

template <typename Index, typename Emit>
void ForEachStripTriangle(const Index* strip, int count, Emit emit)
{
    for (int i = 0; i + 2 < count; ++i) {
        const Index a = strip[i], b = strip[i + 1], c = strip[i + 2];
        if (a == b || a == c || b == c)
            continue;
        // Parity follows the position in the strip, so skipped triangles count too. The strip 0 1
        // 2 3 gives (0, 1, 2) and then (2, 1, 3), both with the same winding.
        if (i % 2 == 1)
            emit(b, a, c);
        else
            emit(a, b, c);
    }
}

template <typename Index>
void AppendStripTriangles(const Index* strip, int count, std::vector<uint32_t>& output)
{
    output.reserve(output.size() + size_t(CountStripTriangles(strip, count)) * 3);
    ForEachStripTriangle(strip, count, [&output](Index a, Index b, Index c) {
        output.push_back(a);
        output.push_back(b);
        output.push_back(c);
    });
}
}

uint16_t* StripToTriangleList(const uint16_t* strip, int count, uint16_t* output)
{
    ForEachStripTriangle(strip, count, [&output](uint16_t a, uint16_t b, uint16_t c) {
        *output++ = a;
        *output++ = b;
        *output++ = c;
    });
    return output;
}

void StripToTriangleList(const uint16_t* strip, int count, std::vector<uint32_t>& output)
{
    AppendStripTriangles(strip, count, output);
}

void StripToTriangleList(const uint32_t* strip, int count, std::vector<uint32_t>& output)
{
    AppendStripTriangles(strip, count, output);
}

int CountTrianglesInStrip(const uint16_t* strip, int count)
{
    return CountStripTriangles(strip, count);
}

int CountTrianglesInStrip(const uint32_t* strip, int count)
{
    return CountStripTriangles(strip, count);
}

bool TriangleListToStrip(const uint32_t* indices, int count, std::vector<uint32_t>& output)
{
    output.clear();
    if (count <= 0 || indices == nullptr)
        return false;
    TriangleStripifier stripifier;
    // Indices beyond the last whole triangle are ignored: 7 indices make two triangles.
    if (!stripifier.Build(indices, count / 3))
        return false;
    stripifier.JoinStrips(output);
    return true;
}
