#pragma once
// Builds the game's content from the public data: the places of every inhabited continent with
// their names, capitals, areas, centres, borders and neighbours, the four content resources, the
// daily table, both string tables and the outlines.
#include "Tools/ContentGenerator/GameContent.h"
#include "Tools/ContentGenerator/GameTables.h"
#include "Tools/ContentGenerator/GeneratorSettings.h"
#include "Tools/ContentGenerator/SourceData.h"

namespace orvel::content {

// Everything here is a function of its inputs: two runs give the same content.
// The level names, the none marker and the halves and tiers come from the game's tables.
GameContent BuildGameContent(const SourceData& source, const GeneratorSettings& settings,
                             const GameTables& tables, const PlaceOverrides& overrides);

// Whether a name is fit for the daily word puzzle: letters, spaces and hyphens only, and not one
// letter repeated (a puzzle of equal letters has no other order).
bool IsDailyName(const std::string& utf8);

// A number with digit groups: "," in English, "." in Portuguese.
std::string GroupDigits(long long value, char separator);

}  // namespace orvel::content
