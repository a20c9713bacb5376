#include "Tools/ContentGenerator/MapLevelWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <utility>
#include <vector>

#include "Tools/ContentGenerator/DescriptionText.h"
#include "Tools/ContentGenerator/Raster.h"
#include "Tools/ContentGenerator/RingBridge.h"

namespace orvel::content {
namespace {

constexpr int kLayerCount = 12;
constexpr int kTerritoryLayer = 2;
constexpr int kTargetLayer = 7;

// The built-in tinted sprite shader: vertex colour times the material's main colour, so the game
// colours a shape through its material.
constexpr int64_t kShaderPathID = 10753;

// The vector shape's outline and fill kinds.
constexpr int kOutlineNone = 0;
constexpr int kOutlineClosed = 1;
constexpr int kFillNone = 0;

constexpr Colour kWhite = {255, 255, 255};
constexpr Colour kBaseLayerColour = {158, 230, 240};
constexpr Colour kSecondaryLayerColour = {194, 240, 240};
constexpr Colour kDarkLayerColour = {54, 140, 32};
constexpr Colour kHighlightColour = {201, 232, 7};
// Each layer's material colour (the game recolours layers 0 and 3-6 at set-up with the same
// colours; territories and targets are shown only as answers, in the colours of land and of
// earlier answers).
constexpr Colour kLayerColours[kLayerCount] = {
    kBaseLayerColour,      kBaseLayerColour, kDarkLayerColour, kSecondaryLayerColour,
    kSecondaryLayerColour, kDarkLayerColour, kHighlightColour, kHighlightColour,
    kWhite,                kWhite,           kWhite,           kWhite};
// Places' outlines: white fill (the material gives the colour) with a grey border line.
constexpr double kPlaceOutlineGrey = 0.72;
constexpr double kPlaceOutlineWidth = 1.0;

// The sea reaches this far past the outlines (map units), so that a view pulled far back still
// looks at sea. It is one even shape: no lines or bands cross it (layer 1 stays empty).
constexpr double kSeaMargin = 90000;
// A continent's point target frames its members' centres with this margin (map units); a place's
// point frames its main part, never smaller than kSmallestPointFrame.
constexpr double kContinentFrameMargin = 200;
constexpr double kSmallestPointFrame = 1;

using Point = MapPoint;
using Ring = MapRing;

// A part of an outline: its outer ring, the holes that went into its fill and the fill's ring
// (the outer ring with those holes bridged in), in map units.
struct Part {
  Ring outer;
  std::vector<Ring> holes;
  Ring fill;
};

struct Outline {
  std::vector<Part> parts;
  Point centre;
  std::string level;  // the continent's level name
  bool territory = false;
};

struct Frame {
  double lonScale = 1, lonOffset = 0, latScale = 1, latOffset = 0;
  Point ToMap(double lon, double lat) const { return {lonScale * lon + lonOffset, latScale * lat + latOffset}; }
};

struct LayerEntry {
  int layer = 0;
  std::string name;
  std::string kind;  // outline, group or point
  std::vector<std::string> members;
  double lon = 0, lat = 0;
};

struct Bounds {
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  void Add(const Point& p) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  void Add(const Ring& ring) {
    for (const Point& p : ring) Add(p);
  }
  bool Empty() const { return minX > maxX; }
};

// A number as the description writes it: one decimal, never "-0.0".
std::string Number(double value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.1f", value);
  std::string out = text;
  if (out == "-0.0") out = "0.0";
  return out;
}

// A point's coordinate: as Number, or with four decimals where a bridge moved it off the written
// grid.
std::string Coordinate(double value) {
  const std::string rounded = Number(value);
  if (std::fabs(std::stod(rounded) - value) < 1e-9) return rounded;
  char text[48];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

std::string Channel(int value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", value / 255.0);
  return text;
}

std::string ColourValue(const Colour& c) {
  return "{r: " + Channel(c.r) + ", g: " + Channel(c.g) + ", b: " + Channel(c.b) + ", a: 1}";
}

// Douglas-Peucker on the chain from..to of a closed ring (indices taken modulo its size).
void SimplifyChain(const Ring& ring, size_t from, size_t to, std::vector<bool>& keep) {
  std::vector<std::pair<size_t, size_t>> pending = {{from, to}};
  const size_t n = ring.size();
  while (!pending.empty()) {
    auto [a, b] = pending.back();
    pending.pop_back();
    if (b <= a + 1) continue;
    const Point& p = ring[a % n];
    const Point& q = ring[b % n];
    const double dx = q.x - p.x, dy = q.y - p.y, length = std::hypot(dx, dy);
    double farthest = -1;
    size_t at = a;
    for (size_t i = a + 1; i < b; ++i) {
      const Point& r = ring[i % n];
      const double d = length > 0 ? std::fabs(dx * (p.y - r.y) - dy * (p.x - r.x)) / length
                                  : std::hypot(r.x - p.x, r.y - p.y);
      if (d > farthest) farthest = d, at = i;
    }
    if (farthest > kOutlineSimplifyTolerance) {
      keep[at % n] = true;
      pending.push_back({a, at});
      pending.push_back({at, b});
    }
  }
}

// The ring simplified, rounded to the written precision, without repeated points and wound
// clockwise (negative shoelace area, as the vector shape takes its outward side). Fewer than 3
// points: the ring is left out.
Ring PrepareRing(Ring ring) {
  if (ring.size() > 1 && ring.front().x == ring.back().x && ring.front().y == ring.back().y) ring.pop_back();
  if (ring.size() < 3) return {};
  size_t far = 0;
  double farthest = -1;
  for (size_t i = 1; i < ring.size(); ++i) {
    const double d = std::hypot(ring[i].x - ring[0].x, ring[i].y - ring[0].y);
    if (d > farthest) farthest = d, far = i;
  }
  std::vector<bool> keep(ring.size(), false);
  keep[0] = keep[far] = true;
  SimplifyChain(ring, 0, far, keep);
  SimplifyChain(ring, far, ring.size(), keep);
  Ring simplified;
  for (size_t i = 0; i < ring.size(); ++i)
    if (keep[i]) simplified.push_back(ring[i]);
  if (simplified.size() < 3) simplified = ring;
  Ring out;
  for (Point p : simplified) {
    p.x = std::stod(Number(p.x)), p.y = std::stod(Number(p.y));
    if (!out.empty() && out.back().x == p.x && out.back().y == p.y) continue;
    out.push_back(p);
  }
  while (out.size() > 1 && out.front().x == out.back().x && out.front().y == out.back().y) out.pop_back();
  if (out.size() < 3) return {};
  if (TwiceSignedArea(out) > 0) std::reverse(out.begin(), out.end());
  return out;
}

bool Fail(std::string& error, const std::string& what, int line) {
  error = "map level: " + what + (line > 0 ? " (line " + std::to_string(line) + ")" : "");
  return false;
}

bool ParseLayers(const std::string& text, Frame& frame, std::vector<LayerEntry>& entries, std::string& error) {
  std::istringstream lines(text);
  bool framed = false;
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) continue;
    if (word == "frame") {
      if (!(words >> frame.lonScale >> frame.lonOffset >> frame.latScale >> frame.latOffset))
        return Fail(error, "the frame needs four numbers", number);
      framed = true;
    } else if (word == "layer") {
      LayerEntry entry;
      if (!(words >> entry.layer >> entry.name >> entry.kind) || entry.layer < 0 || entry.layer >= kLayerCount)
        return Fail(error, "a layer line needs a layer 0-11, a name and a kind", number);
      if (entry.kind == "outline" || entry.kind == "group") {
        for (std::string member; words >> member;) entry.members.push_back(member);
        if (entry.members.empty() || (entry.kind == "outline" && entry.members.size() != 1))
          return Fail(error, "'" + entry.name + "' names no outline", number);
      } else if (entry.kind == "point") {
        if (!(words >> entry.lon >> entry.lat)) return Fail(error, "'" + entry.name + "' needs a position", number);
      } else {
        return Fail(error, "unknown layer entry kind '" + entry.kind + "'", number);
      }
      entries.push_back(entry);
    } else {
      return Fail(error, "unknown line '" + word + "'", number);
    }
  }
  if (!framed) return Fail(error, "the layers have no frame", 0);
  return true;
}

bool ParseOutlines(const std::string& text, const Frame& frame, std::map<std::string, Outline>& outlines,
                   std::string& error) {
  std::istringstream lines(text);
  Outline* current = nullptr;
  Ring* ring = nullptr;
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) continue;
    if (word == "shape") {
      std::string name, code, kind;
      Outline outline;
      if (!(words >> name >> code >> outline.level >> kind))
        return Fail(error, "a shape line needs a name, a code, a level and a kind", number);
      outline.territory = kind == "territory";
      current = &outlines[name];
      *current = outline;
      ring = nullptr;
    } else if (current == nullptr) {
      return Fail(error, "an outline line before the first shape", number);
    } else if (word == "centre") {
      double lon = 0, lat = 0;
      if (!(words >> lon >> lat)) return Fail(error, "a centre needs a position", number);
      current->centre = frame.ToMap(lon, lat);
    } else if (word == "part") {
      current->parts.emplace_back();
      ring = nullptr;
    } else if (word == "ring") {
      if (current->parts.empty()) return Fail(error, "a ring outside a part", number);
      // The part's first ring is its outer ring, the later ones its holes.
      Part& part = current->parts.back();
      ring = ring == nullptr && part.outer.empty() ? &part.outer : &part.holes.emplace_back();
    } else {
      double lon = 0, lat = std::nan("");
      std::istringstream point(line);
      if (!(point >> lon >> lat)) return Fail(error, "expected a point", number);
      if (ring == nullptr) return Fail(error, "a point outside a ring", number);
      ring->push_back(frame.ToMap(lon, lat));
    }
  }
  for (auto& [name, outline] : outlines) {
    std::vector<Part> parts;
    for (Part& part : outline.parts) {
      Part prepared;
      prepared.outer = PrepareRing(std::move(part.outer));
      if (prepared.outer.empty()) continue;
      std::vector<Ring> holes;
      for (Ring& hole : part.holes) {
        Ring preparedHole = PrepareRing(std::move(hole));
        if (!preparedHole.empty()) holes.push_back(std::move(preparedHole));
      }
      // A hole that cannot be bridged simply (one touching the outer ring, say) stays filled.
      prepared.fill = BridgeHoles(prepared.outer, holes, &prepared.holes);
      parts.push_back(std::move(prepared));
    }
    if (parts.empty()) return Fail(error, "the outline '" + name + "' has no drawable part", 0);
    outline.parts = std::move(parts);
  }
  return true;
}

class LevelWriter {
public:
  explicit LevelWriter(std::string& out) : m_Out(out) {}

  int64_t Material(int layer) {
    int64_t& id = m_Materials[layer];
    if (id != 0) return id;
    id = m_Next++;
    m_Out += "  object " + std::to_string(id) + " Material\n";
    m_Out += "    m_Name = " + Quoted(std::string(kMapLayerNamePrefix) + std::to_string(layer)) + "\n";
    m_Out += "    m_Shader = ref(" + Quoted(kBuiltinResourcesFile) + ", " + std::to_string(kShaderPathID) + ")\n";
    m_Out += "    m_CustomRenderQueue = " + std::to_string(kMapLayerFirstRenderQueue + layer) + "\n";
    m_Out += "    m_SavedProperties.m_Colors = [{first: {name: \"_Color\"}, second: " +
             ColourValue(kLayerColours[layer]) + "}]\n";
    return id;
  }

  // An object with only a transform under `parent`; its transform's ID.
  int64_t Empty(const std::string& name, int64_t parent, const Point& position = Point(), double scaleX = 1,
                double scaleY = 1) {
    const int64_t object = m_Next++, transform = m_Next++;
    GameObjectHeader(object, name, {{kTransformClass, transform}});
    TransformBody(transform, object, parent, position, scaleX, scaleY);
    return transform;
  }

  // How a shape draws its ring: filled, filled with the places' border line, or the border alone.
  enum class Look { Filled, Outlined, Border };

  // A vector shape with the ring's points under `parent`; its transform's ID. The shapes of the
  // layers that show a place only as an answer start hidden, as the game's set-up leaves them.
  int64_t Shape(const std::string& name, int64_t parent, int layer, const Ring& ring, Look look) {
    const int64_t material = Material(layer);
    const int64_t object = m_Next++, transform = m_Next++, filter = m_Next++, renderer = m_Next++,
                  behaviour = m_Next++;
    GameObjectHeader(object, name,
                     {{kTransformClass, transform},
                      {kMeshFilterClass, filter},
                      {kMeshRendererClass, renderer},
                      {kBehaviourClass, behaviour}});
    TransformBody(transform, object, parent, Point(), 1, 1);
    m_Out += "  object " + std::to_string(filter) + " MeshFilter\n    m_GameObject = " + Ref(object) + "\n";
    m_Out += "  object " + std::to_string(renderer) + " MeshRenderer\n    m_GameObject = " + Ref(object) +
             "\n    m_Materials = [" + Ref(material) + "]\n";
    if (layer == kTerritoryLayer || layer == kTargetLayer) m_Out += "    m_Enabled = false\n";
    m_Out += "  object " + std::to_string(behaviour) + " MonoBehaviour\n    m_GameObject = " + Ref(object) +
             "\n    m_Enabled = true\n    m_Script = " + Ref(kVectorShapeScriptID) + "\n";
    m_Out += "    vertexCount = " + std::to_string(ring.size()) + "\n";
    if (look == Look::Border)
      m_Out += "    fillType = " + std::to_string(kFillNone) + "\n";
    else
      m_Out += "    fillColor1 = " + ColourValue(kWhite) + "\n";
    const bool outlined = look != Look::Filled;
    m_Out += "    outlineType = " + std::to_string(outlined ? kOutlineClosed : kOutlineNone) + "\n";
    if (outlined) {
      char grey[32];
      std::snprintf(grey, sizeof grey, "%.2f", kPlaceOutlineGrey);
      m_Out += std::string("    outlineColor1 = {r: ") + grey + ", g: " + grey + ", b: " + grey + ", a: 1}\n";
      m_Out += "    outlineWidth = " + Number(kPlaceOutlineWidth) + "\n";
    }
    m_Out += "    spline.points = [";
    for (size_t i = 0; i < ring.size(); ++i)
      m_Out += (i ? ", " : "") + std::string("{position: {x: ") + Coordinate(ring[i].x) +
               ", y: " + Coordinate(ring[i].y) + "}}";
    m_Out += "]\n";
    return transform;
  }

  // One part of a place under `parent`; its transform's ID. A part with holes is filled from its
  // bridged ring, which a border line would follow across the bridges: its border lines, round
  // the outer ring and each hole, are shapes of their own under `borders` (the place's main part,
  // which the game shows with its direct children), or under the fill when that is 0.
  int64_t PlacePart(const std::string& name, int64_t parent, int layer, const Part& part, int64_t borders) {
    if (part.holes.empty()) return Shape(name, parent, layer, part.outer, Look::Outlined);
    const int64_t fill = Shape(name, parent, layer, part.fill, Look::Filled);
    if (borders == 0) borders = fill;
    Shape(name + kBorderSuffix, borders, layer, part.outer, Look::Border);
    for (size_t k = 0; k < part.holes.size(); ++k) {
      // Wound clockwise like every ring the level holds.
      const Ring border(part.holes[k].rbegin(), part.holes[k].rend());
      Shape(name + kBorderSuffix + std::to_string(k + 1), borders, layer, border, Look::Border);
    }
    return fill;
  }

  // A place's outline: the main part, its later parts (islands) as child shapes.
  void Place(const std::string& name, int64_t parent, int layer, const Outline& outline) {
    const int64_t main = PlacePart(name, parent, layer, outline.parts[0], 0);
    for (size_t i = 1; i < outline.parts.size(); ++i)
      PlacePart(name + "_" + std::to_string(i), main, layer, outline.parts[i], main);
  }

private:
  void GameObjectHeader(int64_t object, const std::string& name, const std::vector<std::pair<int, int64_t>>& components) {
    m_Out += "  object " + std::to_string(object) + " GameObject\n    m_Name = " + Quoted(name) +
             "\n    m_IsActive = true\n    m_Component = [";
    for (size_t i = 0; i < components.size(); ++i)
      m_Out += (i ? ", " : "") + std::string("{first: ") + std::to_string(components[i].first) +
               ", second: " + Ref(components[i].second) + "}";
    m_Out += "]\n";
  }

  void TransformBody(int64_t transform, int64_t object, int64_t parent, const Point& position, double scaleX,
                     double scaleY) {
    m_Out += "  object " + std::to_string(transform) + " Transform\n    m_GameObject = " + Ref(object) +
             "\n    m_Father = " + Ref(parent) + "\n";
    if (position.x != 0 || position.y != 0)
      m_Out += "    m_LocalPosition = {x: " + Number(position.x) + ", y: " + Number(position.y) + ", z: 0}\n";
    if (scaleX != 1 || scaleY != 1)
      m_Out += "    m_LocalScale = {x: " + Number(scaleX) + ", y: " + Number(scaleY) + ", z: 1}\n";
  }

  std::string& m_Out;
  int64_t m_Next = kFirstMapObjectID;
  std::map<int, int64_t> m_Materials;
};

// A rectangle as a clockwise ring.
Ring Rectangle(double minX, double minY, double maxX, double maxY) {
  return {{minX, minY}, {minX, maxY}, {maxX, maxY}, {maxX, minY}};
}

// The name after its prefix's "_" (the place's code or level): a point target shares it with the
// outline or group it marks. Empty without one.
std::string NameSuffix(const std::string& name) {
  const size_t at = name.find('_');
  return at == std::string::npos ? std::string() : name.substr(at + 1);
}

}  // namespace

bool RenderMapLevel(const std::string& outlinesText, const std::string& layersText, std::string& description,
                    std::string& error) {
  Frame frame;
  std::vector<LayerEntry> entries;
  std::map<std::string, Outline> outlines;
  if (!ParseLayers(layersText, frame, entries, error) || !ParseOutlines(outlinesText, frame, outlines, error))
    return false;
  for (const LayerEntry& entry : entries)
    for (const std::string& member : entry.members)
      if (outlines.find(member) == outlines.end())
        return Fail(error, "'" + entry.name + "' names the outline '" + member + "', which is not there", 0);

  Bounds world;
  for (const auto& [name, outline] : outlines)
    for (const Part& part : outline.parts) world.Add(part.outer);
  if (world.Empty()) return Fail(error, "there are no outlines", 0);
  // Outlines and groups by the suffix of their names, for the point targets that share it.
  std::map<std::string, const LayerEntry*> groupsBySuffix;
  std::map<std::string, const Outline*> outlinesBySuffix;
  for (const LayerEntry& entry : entries)
    if (entry.kind == "group") groupsBySuffix[NameSuffix(entry.name)] = &entry;
  for (const auto& [name, outline] : outlines) outlinesBySuffix[NameSuffix(name)] = &outline;

  description.clear();
  description +=
      "# The map's layers and the places on them, generated from the map outlines (map-plane\n"
      "# coordinates; islands and the border lines of parts with holes are child shapes).\n";
  LevelWriter writer(description);
  for (int layer = 0; layer < kLayerCount; ++layer) {
    const int64_t layerTransform =
        writer.Empty(std::string(kMapLayerNamePrefix) + std::to_string(layer), kMapRootTransformID);
    const Bounds sea = {world.minX - kSeaMargin, world.minY - kSeaMargin, world.maxX + kSeaMargin,
                        world.maxY + kSeaMargin};
    if (layer == 0)
      writer.Shape(kSeaName, layerTransform, layer, Rectangle(sea.minX, sea.minY, sea.maxX, sea.maxY), LevelWriter::Look::Filled);
    for (const LayerEntry& entry : entries) {
      if (entry.layer != layer) continue;
      if (entry.kind == "outline") {
        writer.Place(entry.name, layerTransform, layer, outlines.at(entry.members[0]));
      } else if (entry.kind == "group") {
        // A continent's land: its members, then the territories on it (drawn as land too, though
        // only the territories' own layer shows them as places).
        const int64_t group = writer.Empty(entry.name, layerTransform);
        for (const std::string& member : entry.members)
          writer.Place(member + kLandCopySuffix, group, layer, outlines.at(member));
        for (const auto& [name, outline] : outlines)
          if (outline.territory && outline.level == NameSuffix(entry.name) &&
              std::find(entry.members.begin(), entry.members.end(), name) == entry.members.end())
            writer.Place(name + kLandCopySuffix, group, layer, outline);
      } else {
        // A point target: its position, and as its scale the size of the view that frames it.
        const Point at = frame.ToMap(entry.lon, entry.lat);
        Bounds framed;
        const std::string suffix = NameSuffix(entry.name);
        auto group = groupsBySuffix.find(suffix);
        auto outline = outlinesBySuffix.find(suffix);
        if (group != groupsBySuffix.end()) {
          for (const std::string& member : group->second->members) framed.Add(outlines.at(member).centre);
          framed.minX -= kContinentFrameMargin, framed.minY -= kContinentFrameMargin;
          framed.maxX += kContinentFrameMargin, framed.maxY += kContinentFrameMargin;
        } else if (outline != outlinesBySuffix.end()) {
          framed.Add(outline->second->parts[0].outer);
        }
        double width = kSmallestPointFrame, height = kSmallestPointFrame;
        if (!framed.Empty())
          width = std::max(width, framed.maxX - framed.minX), height = std::max(height, framed.maxY - framed.minY);
        writer.Empty(entry.name, layerTransform, at, width, height);
      }
    }
  }
  return true;
}

bool AddMapLevel(std::map<std::string, std::string>& files, std::string& error) {
  auto outlines = files.find(kMapOutlinesFile);
  auto layers = files.find(kMapLayersFile);
  if (outlines == files.end() || layers == files.end()) return Fail(error, "the map's outlines or layers are missing", 0);
  std::string description;
  if (!RenderMapLevel(outlines->second, layers->second, description, error)) return false;
  files[kMapLevelFile] = description;
  return true;
}

}  // namespace orvel::content
