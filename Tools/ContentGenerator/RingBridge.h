#pragma once
// Holes joined into the ring around them by narrow bridges, so that one simple ring describes a
// part with its holes and a fill of that ring leaves the holes empty.
#include <vector>

namespace orvel::content {

// A position in the map's plane (map units).
struct MapPoint {
  double x = 0, y = 0;
};
// A ring without a closing copy of its first point.
using MapRing = std::vector<MapPoint>;

// The distance between a bridge's two edges (map units).
constexpr double kBridgeGap = 0.01;

// Twice the ring's signed (shoelace) area: negative for a clockwise ring.
double TwiceSignedArea(const MapRing& ring);

// The outer ring (clockwise) with each hole (of any winding) walked in: the outer is cut at a
// vertex, runs to a vertex of the hole, once round the hole against the outer's winding and back
// to the cut. The outgoing bridge edge is moved kBridgeGap to the fill's side, so the two edges
// run parallel and the ring never touches itself. Holes are bridged nearest first, each against
// the ring that already holds the earlier ones; a hole that does not lie wholly inside the outer
// ring, crosses it or another hole, or has no bridge crossing nothing is left out.
// `bridged` (if given) receives the holes that went in, counter-clockwise, in the order they did.
MapRing BridgeHoles(const MapRing& outer, const std::vector<MapRing>& holes,
                    std::vector<MapRing>* bridged = nullptr);

}  // namespace orvel::content
