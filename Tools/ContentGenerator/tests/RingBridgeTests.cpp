#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Tools/ContentGenerator/RingBridge.h"

namespace orvel::content {
namespace {

MapRing Square(double minX, double minY, double size) {
  return {{minX, minY}, {minX, minY + size}, {minX + size, minY + size}, {minX + size, minY}};  // clockwise
}

MapRing Reversed(MapRing ring) {
  std::reverse(ring.begin(), ring.end());
  return ring;
}

double Side(const MapPoint& o, const MapPoint& a, const MapPoint& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Whether the closed segments ab and cd share a point.
bool Meet(const MapPoint& a, const MapPoint& b, const MapPoint& c, const MapPoint& d) {
  auto between = [](const MapPoint& p, const MapPoint& q, const MapPoint& r) {
    return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
           r.y <= std::max(p.y, q.y);
  };
  const double d1 = Side(c, d, a), d2 = Side(c, d, b), d3 = Side(a, b, c), d4 = Side(a, b, d);
  if (d1 * d2 < 0 && d3 * d4 < 0) return true;
  return (d1 == 0 && between(c, d, a)) || (d2 == 0 && between(c, d, b)) || (d3 == 0 && between(a, b, c)) ||
         (d4 == 0 && between(a, b, d));
}

// The first pair of edges that are not neighbours and meet, as text; empty for a simple ring.
std::string Crossing(const MapRing& ring) {
  const size_t count = ring.size();
  for (size_t e = 0; e < count; ++e)
    for (size_t f = e + 2; f < count; ++f) {
      if ((f + 1) % count == e) continue;
      if (Meet(ring[e], ring[(e + 1) % count], ring[f], ring[(f + 1) % count]))
        return "edges " + std::to_string(e) + " and " + std::to_string(f);
    }
  return "";
}

bool EvenOddInside(const MapRing& ring, double x, double y) {
  bool inside = false;
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
    if ((ring[i].y > y) != (ring[j].y > y) &&
        x < (ring[j].x - ring[i].x) * (y - ring[i].y) / (ring[j].y - ring[i].y) + ring[i].x)
      inside = !inside;
  return inside;
}

struct Case {
  const char* name;
  MapRing outer;
  std::vector<MapRing> holes;
  size_t bridged;
  // Points the fill must leave empty (holes, and islands in them), and points of land it covers.
  std::vector<MapPoint> empty, covered;
};

TEST(RingBridge, HolesGoInAsSimpleRingsThatLeaveThemEmpty) {
  // An outer ring with a slit cut in from the left, right below a hole whose nearest outer vertex
  // lies on the slit's lower edge: a bridge from there would cross the slit's upper edge.
  const MapRing slit = {{0, 0}, {0, 4.5}, {2, 4.5}, {4, 4.5}, {4, 5}, {0, 5}, {0, 10}, {10, 10}, {10, 0}};
  // A notch from the top whose tip is the vertex nearest to a small hole, with a long thin hole
  // between them.
  const MapRing notched = {{0, 0}, {0, 20}, {9, 20}, {10, 12}, {11, 20}, {20, 20}, {20, 0}};
  const MapRing wall = {{1, 9.9}, {19, 9.9}, {19, 10.1}, {1, 10.1}};
  const Case cases[] = {
      {"one hole", Square(0, 0, 10), {Square(4, 4, 2)}, 1, {{5, 5}}, {{1, 3}, {8, 5}, {5, 8}}},
      {"a clockwise hole is walked the other way", Square(0, 0, 10), {Reversed(Square(4, 4, 2))}, 1, {{5, 5}},
       {{1, 3}}},
      {"two holes", Square(0, 0, 20), {Square(12, 12, 2), Square(2, 2, 2)}, 2, {{3, 3}, {13, 13}}, {{10, 10}, {3, 18}}},
      {"a bridge that would cross the outer ring", slit, {Square(1.8, 5.1, 0.2)}, 1, {{1.9, 5.2}, {2, 4.75}},
       {{1.9, 5.6}, {6, 5}, {2, 4.2}}},
      {"a bridge that would cross another hole", notched, {wall, Square(9.8, 5, 0.4)}, 2, {{10, 5.2}, {10, 10}},
       {{10, 11}, {10, 8}, {5, 15}}},
      {"a hole touching the outer ring", Square(0, 0, 10), {{{0, 4}, {2, 5}, {2, 4}}}, 0, {}, {{1.5, 4.4}}},
      {"a hole outside", Square(0, 0, 10), {Square(20, 0, 2)}, 0, {}, {{5, 5}}},
      {"an island in a hole stays out", Square(0, 0, 10), {Square(2, 2, 6), Square(4, 4, 2)}, 1, {{3, 3}, {5, 5}},
       {{1, 3}}},
      {"too few points", Square(0, 0, 10), {{{2, 2}, {3, 3}}}, 0, {}, {{2.5, 2.6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<MapRing> went;
    const MapRing ring = BridgeHoles(c.outer, c.holes, &went);
    ASSERT_EQ(c.bridged, went.size());
    size_t holePoints = 0;
    double holeArea = 0;
    for (const MapRing& hole : went) {
      EXPECT_GT(TwiceSignedArea(hole), 0) << "a hole goes in counter-clockwise";
      holePoints += hole.size(), holeArea += TwiceSignedArea(hole);
    }
    // Each hole adds its points, a copy of its anchor and of the outer's.
    EXPECT_EQ(c.outer.size() + holePoints + 2 * went.size(), ring.size());
    EXPECT_EQ("", Crossing(ring));
    EXPECT_NEAR(TwiceSignedArea(c.outer) + holeArea, TwiceSignedArea(ring), 0.5)
        << "the fill's area is the outer's less the holes'";
    for (const MapPoint& p : c.empty) EXPECT_FALSE(EvenOddInside(ring, p.x, p.y)) << p.x << " " << p.y;
    for (const MapPoint& p : c.covered) EXPECT_TRUE(EvenOddInside(ring, p.x, p.y)) << p.x << " " << p.y;
  }
}

TEST(RingBridge, TheBridgeEdgesRunParallelTheGapApartOutsideTheFill) {
  const MapRing ring = BridgeHoles(Square(0, 0, 10), {Square(6, 4, 2)});
  ASSERT_EQ(4u + 4u + 2u, ring.size());
  // The outgoing edge starts at the moved copy of the outer's anchor (a corner at x = 10) and
  // the way back ends at the anchor itself.
  size_t out = ring.size(), back = ring.size();
  for (size_t i = 0; i < ring.size(); ++i)
    for (size_t j = 0; j < ring.size(); ++j) {
      const double d = std::hypot(ring[i].x - ring[j].x, ring[i].y - ring[j].y);
      if (i != j && std::fabs(d - kBridgeGap) < 1e-9 && ring[j].x == 10) out = i, back = j;
    }
  ASSERT_LT(out, ring.size()) << "no anchor with a copy the gap away";
  const size_t count = ring.size();
  const MapPoint a = ring[out], b = ring[(out + 1) % count];        // outgoing
  const MapPoint c = ring[(back + count - 1) % count], d = ring[back];  // back
  EXPECT_EQ(back, (out + 4 + 2) % count) << "the hole's four points and its anchor's copy lie between";
  EXPECT_NEAR(0, (b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x), 1e-9) << "parallel";
  EXPECT_NEAR(kBridgeGap, std::hypot(b.x - c.x, b.y - c.y), 1e-9);
  // A point in the gap is outside the fill; points just beside the bridge are inside.
  const MapPoint middle = {(a.x + b.x + c.x + d.x) / 4, (a.y + b.y + c.y + d.y) / 4};
  EXPECT_FALSE(EvenOddInside(ring, middle.x, middle.y));
  const double dx = (a.x - d.x) / kBridgeGap, dy = (a.y - d.y) / kBridgeGap;
  EXPECT_TRUE(EvenOddInside(ring, middle.x + dx * 0.1, middle.y + dy * 0.1));
  EXPECT_TRUE(EvenOddInside(ring, middle.x - dx * 0.1, middle.y - dy * 0.1));
  EXPECT_LT(TwiceSignedArea(ring), 0) << "still clockwise";
}

}  // namespace
}  // namespace orvel::content
