// Triangulation of traced outlines with the GLU tessellator (non-zero winding, plain triangles).
#pragma once

#include <vector>

#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Textures/TracedOutline.h"

/// Triangles (three indices each, counter-clockwise) over the region the outlines enclose with a
/// non-zero winding; vertices are unique within 1e-5 and rounded to whole units. Nothing (and
/// both outputs untouched) without outlines; empty outputs when the tessellator fails.
void TessellateOutlines(const std::vector<TracedOutline>& outlines, std::vector<Vector2f>& vertices,
                        std::vector<int>& indices);
