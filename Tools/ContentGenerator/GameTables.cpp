/*
 * Reads the table file in two steps: every "name = words" line goes into a map first, then each
 * needed table is taken out with a check of its size. Names that nobody asks for are ignored, so
 * the file can hold tables for other uses. The last step compares the paths with kModeContentFile,
 * and ContentPath relies on that agreement.
 */
#include "Tools/ContentGenerator/GameTables.h"

#include <cstdlib>
#include <map>
#include <sstream>

namespace orvel::content {
namespace {

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::istringstream in(text);
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

}  // namespace

// Needs contentPaths filled for all modes, as after a successful parse. The marked places, for
// example, are found at mode 1, and mode 8 names the same path.
std::string GameTables::ContentPath(ContentFileIndex file) const {
  for (int mode = 0; mode < kModeCount; ++mode)
    if (kModeContentFile[mode] == file) return contentPaths[static_cast<size_t>(mode)];
  return std::string();
}

// The tables are stored in out as they are found, so after a failure out may be partly filled and
// should not be used.
bool ParseGameTables(const std::string& text, GameTables& out, std::string& error) {
  std::map<std::string, std::vector<std::string>> entries;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    size_t hash = line.find('#');
    if (hash != std::string::npos) line = line.substr(0, hash);
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    // Only a single word before the '=' counts as a table name; other lines are skipped without an
    // error. If a name occurs twice, the later line wins.
    std::vector<std::string> name = Words(line.substr(0, eq));
    if (name.size() == 1) entries[name[0]] = Words(line.substr(eq + 1));
  }
  // A missing table and one of the wrong size give the same message, with the expected count.
  auto take = [&](const std::string& name, size_t count, std::vector<std::string>& into) {
    auto it = entries.find(name);
    if (it == entries.end() || it->second.size() != count) {
      error = "game tables: " + name + " needs " + std::to_string(count) + " values";
      return false;
    }
    into = it->second;
    return true;
  };
  std::vector<std::string> marker, counts, daily;
  if (!take("NoneMarker", 1, marker) || !take("AnswerCounts", kModeCount, counts) ||
      !take("AnswerAttributes", kModeCount, out.answerAttributes) ||
      !take("ContentResourcePaths", kModeCount, out.contentPaths) ||
      !take("DailyRecordTablePath", 1, daily) ||
      !take("ModePictureNames", kModeCount, out.modePictureNames) ||
      !take("ModeIconNames", kModeCount, out.modeIconNames) ||
      !take("GroupNameKeys", kGroupCount, out.groupNameKeys) ||
      !take("ModeNameKeys", kModeCount, out.modeNameKeys) ||
      !take("ModeSummaryKeys", kModeCount, out.modeSummaryKeys) ||
      !take("ModeDescriptionKeys", kModeCount, out.modeDescriptionKeys))
    return false;
  out.noneMarker = marker[0];
  out.dailyTablePath = daily[0];
  out.answerCounts.clear();
  for (const std::string& c : counts) out.answerCounts.push_back(std::atoi(c.c_str()));
  out.levelNames.assign(kModeCount, {});
  for (int mode = 0; mode < kModeCount; ++mode)
    if (!take("LevelNames." + std::to_string(mode), kLevelCount,
              out.levelNames[static_cast<size_t>(mode)]))
      return false;
  // The content is four resources shared by the modes as kModeContentFile says.
  for (int a = 0; a < kModeCount; ++a) {
    for (int b = 0; b < kModeCount; ++b) {
      bool samePath =
          out.contentPaths[static_cast<size_t>(a)] == out.contentPaths[static_cast<size_t>(b)];
      // Checks both directions: modes 1 and 8 must name the same path because both read the marked
      // places, while modes 0 and 1 must name different ones. Together this leaves exactly four
      // distinct paths.
      if (samePath != (kModeContentFile[a] == kModeContentFile[b])) {
        error = "game tables: modes " + std::to_string(a) + " and " + std::to_string(b) +
                " do not share content resources as the content is built";
        return false;
      }
    }
  }
  return true;
}

}  // namespace orvel::content
