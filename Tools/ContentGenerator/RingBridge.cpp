#include "Tools/ContentGenerator/RingBridge.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace orvel::content {
namespace {

// Bridges tried per hole, nearest first, before the hole is left out.
constexpr size_t kMostBridgeTries = 4096;

double Cross(const MapPoint& o, const MapPoint& a, const MapPoint& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double SquaredDistance(const MapPoint& a, const MapPoint& b) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// Whether p, known to be on the line through a and b, lies between them.
bool WithinBox(const MapPoint& a, const MapPoint& b, const MapPoint& p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

// Whether the segments ab and cd share any point (touching and overlapping count).
bool SegmentsMeet(const MapPoint& a, const MapPoint& b, const MapPoint& c, const MapPoint& d) {
  const double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  return (d1 == 0 && WithinBox(c, d, a)) || (d2 == 0 && WithinBox(c, d, b)) || (d3 == 0 && WithinBox(a, b, c)) ||
         (d4 == 0 && WithinBox(a, b, d));
}

// The even-odd test of the point against the ring.
bool Contains(const MapRing& ring, const MapPoint& p) {
  bool inside = false;
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const MapPoint& a = ring[i];
    const MapPoint& b = ring[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

bool RingsMeet(const MapRing& a, const MapRing& b) {
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < b.size(); ++j)
      if (SegmentsMeet(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()])) return true;
  return false;
}

bool SegmentMeetsRing(const MapPoint& a, const MapPoint& b, const MapRing& ring) {
  for (size_t j = 0; j < ring.size(); ++j)
    if (SegmentsMeet(a, b, ring[j], ring[(j + 1) % ring.size()])) return true;
  return false;
}

// Whether edge e of the ring (from point e to e + 1) meets any edge of the ring but itself and
// its two neighbours, or any edge of the other rings.
bool EdgeMeetsOthers(const MapRing& ring, size_t e, const std::vector<MapRing>& others) {
  const size_t n = ring.size();
  const MapPoint& a = ring[e];
  const MapPoint& b = ring[(e + 1) % n];
  for (size_t f = 0; f < n; ++f) {
    if (f == e || f == (e + 1) % n || (f + 1) % n == e) continue;
    if (SegmentsMeet(a, b, ring[f], ring[(f + 1) % n])) return true;
  }
  for (const MapRing& other : others)
    if (SegmentMeetsRing(a, b, other)) return true;
  return false;
}

// The ring cut at vertex i and walked through the counter-clockwise hole from its vertex j:
// P + offset, H + offset, the hole's other points, H, P and the rest of the ring, the offset
// kBridgeGap to the right of the bridge (the fill's side of a clockwise ring). Empty when the
// bridge or its moved neighbours meet an edge, or the bridge runs outside the fill.
MapRing TryBridge(const MapRing& ring, const MapRing& hole, size_t i, size_t j, const std::vector<MapRing>& others) {
  const MapPoint p = ring[i], h = hole[j];
  const double length = std::sqrt(SquaredDistance(p, h));
  if (length <= kBridgeGap) return {};
  const MapPoint middle = {(p.x + h.x) / 2, (p.y + h.y) / 2};
  if (!Contains(ring, middle) || Contains(hole, middle)) return {};
  const MapPoint offset = {(h.y - p.y) / length * kBridgeGap, -(h.x - p.x) / length * kBridgeGap};
  const size_t n = ring.size(), m = hole.size();
  MapRing bridged;
  bridged.reserve(n + m + 2);
  bridged.push_back({p.x + offset.x, p.y + offset.y});
  bridged.push_back({h.x + offset.x, h.y + offset.y});
  for (size_t k = 1; k < m; ++k) bridged.push_back(hole[(j + k) % m]);
  bridged.push_back(h);
  bridged.push_back(p);
  for (size_t k = 1; k < n; ++k) bridged.push_back(ring[(i + k) % n]);
  // The edges into and out of the moved points, and the way back.
  for (size_t e : {bridged.size() - 1, size_t(0), size_t(1), m + 1})
    if (EdgeMeetsOthers(bridged, e, others)) return {};
  return bridged;
}

// The hole bridged into the ring by the nearest pair of vertices that makes a simple ring.
bool BridgeOne(MapRing& ring, const MapRing& hole, const std::vector<MapRing>& others) {
  std::vector<std::pair<double, std::pair<size_t, size_t>>> pairs;
  pairs.reserve(ring.size() * hole.size());
  for (size_t i = 0; i < ring.size(); ++i)
    for (size_t j = 0; j < hole.size(); ++j) pairs.push_back({SquaredDistance(ring[i], hole[j]), {i, j}});
  const size_t tries = std::min(pairs.size(), kMostBridgeTries);
  std::partial_sort(pairs.begin(), pairs.begin() + tries, pairs.end());
  for (size_t t = 0; t < tries; ++t) {
    MapRing bridged = TryBridge(ring, hole, pairs[t].second.first, pairs[t].second.second, others);
    if (!bridged.empty()) {
      ring = std::move(bridged);
      return true;
    }
  }
  return false;
}

double NearestDistance(const MapRing& ring, const MapRing& hole) {
  double nearest = INFINITY;
  for (const MapPoint& a : ring)
    for (const MapPoint& b : hole) nearest = std::min(nearest, SquaredDistance(a, b));
  return nearest;
}

}  // namespace

double TwiceSignedArea(const MapRing& ring) {
  double area = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const MapPoint& a = ring[i];
    const MapPoint& b = ring[(i + 1) % ring.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return area;
}

MapRing BridgeHoles(const MapRing& outer, const std::vector<MapRing>& holes, std::vector<MapRing>* bridged) {
  if (bridged != nullptr) bridged->clear();
  if (outer.size() < 3) return outer;
  // Holes wholly inside the outer ring, apart from it, counter-clockwise.
  std::vector<MapRing> inside;
  for (const MapRing& hole : holes) {
    if (hole.size() < 3 || RingsMeet(outer, hole)) continue;
    if (!std::all_of(hole.begin(), hole.end(), [&](const MapPoint& p) { return Contains(outer, p); })) continue;
    inside.push_back(hole);
    if (TwiceSignedArea(inside.back()) < 0) std::reverse(inside.back().begin(), inside.back().end());
  }
  // Holes that meet or lie in another are left out.
  std::vector<MapRing> pending;
  for (size_t k = 0; k < inside.size(); ++k) {
    bool apart = true;
    for (size_t other = 0; other < inside.size() && apart; ++other)
      apart = other == k || (!RingsMeet(inside[k], inside[other]) && !Contains(inside[other], inside[k][0]));
    if (apart) pending.push_back(inside[k]);
  }
  MapRing ring = outer;
  while (!pending.empty()) {
    size_t nearest = 0;
    double distance = INFINITY;
    for (size_t k = 0; k < pending.size(); ++k) {
      const double d = NearestDistance(ring, pending[k]);
      if (d < distance) distance = d, nearest = k;
    }
    MapRing hole = std::move(pending[nearest]);
    pending.erase(pending.begin() + nearest);
    if (BridgeOne(ring, hole, pending) && bridged != nullptr) bridged->push_back(std::move(hole));
  }
  return ring;
}

}  // namespace orvel::content
