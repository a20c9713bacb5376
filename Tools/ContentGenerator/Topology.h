#pragma once
// A decoded topology: shared arcs (quantized, delta-encoded in the file) and the shapes that
// reference them. An arc used by two shapes is a border they share.
#include <string>
#include <vector>

namespace orvel::content {

struct LonLat {
  double lon = 0;
  double lat = 0;
};

using Ring = std::vector<LonLat>;

struct TopologyShape {
  std::string numericId;  // empty when the file gives none
  std::string atlasName;
  // polygons -> rings (outer first, then holes) -> arc references (~index for a reversed arc)
  std::vector<std::vector<std::vector<int>>> polygons;
};

struct Topology {
  std::vector<std::vector<LonLat>> arcs;
  std::vector<TopologyShape> shapes;
};

// Decodes objects.<objectName> of a topology text. False with the reason in error.
bool DecodeTopology(const std::string& json, const std::string& objectName, Topology& out,
                    std::string& error);

// The points of a ring made of arc references (each arc's first point after the first arc is
// the previous arc's last, so it is dropped).
Ring AssembleRing(const Topology& topology, const std::vector<int>& arcRefs);

inline int ArcIndex(int ref) { return ref < 0 ? ~ref : ref; }

}  // namespace orvel::content
