/*
 * Draws a small PNG of the world map for each mode with a usable picture name, with the countries
 * in land or highlight colours over the sea. ParseSvgMap fills an SvgMap with rings in map units;
 * AddModePictures scales them to pixels, has FillCoverage make one mask a country, then blends the
 * masks anew for each mode. Parsing stops at the first bad path, while drawing reports a gap to
 * errors and goes on.
 */
#include "Tools/ContentGenerator/PictureArt.h"

#include <cmath>
#include <cstdlib>
#include <set>

namespace orvel::content {
namespace {

const Colour kSea = {158, 230, 240};
const Colour kLand = {54, 140, 32};
const Colour kHighlight = {201, 232, 7};
const Colour kSecondHighlight = {239, 122, 29};

std::string Attribute(const std::string& element, const std::string& name) {
  // The leading space keeps a search for id from matching the end of a longer name such as
  // data-id; a tab or a newline is tried next.
  const std::string key = " " + name + "=\"";
  size_t at = element.find(key);
  if (at == std::string::npos) {
    at = element.find("\t" + name + "=\"");
    if (at == std::string::npos) at = element.find("\n" + name + "=\"");
    if (at == std::string::npos) return std::string();
  }
  size_t start = element.find('"', at) + 1;
  size_t end = element.find('"', start);
  return end == std::string::npos ? std::string() : element.substr(start, end - start);
}

bool ParsePath(const std::string& d, std::vector<PixelRing>& rings) {
  const char* p = d.c_str();
  PixelPoint current, start;
  bool moving = false;
  PixelRing ring;
  while (*p) {
    if (*p == ' ' || *p == ',' || *p == '\t' || *p == '\n' || *p == '\r') {
      ++p;
    } else if (*p == 'm') {
      moving = true;
      ++p;
    } else if (*p == 'z' || *p == 'Z') {
      if (!ring.empty()) {
        // FillCoverage joins neighbouring points only and adds no closing edge, so the first point
        // is repeated here.
        ring.push_back(ring.front());
        rings.push_back(std::move(ring));
        ring.clear();
      }
      // After a close the pen is back at the ring's start: "m 10,10 5,0 0,5 z m 20,0" begins its
      // second ring at 30,10.
      current = start;
      ++p;
    } else {
      char* end = nullptr;
      double dx = std::strtod(p, &end);
      // An absolute command letter such as L is not a number, so it fails the whole path here.
      if (end == p) return false;
      p = end;
      while (*p == ' ' || *p == ',') ++p;
      double dy = std::strtod(p, &end);
      if (end == p) return false;
      p = end;
      current = {current.x + dx, current.y + dy};
      if (moving) {
        if (!ring.empty()) rings.push_back(ring);
        ring = {current};
        start = current;
        moving = false;
      } else {
        ring.push_back(current);
      }
    }
  }
  if (ring.size() > 1) {
    ring.push_back(ring.front());
    rings.push_back(std::move(ring));
  }
  return true;
}

// Mixes the colour in by coverage, adding 127 to round to nearest: 54 over 158 at coverage 128
// gives (6912 + 20066 + 127) / 255 = 106. Alpha is not touched, so the caller sets it beforehand.
void Blend(std::vector<uint8_t>& rgba, const std::vector<uint8_t>& coverage, Colour colour) {
  for (size_t i = 0; i < coverage.size(); ++i) {
    const int a = coverage[i];
    if (a == 0) continue;
    uint8_t* px = &rgba[i * 4];
    px[0] = static_cast<uint8_t>((colour.r * a + px[0] * (255 - a) + 127) / 255);
    px[1] = static_cast<uint8_t>((colour.g * a + px[1] * (255 - a) + 127) / 255);
    px[2] = static_cast<uint8_t>((colour.b * a + px[2] * (255 - a) + 127) / 255);
  }
}

}  // namespace

bool ParseSvgMap(const std::string& text, SvgMap& out, std::string& error) {
  // Only the text up to the first '>' is searched, so the element with the viewBox has to come
  // first.
  const std::string viewBox = Attribute(text.substr(0, text.find('>')), "viewBox");
  double x = 0, y = 0;
  if (viewBox.empty() ||
      std::sscanf(viewBox.c_str(), "%lf %lf %lf %lf", &x, &y, &out.width, &out.height) != 4 ||
      out.width <= 0 || out.height <= 0) {
    error = "map art: no viewBox";
    return false;
  }
  for (size_t at = text.find("<path"); at != std::string::npos; at = text.find("<path", at + 1)) {
    size_t end = text.find('>', at);
    if (end == std::string::npos) break;
    const std::string element = text.substr(at, end - at);
    std::string id = Attribute(element, "id");
    // Highlight tokens and continent codes are compared as they stand, so they must be upper case
    // to match these ids.
    for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::vector<PixelRing> rings;
    if (id.empty() || !ParsePath(Attribute(element, "d"), rings)) {
      error = "map art: path '" + id + "' does not parse";
      return false;
    }
    out.paths[id] = std::move(rings);
  }
  return true;
}

void AddModePictures(const SvgMap& map, const GameTables& tables, const GeneratorSettings& settings,
                     const std::map<std::string, std::string>& continentOfCode,
                     std::map<std::string, std::string>& files, std::vector<std::string>& errors) {
  // One scale serves both axes to keep the proportions: a 1000 by 500 map gives 0.256 and 128
  // rows.
  const double scale = kPictureWidth / map.width;
  const int height = static_cast<int>(std::lround(map.height * scale));
  std::map<std::string, std::vector<uint8_t>> coverage;  // each country's, drawn once
  for (const auto& [code, rings] : map.paths) {
    std::vector<PixelRing> pixels = rings;
    for (PixelRing& ring : pixels)
      for (PixelPoint& p : ring) p = {p.x * scale, p.y * scale};
    coverage[code] = FillCoverage(pixels, kPictureWidth, height);
  }
  std::set<std::string> names;
  for (int mode = 0; mode < kModeCount; ++mode) {
    const std::string& name = tables.modePictureNames[static_cast<size_t>(mode)];
    const std::string where = "mode " + std::to_string(mode) + " picture";
    // The name becomes the file's key, so the first mode with a name draws it and a later one is
    // reported and skipped.
    if (name == tables.noneMarker || !names.insert(name).second) {
      errors.push_back(where + ": name '" + name + "' is missing or repeated");
      continue;
    }
    std::map<std::string, Colour> highlighted;
    std::vector<std::string> tokens =
        settings.GetList("ModePictureHighlights." + std::to_string(mode));
    if (tokens.empty()) errors.push_back(where + ": no highlighted place");
    for (size_t i = 0; i < tokens.size(); ++i) {
      const Colour colour = i == 0 ? kHighlight : kSecondHighlight;
      if (tokens[i][0] == '@') {
        for (const auto& [code, continent] : continentOfCode)
          if (continent == tokens[i].substr(1) && map.paths.count(code)) highlighted[code] = colour;
      } else if (map.paths.count(tokens[i])) {
        // A later token overrides an earlier one: a country named after its own continent's @
        // token changes to the second colour.
        highlighted[tokens[i]] = colour;
      } else {
        errors.push_back(where + ": the map art has no place " + tokens[i]);
      }
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(kPictureWidth) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
      rgba[i] = kSea.r, rgba[i + 1] = kSea.g, rgba[i + 2] = kSea.b, rgba[i + 3] = 255;
    }
    for (const auto& [code, cover] : coverage) {
      auto it = highlighted.find(code);
      Blend(rgba, cover, it == highlighted.end() ? kLand : it->second);
    }
    files["Pictures/" + name + ".png"] = EncodePng(kPictureWidth, height, rgba);
  }
}

}  // namespace orvel::content
