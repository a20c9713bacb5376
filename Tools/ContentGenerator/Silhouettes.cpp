#include "Tools/ContentGenerator/Silhouettes.h"

#include <png.h>

#include <algorithm>
#include <cmath>

#include "Tools/ContentGenerator/Geodesy.h"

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

struct Point {
  double x, y;
};

}  // namespace

std::vector<uint8_t> RasteriseSilhouette(const PlaceOutline& outline) {
  std::vector<uint8_t> coverage(static_cast<size_t>(kSilhouetteSize * kSilhouetteSize), 0);
  if (outline.parts.empty()) return coverage;
  // Longitude shrinks by the cosine of the centre's latitude; the frame holds the main parts.
  const double xScale = std::cos(outline.centre.lat * kRadiansPerDegree);
  const double largest = RingAreaKm2(outline.parts[0][0]);
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  std::vector<std::vector<Point>> rings;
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
      std::vector<Point> points;
      for (const LonLat& p : ring) {
        Point q{(p.lon + shift) * xScale, -p.lat};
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
    for (Point& p : ring) p = {p.x * scale + offsetX, p.y * scale + offsetY};

  // Even-odd scanline fill at the sample rows, counting samples per pixel.
  const int sampleCount = kSilhouetteSize * kSamplesPerAxis;
  std::vector<int> hits(coverage.size(), 0);
  std::vector<double> crossings;
  for (int sy = 0; sy < sampleCount; ++sy) {
    const double y = (sy + 0.5) / kSamplesPerAxis;
    crossings.clear();
    for (const auto& ring : rings) {
      for (size_t i = 0; i + 1 < ring.size(); ++i) {
        const Point& a = ring[i];
        const Point& b = ring[i + 1];
        if ((a.y <= y) != (b.y <= y))
          crossings.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
      }
    }
    std::sort(crossings.begin(), crossings.end());
    for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
      int from = std::max(0, static_cast<int>(std::ceil(crossings[i] * kSamplesPerAxis - 0.5)));
      int to = std::min(sampleCount - 1,
                        static_cast<int>(std::floor(crossings[i + 1] * kSamplesPerAxis - 0.5)));
      for (int sx = from; sx <= to; ++sx)
        ++hits[static_cast<size_t>((sy / kSamplesPerAxis) * kSilhouetteSize +
                                   sx / kSamplesPerAxis)];
    }
  }
  const int full = kSamplesPerAxis * kSamplesPerAxis;
  for (size_t i = 0; i < coverage.size(); ++i)
    coverage[i] = static_cast<uint8_t>((hits[i] * 255 + full / 2) / full);
  return coverage;
}

std::string EncodeSilhouettePng(const std::vector<uint8_t>& coverage) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kSilhouetteSize;
  image.height = kSilhouetteSize;
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba;
  rgba.reserve(coverage.size() * 4);
  for (uint8_t alpha : coverage) {
    rgba.insert(rgba.end(), {255, 255, 255, alpha});
  }
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) return {};
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

void AddSilhouettes(const GameContent& content, std::map<std::string, std::string>& files) {
  for (const PlaceOutline& outline : content.outlines)
    files["Silhouettes/" + outline.shapeName + ".png"] =
        EncodeSilhouettePng(RasteriseSilhouette(outline));
}

}  // namespace orvel::content
