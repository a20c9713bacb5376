#pragma once
// Checks the built content before it is written; any error fails the generator and so the build.
#include <string>
#include <vector>

#include "Tools/ContentGenerator/GameContent.h"
#include "Tools/ContentGenerator/GameTables.h"
#include "Tools/ContentGenerator/GeneratorSettings.h"

namespace orvel::content {

// The settings keys of the record attributes that hold text keys (shown through the string
// tables) and of those that name map objects.
constexpr const char* kTextKeyAttributes[] = {"AttrName", "AttrInfoKey", "AttrRelated",
                                              "AttrAnswerMode11"};
constexpr const char* kMapShapeAttributes[] = {"AttrShape", "AttrLabelShape", "AttrRelatedShape"};

// One text per gap found; empty when the content is complete:
// - every place the atlas draws is known, every country is in P1 and every territory in P4, each
//   with an outline, a capital (countries) and its name in both languages;
// - every record carries the attributes its modes read; numbers parse, compared ones are > 0;
// - every mode and level accepts enough records with distinct answers to fill its options;
// - the daily table has one valid P1 record for each of the 366 days, with a name of letters,
//   spaces and hyphens that is not one repeated letter;
// - every text key the records use is in both string tables;
// - every map object the records name exists, and map object names are unique.
std::vector<std::string> ValidateGameContent(const GameContent& content,
                                             const GeneratorSettings& settings,
                                             const GameTables& tables);

// Whether a record takes part in a mode at a level, as the game decides it.
bool AcceptsRecord(const ContentRecord& record, int mode, int level,
                   const GeneratorSettings& settings, const GameTables& tables);

}  // namespace orvel::content
