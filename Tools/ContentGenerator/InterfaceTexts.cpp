/*
 * Reads the hand-written texts, merges them into the English and Portuguese tables, and checks
 * those tables against the keys the game uses. Parsing stops at the first bad line, whereas
 * merging and checking carry on and append each problem to gaps. The check sees only what the
 * tables hold at that moment, so it has to follow the merge for the hand-written texts to count.
 */
#include "Tools/ContentGenerator/InterfaceTexts.h"

#include <set>
#include <sstream>

#include "Tools/ContentGenerator/GeneratorSettings.h"

namespace orvel::content {

bool ParseInterfaceTexts(const std::string& text, std::vector<InterfaceText>& out,
                         std::string& error) {
  out.clear();
  std::set<std::string> keys;
  std::istringstream in(text);
  std::string line;
  // Blank and comment lines are counted too, so the number in an error matches the line in the
  // text.
  for (int number = 1; std::getline(in, line); ++number) {
    std::string trimmed = Trim(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    const std::vector<std::string> fields = SplitBar(trimmed);
    if (fields.size() != 3 || fields[0].empty() || fields[1].empty() || fields[2].empty()) {
      error = "interface texts, line " + std::to_string(number) +
              ": expected \"key|English|Portuguese\" with three texts";
      return false;
    }
    if (!keys.insert(fields[0]).second) {
      error = "interface texts, line " + std::to_string(number) + ": the key " + fields[0] +
              " is given twice";
      return false;
    }
    // After a failure out still holds the entries before the bad line, so it is complete only when
    // the result is true.
    out.push_back(InterfaceText{fields[0], fields[1], fields[2]});
  }
  return true;
}

void MergeInterfaceTexts(const std::vector<InterfaceText>& texts, GameContent& content,
                         std::vector<std::string>& gaps) {
  for (const InterfaceText& t : texts) {
    // A key found in either table is skipped for both, so existing content is never overwritten.
    if (content.english.count(t.key) != 0 || content.portuguese.count(t.key) != 0) {
      gaps.push_back("the interface text " + t.key + " is a key the content uses");
      continue;
    }
    content.english[t.key] = t.english;
    content.portuguese[t.key] = t.portuguese;
  }
}

void CheckTableKeys(const GameTables& tables, const GameContent& content,
                    std::vector<std::string>& gaps) {
  // The set merges keys named by several lists, so a missing one is reported once per language.
  std::set<std::string> keys;
  for (const auto* list : {&tables.groupNameKeys, &tables.modeNameKeys, &tables.modeSummaryKeys,
                           &tables.modeDescriptionKeys})
    keys.insert(list->begin(), list->end());
  for (const std::vector<std::string>& levels : tables.levelNames)
    for (const std::string& level : levels)
      if (level != tables.noneMarker) keys.insert(level);
  for (const std::string& key : keys) {
    if (content.english.count(key) == 0) gaps.push_back("no English text for the key " + key);
    if (content.portuguese.count(key) == 0)
      gaps.push_back("no Portuguese text for the key " + key);
  }
}

}  // namespace orvel::content
