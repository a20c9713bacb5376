#pragma once
// Measures on the sphere for the places: areas, path lengths and centre points.
#include "Tools/ContentGenerator/Topology.h"

namespace orvel::content {

constexpr double kEarthRadiusKm = 6371.0088;

// Area enclosed by a closed ring of degrees, in square kilometres (always >= 0).
double RingAreaKm2(const Ring& ring);
// Great-circle length of a path of degrees, in kilometres.
double PathLengthKm(const std::vector<LonLat>& path);
// Area-weighted centre of a ring in the plane of longitude and latitude; the first point when the
// ring encloses nothing.
LonLat RingCentre(const Ring& ring);

}  // namespace orvel::content
