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

}  // namespace orvel::content
