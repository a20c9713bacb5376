// Conversions between triangle strips and triangle lists. In a strip s0, s1, s2, ... triangle i
// is (s[i], s[i+1], s[i+2]) with the first two swapped for odd i, and a triangle with two equal
// indices is degenerate and skipped. TriangleListToStrip builds one strip from a list.
#pragma once

#include <cstdint>
#include <vector>

/// Writes the list of a 16-bit strip into `output` (room for 3 x CountTrianglesInStrip indices);
/// returns the end of what was written.
uint16_t* StripToTriangleList(const uint16_t* strip, int count, uint16_t* output);
/// Appends the triangles of the strip.
void StripToTriangleList(const uint16_t* strip, int count, std::vector<uint32_t>& output);
void StripToTriangleList(const uint32_t* strip, int count, std::vector<uint32_t>& output);
int CountTrianglesInStrip(const uint16_t* strip, int count);
int CountTrianglesInStrip(const uint32_t* strip, int count);
/// One strip through every triangle of the list (count indices); false with an empty output for
/// an empty list or an edge shared by more than two triangles.
bool TriangleListToStrip(const uint32_t* indices, int count, std::vector<uint32_t>& output);
