#pragma once
// The game's hand-written interface texts (InterfaceTexts.txt: "key|English|Portuguese" lines,
// '#' comments), merged into the generated string tables; and the check that every text key the
// game's tables name is in both.
#include <string>
#include <vector>

#include "Tools/ContentGenerator/GameContent.h"
#include "Tools/ContentGenerator/GameTables.h"

namespace orvel::content {

struct InterfaceText {
  std::string key;
  std::string english;
  std::string portuguese;
};

// False with the reason (naming the line) when a line does not have three non-empty fields or a
// key is given twice.
bool ParseInterfaceTexts(const std::string& text, std::vector<InterfaceText>& out,
                         std::string& error);

// Adds the texts to both string tables; a key the content already uses is a gap.
void MergeInterfaceTexts(const std::vector<InterfaceText>& texts, GameContent& content,
                         std::vector<std::string>& gaps);

// Every text key of the tables (group, mode, summary and description keys, level names) must be
// in both string tables.
void CheckTableKeys(const GameTables& tables, const GameContent& content,
                    std::vector<std::string>& gaps);

}  // namespace orvel::content
