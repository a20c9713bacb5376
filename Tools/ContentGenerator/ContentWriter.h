#pragma once
// Writes the built content into an output folder in the forms FORMATS.md describes.
#include <map>
#include <string>

#include "Tools/ContentGenerator/GameContent.h"
#include "Tools/ContentGenerator/GameTables.h"
#include "Tools/ContentGenerator/GeneratorSettings.h"

namespace orvel::content {

// Files of the rendered content beside the content resources.
constexpr const char* kDailyTableFile = "DailyRecordTable.txt";
constexpr const char* kEnglishStringsFile = "Strings/English.txt";
constexpr const char* kPortugueseStringsFile = "Strings/Portuguese.txt";

// The texts of every file, by path relative to the output folder.
// The content resources are named by the game's tables (their resource path + ".xml").
std::map<std::string, std::string> RenderGameContent(const GameContent& content,
                                                     const GeneratorSettings& settings,
                                                     const GameTables& tables);

// Writes the rendered files below outDir (folders made as needed). False with the reason.
bool WriteFiles(const std::string& outDir, const std::map<std::string, std::string>& files,
                std::string& error);

// Makes outDir hold exactly the files (and, with sounds, the synthesised clips and loops): they
// are written into a staging folder beside it, which then takes its place, so no file of an
// earlier run that this one does not write stays behind, and a failed run leaves outDir as it
// was. An outDir that holds files but no earlier run's output (it has no resource description)
// is refused. False with the reason.
bool WriteContentFolder(const std::string& outDir, const std::map<std::string, std::string>& files,
                        bool sounds, std::string& error);

}  // namespace orvel::content
