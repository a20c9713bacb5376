// Sprite outlines on procedural RGBA textures: tracing of squares and rings with and without
// holes, the simplification steps, the triangulation compared as geometry, and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "Runtime/Image/TextureFormat.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Textures/OutlineSimplification.h"
#include "Runtime/Textures/OutlineTessellation.h"
#include "Runtime/Textures/Polygon2D.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Textures/SpriteOutline.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/tests/TextureTestSupport.h"

namespace {

// Decides for a pixel, by its column and row, whether it is opaque. The shapes in these tests are
// built from such functions instead of image files.
typedef std::function<bool(int x, int y)> SolidPixel;

// Fills rows of four bytes per pixel from y = 0. Colour is white everywhere, so only alpha tells
// solid from empty. At a width of 32, pixel (1, 2) starts at byte (2 * 32 + 1) * 4 = 260.
std::vector<uint8_t> MakePixels(int w, int h, const SolidPixel& solid)
{
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            uint8_t* p = &pixels[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = solid(x, y) ? 255 : 0;
        }
    return pixels;
}

// The far edges are exclusive: Square(12, 12, 8) covers pixels 12 to 19 in both directions.
SolidPixel Square(int x0, int y0, int size)
{
    // Captured by value, because the returned function outlives these parameters.
    return [=](int x, int y) { return x >= x0 && x < x0 + size && y >= y0 && y < y0 + size; };
}

// Measures from the pixel centre, hence the added half. For Ring(16, 16, 6, 12), pixel (16, 16)
// lies about 0.7 from the centre and is empty, while (22, 15) lies about 6.5 away and is solid.
SolidPixel Ring(float cx, float cy, float inner, float outer)
{
    return [=](int x, int y) {
        const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
        const float r = std::sqrt(dx * dx + dy * dy);
        return r >= inner && r <= outer;
    };
}

// Shoelace formula: half the sum of the cross products of neighbouring points, with the modulus
// closing the loop. The sign gives the direction, positive for counter-clockwise with y pointing
// up, which the tests use to tell solids from holes. (0, 0), (8, 0), (8, 8), (0, 8) gives +64.
double SignedArea(const std::vector<Vector2f>& points)
{
    double twice = 0.0;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const Vector2f& a = points[i];
        const Vector2f& b = points[(i + 1) % points.size()];
        twice += double(a.x) * b.y - double(a.y) * b.x;
    }
    return twice * 0.5;
}

std::vector<Vector2f> PositionsOf(const std::vector<OutlinePoint>& points)
{
    std::vector<Vector2f> positions;
    for (const OutlinePoint& p : points)
        positions.push_back(Vector2f(p.x, p.y));
    return positions;
}

// Even-odd test: every edge crossed by a ray from the point towards larger x flips the result. The
// first condition also keeps horizontal edges out, so the division never has a zero divisor. With
// an empty polygon the loop does not run and the answer is false.
bool Contains(const std::vector<Vector2f>& polygon, float x, float y)
{
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
        if ((polygon[i].y > y) != (polygon[j].y > y) &&
            x < (polygon[j].x - polygon[i].x) * (y - polygon[i].y) / (polygon[j].y - polygon[i].y) + polygon[i].x)
            inside = !inside;
    return inside;
}

// Fixes all settings but detail and hole detection, so results of the tracing tests differ by
// shape and these two alone.
std::vector<TracedOutline> Trace(int w, int h, const SolidPixel& solid, float detail, bool holes)
{
    const std::vector<uint8_t> pixels = MakePixels(w, h, solid);
    return GenerateOutlines(pixels.data(), w, h, detail, 0, holes, 1, 1.0f, kOutlineSimplifyCollapse);
}

// Builds an outline by hand, without tracing. The bounds are not filled in, so a test that clips,
// or that simplifies in collapse mode, sets maxX and maxY itself.
TracedOutline OutlineOf(const std::vector<Vector2f>& points, char type = kOutlineSolid)
{
    TracedOutline outline;
    outline.type = type;
    for (const Vector2f& p : points)
    {
        OutlinePoint point;
        point.x = p.x;
        point.y = p.y;
        outline.points.push_back(point);
    }
    // Copied once all points are in, so the reference starts out equal to the outline.
    outline.referencePoints = outline.points;
    return outline;
}

class SpriteOutlineTest : public TextureFixture {
protected:
    Texture2D& MakeTexture(int w, int h, const SolidPixel& solid)
    {
        Texture2D& texture = Make<Texture2D>();
        // The storage has to exist before the pixels are copied into it. EXPECT is used because
        // the ASSERT macros return without a value, which a function returning a reference does
        // not allow.
        EXPECT_TRUE(texture.InitTexture(w, h, kTexFormatRGBA32, 0, 1, 0));
        const std::vector<uint8_t> pixels = MakePixels(w, h, solid);
        std::copy(pixels.begin(), pixels.end(), texture.GetRawImageData());
        return texture;
    }
};

TEST(SpriteOutlineTracingTest, SquaresAndRingsTraceTheirOutlinesAndHoles)
{
    struct Case {
        const char* name;
        SolidPixel solid;
        float detail;
        bool holes;
        int solids, holesKept;
    };
    // One ring, 6 to 12, appears three times: its hole is kept at detail 0, ignored without hole
    // detection, and dropped at the negative, automatic detail. Widening the hole to a radius of
    // 11 saves it there too.
    const Case cases[] = {
        {"transparent", [](int, int) { return false; }, 0.0f, true, 0, 0},
        {"square", Square(12, 12, 8), 0.0f, true, 1, 0},
        {"ring without holes", Ring(16, 16, 6, 12), 0.0f, false, 1, 0},
        {"ring with holes", Ring(16, 16, 6, 12), 0.0f, true, 1, 1},
        {"automatic detail drops a small hole", Ring(16, 16, 6, 12), -1.0f, true, 1, 0},
        {"automatic detail keeps a large hole", Ring(16, 16, 11, 15.5f), -1.0f, true, 1, 1},
    };
    for (const Case& c : cases)
    {
        const std::vector<TracedOutline> outlines = Trace(32, 32, c.solid, c.detail, c.holes);
        int solids = 0, holes = 0;
        for (const TracedOutline& outline : outlines)
        {
            // Direction and type must agree, since code that sums signed areas relies on holes
            // counting as negative.
            const double area = SignedArea(PositionsOf(outline.points));
            if (outline.type == kOutlineSolid)
            {
                ++solids;
                EXPECT_GT(area, 0.0) << c.name << ": solid outlines run counter-clockwise";
            }
            else
            {
                ++holes;
                EXPECT_LT(area, 0.0) << c.name << ": holes run the other way";
            }
            for (const OutlinePoint& p : outline.points)
                EXPECT_TRUE(p.x == std::floor(p.x) && p.y == std::floor(p.y)) << c.name << ": points are rounded";
        }
        EXPECT_EQ(c.solids, solids) << c.name;
        EXPECT_EQ(c.holesKept, holes) << c.name;
    }
}

TEST(SpriteOutlineTracingTest, TheOutlineEnclosesTheGrownShapeAndLeavesTheHoleOpen)
{
    const SolidPixel ring = Ring(16, 16, 6, 12);
    const std::vector<TracedOutline> outlines = Trace(32, 32, ring, 0.0f, true);
    ASSERT_EQ(2u, outlines.size());
    // The order of the two outlines is not assumed. Both selections look at the type of the first
    // one, so they always pick different outlines.
    const std::vector<Vector2f> outer = PositionsOf(outlines[0].type == kOutlineSolid ? outlines[0].points : outlines[1].points);
    const std::vector<Vector2f> hole = PositionsOf(outlines[0].type == kOutlineSolid ? outlines[1].points : outlines[0].points);
    // Tests the centre of every solid pixel: it must lie inside the outer outline and outside the
    // hole, so that neither line cuts into the shape.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (ring(x, y))
            {
                EXPECT_TRUE(Contains(outer, float(x) + 0.5f, float(y) + 0.5f)) << x << ", " << y;
                EXPECT_FALSE(Contains(hole, float(x) + 0.5f, float(y) + 0.5f)) << x << ", " << y;
            }
    EXPECT_TRUE(Contains(hole, 16.0f, 16.0f));
    EXPECT_FALSE(Contains(outer, 1.0f, 1.0f));
}

TEST_F(SpriteOutlineTest, RequestsMapIntoLocalUnitsAndReportTheirBounds)
{
    Texture2D& empty = MakeTexture(16, 16, [](int, int) { return false; });
    SpriteOutlineRequest request;
    request.rect = Rectf(0, 0, 16, 16);
    request.detail = 1.0f;
    // Three paths and a rectangle of nines go in, so the checks below prove that old contents are
    // replaced. A fully transparent texture leaves no path but reports its whole 16 x 16
    // rectangle.
    OutlinePaths paths(3);
    Vector4f rectOut(9, 9, 9, 9);
    GenerateSpriteOutline(&empty, request, &paths, nullptr, nullptr, &rectOut, nullptr);
    EXPECT_TRUE(paths.empty());
    EXPECT_EQ(Vector4f(0, 0, 16, 16), rectOut);

    // An opaque 8 x 8 square, extrude 0 counting as 1: grown by one pixel, then moved one more
    // pixel out along the normals.
    Texture2D& square = MakeTexture(16, 16, Square(4, 4, 8));
    request.extrude = 0;
    request.pixelsPerUnit = 2.0f;
    request.offset = Vector2f(1, 0);
    Vector4f rectOffset;
    GenerateSpriteOutline(&square, request, &paths, nullptr, nullptr, &rectOut, &rectOffset);
    ASSERT_EQ(1u, paths.size());
    // The bounds are those of the reduced chain, before rounding.
    EXPECT_NEAR(2.0f, rectOut.x, 0.5f);
    // The square spans 4 to 12. Two pixels outwards on each side make it 2 to 14, so the bounds
    // start near 2 and are about 12 wide and high.
    EXPECT_NEAR(2.0f, rectOut.y, 0.5f);
    EXPECT_NEAR(12.0f, rectOut.z, 0.5f);
    EXPECT_NEAR(12.0f, rectOut.w, 0.5f);
    // The 9 and the 8 belong to the pixel that becomes the origin: the rectangle's centre (8, 8)
    // moved by the offset (1, 0).
    EXPECT_EQ(Vector4f(2, 9, 2, 8), rectOffset);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Vector2f& p : paths[0])
    {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Pixels 2 ... 14 around the pixel (9, 8) that maps to the origin, at 2 pixels per unit.
    EXPECT_FLOAT_EQ(-3.5f, minX);
    EXPECT_FLOAT_EQ(2.5f, maxX);
    EXPECT_FLOAT_EQ(-3.0f, minY);
    EXPECT_FLOAT_EQ(3.0f, maxY);
    EXPECT_GT(SignedArea(std::vector<Vector2f>(paths[0].begin(), paths[0].end())), 0.0);
}

TEST(OutlineSimplificationTest, CollapseModeRemovesTheCheapestPointsDownToTheTarget)
{
    // Removing the dent (4, 6) only adds area; the corners cannot collapse.
    TracedOutline five = OutlineOf({{0, 0}, {8, 0}, {8, 8}, {4, 6}, {0, 8}});
    // The bounds match the square exactly, so they leave its corners where they are.
    five.maxX = 8;
    five.maxY = 8;
    SimplifyOutline(five, 0.0f, kOutlineSimplifyCollapse);
    ASSERT_EQ(4u, five.points.size());
    // With the dent the area is 64 - 8 = 56, and without it 64. Had (0, 8) gone instead, 40 would
    // be left, so the area shows which point was removed.
    EXPECT_NEAR(64.0, SignedArea(PositionsOf(five.points)), 1e-4) << "(4, 6) went";

    // Detail 0 keeps every reduced point but the one every run removes.
    for (const TracedOutline& outline : Trace(32, 32, Ring(16, 16, 6, 12), 0.0f, true))
        EXPECT_EQ(outline.referencePoints.size() - 1, outline.points.size()) << outline.type;

    // More detail removed gives fewer points, never fewer than 4.
    const std::vector<TracedOutline> coarse = Trace(32, 32, Ring(16, 16, 6, 12), 1.0f, true);
    for (const TracedOutline& outline : coarse)
    {
        // The reference count less one is what detail 0 leaves, so this asks for fewer points than
        // the finest setting gives.
        EXPECT_LT(outline.points.size(), outline.referencePoints.size() - 1);
        EXPECT_GE(outline.points.size(), 4u);
    }
}

TEST(OutlineSimplificationTest, ACollapseThatWouldCrossTheOutlineIsRefusedAndTheNextIsTried)
{
    // Removing the dip (5, -5) joins (0, 0) and (10, 0) across the spike that reaches (5, -2).
    TracedOutline outline = OutlineOf({{0, 0}, {5, -5}, {10, 0}, {10, 10}, {6, 10}, {5, -2}, {4, 10}, {0, 10}});
    // Costs are set by hand. A negative cost rules a point out, which leaves two candidates: the
    // dip at cost 0 and the corner (10, 10) at cost 5.
    for (OutlinePoint& p : outline.points)
    {
        p.cost = -1.0f;
        p.convexity = 1;
    }
    outline.points[1].cost = 0.0f;
    outline.points[3].cost = 5.0f;
    // The spike between (6, 10) and (4, 10) reaches down to y = -2, below the line that would
    // replace the dip. The line that would replace the corner touches nothing.
    EXPECT_TRUE(SegmentIntersectsOutline(outline, Vector2f(0, 0), Vector2f(10, 0)));
    EXPECT_FALSE(SegmentIntersectsOutline(outline, Vector2f(10, 0), Vector2f(6, 10)));
    // One call does both steps: it tries the dip first as the cheapest, refuses it, and goes on to
    // the corner. Eight points become seven.
    ASSERT_TRUE(CollapseCheapestVertex(outline));
    ASSERT_EQ(7u, outline.points.size());
    EXPECT_EQ(-1.0f, outline.points[1].cost) << "the refused point is marked";
    EXPECT_EQ(Vector2f(6, 10), Vector2f(outline.points[3].x, outline.points[3].y)) << "(10, 10) went";
    // Both neighbours of the removed corner, (10, 0) and (6, 10), take over its cost of 5 as
    // accumulated error, so what a removal cost is not lost.
    EXPECT_EQ(5.0f, outline.points[2].accumulatedError);
    EXPECT_EQ(5.0f, outline.points[3].accumulatedError);
    EXPECT_FALSE(CollapseCheapestVertex(outline)) << "nothing removable is left";
}

TEST(OutlineSimplificationTest, ClippingAnOutlineInsideItsBoundsKeepsItsPointsInCyclicOrder)
{
    const std::vector<Vector2f> points = {{0, 0}, {2, 0}, {4, 0}, {4, 4}, {0, 4}};
    TracedOutline outline = OutlineOf(points);
    outline.maxX = 4;
    outline.maxY = 4;
    ClipOutlineToBounds(outline);
    // With five points and a start moved on four times, the first point afterwards is the former
    // last one, (0, 4). Comparing index by index without this shift would fail although the shape
    // is the same.
    ASSERT_EQ(points.size(), outline.points.size());
    // Each of the four passes starts one point later.
    for (size_t i = 0; i < points.size(); ++i)
        EXPECT_EQ(points[(i + 4) % points.size()], Vector2f(outline.points[i].x, outline.points[i].y)) << i;

    // A point past a side is cut back to it.
    TracedOutline poking = OutlineOf({{0, 0}, {4, 0}, {6, 2}, {4, 4}, {0, 4}});
    poking.maxX = 4;
    poking.maxY = 4;
    ClipOutlineToBounds(poking);
    for (const OutlinePoint& p : poking.points)
        EXPECT_LE(p.x, 4.0f);
    // The tip at (6, 2) adds a triangle of 4 to the square's 16. Clipping at x = 4 has to take off
    // that triangle and no more.
    EXPECT_NEAR(16.0, SignedArea(PositionsOf(poking.points)), 1e-4);
}

TEST(OutlineSimplificationTest, SplitModeKeepsTheFarthestPoints)
{
    // A square sampled densely along its edges keeps its four corners.
    std::vector<Vector2f> points;
    // Each side begins at its corner and stops one step short of the next, so the 32 points
    // contain no corner twice.
    for (int i = 0; i < 8; ++i)
        points.push_back(Vector2f(float(i), 0));
    for (int i = 0; i < 8; ++i)
        points.push_back(Vector2f(8, float(i)));
    for (int i = 0; i < 8; ++i)
        points.push_back(Vector2f(float(8 - i), 8));
    for (int i = 0; i < 8; ++i)
        points.push_back(Vector2f(0, float(8 - i)));
    TracedOutline outline = OutlineOf(points);
    // Mode 0 selects splitting in place of collapsing. Even at detail 1 the corners survive, as
    // they are the points farthest from the lines drawn between the others.
    SimplifyOutline(outline, 1.0f, 0);
    ASSERT_EQ(4u, outline.points.size());
    // Only the size of the area is compared here, not the direction of the points.
    EXPECT_NEAR(64.0, std::fabs(SignedArea(PositionsOf(outline.points))), 1e-4);
}

TEST(OutlineTessellationTest, TrianglesCoverTheOutlinesWithUniqueRoundedVertices)
{
    const std::vector<TracedOutline> outlines = Trace(32, 32, Ring(16, 16, 6, 12), 0.0f, true);
    ASSERT_EQ(2u, outlines.size());
    // The hole runs clockwise and adds a negative area, so the sum is that of the ring alone.
    double outlineArea = 0.0;
    for (const TracedOutline& outline : outlines)
        outlineArea += SignedArea(PositionsOf(outline.points));
    std::vector<Vector2f> vertices;
    std::vector<int> indices;
    TessellateOutlines(outlines, vertices, indices);
    ASSERT_FALSE(indices.empty());
    ASSERT_EQ(0u, indices.size() % 3);
    double triangleArea = 0.0;
    for (size_t t = 0; t < indices.size(); t += 3)
    {
        const double area = SignedArea({vertices[size_t(indices[t])], vertices[size_t(indices[t + 1])],
                                        vertices[size_t(indices[t + 2])]});
        // Every triangle must run counter-clockwise and have some area. With that, a total equal
        // to the ring's area rules out flipped triangles that cancel others in the sum.
        EXPECT_GT(area, 0.0) << t;
        triangleArea += area;
    }
    EXPECT_NEAR(outlineArea, triangleArea, 1e-3);
    for (size_t i = 0; i < vertices.size(); ++i)
    {
        EXPECT_EQ(std::floor(vertices[i].x), vertices[i].x);
        EXPECT_EQ(std::floor(vertices[i].y), vertices[i].y);
        // Compares every pair: triangles that meet in a corner must share one index and not bring
        // their own copy of the vertex.
        for (size_t j = i + 1; j < vertices.size(); ++j)
            EXPECT_FALSE(std::fabs(vertices[i].x - vertices[j].x) <= 1e-5f && std::fabs(vertices[i].y - vertices[j].y) <= 1e-5f)
                << i << " and " << j;
    }
}

TEST_F(SpriteOutlineTest, TheSpriteMeshHasTheReversedWindingInLocalUnits)
{
    Texture2D& texture = MakeTexture(32, 32, Ring(16, 16, 6, 12));
    SpriteOutlineRequest request;
    request.rect = Rectf(0, 0, 32, 32);
    request.detail = 1.0f;
    request.holeDetection = true;
    request.pixelsPerUnit = 4.0f;
    OutlinePaths paths;
    dynamic_array<SpriteVertex> vertices;
    dynamic_array<uint16_t> indices;
    GenerateSpriteOutline(&texture, request, &paths, &vertices, &indices, nullptr, nullptr);
    ASSERT_EQ(2u, paths.size());
    ASSERT_FALSE(indices.empty());
    double pathArea = 0.0;
    // As with the traced outlines, the hole's path counts as negative. Paths and mesh are both in
    // local units, so their areas can be compared directly.
    for (const dynamic_array<Vector2f>& path : paths)
        pathArea += SignedArea(std::vector<Vector2f>(path.begin(), path.end()));
    double meshArea = 0.0;
    for (size_t t = 0; t < indices.size(); t += 3)
    {
        std::vector<Vector2f> triangle;
        for (size_t k = 0; k < 3; ++k)
        {
            // Asserted, since the next line would read past the end of the vertices.
            ASSERT_LT(indices[t + k], vertices.size());
            const SpriteVertex& v = vertices[indices[t + k]];
            EXPECT_EQ(0.0f, v.pos.z);
            triangle.push_back(Vector2f(v.pos.x, v.pos.y));
        }
        const double area = SignedArea(triangle);
        // The sprite mesh runs clockwise, opposite to what TessellateOutlines returns, so its
        // total is negated before it is compared with the paths.
        EXPECT_LT(area, 0.0) << t;
        meshArea += area;
    }
    EXPECT_NEAR(pathArea, -meshArea, 1e-3);
}

TEST_F(SpriteOutlineTest, AnUnreadableTextureIsReportedAndYieldsNothing)
{
    Texture2D& texture = MakeTexture(16, 16, Square(4, 4, 8));
    // The second argument gives up the readable copy of the pixels, so the outline generator has
    // nothing to read.
    texture.Apply(false, true);
    SpriteOutlineRequest request;
    request.rect = Rectf(0, 0, 16, 16);
    OutlinePaths paths;
    Vector4f rectOut(7, 7, 7, 7);
    LogCapture log;
    GenerateSpriteOutline(&texture, request, &paths, nullptr, nullptr, &rectOut, nullptr);
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Sprite outline generation failed - could not read texture pixel data. Did you forget to make the "
              "texture readable?",
              log.GetMessages()[0]);
    EXPECT_TRUE(paths.empty());
    // The sevens are still there: this failure leaves the rectangle alone, whereas an empty but
    // readable texture overwrites it.
    EXPECT_EQ(Vector4f(7, 7, 7, 7), rectOut);
}

TEST_F(SpriteOutlineTest, RectsReachingOutsideTheTextureAreClampedToIt)
{
    Texture2D& texture = MakeTexture(16, 16, Square(0, 0, 8));
    struct Case {
        Rectf rect;
        size_t outlines;
        Vector4f rectOut;
    };
    SpriteOutlineRequest whole;
    whole.rect = Rectf(0, 0, 16, 16);
    whole.detail = 1.0f;
    Vector4f wholeRect;
    // Takes the expected rectangle from a request that fits the texture exactly. Null is passed
    // for every output not needed, the paths among them.
    GenerateSpriteOutline(&texture, whole, nullptr, nullptr, nullptr, &wholeRect, nullptr);
    // The second rectangle covers -8 to 24 and is cut back to the texture, so it matches the
    // first. The one from 12 keeps 4 x 4 pixels, all transparent because the square ends at 8. The
    // rest have no overlap or a negative size and come out as zero.
    const Case cases[] = {
        {Rectf(0, 0, 16, 16), 1, wholeRect},
        {Rectf(-8, -8, 32, 32), 1, wholeRect},
        {Rectf(-100, -100, 50, 50), 0, Vector4f(0, 0, 0, 0)},
        {Rectf(12, 12, 100, 100), 0, Vector4f(0, 0, 4, 4)},
        {Rectf(100, 100, 8, 8), 0, Vector4f(0, 0, 0, 0)},
        {Rectf(4, 4, -20, -20), 0, Vector4f(0, 0, 0, 0)},
    };
    for (const Case& c : cases)
    {
        SpriteOutlineRequest request;
        request.rect = c.rect;
        request.detail = 1.0f;
        OutlinePaths paths;
        Vector4f rectOut;
        GenerateSpriteOutline(&texture, request, &paths, nullptr, nullptr, &rectOut, nullptr);
        EXPECT_EQ(c.outlines, paths.size()) << c.rect.x << ", " << c.rect.y;
        EXPECT_EQ(c.rectOut, rectOut) << c.rect.x << ", " << c.rect.y;
    }
}

TEST_F(SpriteOutlineTest, RandomRectsAndAlphaImagesFinish)
{
    // A fixed seed repeats the sequence on each run, so a round number printed by a failure can be
    // looked at again.
    std::mt19937 random(12345);
    for (int round = 0; round < 60; ++round)
    {
        const int w = 1 + int(random() % 24), h = 1 + int(random() % 24);
        const uint32_t density = random() % 100;
        std::vector<uint8_t> alpha(size_t(w) * size_t(h));
        // The density is drawn once for each image, so the rounds range from fully empty to nearly
        // full.
        for (uint8_t& a : alpha)
            a = random() % 100 < density ? uint8_t(random() % 256) : 0;
        // Random alpha is cut at 128, so the texture itself holds only 0 or 255. Capturing by
        // reference is fine, as the function is used only during this call.
        Texture2D& texture = MakeTexture(w, h, [&](int x, int y) { return alpha[size_t(y) * size_t(w) + size_t(x)] > 128; });
        SpriteOutlineRequest request;
        // Origins run from -10 to 29 and sizes from 0 to 39, so rectangles can be empty, hang over
        // an edge or miss the texture. The conversion to int comes before the subtraction, which
        // would wrap around on unsigned values.
        request.rect = Rectf(float(int(random() % 40) - 10), float(int(random() % 40) - 10), float(random() % 40),
                             float(random() % 40));
        request.detail = float(int(random() % 30) - 10) / 10.0f;
        request.alphaTolerance = uint8_t(random() % 256);
        request.holeDetection = random() % 2 == 0;
        request.extrude = random() % 40;
        request.mode = int(random() % 2);
        OutlinePaths paths;
        dynamic_array<SpriteVertex> vertices;
        dynamic_array<uint16_t> indices;
        Vector4f rectOut;
        GenerateSpriteOutline(&texture, request, &paths, &vertices, &indices, &rectOut, nullptr);
        // There is no known shape to compare with, so the test asks only that generation ends and
        // that each index names an existing vertex.
        for (uint16_t index : indices)
            ASSERT_LT(index, vertices.size()) << round;
    }
}

TEST_F(SpriteOutlineTest, SpriteGeometryHelpersReadTheSpriteFields)
{
    Sprite& sprite = Make<Sprite>();
    sprite.SetRect(Rectf(0, 0, 100, 50));
    sprite.SetPixelsPerUnit(100.0f);
    struct Case {
        Vector2f offset, at;
        Vector3f centre, extent;
    };
    // 100 x 50 at 100 pixels per unit is 1 x 0.5, so the half sizes are 0.5 and 0.25; the depth of
    // 0.1 does not depend on the rectangle. The offset is scaled and subtracted: (50, -25) moves
    // the centre to (-0.5, 0.25).
    const Case cases[] = {
        {Vector2f(0, 0), Vector2f(2, 3), Vector3f(2, 3, 0), Vector3f(0.5f, 0.25f, 0.1f)},
        {Vector2f(50, -25), Vector2f(0, 0), Vector3f(-0.5f, 0.25f, 0), Vector3f(0.5f, 0.25f, 0.1f)},
    };
    for (const Case& c : cases)
    {
        sprite.SetOffset(c.offset);
        const AABB bounds = GetSpriteBounds(sprite, c.at.x, c.at.y);
        EXPECT_EQ(c.centre, bounds.GetCenter());
        EXPECT_EQ(c.extent, bounds.GetExtent());
    }
    // Compares addresses, so the helper must return the sprite's own render data and not a copy.
    EXPECT_EQ(&sprite.GetRenderData(), &GetSpriteRenderData(sprite));
}

TEST_F(SpriteOutlineTest, PolygonPathsFromASpriteFollowItsOutlineAndOffset)
{
    Texture2D& texture = MakeTexture(32, 32, Ring(16, 16, 9, 15));
    Sprite& sprite = Make<Sprite>();
    sprite.SetTexture(PPtr<Object>(&texture));
    sprite.SetRect(Rectf(0, 0, 32, 32));
    sprite.SetPixelsPerUnit(16.0f);
    Polygon2D polygon;
    // The two paths are the ring's outer line and its hole, which is large enough to be kept at
    // this detail.
    polygon.GenerateFromSprite(sprite, Vector2f(0, 0), 0.25f, 200, true);
    ASSERT_EQ(2, polygon.GetPathCount());
    Polygon2D moved;
    moved.GenerateFromSprite(sprite, Vector2f(3, -1), 0.25f, 200, true);
    ASSERT_EQ(2, moved.GetPathCount());
    // Both paths must have the same length before they are compared point by point, or the loop
    // could read past the shorter one.
    ASSERT_EQ(polygon.GetPath(0).size(), moved.GetPath(0).size());
    // The offset is added in local units and not scaled by the 16 pixels per unit: each point
    // moves by exactly (3, -1).
    for (size_t i = 0; i < polygon.GetPath(0).size(); ++i)
        EXPECT_EQ(polygon.GetPath(0)[i] + Vector2f(3, -1), moved.GetPath(0)[i]);

    Texture2D& empty = MakeTexture(8, 8, [](int, int) { return false; });
    sprite.SetTexture(PPtr<Object>(&empty));
    // Uses the polygon that already has two paths, so a count of 0 shows that generating from an
    // empty sprite clears the old ones.
    polygon.GenerateFromSprite(sprite, Vector2f(0, 0), 0.25f, 200, true);
    EXPECT_EQ(0, polygon.GetPathCount());
}

}  // namespace
