/*
 * Decodes a topology document into plain coordinates and rebuilds closed outlines from its shared
 * arcs. DecodeTopology reads the arcs first, because ReadRings checks each shape's references
 * against their number. AssembleRing relies on that check and looks arcs up without one of its
 * own. Shapes keep references rather than points, so a border used by two shapes is stored once.
 */
#include "Tools/ContentGenerator/Topology.h"

#include <nlohmann/json.hpp>

namespace orvel::content {
namespace {

using nlohmann::json;

bool ReadRings(const json& rings, size_t arcCount, std::vector<std::vector<int>>& out) {
  if (!rings.is_array()) return false;
  for (const json& ring : rings) {
    if (!ring.is_array()) return false;
    std::vector<int> refs;
    for (const json& ref : ring) {
      if (!ref.is_number_integer()) return false;
      int value = ref.get<int>();
      // A negative reference is the bitwise complement of the index, so -1 means arc 0 and -3
      // means arc 2, both reversed.
      if (static_cast<size_t>(ArcIndex(value)) >= arcCount) return false;
      refs.push_back(value);
    }
    out.push_back(std::move(refs));
  }
  return true;
}

}  // namespace

bool DecodeTopology(const std::string& text, const std::string& objectName, Topology& out,
                    std::string& error) {
  json doc = json::parse(text, nullptr, false);
  // The object test must come before value(), which throws on anything but an object.
  if (doc.is_discarded() || !doc.is_object() || doc.value("type", "") != "Topology") {
    error = "topology: not a topology document";
    return false;
  }
  double scale[2] = {1, 1}, translate[2] = {0, 0};
  bool quantized = doc.contains("transform");
  if (quantized) {
    const json& t = doc["transform"];
    for (int i = 0; i < 2; ++i) {
      scale[i] = t.at("scale").at(i).get<double>();
      translate[i] = t.at("translate").at(i).get<double>();
    }
  }
  const json& arcs = doc.value("arcs", json::array());
  for (const json& arc : arcs) {
    std::vector<LonLat> points;
    // The sums start again at zero for each arc, so its first point is absolute and the later ones
    // are steps from the point before.
    double x = 0, y = 0;
    for (const json& p : arc) {
      if (!p.is_array() || p.size() < 2) {
        error = "topology: malformed arc point";
        return false;
      }
      // Steps are added up before scaling. With scale 0.01 and translate -180, the x values 100
      // and 5 become -179 and then -178.95.
      if (quantized) {
        x += p[0].get<double>();
        y += p[1].get<double>();
        points.push_back({x * scale[0] + translate[0], y * scale[1] + translate[1]});
      } else {
        points.push_back({p[0].get<double>(), p[1].get<double>()});
      }
    }
    // Arcs keep the file's order, since references are positions in this list.
    out.arcs.push_back(std::move(points));
  }
  if (!doc.contains("objects") || !doc["objects"].contains(objectName)) {
    error = "topology: no object '" + objectName + "'";
    return false;
  }
  for (const json& g : doc["objects"][objectName].value("geometries", json::array())) {
    TopologyShape shape;
    if (g.contains("id") && g["id"].is_string()) shape.numericId = g["id"].get<std::string>();
    if (g.contains("properties") && g["properties"].contains("name"))
      shape.atlasName = g["properties"]["name"].get<std::string>();
    const std::string type = g.value("type", "");
    bool ok = true;
    if (type == "Polygon") {
      shape.polygons.emplace_back();
      ok = ReadRings(g.at("arcs"), out.arcs.size(), shape.polygons.back());
    } else if (type == "MultiPolygon") {
      for (const json& polygon : g.at("arcs")) {
        shape.polygons.emplace_back();
        // After one bad polygon the rest are not read; the whole decode then fails below, so the
        // empty entries are never used.
        ok = ok && ReadRings(polygon, out.arcs.size(), shape.polygons.back());
      }
    } else {
      continue;  // points and lines draw no place
    }
    if (!ok) {
      error = "topology: malformed arcs of shape '" + shape.atlasName + "'";
      return false;
    }
    out.shapes.push_back(std::move(shape));
  }
  return true;
}

// The references must come from the same topology; an empty list gives an empty ring.
Ring AssembleRing(const Topology& topology, const std::vector<int>& arcRefs) {
  Ring ring;
  for (int ref : arcRefs) {
    const std::vector<LonLat>& arc = topology.arcs[static_cast<size_t>(ArcIndex(ref))];
    size_t count = arc.size();
    for (size_t k = 0; k < count; ++k) {
      // A reversed arc is read from its last point to its first, so the shared arc itself stays
      // unchanged.
      const LonLat& p = ref < 0 ? arc[count - 1 - k] : arc[k];
      if (k == 0 && !ring.empty()) continue;
      // Works on a copy, since the shift can take a longitude outside -180 to 180: after a point
      // at 179, one at -179 is stored as 181.
      LonLat q = p;
      // Keep the ring continuous where it crosses the date line.
      if (!ring.empty()) {
        while (q.lon - ring.back().lon > 180) q.lon -= 360;
        while (q.lon - ring.back().lon < -180) q.lon += 360;
      }
      ring.push_back(q);
    }
  }
  return ring;
}

}  // namespace orvel::content
