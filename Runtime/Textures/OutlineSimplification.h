// Simplification of a traced outline to a target number of points. Mode 1 removes the vertex
// whose removal adds the least area, never crossing the outline and never cutting into the shape
// (convex corners are collapsed by pushing their neighbours outward), then clips solid outlines
// back to their bounds; other modes keep the points farthest from the chords of a recursive split.
#pragma once

#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Textures/TracedOutline.h"

/// The simplification that keeps the outline around the shape (the sprite path's mode); any
/// other mode splits.
enum { kOutlineSimplifyCollapse = 1 };

/// Restarts from the outline's reference points; detail 0 ... 1 removes that share of them
/// (negative counts as 0). Outlines of fewer than 5 points stay as they are.
void SimplifyOutline(TracedOutline& outline, float detail, int mode);

/// 1 or -1: the side point i lies on relative to its neighbours (-1 for a convex corner of a
/// counter-clockwise outline).
int ComputeConvexity(const TracedOutline& outline, int i);
/// The area removing point i adds, or -1 when removing it would cut into the shape.
void ComputeRemovalCost(TracedOutline& outline, int i);
/// The area collapsing point i adds when its neighbours move along their normals until they are
/// in line with it, and that move distance; -1 when no such move exists.
void ComputeCollapseCost(TracedOutline& outline, int i);
/// Removes the cheapest removable point whose new edges cross no edge of the outline, marking the
/// refused ones -1; false when none is left.
bool CollapseCheapestVertex(TracedOutline& outline);
/// Whether the segment properly crosses an edge of the outline that shares no end point with it.
bool SegmentIntersectsOutline(const TracedOutline& outline, const Vector2f& a, const Vector2f& b);
/// Clips the points against the outline's bounds, left, right, bottom and top in turn.
void ClipOutlineToBounds(TracedOutline& outline);
