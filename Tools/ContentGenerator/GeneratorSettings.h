#pragma once
// The names and numbers the generator writes into the game's content (GeneratorSettings.txt),
// and the hand-written place tables beside the public data (PlaceOverrides.txt).
#include <map>
#include <string>
#include <vector>

namespace orvel::content {

struct GeneratorSettings {
  std::map<std::string, std::string> values;

  // The value of a key; empty when missing (Load reports missing keys).
  const std::string& Get(const std::string& key) const;
  // The value split at white space.
  std::vector<std::string> GetList(const std::string& key) const;
  double GetNumber(const std::string& key) const;
};

struct PlaceOverrides {
  std::map<std::string, std::string> territorySovereign;  // territory code -> sovereign code or "-"
  std::map<std::string, std::string> atlasAliases;        // atlas name -> country code
  std::vector<std::string> atlasSkips;                    // atlas names that are no place
  struct ContinentNames {
    std::string english;
    std::string portuguese;
  };
  std::map<std::string, ContinentNames> continentNames;  // level name -> shown names
};

// "key = value" lines; '#' starts a comment. False (with the reason in error) when the text is
// malformed or a key the generator needs is missing.
bool ParseGeneratorSettings(const std::string& text, GeneratorSettings& out, std::string& error);
// '|'-separated lines as PlaceOverrides.txt describes.
bool ParsePlaceOverrides(const std::string& text, PlaceOverrides& out, std::string& error);

bool ReadTextFile(const std::string& path, std::string& out);
// False when the text read from path holds a NUL byte, with the file, the line's number and the
// line (its NUL written as \0) in error.
bool CheckNoNulByte(const std::string& path, const std::string& text, std::string& error);
// A source text the generator reads: false, with the file named, when it cannot be read or holds
// a NUL byte.
bool ReadSourceText(const std::string& path, std::string& out, std::string& error);

// The text without leading and trailing blanks (spaces, tabs, carriage returns).
std::string Trim(const std::string& s);
// The '|'-separated fields of a line, each trimmed.
std::vector<std::string> SplitBar(const std::string& line);

}  // namespace orvel::content
