#include "Tools/ContentGenerator/Silhouettes.h"

#include <algorithm>
#include <cmath>

#include "Tools/ContentGenerator/Geodesy.h"
#include "Tools/ContentGenerator/Raster.h"

namespace orvel::content {
namespace {

constexpr int kSamplesPerAxis = 4;  // 4 x 4 samples a pixel
// Parts framed: at least this share of the largest part's area, and near the largest part or
// large themselves (far-flung islands and overseas parts stay out of the frame).
constexpr double kMainPartShare = 0.02;
constexpr double kNearPartKm = 2500;
constexpr double kFarPartShare = 0.25;
constexpr double kSmallLargestPartKm2 = 1000;  // atoll states: only the near parts
constexpr double kMarginPixels = 6;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;

}  // namespace

std::vector<uint8_t> RasteriseSilhouette(const PlaceOutline& outline) {
  std::vector<uint8_t> coverage(static_cast<size_t>(kSilhouetteSize * kSilhouetteSize), 0);
  if (outline.parts.empty()) return coverage;
  // Longitude shrinks by the cosine of the centre's latitude; the frame holds the main parts.
  const double xScale = std::cos(outline.centre.lat * kRadiansPerDegree);
  const double largest = RingAreaKm2(outline.parts[0][0]);
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  std::vector<PixelRing> rings;
  for (const std::vector<Ring>& part : outline.parts) {
    const double area = RingAreaKm2(part[0]);
    LonLat partCentre = RingCentre(part[0]);
    while (partCentre.lon - outline.centre.lon > 180) partCentre.lon -= 360;
    while (partCentre.lon - outline.centre.lon < -180) partCentre.lon += 360;
    const bool near = PathLengthKm({outline.centre, partCentre}) <= kNearPartKm;
    const bool farButLarge = largest >= kSmallLargestPartKm2 && area >= largest * kFarPartShare;
    const bool main = area >= largest * kMainPartShare && (near || farButLarge);
    for (const Ring& ring : part) {
      // Parts on the far side of the date line are moved next to the centre.
      double shift = 0;
      if (!ring.empty()) {
        while (ring[0].lon + shift - outline.centre.lon > 180) shift -= 360;
        while (ring[0].lon + shift - outline.centre.lon < -180) shift += 360;
      }
      PixelRing points;
      for (const LonLat& p : ring) {
        PixelPoint q{(p.lon + shift) * xScale, -p.lat};
        if (main) {
          minX = std::min(minX, q.x);
          maxX = std::max(maxX, q.x);
          minY = std::min(minY, q.y);
          maxY = std::max(maxY, q.y);
        }
        points.push_back(q);
      }
      rings.push_back(std::move(points));
    }
  }
  const double span = std::max({maxX - minX, maxY - minY, 1e-9});
  const double scale = (kSilhouetteSize - 2 * kMarginPixels) / span;
  const double offsetX = (kSilhouetteSize - (maxX - minX) * scale) / 2 - minX * scale;
  const double offsetY = (kSilhouetteSize - (maxY - minY) * scale) / 2 - minY * scale;
  for (auto& ring : rings)
    for (PixelPoint& p : ring) p = {p.x * scale + offsetX, p.y * scale + offsetY};

  return FillCoverage(rings, kSilhouetteSize, kSilhouetteSize);
}

std::string EncodeSilhouettePng(const std::vector<uint8_t>& coverage) {
  std::vector<uint8_t> rgba;
  rgba.reserve(coverage.size() * 4);
  for (uint8_t alpha : coverage) rgba.insert(rgba.end(), {255, 255, 255, alpha});
  return EncodePng(kSilhouetteSize, kSilhouetteSize, rgba);
}

void AddSilhouettes(const GameContent& content, std::map<std::string, std::string>& files) {
  for (const PlaceOutline& outline : content.outlines)
    files["Silhouettes/" + outline.shapeName + ".png"] =
        EncodeSilhouettePng(RasteriseSilhouette(outline));
}

}  // namespace orvel::content
