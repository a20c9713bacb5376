#pragma once
// The map level's generated objects: the data builder's scene description of the map's twelve
// layer objects and everything on them, made from the rendered Map/Outlines.txt and
// Map/Layers.txt. The text is a list of objects with no file line: it follows the level's
// hand-written part (Content/Scenes/Map.txt), whose map root and vector-shape script it refers to.
#include <cstdint>
#include <map>
#include <string>

namespace orvel::content {

// The rendered map texts the level is made from, and the level's description.
constexpr const char* kMapOutlinesFile = "Map/Outlines.txt";
constexpr const char* kMapLayersFile = "Map/Layers.txt";
constexpr const char* kMapLevelFile = "Map/MapLevel.txt";

// Objects of the hand-written part the generated objects refer to.
constexpr int64_t kMapRootTransformID = 11;
constexpr int64_t kVectorShapeScriptID = 20;
// The generated objects are numbered from here up.
constexpr int64_t kFirstMapObjectID = 100000;
// The names of the layer objects: the prefix and the layer's number (0-11).
constexpr const char* kMapLayerNamePrefix = "MapLayer";
// Layer 0's sea.
constexpr const char* kSeaName = "MapSea";
// A place's later parts (islands) are children named after it with "_" and the part's number;
// a continent's land holds a copy of each member's outline named after it with this suffix.
constexpr const char* kLandCopySuffix = "_Land";
// A part with holes is filled from one ring that runs out to each hole and back; its border lines
// are outline-only children of the place's main shape, named after the part with this suffix, the
// holes' with their number (from 1) after it.
constexpr const char* kBorderSuffix = "_Border";
// The render queue of layer n's material is this plus n: a higher layer draws over a lower one.
constexpr int kMapLayerFirstRenderQueue = 3000;
// Outline points closer than this to the simplified ring are dropped (map units).
constexpr double kOutlineSimplifyTolerance = 0.5;

// The description, or false with the reason (a malformed text, a layer entry naming an outline
// that is not there).
bool RenderMapLevel(const std::string& outlines, const std::string& layers, std::string& description,
                    std::string& error);

// Adds kMapLevelFile, rendered from the files' own map texts; false with the reason.
bool AddMapLevel(std::map<std::string, std::string>& files, std::string& error);

}  // namespace orvel::content
