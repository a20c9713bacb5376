#pragma once
// The public data the content comes from, read from the installed packages: the country list
// (continents, capitals), the country names in English and Portuguese, and the atlas topology.
#include <map>
#include <string>
#include <vector>

#include "Tools/ContentGenerator/Topology.h"

namespace orvel::content {

struct CountryInfo {
  std::string code;  // two letters
  std::string englishName;
  std::string portugueseName;
  std::string capital;
  std::string continent;                // two-letter continent code
  std::vector<std::string> continents;  // more than one for a country on two continents
};

struct SourceData {
  std::map<std::string, CountryInfo> countries;      // by code
  std::map<std::string, std::string> numericToCode;  // three-digit numeric code -> code
  Topology topology;
  std::string mapArt;  // the SVG world map of the pictures
};

// Reads the packages below modulesDir (the package manager's module folder).
bool LoadSourceData(const std::string& modulesDir, SourceData& out, std::string& error);

// The same from the texts of the five files (tests give small fixtures).
struct SourceTexts {
  std::string countries;  // code -> {name, continent, capital, continents?}
  std::string codes;      // [[alpha2, alpha3, numeric, ...], ...]
  std::string english;    // {"countries": {code: name or [names]}}
  std::string portuguese;
  std::string topology;
  std::string mapArt;
};
bool ParseSourceData(const SourceTexts& texts, SourceData& out, std::string& error);

}  // namespace orvel::content
