#pragma once
// The widget atlas: one sheet of the game's small images (the twelve mode icons by the tables'
// ModeIconNames, answer buttons, frames, marks, toggles, tile backs, the level badge and the play
// icon), white or
// coloured shapes on a clear ground, each with the rectangle the widget toolkit draws it from.
#include <map>
#include <string>
#include <vector>

#include "Tools/ContentGenerator/GameTables.h"

namespace orvel::content {

constexpr int kAtlasWidth = 512;
constexpr int kAtlasHeight = 256;
constexpr const char* kAtlasSheetFile = "Atlas/GameAtlas.png";

// One image of the sheet, in sheet pixels (origin top left): the whole image and the centre
// part that nine-slicing stretches.
struct AtlasEntry {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;
  int innerX = 0, innerY = 0, innerWidth = 0, innerHeight = 0;
};

// Draws the sheet into files[kAtlasSheetFile] and returns its entries in sheet order.
std::vector<AtlasEntry> AddAtlas(const GameTables& tables, std::map<std::string, std::string>& files);

}  // namespace orvel::content
