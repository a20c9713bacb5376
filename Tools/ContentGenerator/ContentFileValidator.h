#pragma once
// Checks the written content files as the game will read them, the last look before they are
// baked: a string table cut short or a content resource that names map shapes the map does not
// have is refused here, not shown as raw keys and an empty map.
#include <map>
#include <string>
#include <vector>

#include "Tools/ContentGenerator/GameTables.h"
#include "Tools/ContentGenerator/GeneratorSettings.h"

namespace orvel::content {

// One text per gap, each naming the file and what it lacks; empty when the files fit together:
// - the four content resources, both string tables and Map/Layers.txt are there, and none holds
//   a NUL byte;
// - every text key a record names (name, info, related, capital) has a text in both tables;
// - every map shape a record names (shape, labelShape, relatedShape) is an object of the layers.
// files holds the texts by path relative to the content folder, as RenderGameContent gives them.
std::vector<std::string> ValidateContentFiles(const std::map<std::string, std::string>& files,
                                              const GeneratorSettings& settings,
                                              const GameTables& tables);

// The texts of the files ValidateContentFiles reads, from a written content folder; a file
// that cannot be read is left out (and so reported as missing).
std::map<std::string, std::string> ReadContentFiles(const std::string& folder,
                                                    const GameTables& tables);

}  // namespace orvel::content
