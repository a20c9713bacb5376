/*
 * Turns the installed packages' texts into one SourceData. LoadSourceData reads the files into a
 * SourceTexts and hands it to ParseSourceData, which needs no disk. The parser joins the country
 * list with both name tables by country code, maps numeric codes to those codes, and leaves the
 * map shapes to DecodeTopology. A bad file stops the work, while a bad entry in the country or
 * code list is skipped.
 */
#include "Tools/ContentGenerator/SourceData.h"

#include <nlohmann/json.hpp>

#include "Tools/ContentGenerator/GeneratorSettings.h"

namespace orvel::content {
namespace {

using nlohmann::json;

const char kTopologyObject[] = "countries";

// A name entry is a text or a list of texts; the list's entry equal to preferred wins, else its
// first.
std::string PickName(const json& entry, const std::string& preferred) {
  if (entry.is_string()) return entry.get<std::string>();
  if (!entry.is_array() || entry.empty()) return std::string();
  for (const json& name : entry)
    if (name.is_string() && name.get<std::string>() == preferred) return preferred;
  // Reached when no entry equals preferred; a list that starts with something other than a text
  // gives an empty name.
  return entry[0].is_string() ? entry[0].get<std::string>() : std::string();
}

}  // namespace

// Pass a fresh out: it is filled without being cleared, and the topology's arc references count
// from the first arc. On false it may be partly filled.
bool ParseSourceData(const SourceTexts& texts, SourceData& out, std::string& error) {
  // With exceptions off, a broken text gives a discarded value, which is neither object nor array
  // and so fails the test below.
  json countries = json::parse(texts.countries, nullptr, false);
  json codes = json::parse(texts.codes, nullptr, false);
  json english = json::parse(texts.english, nullptr, false);
  json portuguese = json::parse(texts.portuguese, nullptr, false);
  if (!countries.is_object() || !codes.is_array() || !english.is_object() ||
      !portuguese.is_object()) {
    error = "source data: a country file is not valid";
    return false;
  }
  // A missing table becomes an empty object, so the countries are still listed, with empty names.
  const json& en = english.value("countries", json::object());
  const json& pt = portuguese.value("countries", json::object());
  for (auto it = countries.begin(); it != countries.end(); ++it) {
    const json& c = it.value();
    if (!c.is_object()) continue;
    CountryInfo info;
    info.code = it.key();
    info.continent = c.value("continent", "");
    info.capital = c.value("capital", "");
    if (c.contains("continents") && c["continents"].is_array())
      for (const json& k : c["continents"])
        if (k.is_string()) info.continents.push_back(k.get<std::string>());
    // The country list's own name chooses among several English names: for the list [A, B] and the
    // name B, PickName returns B.
    std::string listName = c.value("name", "");
    if (en.contains(info.code)) info.englishName = PickName(en[info.code], listName);
    if (pt.contains(info.code)) info.portugueseName = PickName(pt[info.code], "");
    out.countries[info.code] = info;
  }
  // A row such as ["PT", "PRT", "620"] maps 620 to PT; a later row with the same number replaces
  // the earlier one.
  for (const json& row : codes) {
    if (row.is_array() && row.size() >= 3 && row[0].is_string() && row[2].is_string())
      out.numericToCode[row[2].get<std::string>()] = row[0].get<std::string>();
  }
  out.mapArt = texts.mapArt;
  return DecodeTopology(texts.topology, kTopologyObject, out.topology, error);
}

bool LoadSourceData(const std::string& modulesDir, SourceData& out, std::string& error) {
  // Pairs a package path with the SourceTexts member it fills, so a new source needs one more row
  // in the table below.
  struct File {
    const char* path;
    std::string* text;
  };
  SourceTexts texts;
  const File files[] = {{"/countries-list/countries.min.json", &texts.countries},
                        {"/i18n-iso-countries/codes.json", &texts.codes},
                        {"/i18n-iso-countries/langs/en.json", &texts.english},
                        {"/i18n-iso-countries/langs/pt.json", &texts.portuguese},
                        {"/world-atlas/countries-50m.json", &texts.topology},
                        {"/@svg-maps/world/world.svg", &texts.mapArt}};
  for (const File& f : files) {
    if (!ReadTextFile(modulesDir + f.path, *f.text)) {
      // Adding 1 drops the leading slash, so the message shows the path inside the module folder.
      error = std::string("source data: cannot read ") + (f.path + 1) +
              " (run scripts/fetch-content-packages.sh)";
      return false;
    }
    if (!CheckNoNulByte(f.path + 1, *f.text, error)) {
      error = "source data: " + error;
      return false;
    }
  }
  return ParseSourceData(texts, out, error);
}

}  // namespace orvel::content
