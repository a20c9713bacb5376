/*
 * Parses the two hand-written inputs, the settings and the place overrides, and holds the text
 * helpers they are built on. Both parsers stop at the first bad line and name its number; the
 * settings are also checked for required keys and list sizes once all lines are in. The getters
 * therefore report nothing themselves and return an empty or zero value for a key that is absent.
 * ReadSourceText joins reading a file with the NUL check.
 */
#include "Tools/ContentGenerator/GeneratorSettings.h"

#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <sstream>

namespace orvel::content {
namespace {

const char* const kRequiredKeys[] = {
    "ContentElementTag", "AttrName",          "AttrShape",          "AttrInfoKey",
    "AttrValue",         "AttrValueB",        "AttrValueC",         "AttrLevel",
    "AttrCategory",      "AttrLevelMode7",    "AttrLevelMode9",     "AttrLevelMode10",
    "AttrLevelMode11",   "AttrAnswerMode11",  "AttrRelated",        "AttrRelatedShape",
    "AttrLatitude",      "AttrLongitude",     "AttrLabelShape",     "CategoryCountry",
    "CategoryContinent", "CategoryTerritory", "CategoryMicroState", "CategoryTranscontinental",
    "ContinentLevels",   "HalvesContinent",   "HalvesAxis",         "NamePrefix",
    "CapitalPrefix",     "ContinentPrefix",   "InfoPrefix",         "ShapePrefix",
    "PointPrefix",       "MapFrame",          "MicroStateAreaKm2",  "DailySeed"};

struct ListSizes {
  const char* key;
  size_t count;
};
// Lists whose entry count is checked while parsing, so code that uses them by position can rely on
// it.
const ListSizes kListSizes[] = {{"ContinentLevels", 6}, {"MapFrame", 4}};

}  // namespace

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Empty fields in the middle are kept, but nothing after a final bar is: "a||b" gives three
// fields, "a|b|" only two, and an empty line none.
std::vector<std::string> SplitBar(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, '|')) fields.push_back(Trim(field));
  return fields;
}

// Returns a reference, so the empty fallback must be static to outlive the call.
const std::string& GeneratorSettings::Get(const std::string& key) const {
  static const std::string kEmpty;
  auto it = values.find(key);
  return it == values.end() ? kEmpty : it->second;
}

std::vector<std::string> GeneratorSettings::GetList(const std::string& key) const {
  std::vector<std::string> items;
  std::istringstream in(Get(key));
  std::string item;
  while (in >> item) items.push_back(item);
  return items;
}

// Text that doesn't start with a number gives 0, as does a missing key.
double GeneratorSettings::GetNumber(const std::string& key) const {
  return std::strtod(Get(key).c_str(), nullptr);
}

bool ParseGeneratorSettings(const std::string& text, GeneratorSettings& out, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // Without a '#', find returns npos and substr keeps the whole line. A value can't contain a
    // '#', since the rest of the line is cut there.
    line = Trim(line.substr(0, line.find('#')));
    if (line.empty()) continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) {
      error = "settings line " + std::to_string(number) + ": no '='";
      return false;
    }
    // Only the first '=' separates, so a value may contain more of them. A repeated key keeps its
    // last value.
    out.values[Trim(line.substr(0, eq))] = Trim(line.substr(eq + 1));
  }
  for (const char* key : kRequiredKeys) {
    // A key with nothing after its '=' counts as missing too, because Get returns an empty text in
    // both cases.
    if (out.Get(key).empty()) {
      error = std::string("settings: missing key ") + key;
      return false;
    }
  }
  for (const ListSizes& list : kListSizes) {
    if (out.GetList(list.key).size() != list.count) {
      error = std::string("settings: ") + list.key + " needs " + std::to_string(list.count) +
              " entries";
      return false;
    }
  }
  return true;
}

bool ParsePlaceOverrides(const std::string& text, PlaceOverrides& out, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string body = Trim(line);
    // Here a '#' starts a comment only at the beginning of a line; further on it is part of a
    // field. The body is not empty past this point, so SplitBar gives at least one field and f[0]
    // exists.
    if (body.empty() || body[0] == '#') continue;
    std::vector<std::string> f = SplitBar(body);
    const std::string where = "overrides line " + std::to_string(number);
    // The field count includes the keyword, so a known keyword with the wrong number of fields
    // ends up in the unknown entry error.
    if (f[0] == "territory" && f.size() == 3) {
      out.territorySovereign[f[1]] = f[2];
    } else if (f[0] == "alias" && f.size() == 3) {
      out.atlasAliases[f[1]] = f[2];
    } else if (f[0] == "skip" && f.size() == 2) {
      out.atlasSkips.push_back(f[1]);
    } else if (f[0] == "continent" && f.size() == 4) {
      out.continentNames[f[1]] = {f[2], f[3]};
    } else {
      error = where + ": unknown entry '" + body + "'";
      return false;
    }
  }
  return true;
}

// Binary mode leaves carriage returns in the text; Trim removes them at line ends. An empty file
// is read successfully as an empty text.
bool ReadTextFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  out = buffer.str();
  return true;
}

bool CheckNoNulByte(const std::string& path, const std::string& text, std::string& error) {
  const size_t nul = text.find('\0');
  if (nul == std::string::npos) return true;
  const size_t before = text.rfind('\n', nul);
  const size_t lineStart = before == std::string::npos ? 0 : before + 1;
  // On a last line without a line break find returns npos, the largest size_t, so min picks the
  // end of the text.
  const size_t lineEnd = std::min(text.find('\n', nul), text.size());
  const long number = std::count(text.begin(), text.begin() + long(lineStart), '\n') + 1;
  std::string shown;
  // Quotes at most 120 bytes of the line, which keeps the message short when the file is binary.
  for (char c : text.substr(lineStart, std::min<size_t>(lineEnd - lineStart, 120)))
    shown += c == '\0' ? std::string("\\0") : std::string(1, c);
  error = path + ", line " + std::to_string(number) + ": the text holds a NUL byte (\"" + shown + "\")";
  return false;
}

bool ReadSourceText(const std::string& path, std::string& out, std::string& error) {
  if (!ReadTextFile(path, out)) {
    error = path + " cannot be read";
    return false;
  }
  return CheckNoNulByte(path, out, error);
}

}  // namespace orvel::content
