// Outline tracing: the alpha mask and its growth, boundary tracing on the corner grid with holes
// found by XOR-filling each traced region against an anchor column, the chain reduction and the
// request that maps the outlines into a sprite's local units.
#include "Runtime/Textures/SpriteOutline.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Image/TextureFormat.h"
#include "Runtime/Textures/OutlineSimplification.h"
#include "Runtime/Textures/OutlineTessellation.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/Texture2D.h"

namespace {

// A pixel corner, not a pixel: pixel (x, y) has the corners (x, y) to (x + 1, y + 1), so w pixels
// span w + 1 corners.
struct GridPoint {
    int x, y;
    bool operator==(const GridPoint& p) const { return x == p.x && y == p.y; }
};

// Neighbour directions 0 ... 7.
const int kDirectionX[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
// With y pointing up the numbers run counter-clockwise: 0 is left, 2 down, 4 right and 6 up. The
// boundary sweep and the turn arithmetic in ReduceChain both count on neighbouring numbers being
// 45 degrees apart, modulo 8.
const int kDirectionY[8] = {0, -1, -1, -1, 0, 1, 1, 1};

const float kAutomaticDetailFactor = 0.00040690103f;
// In square pixels. A loop of exactly 4, such as the one round a 2 x 2 pixel block, is still kept.
const float kMinimumChainArea = 4.0f;
const float kCollinearDistance = 1e-4f;

int Sign(int v)
{
    return (v > 0) - (v < 0);
}

/// The direction number of the step (dx, dy); steps longer than one cell count by their signs.
int DirectionOf(int dx, int dy)
{
    // After the signs are taken (5, -2) becomes (1, -1), direction 3. Only a zero step matches no
    // entry and gives -1.
    dx = Sign(dx);
    dy = Sign(dy);
    for (int d = 0; d < 8; ++d)
        if (kDirectionX[d] == dx && kDirectionY[d] == dy)
            return d;
    return -1;
}

// Sweeps the eight neighbours of current in rising direction order, beginning just after the one
// that points back to previous, and takes the first set corner. This keeps the walk on the outer
// edge of the region. The way back comes last, at k = 8, so a walk down a line one corner wide can
// turn round at its end. It fails when current has no set neighbour or equals previous.
bool FindNextBoundaryPoint(const OutlineBitGrid& grid, const GridPoint& previous, const GridPoint& current,
                           GridPoint& next)
{
    const int back = DirectionOf(previous.x - current.x, previous.y - current.y);
    if (back < 0)
        return false;
    for (int k = 1; k <= 8; ++k)
    {
        const int d = (back + k) % 8;
        const GridPoint candidate{current.x + kDirectionX[d], current.y + kDirectionY[d]};
        if (grid.Test(candidate.x, candidate.y))
        {
            next = candidate;
            return true;
        }
    }
    return false;
}

// Flips the half-open span between a and b in either order; equal ends flip nothing. The larger x
// is left out, which is why EraseOutlineRegion clears the chain's own corners afterwards.
void ToggleRowSpan(OutlineBitGrid& grid, int y, int a, int b)
{
    for (int x = std::min(a, b); x < std::max(a, b); ++x)
        grid.Toggle(x, y);
}

// Flips the inside of a closed chain without a separate fill mask. Each place where the chain
// crosses a row flips the span from the anchor column to that crossing, and cells flipped twice
// return to what they were. With the anchor at 3 and crossings at 5 and 8, the spans [3, 5) and
// [3, 8) leave just 5 to 7 flipped. Set corners inside are thereby cleared, while clear ones
// become set and are traced later as holes.
void EraseOutlineRegion(OutlineBitGrid& grid, const std::vector<GridPoint>& chain)
{
    const size_t n = chain.size();
    const int anchor = chain[0].x;
    int previousY = chain[n - 1].y;
    for (size_t i = 0; i < n;)
    {
        const int y = chain[i].y;
        // Consecutive chain points on one row count as a single crossing. Arriving from a smaller
        // y the run's largest x is used, arriving from a larger y its smallest, so the flipped
        // span reaches the outer end of the run. A run (3, 2), (4, 2), (5, 2) entered from row 1
        // crosses at x = 5.
        size_t start = i, j = i;
        while (j + 1 < n && chain[j + 1].y == y)
        {
            ++j;
            const int step = chain[j].x - chain[start].x;
            if ((step > 0 && previousY < y) || (step < 0 && previousY > y))
                start = j;
        }
        ToggleRowSpan(grid, y, anchor, chain[start].x);
        // A run that leaves to the row it came from is a local top or bottom and does not cross
        // its row. The second flip cancels the first.
        if (j + 1 < n && previousY != y && chain[j + 1].y == previousY)
            ToggleRowSpan(grid, y, anchor, chain[start].x);
        previousY = y;
        i = j + 1;
    }
    // Comes after the flips, since those may have set or left set some corners of the chain. With
    // the chain cleared, the next search cannot start on the same boundary.
    for (const GridPoint& p : chain)
        grid.Clear(p.x, p.y);
}

/// Traces the next boundary of the working grid and erases its region; false when none is left.
bool TraceNextOutline(const OutlineBitGrid& reference, OutlineBitGrid& working, std::vector<GridPoint>& chain,
                      char& type, float& area)
{
    // A boundary visits each corner at most a few times; a longer walk is cut off (and its
    // corners erased) so that no mask can keep the search going forever.
    const size_t maxSteps = size_t(working.GetWidth()) * size_t(working.GetHeight()) * 4 + 8;
    for (;;)
    {
        GridPoint s;
        if (!working.FindFirstSet(s.x, s.y))
            return false;
        // The working grid holds both untouched corners and corners set by flipping. A corner that
        // the untouched mask also has belongs to a solid region; one that only the working grid
        // has lies in a hole.
        type = reference.Test(s.x, s.y) ? kOutlineSolid : kOutlineHole;
        chain.clear();
        // The walk begins as if it came from the left. As s is the first set corner in row order,
        // the cell to its left is clear, so the first sweep opens outside the region.
        GridPoint previous{s.x - 1, s.y}, current = s;
        double twiceArea = 0.0;
        bool closed = false;
        while (chain.size() < maxSteps)
        {
            chain.push_back(current);
            GridPoint next;
            if (!FindNextBoundaryPoint(working, previous, current, next))
                break;
            // Shoelace sum, positive for a counter-clockwise walk with y up. The corners (0, 0),
            // (1, 0), (1, 1), (0, 1) add up to 2, an area of 1.
            twiceArea += double(current.x) * next.y - double(current.y) * next.x;
            if (next == s)
            {
                closed = true;
                break;
            }
            previous = current;
            current = next;
        }
        if (!closed && chain.size() >= maxSteps)
        {
            for (const GridPoint& p : chain)
                working.Clear(p.x, p.y);
            continue;
        }
        // Erasing comes before the area test. A chain dropped as too small would otherwise still
        // be in the grid and be found again by the next search. A lone corner, whose walk stops
        // after one point, also leaves the grid here with area 0.
        EraseOutlineRegion(working, chain);
        area = float(twiceArea * 0.5);
        if (std::fabs(area) < kMinimumChainArea)
            continue;
        // Solids leave with positive orientation and holes with negative. ComputeVertexNormal
        // relies on this: the normals then point away from the solid pixels for both kinds, so a
        // positive point offset widens solids and narrows holes.
        if ((type == kOutlineSolid && area < 0.0f) || (type == kOutlineHole && area > 0.0f))
            std::reverse(chain.begin(), chain.end());
        area = std::fabs(area);
        return true;
    }
}

// Grows the solid pixels by extrude steps and marks the corners of the result. Distances count
// horizontal and vertical steps, so growth is diamond shaped: an extrude of 1 turns one pixel into
// a plus of five, as its diagonal neighbours are 2 away. The corner grid must be one larger than
// the pixels each way.
void BuildAlphaMask(const uint8_t* pixels, int w, int h, uint8_t alphaTolerance, uint32_t extrude,
                    OutlineBitGrid& corners)
{
    const size_t count = size_t(w) * size_t(h);
    const int far = w + h;
    std::vector<int> distance(count);
    for (size_t i = 0; i < count; ++i)
        distance[i] = pixels[i * 4 + 3] > alphaTolerance ? 0 : far;
    // Carries distances up and to the right, reading neighbours this pass has already settled, so
    // the loops must run in rising order.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            int& d = distance[size_t(y) * size_t(w) + size_t(x)];
            if (y > 0)
                d = std::min(d, distance[size_t(y - 1) * size_t(w) + size_t(x)] + 1);
            if (x > 0)
                d = std::min(d, distance[size_t(y) * size_t(w) + size_t(x - 1)] + 1);
        }
    // Carries distances down and to the left, in falling order and on top of the first pass. With
    // a solid pixel at (2, 2), pixel (2, 3) gets 1 in the first pass, and (1, 3) gets its 2 only
    // here.
    for (int y = h - 1; y >= 0; --y)
        for (int x = w - 1; x >= 0; --x)
        {
            int& d = distance[size_t(y) * size_t(w) + size_t(x)];
            if (y + 1 < h)
                d = std::min(d, distance[size_t(y + 1) * size_t(w) + size_t(x)] + 1);
            if (x + 1 < w)
                d = std::min(d, distance[size_t(y) * size_t(w) + size_t(x + 1)] + 1);
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (distance[size_t(y) * size_t(w) + size_t(x)] <= int(extrude))
            {
                corners.Set(x, y);
                corners.Set(x + 1, y);
                corners.Set(x, y + 1);
                corners.Set(x + 1, y + 1);
            }
}

/// The kept points of one span, in order, ending with `end` (indices wrap).
void SplitChain(const std::vector<OutlinePoint>& points, int start, int end, std::vector<OutlinePoint>& kept)
{
    const int n = int(points.size());
    struct Span {
        int start, end;
    };
    // An explicit stack in place of recursion, so a long chain cannot use up the call stack.
    std::vector<Span> pending{{start, end}};
    while (!pending.empty())
    {
        const Span span = pending.back();
        pending.pop_back();
        // Steps from start to end going forward round the ring. With 8 points, start 6 and end 0
        // give 2. Equal ends give 0, which is read as a single point and not as a full loop.
        const int length = ((span.end - span.start) % n + n) % n;
        if (length <= 1)
        {
            kept.push_back(points[size_t(span.end)]);
            continue;
        }
        const OutlinePoint& a = points[size_t(span.start)];
        const OutlinePoint& b = points[size_t(span.end)];
        const float ex = b.x - a.x, ey = b.y - a.y;
        float largest = -1.0f;
        int split = span.start;
        for (int k = 0; k <= length; ++k)
        {
            const int index = (span.start + k) % n;
            const OutlinePoint& p = points[size_t(index)];
            // Twice the area of the triangle a, b, p, which is the distance of p from the line
            // times the line's length; this saves a square root per point.
            const float cross = std::fabs(ex * (p.y - a.y) - ey * (p.x - a.x));
            if (cross > largest)
            {
                largest = cross;
                split = index;
            }
        }
        // Dividing by the longer axis turns the cross product into the deviation along the shorter
        // one, so a span is split when some point strays more than half a pixel. From (0, 0) to
        // (4, 1) the limit is 2: (2, 1) gives 2 and stays, (1, 1) gives 3 and splits. The ends
        // give 0, so a split lies strictly inside and both halves are shorter, which ends the
        // loop.
        if (largest > std::max(std::fabs(ex), std::fabs(ey)) * 0.5f)
        {
            // Second half below the first, so the first is kept first.
            pending.push_back(Span{split, span.end});
            pending.push_back(Span{span.start, split});
        }
        else
            kept.push_back(b);
    }
}

// Measured from the target back to the source, so the number is the opposite of the walking
// direction. ReduceChain only compares these numbers with one another, where the shared reversal
// cancels out.
int StepDirection(const OutlinePoint& from, const OutlinePoint& to)
{
    return DirectionOf(int(std::lround(from.x - to.x)), int(std::lround(from.y - to.y)));
}

// Cuts the closed chain into nearly straight runs, reduces each run with SplitChain, then pushes
// the remaining points out along their normals. Fewer than 3 points, before or after the
// reduction, end it early without normals or offset.
void ReduceChain(std::vector<OutlinePoint>& points, float pointOffset)
{
    const int n = int(points.size());
    if (n < 3)
        return;
    std::vector<int> breaks{0};
    bool runStarts = true;
    int runDirection = 0;
    uint8_t seen = 0;
    for (int i = 0; i < n; ++i)
    {
        const int d = StepDirection(points[size_t(i)], points[size_t((i + 1) % n)]);
        if (runStarts)
        {
            runDirection = d;
            seen = uint8_t(1u << (d & 7));
            runStarts = false;
            continue;
        }
        // Wraps the difference so that directions 7 and 0 count as neighbours: a run in direction
        // 7 followed by a step in 0 gives a turn of 1. A turn of 0, 1 or 7 may stay in the run.
        const int turn = ((d - runDirection) % 8 + 8) % 8;
        bool ends = turn != 0 && turn != 1 && turn != 7;
        if (!ends)
        {
            seen |= uint8_t(1u << (d & 7));
            int distinct = 0;
            for (int bit = 0; bit < 8; ++bit)
                distinct += (seen >> bit) & 1;
            // A digitised straight line uses at most two neighbouring directions. Steps 0, 1, 0, 1
            // stay one run, while 0, 1, 7 ends at the 7 although each step is within one of the
            // run's direction.
            ends = distinct >= 3;
        }
        if (ends)
        {
            breaks.push_back(i);
            runStarts = true;
        }
    }
    std::vector<OutlinePoint> kept;
    kept.reserve(size_t(n));
    // The last span wraps to the first break. SplitChain keeps a span's end but not its start, so
    // a break shared by two spans is stored once.
    for (size_t b = 0; b < breaks.size(); ++b)
        SplitChain(points, breaks[b], breaks[(b + 1) % breaks.size()], kept);
    points.swap(kept);
    if (points.size() < 3)
        return;
    // All normals are computed before any point moves. In a single loop, later normals would be
    // taken from neighbours that had already shifted.
    for (size_t i = 0; i < points.size(); ++i)
    {
        const Vector2f normal = ComputeVertexNormal(points, int(i));
        points[i].normalX = normal.x;
        points[i].normalY = normal.y;
    }
    for (OutlinePoint& p : points)
    {
        p.x += p.normalX * pointOffset;
        p.y += p.normalY * pointOffset;
    }
}

TracedOutline BuildOutline(const std::vector<GridPoint>& chain, int w, int h, char type, float area,
                           float pointOffset)
{
    TracedOutline outline;
    outline.sourceWidth = w;
    outline.sourceHeight = h;
    outline.type = type;
    outline.area = area;
    outline.points.resize(chain.size());
    for (size_t i = 0; i < chain.size(); ++i)
    {
        outline.points[i].x = float(chain[i].x);
        outline.points[i].y = float(chain[i].y);
    }
    ReduceChain(outline.points, pointOffset);
    if (!outline.points.empty())
    {
        float minX = outline.points[0].x, maxX = minX, minY = outline.points[0].y, maxY = minY;
        for (const OutlinePoint& p : outline.points)
        {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        // The offset can push points past the pixel block, for example to x = -0.7; the bounds are
        // held inside it, though the points themselves are not.
        outline.minX = std::clamp(minX, 0.0f, float(w));
        outline.maxX = std::clamp(maxX, 0.0f, float(w));
        outline.minY = std::clamp(minY, 0.0f, float(h));
        outline.maxY = std::clamp(maxY, 0.0f, float(h));
    }
    // Copies the points as they stand after reduction and offset, before GenerateOutlines has them
    // simplified.
    outline.referencePoints = outline.points;
    return outline;
}

float DistanceToSegment(const Vector2f& p, const Vector2f& a, const Vector2f& b)
{
    const float ex = b.x - a.x, ey = b.y - a.y;
    const float lengthSquared = ex * ex + ey * ey;
    float t = 0.0f;
    // Clamping t measures points beyond an end to that end and not to the endless line. A segment
    // of zero length leaves t at 0 and gives the distance to a.
    if (lengthSquared > 0.0f)
        t = std::clamp(((p.x - a.x) * ex + (p.y - a.y) * ey) / lengthSquared, 0.0f, 1.0f);
    const float dx = a.x + ex * t - p.x, dy = a.y + ey * t - p.y;
    return std::sqrt(dx * dx + dy * dy);
}

/// The crop of the rect, clamped to the texture: [x0, x1) x [y0, y1), possibly empty.
struct CropBox {
    int x0, y0, x1, y1;
    int Width() const { return x1 - x0; }
    int Height() const { return y1 - y0; }
};

int ClampToInt(double v, int low, int high)
{
    // Written as a negated comparison so that NaN also gives low. The cast is reached only for
    // values in range, as converting others to int is undefined.
    if (!(v >= double(low)))
        return low;
    if (v > double(high))
        return high;
    return int(v);
}

// Rounds outward to whole pixels: x = 1.5 with width 2.25 covers 1 up to 4. The max keeps the far
// edge from falling below the near one, so a negative width or a rect outside the texture gives an
// empty box, not a negative size.
CropBox CropRect(const Rectf& rect, int textureWidth, int textureHeight)
{
    CropBox box;
    box.x0 = ClampToInt(std::floor(double(rect.x)), 0, textureWidth);
    box.y0 = ClampToInt(std::floor(double(rect.y)), 0, textureHeight);
    box.x1 = std::max(box.x0, ClampToInt(std::ceil(double(rect.x) + double(rect.width)), 0, textureWidth));
    box.y1 = std::max(box.y0, ClampToInt(std::ceil(double(rect.y) + double(rect.height)), 0, textureHeight));
    return box;
}

}  // namespace

bool OutlineBitGrid::FindFirstSet(int& x, int& y) const
{
    for (size_t word = 0; word < m_Bits.size(); ++word)
    {
        if (m_Bits[word] == 0)
            continue;
        uint64_t bits = m_Bits[word];
        int bit = 0;
        while ((bits & 1) == 0)
        {
            bits >>= 1;
            ++bit;
        }
        // Cells are numbered row by row, 64 to a word. In a grid 10 wide, bit 6 of word 1 is cell
        // 70, which is (0, 7). The result is thus the leftmost set cell of the lowest row, as
        // TraceNextOutline needs.
        const size_t index = word * 64 + size_t(bit);
        x = int(index % size_t(m_Width));
        y = int(index / size_t(m_Width));
        return true;
    }
    return false;
}

// Adds the unit perpendiculars of the two edges at the point and normalises the sum, so edge
// length carries no weight. Edges of almost no length are skipped, and perpendiculars that cancel
// give a zero vector, which leaves the point unmoved. On a counter-clockwise square the corner (0,
// 0) between (0, 3) and (3, 0) gets about (-0.71, -0.71), pointing outward.
Vector2f ComputeVertexNormal(const std::vector<OutlinePoint>& points, int i)
{
    const int n = int(points.size());
    if (n < 3)
        return Vector2f();
    const OutlinePoint& previous = points[size_t((i - 1 + n) % n)];
    const OutlinePoint& point = points[size_t(i % n)];
    const OutlinePoint& next = points[size_t((i + 1) % n)];
    Vector2f sum;
    const float edges[2][2] = {{previous.x - point.x, previous.y - point.y}, {point.x - next.x, point.y - next.y}};
    for (const auto& edge : edges)
    {
        const float length = std::sqrt(edge[0] * edge[0] + edge[1] * edge[1]);
        if (length <= 1e-5f)
            continue;
        sum.x += -edge[1] / length;
        sum.y += edge[0] / length;
    }
    const float length = std::sqrt(sum.x * sum.x + sum.y * sum.y);
    if (length <= 1e-5f)
        return Vector2f();
    return Vector2f(sum.x / length, sum.y / length);
}

float ComputeAutomaticDetail(const std::vector<TracedOutline>& outlines, float k, float areaSum)
{
    float count = 0.0f;
    for (const TracedOutline& outline : outlines)
        count += outline.type == kOutlineSolid ? float(outline.points.size()) - 2.0f : 2.0f;
    // Covers an empty list and outlines too short to count, ahead of the division. As an example
    // of the result, k = 0.0004, an area of 10000 and one solid of 10 points give 1 - 4 / 8 = 0.5.
    if (!(count > 0.0f))
        return 0.0f;
    return std::clamp(1.0f - k * areaSum / count, 0.0f, 1.0f);
}

void RemoveCollinearPoints(std::vector<Vector2f>& points)
{
    for (size_t i = 1; i + 1 < points.size();)
    {
        if (DistanceToSegment(points[i], points[i - 1], points[i + 1]) <= kCollinearDistance)
        {
            points.erase(points.begin() + long(i));
            // Removing a point gives the one before it a new neighbour, so it is tested again. The
            // first point has no predecessor here and is handled below.
            if (i > 1)
                --i;
        }
        else
            ++i;
    }
    if (points.size() < 3)
        return;
    if (DistanceToSegment(points.front(), points.back(), points[1]) <= kCollinearDistance)
        points.erase(points.begin());
    // The size is tested again because the line above may have left 2 points, and front() may now
    // be a different point.
    if (points.size() >= 3 &&
        DistanceToSegment(points.back(), points[points.size() - 2], points.front()) <= kCollinearDistance)
        points.pop_back();
}

std::vector<TracedOutline> GenerateOutlines(const uint8_t* pixels, int width, int height, float detail,
                                            uint8_t alphaTolerance, bool holeDetection, uint32_t extrude,
                                            float pointOffset, int mode)
{
    std::vector<TracedOutline> outlines;
    if (pixels == nullptr || width <= 0 || height <= 0)
        return outlines;
    OutlineBitGrid reference(width + 1, height + 1);
    BuildAlphaMask(pixels, width, height, alphaTolerance, extrude, reference);
    OutlineBitGrid working = reference;

    const bool automatic = detail < 0.0f;
    // Automatic detail ignores holes under a quarter of the block: in 100 x 100 pixels, those
    // below 2500.
    const float smallestAutomaticHole = float(width) * float(height) * 0.25f;
    float areaSum = 0.0f;
    std::vector<GridPoint> chain;
    char type = kOutlineSolid;
    float area = 0.0f;
    while (TraceNextOutline(reference, working, chain, type, area))
    {
        // Unwanted holes are still traced and only then dropped. A solid island inside a hole
        // reappears in the working grid when the hole's region is flipped, so skipping the trace
        // would lose the island too.
        if (type == kOutlineHole && (!holeDetection || (automatic && area < smallestAutomaticHole)))
            continue;
        outlines.push_back(BuildOutline(chain, width, height, type, area, pointOffset));
        areaSum += type == kOutlineSolid ? area : -area;
    }
    // Needs the point counts and areas of all outlines, so it waits for the end of tracing and
    // comes before simplification changes the points.
    if (automatic)
        detail = ComputeAutomaticDetail(outlines, kAutomaticDetailFactor, areaSum);
    for (TracedOutline& outline : outlines)
    {
        SimplifyOutline(outline, detail, mode);
        for (OutlinePoint& p : outline.points)
        {
            // Rounds halves upward for both signs: 2.5 becomes 3 and -0.5 becomes 0.
            p.x = std::floor(p.x + 0.5f);
            p.y = std::floor(p.y + 0.5f);
        }
    }
    return outlines;
}

void GenerateSpriteOutline(PPtr<Texture2D> texturePtr, const SpriteOutlineRequest& request, OutlinePaths* outlines,
                           dynamic_array<SpriteVertex>* vertices, dynamic_array<uint16_t>* indices,
                           Vector4f* rectOut, Vector4f* rectOffsetOut)
{
    Texture2D* texture = texturePtr;
    // This and the other early returns leave the caller's outputs untouched.
    if (texture == nullptr)
        return;
    const int textureWidth = texture->GetDataWidth(), textureHeight = texture->GetDataHeight();
    if (textureWidth <= 0 || textureHeight <= 0)
        return;
    // The rect is clamped to the texture before any read: an origin left of or below it, or an
    // end past it, reads nothing outside the pixels.
    const CropBox crop = CropRect(request.rect, textureWidth, textureHeight);
    const int w = crop.Width(), h = crop.Height();

    // A compressed texture smaller than its block decodes whole blocks.
    const int minimum = std::max(1, GetMinimumMipSize(texture->GetTextureFormat()));
    const size_t fullWidth = size_t(std::max(textureWidth, minimum));
    const size_t fullHeight = size_t(std::max(textureHeight, minimum));
    std::vector<uint8_t> cropped;
    {
        // The block ends the life of the full decoded image, so only the crop is held in memory
        // while outlines are traced.
        std::vector<uint8_t> full(fullWidth * fullHeight * 4);
        if (!texture->ReadMipLevelRGBA32(0, full.data()))
        {
            ErrorStringObject("Sprite outline generation failed - could not read texture pixel data. Did you forget "
                              "to make the texture readable?",
                              texture);
            return;
        }
        cropped.resize(size_t(w) * size_t(h) * 4);
        for (int y = 0; y < h && w > 0; ++y)
            std::memcpy(cropped.data() + size_t(y) * size_t(w) * 4,
                        full.data() + ((size_t(crop.y0) + size_t(y)) * size_t(textureWidth) + size_t(crop.x0)) * 4,
                        size_t(w) * 4);
    }

    // The request's scale runs opposite to the one used in tracing: 0.25 becomes 0.75, and
    // anything from 1 up becomes 0. Negative values pass through unchanged and select automatic
    // detail.
    const float detail = request.detail >= 0.0f ? 1.0f - std::min(request.detail, 1.0f) : request.detail;
    const uint32_t extrude = request.extrude == 0 ? 1u : std::min<uint32_t>(request.extrude, kMaxOutlineExtrude);
    std::vector<TracedOutline> traced = GenerateOutlines(cropped.data(), w, h, detail, request.alphaTolerance,
                                                         request.holeDetection, extrude, 1.0f, request.mode);
    cropped.clear();
    cropped.shrink_to_fit();

    // The crop pixel that becomes the local origin. For a whole-pixel rect 64 wide inside the
    // texture, with no offset, it is 32; at 100 pixels per unit, x = 0 then maps to -0.32.
    const float originX = request.offset.x + float(w) / 2.0f - (request.rect.x - float(crop.x0));
    const float originY = request.offset.y + float(h) / 2.0f - (request.rect.y - float(crop.y0));
    const float ppu = request.pixelsPerUnit;
    auto toLocal = [&](float x, float y) { return Vector2f((x - originX) / ppu, (y - originY) / ppu); };

    if (rectOffsetOut != nullptr)
        *rectOffsetOut = Vector4f(ppu, originX + request.rect.x, ppu, originY + request.rect.y);
    if (outlines != nullptr)
    {
        outlines->assign(traced.size(), dynamic_array<Vector2f>(kMemDynamicArray));
        for (size_t i = 0; i < traced.size(); ++i)
        {
            std::vector<Vector2f> points;
            points.reserve(traced[i].points.size());
            for (const OutlinePoint& p : traced[i].points)
                points.push_back(Vector2f(p.x, p.y));
            // Done in pixels, before the mapping, because the tolerance is in the units of the
            // points: at 100 pixels per unit it would be a hundred times looser afterwards. It
            // works on a copy, so the tessellation below still gets the full outlines.
            RemoveCollinearPoints(points);
            dynamic_array<Vector2f>& path = (*outlines)[i];
            path.reserve(points.size());
            for (const Vector2f& p : points)
                path.push_back(toLocal(p.x, p.y));
        }
    }
    if (vertices != nullptr && indices != nullptr)
    {
        std::vector<Vector2f> meshVertices;
        std::vector<int> meshIndices;
        TessellateOutlines(traced, meshVertices, meshIndices);
        // Without triangles the caller's old mesh is kept. A mesh that is too large, in contrast,
        // leaves both arrays empty, since they are cleared first.
        if (!meshIndices.empty())
        {
            vertices->clear();
            indices->clear();
            // Indices are 16-bit: a mesh past that many vertices is refused.
            if (meshVertices.size() > 65536)
                ErrorStringObject("Sprite outline mesh has too many vertices", texture);
            else
            {
                indices->reserve(meshIndices.size());
                // Reading the list backwards flips the winding of every triangle along with their
                // order: 0 1 2, 3 4 5 becomes 5 4 3, 2 1 0.
                for (auto it = meshIndices.rbegin(); it != meshIndices.rend(); ++it)
                    indices->push_back(uint16_t(*it));
                vertices->reserve(meshVertices.size());
                for (const Vector2f& v : meshVertices)
                {
                    SpriteVertex vertex;
                    const Vector2f local = toLocal(v.x, v.y);
                    vertex.pos = Vector3f(local.x, local.y, 0.0f);
                    vertex.uv = Vector2f(0.0f, 0.0f);
                    vertices->push_back(vertex);
                }
            }
        }
    }
    if (rectOut != nullptr)
    {
        if (traced.empty())
            *rectOut = Vector4f(0.0f, 0.0f, float(w), float(h));
        else
        {
            // The union of the outlines' bounds, relative to the crop's corner and not the
            // texture's. Outlines covering x 2 to 10 and y 4 to 9 give (2, 4, 8, 5).
            float minX = traced[0].minX, minY = traced[0].minY, maxX = traced[0].maxX, maxY = traced[0].maxY;
            for (const TracedOutline& outline : traced)
            {
                minX = std::min(minX, outline.minX);
                minY = std::min(minY, outline.minY);
                maxX = std::max(maxX, outline.maxX);
                maxY = std::max(maxY, outline.maxY);
            }
            *rectOut = Vector4f(minX, minY, maxX - minX, maxY - minY);
        }
    }
}
