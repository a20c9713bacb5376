#pragma once
// The widget atlas: one sheet of the game's small images (the twelve mode icons by the tables'
// ModeIconNames, answer buttons, frames, marks, toggles, tile backs, the level badge, the play
// and modes icons, the characters' parts and the game's title in each language), shapes with
// outlines and shading on a clear ground, each with the rectangle the widget toolkit draws it
// from.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Tools/ContentGenerator/GameTables.h"

namespace orvel::content {

constexpr int kAtlasWidth = 512;
constexpr int kAtlasHeight = 512;
// The title pictures: one per language, this size.
constexpr int kTitleWidth = 512;
constexpr int kTitleHeight = 96;
// A title picture's entry is this prefix and the string table's language ("GameTitleEnglish").
constexpr const char* kTitleEntryPrefix = "GameTitle";
constexpr const char* kAtlasSheetFile = "Atlas/GameAtlas.png";

// One image of the sheet, in sheet pixels (origin top left): the whole image and the centre
// part that nine-slicing stretches.
struct AtlasEntry {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;
  int innerX = 0, innerY = 0, innerWidth = 0, innerHeight = 0;
};

// A picture made elsewhere (RGBA rows top first) to place on the sheet under its entry name.
struct AtlasPicture {
  std::string name;
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
};

// Draws the sheet, with the titles (at most two, kTitleWidth x kTitleHeight), into
// files[kAtlasSheetFile] and returns its entries in sheet order.
std::vector<AtlasEntry> AddAtlas(const GameTables& tables, const std::vector<AtlasPicture>& titles,
                                 std::map<std::string, std::string>& files);

}  // namespace orvel::content
