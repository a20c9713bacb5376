// Sprite outline generation: the alpha of a rect of a texture thresholded into a mask, grown,
// traced into outer outlines and holes on the grid of pixel corners, reduced, simplified and
// mapped into the sprite's local units, optionally triangulated. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Textures/OutlineSimplification.h"
#include "Runtime/Textures/TracedOutline.h"

class Texture2D;
struct SpriteVertex;

/// Largest mask growth in pixels.
enum { kMaxOutlineExtrude = 32 };

typedef std::vector<dynamic_array<Vector2f>> OutlinePaths;

struct SpriteOutlineRequest {
    float pixelsPerUnit = 100.0f;
    /// Region of the texture in pixels; clamped to the texture before any read.
    Rectf rect;
    /// Pivot offset from the rect centre, in pixels.
    Vector2f offset;
    /// 0 ... 1 keeps more points; negative asks for automatic detail.
    float detail = 0.0f;
    /// A pixel is solid when its alpha is strictly greater.
    uint8_t alphaTolerance = 0;
    bool holeDetection = false;
    /// Mask growth in pixels: 0 means 1, at most kMaxOutlineExtrude.
    uint32_t extrude = 0;
    int mode = kOutlineSimplifyCollapse;
};

/// Each output is filled only when given; indices must come with vertices. rectOut: bounds of the
/// outlines in pixels ((0, 0, w, h) without any); rectOffsetOut: (pixelsPerUnit, D + rect.x,
/// pixelsPerUnit, E + rect.y) with (D, E) the pixel point that maps to the local origin.
void GenerateSpriteOutline(PPtr<Texture2D> texture, const SpriteOutlineRequest& request, OutlinePaths* outlines,
                           dynamic_array<SpriteVertex>* vertices, dynamic_array<uint16_t>* indices,
                           Vector4f* rectOut, Vector4f* rectOffsetOut);

/// The simplified outlines of a w x h block of RGBA32 pixels (row-major, row 0 first), points
/// rounded to whole pixels.
std::vector<TracedOutline> GenerateOutlines(const uint8_t* pixels, int width, int height, float detail,
                                            uint8_t alphaTolerance, bool holeDetection, uint32_t extrude,
                                            float pointOffset, int mode);

/// Drops every point within 1e-4 of the segment between its neighbours, then the first and the
/// last when they lie on the closing segments.
void RemoveCollinearPoints(std::vector<Vector2f>& points);

/// 1 - k * areaSum / N, clamped into 0 ... 1, with N counting (points - 2) per solid outline and 2
/// per hole.
float ComputeAutomaticDetail(const std::vector<TracedOutline>& outlines, float k, float areaSum);
