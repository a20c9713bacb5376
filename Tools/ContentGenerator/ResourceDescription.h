#pragma once
// "Resources.txt": the data builder's description of the baked content (one file of the Data
// folder, kResourcesFileName), its objects at fixed numbers so that hand-written scenes can refer
// to them:
// - text resources: the content resources (their game-table paths), the daily table
//   (DailyRecordTablePath) and the string tables ("English", "Portuguese");
// - the game's two fonts (kRegularFontID, kAccentFontID), each with its material and texture;
// - sound clips at kFirstClipID + index and music loops at kFirstLoopID + index;
// - mode pictures ("Pictures/<picture name>") and silhouettes
//   ("Silhouettes/<shape name>") as textures;
// - the widget atlas: its sheet texture and material (kAtlasTextureID, kAtlasMaterialID) and a
//   game object with the toolkit's atlas component (kAtlasObjectID + 2), the resource
//   kAtlasResourcePath.
#include <map>
#include <string>
#include <vector>

#include "Tools/ContentGenerator/AtlasArt.h"
#include "Tools/ContentGenerator/DescriptionText.h"
#include "Tools/ContentGenerator/GameTables.h"

namespace orvel::content {

constexpr const char* kResourcesFileName = "resources.assets";
// The description itself, the last file of every run.
constexpr const char* kResourceDescriptionFile = "Resources.txt";
// The game's two fonts among the files, as the generator copies them in.
constexpr const char* kRegularFontFile = "Fonts/Regular.ttf";
constexpr const char* kAccentFontFile = "Fonts/Accent.ttf";
constexpr int kStringTableFirstID = 10;
constexpr int kRegularFontID = 100;
constexpr int kAccentFontID = 110;
constexpr int kFirstClipID = 200;
constexpr int kFirstLoopID = 300;
constexpr int kFirstPictureID = 400;
constexpr int kAtlasTextureID = 500;
constexpr int kAtlasMaterialID = 501;
constexpr int kAtlasObjectID = 502;
constexpr const char* kAtlasResourcePath = "GameAtlas";
constexpr int kFirstSilhouetteID = 1000;
// The built-in text shader the fonts' materials use (in the built-in resources file).
constexpr int kBuiltinTextShaderID = 10101;
// The widget toolkit's plain shader (in the extra built-in resources file).
constexpr const char* kBuiltinExtraFile = "Resources/orvel_builtin_extra";
constexpr int kWidgetShaderID = 7100;

// Describes every file of `files` that the game loads (and the sounds when withSounds) with the
// atlas's entries, and adds the description as "Resources.txt".
void AddResourceDescription(const GameTables& tables, bool withSounds,
                            const std::vector<AtlasEntry>& atlas,
                            std::map<std::string, std::string>& files);

}  // namespace orvel::content
