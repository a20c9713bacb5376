#pragma once
// The game's content as the generator builds it, before it is written out: the four content
// resources (records of attributes), the daily table, the string tables of the two languages
// and the outlines of the places the map draws.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Tools/ContentGenerator/Topology.h"

namespace orvel::content {

// One content element: attribute name to text, kept in the order they were set.
struct ContentRecord {
  std::vector<std::pair<std::string, std::string>> attributes;

  const std::string* Find(const std::string& name) const;
  // The attribute's text; empty when the record lacks it.
  std::string Get(const std::string& name) const;
  void Set(const std::string& name, const std::string& text);
  void Erase(const std::string& name);
};

// The four content resources, by the modes that read them.
enum ContentFileIndex { kPlaces = 0, kMarkedPlaces = 1, kNeighbours = 2, kTerritories = 3 };
constexpr int kContentFileCount = 4;
constexpr int kGroupCount = 3;
constexpr int kModeCount = 12;
constexpr int kLevelCount = 6;
constexpr int kDailyDays = 366;
// Which resource each mode 0-11 reads.
constexpr ContentFileIndex kModeContentFile[kModeCount] = {
    kPlaces,     kMarkedPlaces, kPlaces,       kPlaces, kPlaces, kPlaces,
    kNeighbours, kTerritories,  kMarkedPlaces, kPlaces, kPlaces, kPlaces};
extern const char* const kContentFileNames[kContentFileCount];

struct PlaceOutline {
  std::string shapeName;
  std::string code;
  std::string level;  // the continent's level name
  bool territory = false;
  LonLat centre;
  std::vector<std::vector<Ring>> parts;  // largest part first; each part: outer ring, then holes
};

// The map level's objects, by the layer they sit on: outlines (the places' shapes, islands as
// child shapes), groups of outlines (a continent's land) and points (the places' centres, the
// point targets of the marked-place and distance modes).
enum MapLayer {
  kLayerTerritories = 2,   // shown in the territories mode only
  kLayerLand = 5,          // the continents, each a group of its countries' outlines
  kLayerTargets = 7,       // the target container: every country's outline
  kLayerPlacePoints = 10,  // shown in the marked-place and distance modes only
  kLayerContinentPoints = 11,
};
constexpr int kMapLayerCount = 12;

struct MapObject {
  int layer = 0;
  std::string name;
  enum Kind { kOutline, kGroup, kPoint } kind = kOutline;
  std::string outline;               // kOutline: the outline's shape name
  std::vector<std::string> members;  // kGroup: outline shape names
  LonLat point;                      // kPoint
};

// A place the atlas draws, as the validator checks it against the content.
struct AtlasPlace {
  std::string code;
  std::string atlasName;
  bool territory = false;
};

struct GameContent {
  std::vector<ContentRecord> files[kContentFileCount];
  std::vector<int> dailyTable;
  std::map<std::string, std::string> english;
  std::map<std::string, std::string> portuguese;
  std::vector<PlaceOutline> outlines;
  std::vector<MapObject> mapObjects;
  std::vector<AtlasPlace> atlasPlaces;
  std::vector<std::string> unmappedAtlasNames;  // atlas shapes that name no known place
};

}  // namespace orvel::content
