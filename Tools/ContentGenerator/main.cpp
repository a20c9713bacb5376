// orvel-content-generator: builds the game's content from the installed public data, checks it
// and writes it (content resources, daily table, string tables, map outlines, sounds, pictures,
// the data builder's description of them) as the whole of the output folder.
//   orvel-content-generator --packages MODULES --tables GAMETABLES --settings FILE
//                           --overrides FILE --out DIR [--texts FILE] [--font FONT]
//                           [--accent-font FONT] [--no-sounds]
//   orvel-content-generator --check DIR --tables GAMETABLES --settings FILE
// --texts merges the hand-written interface texts into the string tables (every key the tables
// name must then have a text). With --font, every character of both string tables must have a
// glyph in FONT; the fonts are copied beside the content as the game's regular and accent fonts.
// Exits 1 with every gap listed when the content is incomplete.
// --check reads a written content folder as the bake will take it and exits 1 with every gap
// listed when its string tables lack a key its records name or its records name map shapes
// the map does not have.
#include <cstdio>
#include <cstring>
#include <string>

#include "Tools/ContentGenerator/AtlasArt.h"
#include "Tools/ContentGenerator/ContentBuilder.h"
#include "Tools/ContentGenerator/ContentFileValidator.h"
#include "Tools/ContentGenerator/ContentValidator.h"
#include "Tools/ContentGenerator/ContentWriter.h"
#include "Tools/ContentGenerator/GlyphCoverage.h"
#include "Tools/ContentGenerator/InterfaceTexts.h"
#include "Tools/ContentGenerator/MapLevelWriter.h"
#include "Tools/ContentGenerator/PictureArt.h"
#include "Tools/ContentGenerator/ResourceDescription.h"
#include "Tools/ContentGenerator/TitleArt.h"

using namespace orvel::content;

namespace {

int CheckWrittenContent(const std::string& folder, const std::string& tablesPath,
                        const std::string& settingsPath) {
  if (tablesPath.empty() || settingsPath.empty()) {
    std::fprintf(stderr,
                 "usage: orvel-content-generator --check DIR --tables GAMETABLES --settings FILE\n");
    return 2;
  }
  std::string error, text;
  GeneratorSettings settings;
  GameTables tables;
  if (!ReadSourceText(tablesPath, text, error) || !ParseGameTables(text, tables, error) ||
      !ReadSourceText(settingsPath, text, error) || !ParseGeneratorSettings(text, settings, error)) {
    std::fprintf(stderr, "content generator: %s\n",
                 error.empty() ? "cannot read the tables or settings" : error.c_str());
    return 1;
  }
  const std::vector<std::string> gaps =
      ValidateContentFiles(ReadContentFiles(folder, tables), settings, tables);
  for (const std::string& gap : gaps)
    std::fprintf(stderr, "content generator: %s/%s\n", folder.c_str(), gap.c_str());
  if (gaps.empty()) return 0;
  std::fprintf(stderr, "content generator: %zu gaps in %s; it is not baked\n", gaps.size(),
               folder.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string packages, tablesPath, settingsPath, overridesPath, outDir, fontPath, accentFontPath,
      textsPath, checkDir;
  bool sounds = true;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&](std::string& into) {
      if (i + 1 < argc) into = argv[++i];
    };
    if (a == "--packages")
      next(packages);
    else if (a == "--tables")
      next(tablesPath);
    else if (a == "--settings")
      next(settingsPath);
    else if (a == "--overrides")
      next(overridesPath);
    else if (a == "--out")
      next(outDir);
    else if (a == "--font")
      next(fontPath);
    else if (a == "--accent-font")
      next(accentFontPath);
    else if (a == "--texts")
      next(textsPath);
    else if (a == "--check")
      next(checkDir);
    else if (a == "--no-sounds")
      sounds = false;
    else {
      std::fprintf(stderr, "content generator: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  if (!checkDir.empty()) return CheckWrittenContent(checkDir, tablesPath, settingsPath);
  if (packages.empty() || tablesPath.empty() || settingsPath.empty() || overridesPath.empty() ||
      outDir.empty()) {
    std::fprintf(stderr,
                 "usage: orvel-content-generator --packages MODULES --tables GAMETABLES "
                 "--settings FILE --overrides FILE --out DIR [--texts FILE] [--font FONT] "
                 "[--accent-font FONT] [--no-sounds]\n");
    return 2;
  }
  std::string error, text;
  GeneratorSettings settings;
  GameTables tables;
  PlaceOverrides overrides;
  SourceData source;
  if (!ReadSourceText(tablesPath, text, error) || !ParseGameTables(text, tables, error) ||
      !ReadSourceText(settingsPath, text, error) || !ParseGeneratorSettings(text, settings, error) ||
      !ReadSourceText(overridesPath, text, error) || !ParsePlaceOverrides(text, overrides, error) ||
      !LoadSourceData(packages, source, error)) {
    std::fprintf(stderr, "content generator: %s\n",
                 error.empty() ? "cannot read the tables, settings or overrides" : error.c_str());
    return 1;
  }
  std::vector<InterfaceText> interfaceTexts;
  if (!textsPath.empty() &&
      (!ReadSourceText(textsPath, text, error) || !ParseInterfaceTexts(text, interfaceTexts, error))) {
    std::fprintf(stderr, "content generator: %s\n",
                 error.empty() ? ("cannot read " + textsPath).c_str() : error.c_str());
    return 1;
  }
  GameContent content = BuildGameContent(source, settings, tables, overrides);
  std::vector<std::string> gaps = ValidateGameContent(content, settings, tables);
  if (!textsPath.empty()) {
    MergeInterfaceTexts(interfaceTexts, content, gaps);
    CheckTableKeys(tables, content, gaps);
  }
  if (!fontPath.empty()) {
    std::vector<std::string> missing;
    for (const auto* table : {&content.english, &content.portuguese}) {
      if (!FindMissingGlyphs(fontPath, *table, missing, error)) {
        gaps.push_back(error);
        break;
      }
    }
    for (const std::string& glyph : missing) gaps.push_back("the font has no glyph for " + glyph);
  }
  std::map<std::string, std::string> files = RenderGameContent(content, settings, tables);
  if (!AddMapLevel(files, error)) gaps.push_back(error);
  SvgMap mapArt;
  if (!ParseSvgMap(source.mapArt, mapArt, error)) {
    gaps.push_back(error);
  } else {
    std::map<std::string, std::string> continentOfCode;
    for (const auto& [code, info] : source.countries) continentOfCode[code] = info.continent;
    AddModePictures(mapArt, tables, settings, continentOfCode, files, gaps);
  }
  for (const auto& [font, file] : {std::pair<std::string, const char*>{fontPath, kRegularFontFile},
                                    {accentFontPath, kAccentFontFile}}) {
    if (font.empty()) continue;
    if (!ReadTextFile(font, text))
      gaps.push_back("cannot read the font " + font);
    else
      files[file] = text;
  }
  // The game's name, set in the accent font, in each string table's language.
  std::vector<AtlasPicture> titles;
  const std::string titleKey = settings.Get("TitleTextKey");
  for (const auto& [language, table] :
       {std::pair<const char*, const std::map<std::string, std::string>*>{"English", &content.english},
        {"Portuguese", &content.portuguese}}) {
    const auto text = table->find(titleKey);
    if (accentFontPath.empty() || titleKey.empty() || text == table->end()) continue;
    AtlasPicture title;
    title.name = std::string(kTitleEntryPrefix) + language;
    title.width = kTitleWidth;
    title.height = kTitleHeight;
    if (!RenderTitle(accentFontPath, text->second, title.width, title.height, title.rgba, error))
      gaps.push_back(error);
    else
      titles.push_back(title);
  }
  for (const std::string& gap : ValidateContentFiles(files, settings, tables)) gaps.push_back(gap);
  const std::vector<AtlasEntry> atlas = AddAtlas(tables, titles, files);
  AddResourceDescription(tables, sounds, atlas, files);
  for (const std::string& gap : gaps) std::fprintf(stderr, "content generator: %s\n", gap.c_str());
  if (!gaps.empty()) {
    std::fprintf(stderr, "content generator: %zu gaps; nothing written\n", gaps.size());
    return 1;
  }
  if (!WriteContentFolder(outDir, files, sounds, error)) {
    std::fprintf(stderr, "content generator: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
