// Outline simplification: the collapse mode with its costs, crossing test and clipping, and the
// split mode.
#include "Runtime/Textures/OutlineSimplification.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <queue>

namespace {

// Lower bound for the collapse target, so that a detail of 1, which asks for 0 points, still
// leaves a polygon.
const int kMinimumCollapseTarget = 5;
const float kCrossEpsilon = 1e-5f;

int Wrap(int i, int n)
{
    // The % operator keeps the sign of i, hence the second step: for i = -1 and n = 5 it gives -1,
    // then 4. n must not be 0.
    return ((i % n) + n) % n;
}

int32_t OrderedBits(float v)
{
    // Maps the bits of a float to an integer that grows with the float. Negative floats have the
    // sign bit set and grow the wrong way, so they are mirrored: -0.0 becomes 0, the same as 0.0,
    // and the next float below it becomes -1.
    int32_t bits;
    std::memcpy(&bits, &v, sizeof(bits));
    return bits < 0 ? int32_t(0x80000000u) - bits : bits;
}

/// Whether a and b are at most `ulps` representable floats apart.
bool WithinUlps(float a, float b, int ulps)
{
    // The difference is taken in 64 bits because two 32-bit values of opposite sign can be too far
    // apart for an int.
    return std::llabs(int64_t(OrderedBits(a)) - int64_t(OrderedBits(b))) <= ulps;
}

float Cross(float ux, float uy, float vx, float vy)
{
    return ux * vy - uy * vx;
}

const OutlinePoint& At(const TracedOutline& outline, int i)
{
    // The outline is closed, so index -1 is the last point and the size is the first. It must not
    // be empty.
    return outline.points[size_t(Wrap(i, int(outline.points.size())))];
}

OutlinePoint& At(TracedOutline& outline, int i)
{
    return outline.points[size_t(Wrap(i, int(outline.points.size())))];
}

Vector2f PositionOf(const OutlinePoint& p)
{
    return Vector2f(p.x, p.y);
}

/// Where collapsing point i moves its two neighbours.
void CollapsedNeighbours(const TracedOutline& outline, int i, Vector2f& p1, Vector2f& p2)
{
    const OutlinePoint& a = At(outline, i - 1);
    const OutlinePoint& b = At(outline, i + 1);
    // The distance comes from ComputeCollapseCost. The positions have to be formed as they are
    // there, or the cost would belong to a different move.
    const float m = At(outline, i).moveDistance;
    p1 = Vector2f(a.x + m * a.normalX, a.y + m * a.normalY);
    p2 = Vector2f(b.x + m * b.normalX, b.y + m * b.normalY);
}

void SimplifyByCollapse(TracedOutline& outline, int target)
{
    target = std::max(target, kMinimumCollapseTarget);
    outline.dirtyIndices.clear();
    // In the first round every point counts as changed; later rounds redo only those that
    // CollapseCheapestVertex queued.
    for (int i = 0; i < int(outline.points.size()); ++i)
        outline.dirtyIndices.push_back(i);
    for (;;)
    {
        const int startCount = int(outline.points.size());
        // Normals are finished for all changed points before any cost is computed, because
        // ComputeCollapseCost reads the normals of both neighbours.
        for (int i : outline.dirtyIndices)
        {
            const Vector2f normal = ComputeVertexNormal(outline.points, i);
            outline.points[size_t(i)].normalX = normal.x;
            outline.points[size_t(i)].normalY = normal.y;
            outline.points[size_t(i)].convexity = ComputeConvexity(outline, i);
        }
        for (int i : outline.dirtyIndices)
        {
            if (outline.points[size_t(i)].convexity == -1)
                ComputeCollapseCost(outline, i);
            else
                ComputeRemovalCost(outline, i);
        }
        outline.dirtyIndices.clear();
        // The collapse runs before the count is compared, and the count is the one from before it.
        // With a target of 5, six points become five, then four, and the loop ends.
        if (!CollapseCheapestVertex(outline) || startCount <= target)
            break;
    }
}

struct SplitSpan {
    int start, end, farthest, count;
    // The priority queue returns its largest element, so the span covering the most points is
    // split first, however far its points stray.
    bool operator<(const SplitSpan& other) const { return count < other.count; }
};

float DistanceToOutlineSegment(const OutlinePoint& p, const OutlinePoint& a, const OutlinePoint& b)
{
    const float ex = b.x - a.x, ey = b.y - a.y;
    const float lengthSquared = ex * ex + ey * ey;
    // For a segment of no length t stays 0 and the distance to a is measured. Clamping keeps to
    // the segment, not its line: from (5, 4) to the segment (0, 0)-(2, 0), t is 2.5, cut to 1, and
    // the distance is 5.
    float t = 0.0f;
    if (lengthSquared > 0.0f)
        t = std::clamp(((p.x - a.x) * ex + (p.y - a.y) * ey) / lengthSquared, 0.0f, 1.0f);
    const float dx = a.x + ex * t - p.x, dy = a.y + ey * t - p.y;
    return std::sqrt(dx * dx + dy * dy);
}

SplitSpan MakeSpan(const std::vector<OutlinePoint>& points, int start, int end)
{
    const int n = int(points.size());
    // The count is the number of steps forward around the outline: from 8 to 2 among 10 points it
    // is 4, covering 8, 9, 0 and 1.
    SplitSpan span{start, end, start, Wrap(end - start, n)};
    float farthest = -1.0f;
    for (int k = 0; k < span.count; ++k)
    {
        const int index = Wrap(start + k, n);
        const float distance =
            DistanceToOutlineSegment(points[size_t(index)], points[size_t(start)], points[size_t(end)]);
        // The start itself has distance 0, and >= lets a later point with the same distance win.
        // So the start remains the result only when no point lies between the ends, even if all of
        // them are on one line.
        if (distance >= farthest)
        {
            farthest = distance;
            span.farthest = index;
        }
    }
    return span;
}

float DistanceSquared(const OutlinePoint& a, const OutlinePoint& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

void SimplifyBySplitting(TracedOutline& outline, int target)
{
    const std::vector<OutlinePoint>& points = outline.referencePoints;
    const int n = int(points.size());
    // The split starts from two distant points: a is the farthest from point 0, and b the farthest
    // from a. They cut the closed outline into two spans.
    int a = 0;
    for (int i = 0; i < n; ++i)
        if (DistanceSquared(points[size_t(i)], points[0]) > DistanceSquared(points[size_t(a)], points[0]))
            a = i;
    int b = a;
    for (int i = 0; i < n; ++i)
        if (DistanceSquared(points[size_t(i)], points[size_t(a)]) >= DistanceSquared(points[size_t(b)], points[size_t(a)]))
            b = i;
    std::vector<bool> chosen(size_t(n), false);
    chosen[size_t(a)] = chosen[size_t(b)] = true;
    std::priority_queue<SplitSpan> spans;
    if (a != b)
    {
        spans.push(MakeSpan(points, a, b));
        spans.push(MakeSpan(points, b, a));
    }
    // Two points are already chosen, so the budget counts the rest; a target of 3 is raised to 4
    // and leaves 2.
    int budget = std::max(target, 4) - 2;
    while (budget > 0 && !spans.empty())
    {
        const SplitSpan span = spans.top();
        spans.pop();
        chosen[size_t(span.farthest)] = true;
        if (--budget == 0)
            break;
        if (span.start != span.farthest)
            spans.push(MakeSpan(points, span.start, span.farthest));
        if (span.farthest != span.end)
            spans.push(MakeSpan(points, span.farthest, span.end));
    }
    outline.points.clear();
    // Walking the flags instead of the order of choice keeps the points in outline order.
    for (int i = 0; i < n; ++i)
        if (chosen[size_t(i)])
            outline.points.push_back(points[size_t(i)]);
}

enum ClipSide { kClipLeft, kClipRight, kClipBottom, kClipTop };

// A point exactly on the bound counts as inside and is kept.
bool InsideSide(const OutlinePoint& p, ClipSide side, float bound)
{
    switch (side)
    {
        case kClipLeft: return p.x >= bound;
        case kClipRight: return p.x <= bound;
        case kClipBottom: return p.y >= bound;
        case kClipTop: return p.y <= bound;
    }
    return true;
}

OutlinePoint Crossing(const OutlinePoint& from, const OutlinePoint& to, ClipSide side, float bound)
{
    // Starting from a copy of the end point gives the new point its remaining fields; only the
    // position is replaced.
    OutlinePoint p = to;
    const double dx = double(to.x) - double(from.x), dy = double(to.y) - double(from.y);
    if (side == kClipLeft || side == kClipRight)
    {
        // The ends lie on opposite sides of a vertical bound here, so dx is not 0. From (0, 0) to
        // (4, 2) with a bound of 2 the slope is 0.5 and the crossing (2, 1).
        const double slope = dy / dx, intercept = double(from.y) - slope * double(from.x);
        p.x = bound;
        p.y = float(slope * double(bound) + intercept);
    }
    else if (dx == 0.0)
    {
        // A vertical edge has no finite slope, but its x is the same everywhere.
        p.x = from.x;
        p.y = bound;
    }
    else
    {
        const double slope = dy / dx, intercept = double(from.y) - slope * double(from.x);
        p.x = float((double(bound) - intercept) / slope);
        p.y = bound;
    }
    return p;
}

void ClipAgainstSide(std::vector<OutlinePoint>& points, ClipSide side, float bound)
{
    std::vector<OutlinePoint> clipped;
    clipped.reserve(points.size() + 4);
    const size_t n = points.size();
    for (size_t k = 0; k < n; ++k)
    {
        // Each edge adds what is left of it: its end when it stays inside, the crossing when it
        // leaves, the crossing and its end when it enters, nothing when it is outside. The result
        // may start at another point, but the cyclic order holds.
        const OutlinePoint& current = points[k];
        const OutlinePoint& next = points[(k + 1) % n];
        const bool currentInside = InsideSide(current, side, bound), nextInside = InsideSide(next, side, bound);
        if (currentInside && nextInside)
            clipped.push_back(next);
        else if (currentInside)
            clipped.push_back(Crossing(current, next, side, bound));
        else if (nextInside)
        {
            clipped.push_back(Crossing(current, next, side, bound));
            clipped.push_back(next);
        }
    }
    points.swap(clipped);
}

}  // namespace

int ComputeConvexity(const TracedOutline& outline, int i)
{
    const OutlinePoint& a = At(outline, i - 1);
    const OutlinePoint& p = At(outline, i);
    const OutlinePoint& b = At(outline, i + 1);
    // Positive when the point lies to the left of the line from its previous to its next
    // neighbour: (1, 1) between (0, 0) and (2, 0) gives 2.
    const float v = (p.x - a.x) * (a.y - b.y) + (p.y - a.y) * (b.x - a.x);
    if (v > 0.0f)
        return 1;
    if (v == 0.0f)
    {
        // For a point on that line the direction decides: from (0, 0) to (2, 0) the tie is 2 and
        // the result -1, and the other way round it is 1.
        const float tie = a.y - b.y != 0.0f ? a.y - b.y : b.x - a.x;
        if (tie < 0.0f)
            return 1;
    }
    return -1;
}

void ComputeRemovalCost(TracedOutline& outline, int i)
{
    OutlinePoint& p = At(outline, i);
    if (outline.points.size() < 3)
    {
        p.cost = -1.0f;
        return;
    }
    const OutlinePoint& a = At(outline, i - 1);
    const OutlinePoint& b = At(outline, i + 1);
    // Twice the area of the triangle that dropping the point adds, so (1, 1) between (0, 0) and
    // (2, 0) costs 2. A negative cost marks a point that may not be removed.
    const float d = (p.y - a.y) * (b.x - a.x) - (a.x - p.x) * (a.y - b.y);
    p.moveDistance = 0.0f;
    if (d < 0.0f)
        p.cost = -1.0f;
    else
        p.cost = WithinUlps(d, 0.0f, 10) ? 0.0f : d;
}

void ComputeCollapseCost(TracedOutline& outline, int i)
{
    OutlinePoint& point = At(outline, i);
    // Set first, so that each early return below leaves the point marked as not collapsible.
    point.cost = -1.0f;
    point.moveDistance = 0.0f;
    // The point and two neighbours on either side must be five different points.
    if (outline.points.size() < 5)
        return;
    const OutlinePoint& p1 = At(outline, i - 1);
    const OutlinePoint& p2 = At(outline, i + 1);
    const OutlinePoint& p0 = At(outline, i - 2);
    const OutlinePoint& p3 = At(outline, i + 2);
    const float n1x = p1.normalX, n1y = p1.normalY, n2x = p2.normalX, n2y = p2.normalY;
    const float dot = n1x * n2x + n1y * n2y;
    // Neighbours whose normals are at right angles or more apart, or point the same way, are not
    // moved.
    if (dot < 0.0f || WithinUlps(dot, 0.0f, 10) || WithinUlps(dot, 1.0f, 10))
        return;
    const float cx = point.x, cy = point.y;
    // Both neighbours move by m along their normals until the line between them passes through the
    // point, which means a * m * m - b * m + c = 0. With neighbours (2, 0) and (-2, 0), normals
    // (0.6, 0.8) and (-0.6, 0.8) and the point (0, 1), a is -0.96, b 2 and c 4.
    const float a = n1y * n2x - n1x * n2y;
    const float b = n1y * (p1.x - p2.x) - n1x * (p1.y - p2.y) + (n2x - n1x) * (cy - p1.y) - (n2y - n1y) * (cx - p1.x);
    const float c = (p1.x - p2.x) * (cy - p1.y) - (p1.y - p2.y) * (cx - p1.x);
    float m;
    // Without a usable square term the equation is linear, and dividing by 2 * a would blow up.
    if (std::fabs(a) < 1e-5f)
    {
        if (std::fabs(b) <= 1e-5f)
            return;
        m = c / b;
    }
    else
    {
        const float disc = b * b - 4.0f * a * c;
        if (disc < 0.0f)
            return;
        const float root = std::sqrt(disc);
        const float r1 = (b + root) / (2.0f * a), r2 = (b - root) / (2.0f * a);
        // The shortest forward move is wanted. In the example the roots are -3.33 and 1.25, so m
        // is 1.25; when neither is positive, the larger one is tested next.
        m = r1 > 0.0f && r2 > 0.0f ? std::min(r1, r2) : std::max(r1, r2);
    }
    // Written as a negation so that a NaN is refused as well.
    if (!(m >= 0.0f))
        return;
    const float q1x = p1.x + m * n1x, q1y = p1.y + m * n1y;
    const float q2x = p2.x + m * n2x, q2y = p2.y + m * n2y;
    // Four signed triangles between the old and the new outline, each as twice its area, which
    // makes the sum comparable with the cost of a plain removal.
    point.cost = Cross(q1x - p1.x, q1y - p1.y, cx - q1x, cy - q1y) + Cross(q1x - p0.x, q1y - p0.y, p1.x - p0.x, p1.y - p0.y) +
                 Cross(q2x - cx, q2y - cy, p2.x - cx, p2.y - cy) + Cross(p3.x - q2x, p3.y - q2y, p2.x - q2x, p2.y - q2y);
    point.moveDistance = m;
}

bool SegmentIntersectsOutline(const TracedOutline& outline, const Vector2f& a, const Vector2f& b)
{
    const size_t n = outline.points.size();
    const double rx = double(b.x) - double(a.x), ry = double(b.y) - double(a.y);
    for (size_t k = 0; k < n; ++k)
    {
        const Vector2f p = PositionOf(outline.points[k]);
        const Vector2f q = PositionOf(outline.points[(k + 1) % n]);
        // An edge that shares an end point with the segment would meet it there, so it is not a
        // crossing.
        if (p == a || p == b || q == a || q == b)
            continue;
        const double sx = double(q.x) - double(p.x), sy = double(q.y) - double(p.y);
        const double denominator = rx * sy - ry * sx;
        // Nearly parallel lines have no reliable intersection, and the division below needs a
        // denominator away from 0.
        if (std::fabs(denominator) <= double(kCrossEpsilon))
            continue;
        const double wx = double(p.x) - double(a.x), wy = double(p.y) - double(a.y);
        // t is the position along the segment and u along the edge; touching at an end counts. For
        // (0, 0)-(2, 0) against (1, -1)-(1, 1) both are 0.5.
        const double t = (wx * sy - wy * sx) / denominator;
        const double u = (wx * ry - wy * rx) / denominator;
        if (t >= 0.0 && t <= 1.0 && u >= 0.0 && u <= 1.0)
            return true;
    }
    return false;
}

bool CollapseCheapestVertex(TracedOutline& outline)
{
    const int n = int(outline.points.size());
    if (n < 5)
        return false;
    // A refused candidate loses its cost, so each attempt looks at another point and n attempts
    // are enough.
    for (int attempt = 0; attempt < n; ++attempt)
    {
        int best = -1;
        for (int i = 0; i < n; ++i)
        {
            const OutlinePoint& p = outline.points[size_t(i)];
            if (p.cost < 0.0f)
                continue;
            // The error inherited from collapses next to a point is added to its cost, so repeated
            // removals in one place become less attractive.
            if (best < 0 || p.cost + p.accumulatedError <
                                outline.points[size_t(best)].cost + outline.points[size_t(best)].accumulatedError)
                best = i;
        }
        if (best < 0)
            return false;
        OutlinePoint& point = outline.points[size_t(best)];
        const bool convexCorner = point.convexity == -1;
        Vector2f q1, q2;
        bool crosses;
        if (convexCorner)
        {
            CollapsedNeighbours(outline, best, q1, q2);
            const Vector2f p0 = PositionOf(At(outline, best - 2)), p3 = PositionOf(At(outline, best + 2));
            crosses = SegmentIntersectsOutline(outline, p0, q1) || SegmentIntersectsOutline(outline, q1, q2) ||
                      SegmentIntersectsOutline(outline, q2, p3);
        }
        else
            crosses = SegmentIntersectsOutline(outline, PositionOf(At(outline, best - 1)), PositionOf(At(outline, best + 1)));
        if (crosses)
        {
            // The mark lasts until a collapse nearby queues the point and its cost is computed
            // again.
            point.cost = -1.0f;
            continue;
        }
        const float cost = point.cost;
        OutlinePoint& previous = At(outline, best - 1);
        OutlinePoint& next = At(outline, best + 1);
        // Everything that goes through these references is done before the erase below, which
        // shifts the elements they refer to.
        previous.accumulatedError += cost;
        next.accumulatedError += cost;
        std::vector<int> queued;
        if (convexCorner)
        {
            previous.x = q1.x;
            previous.y = q1.y;
            next.x = q2.x;
            next.y = q2.y;
            // Moving both neighbours also changes the edges of the points beyond them, so two
            // points on each side are queued.
            queued = {Wrap(best - 2, n), Wrap(best - 1, n), Wrap(best + 1, n), Wrap(best + 2, n)};
        }
        else
            queued = {best, Wrap(best + 1, n)};
        outline.points.erase(outline.points.begin() + best);
        // The queued indices are from before the erase, so those above it drop by one: collapsing
        // 4 of 10 turns 2, 3, 5, 6 into 2, 3, 4, 5.
        for (int index : queued)
            outline.dirtyIndices.push_back(Wrap(index > best ? index - 1 : index, n - 1));
        return true;
    }
    return false;
}

void ClipOutlineToBounds(TracedOutline& outline)
{
    // Each side cuts the result of the one before, so after four passes the outline lies within
    // all bounds. An empty result passes through unchanged.
    ClipAgainstSide(outline.points, kClipLeft, outline.minX);
    ClipAgainstSide(outline.points, kClipRight, outline.maxX);
    ClipAgainstSide(outline.points, kClipBottom, outline.minY);
    ClipAgainstSide(outline.points, kClipTop, outline.maxY);
}

void SimplifyOutline(TracedOutline& outline, float detail, int mode)
{
    // Starting from the reference points keeps the losses of an earlier call from adding up.
    outline.points = outline.referencePoints;
    const int n = int(outline.points.size());
    if (n < 5)
        return;
    const float share = detail > 0.0f ? std::min(detail, 1.0f) : 0.0f;
    // 40 points at a detail of 0.75 give a target of 10. A negative or NaN detail counts as 0.
    const int target = int(float(n) * (1.0f - share));
    if (mode == kOutlineSimplifyCollapse)
    {
        SimplifyByCollapse(outline, target);
        // Collapsing pushes points outwards and may carry them over the bounds, whereas splitting
        // keeps reference points where they are.
        if (outline.type == kOutlineSolid)
            ClipOutlineToBounds(outline);
    }
    else
        SimplifyBySplitting(outline, target);
}
