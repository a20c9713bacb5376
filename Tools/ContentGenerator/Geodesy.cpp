/*
 * Computes areas, distances and centres from points given in degrees. Area and path length convert
 * to radians and scale by the Earth's radius, while the centre is worked out flat, in degrees.
 * Both ring functions close the ring themselves by wrapping from the last point to the first.
 */
#include "Tools/ContentGenerator/Geodesy.h"

#include <cmath>

namespace orvel::content {
namespace {

constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

double HaversineKm(const LonLat& a, const LonLat& b) {
  double dLat = (b.lat - a.lat) * kRadiansPerDegree;
  double dLon = (b.lon - a.lon) * kRadiansPerDegree;
  double h = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(a.lat * kRadiansPerDegree) *
                                                           std::cos(b.lat * kRadiansPerDegree) *
                                                           std::sin(dLon / 2) * std::sin(dLon / 2);
  // Rounding can lift h just above 1 for nearly opposite points, and asin would then return NaN.
  if (h > 1) h = 1;
  return 2 * kEarthRadiusKm * std::asin(std::sqrt(h));
}

}  // namespace

double RingAreaKm2(const Ring& ring) {
  size_t n = ring.size();
  if (n < 3) return 0;
  double sum = 0;
  for (size_t i = 0; i < n; ++i) {
    const LonLat& p = ring[i];
    const LonLat& q = ring[(i + 1) % n];
    sum += (q.lon - p.lon) * kRadiansPerDegree *
           (2 + std::sin(p.lat * kRadiansPerDegree) + std::sin(q.lat * kRadiansPerDegree));
  }
  // The winding direction only sets the sign of the sum, so fabs drops it.
  return std::fabs(sum * kEarthRadiusKm * kEarthRadiusKm / 2);
}

double PathLengthKm(const std::vector<LonLat>& path) {
  double length = 0;
  for (size_t i = 1; i < path.size(); ++i) length += HaversineKm(path[i - 1], path[i]);
  return length;
}

LonLat RingCentre(const Ring& ring) {
  double twiceArea = 0, cx = 0, cy = 0;
  size_t n = ring.size();
  for (size_t i = 0; i < n; ++i) {
    const LonLat& p = ring[i];
    const LonLat& q = ring[(i + 1) % n];
    double cross = p.lon * q.lat - q.lon * p.lat;
    twiceArea += cross;
    cx += (p.lon + q.lon) * cross;
    cy += (p.lat + q.lat) * cross;
  }
  if (n == 0) return LonLat{};
  if (std::fabs(twiceArea) < 1e-12) return ring[0];
  // The winding's sign cancels here. A square from (0,0) to (2,2) has twiceArea 8 and cx 24,
  // giving 24 / (3 * 8) = 1.
  return LonLat{cx / (3 * twiceArea), cy / (3 * twiceArea)};
}

}  // namespace orvel::content
