#pragma once
// The game's hand-written table file (Content/GameTables.txt), as far as the content depends on
// it: the none marker, the level names, the answer attributes and counts, the content resource
// of each mode, the daily table's resource, the picture and icon names and the text keys.
#include <string>
#include <vector>

#include "Tools/ContentGenerator/GameContent.h"

namespace orvel::content {

struct GameTables {
  std::string noneMarker;
  std::vector<std::vector<std::string>> levelNames;  // kModeCount x kLevelCount
  std::vector<int> answerCounts;                     // kModeCount
  std::vector<std::string> answerAttributes;         // kModeCount
  std::vector<std::string> contentPaths;             // kModeCount
  std::vector<std::string> modePictureNames;         // kModeCount
  std::vector<std::string> modeIconNames;            // kModeCount
  // The text keys the tables name: groups, modes, summaries, descriptions (shown through the
  // string tables, as the level names are).
  std::vector<std::string> groupNameKeys;        // 3
  std::vector<std::string> modeNameKeys;         // kModeCount
  std::vector<std::string> modeSummaryKeys;      // kModeCount
  std::vector<std::string> modeDescriptionKeys;  // kModeCount
  // The daily table's text resource.
  std::string dailyTablePath;

  // The resource path of one of the four content files (the first mode that reads it).
  std::string ContentPath(ContentFileIndex file) const;
};

// "Name = value ..." lines ('#' comments); LevelNames.<mode> holds a mode's six level names.
// False with the reason when a table is missing or has the wrong size, or when the modes do not
// share four resources in the pattern the content is built for.
bool ParseGameTables(const std::string& text, GameTables& out, std::string& error);

}  // namespace orvel::content
