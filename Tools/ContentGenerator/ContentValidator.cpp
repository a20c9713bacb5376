/*
 * Checks the built content in memory against what the game's modes demand and returns the problems
 * as messages. ValidateGameContent hands one error list through a row of independent checks that
 * only append to it, so their order decides just the order of the messages. Records carry text
 * attributes whose names are looked up in the settings, while level names, answer counts and the
 * none marker come from the tables. AcceptsRecord holds the rule for which records a mode and
 * level draw from, and CheckModes applies it to the playable levels to see whether enough answers,
 * partners or options remain.
 */
#include "Tools/ContentGenerator/ContentValidator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "Tools/ContentGenerator/ContentBuilder.h"

namespace orvel::content {
namespace {

// Mode numbers index kModeContentFile and the per-mode tables. AcceptsRecord writes the same
// numbers as plain case labels, so a renumbering has to change both places.
constexpr int kModeCompare = 2;
constexpr int kModeDaily = 3;
constexpr int kModeNeighbour = 6;
constexpr int kModeContinent = 9;
// The game draws a comparison partner no farther than this from the place (map units).
constexpr double kComparePartnerDistance = 1800;

// Centre of each outline's bounds (all its parts) on the map plane.
std::map<std::string, LonLat> OutlineCentres(const GameContent& c, const GeneratorSettings& s) {
  // MapFrame must hold at least four entries: scale and offset for longitude, then the same for
  // latitude. std::atof turns text that is no number into 0.
  std::vector<std::string> f = s.GetList("MapFrame");
  const double lonScale = std::atof(f[0].c_str()), lonOffset = std::atof(f[1].c_str()),
               latScale = std::atof(f[2].c_str()), latOffset = std::atof(f[3].c_str());
  std::map<std::string, LonLat> centres;
  for (const PlaceOutline& o : c.outlines) {
    // The inverted start values let the first point set all four bounds. An outline without points
    // keeps minX above maxX and so gets no centre.
    double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
    for (const auto& part : o.parts)
      for (const Ring& ring : part)
        for (const LonLat& p : ring) {
          // Bounds are taken in map units, so the LonLat stored as a centre holds x and y, not
          // degrees. With scale 10 and offset 5, longitude 3 lies at x 35.
          double x = lonScale * p.lon + lonOffset, y = latScale * p.lat + latOffset;
          minX = std::min(minX, x), maxX = std::max(maxX, x);
          minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    if (minX <= maxX) centres[o.shapeName] = {(minX + maxX) / 2, (minY + maxY) / 2};
  }
  return centres;
}

bool ParseNumber(const std::string& text, double& value) {
  // Without this test an empty text would pass as 0, since strtod stops at once on the terminating
  // NUL.
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  // The whole text must be used up: "12.5" passes, "12km" and "12 " do not. value is written even
  // when the result is false, so callers must test the result first.
  return end && *end == '\0';
}

// Attributes each resource's records must carry (the union of what its modes read).
std::vector<std::string> RequiredAttributes(ContentFileIndex file, const GeneratorSettings& s) {
  // A place named here must have the attribute with a non-empty text. The none marker satisfies
  // that, so an attribute that needs a real value needs a check of its own, as the capital has in
  // CheckCoverage.
  switch (file) {
    case kPlaces:
      return {s.Get("AttrName"),        s.Get("AttrShape"),       s.Get("AttrInfoKey"),
              s.Get("AttrValue"),       s.Get("AttrLevel"),       s.Get("AttrCategory"),
              s.Get("AttrLevelMode9"),  s.Get("AttrLevelMode10"), s.Get("AttrLevelMode11"),
              s.Get("AttrAnswerMode11")};
    case kMarkedPlaces:
      return {s.Get("AttrName"),     s.Get("AttrShape"),    s.Get("AttrLabelShape"),
              s.Get("AttrLevel"),    s.Get("AttrCategory"), s.Get("AttrLatitude"),
              s.Get("AttrLongitude")};
    case kNeighbours:
      return {s.Get("AttrName"), s.Get("AttrShape"), s.Get("AttrLevel"), s.Get("AttrRelated"),
              s.Get("AttrRelatedShape")};
    case kTerritories:
      return {s.Get("AttrName"), s.Get("AttrShape"), s.Get("AttrInfoKey"), s.Get("AttrLevelMode7")};
  }
  return {};
}

// index is the position in the resource's record list, counted from 0.
std::string Where(int file, size_t index) {
  return std::string(kContentFileNames[file]) + " record " + std::to_string(index);
}

void CheckCoverage(const GameContent& c, const GeneratorSettings& s, const GameTables& t,
                   std::vector<std::string>& errors) {
  for (const std::string& name : c.unmappedAtlasNames)
    errors.push_back("atlas shape '" + name + "' names no known place");
  const std::string prefix = s.Get("NamePrefix");
  std::set<std::string> p1, p4, outlines;
  for (const ContentRecord& r : c.files[kPlaces]) p1.insert(r.Get(s.Get("AttrName")));
  for (const ContentRecord& r : c.files[kTerritories]) p4.insert(r.Get(s.Get("AttrName")));
  // An outline without parts draws nothing, so its place counts as having no outline.
  for (const PlaceOutline& o : c.outlines)
    if (!o.parts.empty()) outlines.insert(o.code);
  for (const AtlasPlace& place : c.atlasPlaces) {
    const std::string key = prefix + place.code;
    const std::string what = (place.territory ? "territory " : "country ") + place.code;
    // A place has to be in the resource of its own kind: a territory found only among the
    // countries is still reported as missing from P4.
    if (!(place.territory ? p4 : p1).count(key))
      errors.push_back(what + " is missing from " + (place.territory ? "P4" : "P1"));
    if (!outlines.count(place.code)) errors.push_back(what + " has no outline on the map");
    // An entry with an empty text counts as no name here, while CheckKeys asks only whether the
    // key exists.
    auto en = c.english.find(key), pt = c.portuguese.find(key);
    if (en == c.english.end() || en->second.empty())
      errors.push_back(what + " has no English name");
    if (pt == c.portuguese.end() || pt->second.empty())
      errors.push_back(what + " has no Portuguese name");
  }
  for (size_t i = 0; i < c.files[kPlaces].size(); ++i) {
    const std::string capital = c.files[kPlaces][i].Get(s.Get("AttrAnswerMode11"));
    // CheckAttributes already wants this attribute filled, but would accept the none marker; here
    // the marker counts as no capital.
    if (capital.empty() || capital == t.noneMarker)
      errors.push_back(Where(kPlaces, i) + " has no capital");
  }
}

void CheckAttributes(const GameContent& c, const GeneratorSettings& s,
                     std::vector<std::string>& errors) {
  for (int f = 0; f < kContentFileCount; ++f) {
    std::vector<std::string> required = RequiredAttributes(static_cast<ContentFileIndex>(f), s);
    for (size_t i = 0; i < c.files[f].size(); ++i) {
      const ContentRecord& r = c.files[f][i];
      for (const std::string& attribute : required) {
        const std::string* text = r.Find(attribute);
        if (!text || text->empty()) errors.push_back(Where(f, i) + " lacks attribute " + attribute);
      }
      // Coordinates are checked in whichever resource has them, but only where present.
      // RequiredAttributes is what makes them compulsory for kMarkedPlaces.
      for (const char* key : {"AttrLatitude", "AttrLongitude"}) {
        const std::string* text = r.Find(s.Get(key));
        double value = 0;
        if (text && !ParseNumber(*text, value))
          errors.push_back(Where(f, i) + ": " + s.Get(key) + " is not a number");
      }
      // Areas are compared (mode 2 level 0, mode 5): every one must be a number > 0; the other
      // compared numbers, where present, too.
      for (const char* key : {"AttrValue", "AttrValueB", "AttrValueC"}) {
        const std::string* text = r.Find(s.Get(key));
        if (!text) continue;
        double value = 0;
        // Written as !(value > 0) so that NaN, which strtod can parse, is refused too; value <= 0
        // would be false for it.
        if (!ParseNumber(*text, value) || !(value > 0))
          errors.push_back(Where(f, i) + ": " + s.Get(key) + " '" + *text +
                           "' is not a number > 0");
      }
    }
  }
}

void CheckModes(const GameContent& c, const GeneratorSettings& s, const GameTables& t,
                std::vector<std::string>& errors) {
  const auto& levelNames = t.levelNames;
  const std::string& none = t.noneMarker;
  const std::string nameAttr = s.Get("AttrName");
  const std::map<std::string, LonLat> centres = OutlineCentres(c, s);
  for (int mode = 0; mode < kModeCount; ++mode) {
    const std::vector<ContentRecord>& records = c.files[kModeContentFile[mode]];
    // An answer count of 0 or less still asks for one answer, so a playable level cannot be empty.
    const size_t needed =
        static_cast<size_t>(std::max(t.answerCounts[static_cast<size_t>(mode)], 1));
    for (int level = 0; level < kLevelCount; ++level) {
      // The none marker in place of a level's name means that the mode does not have that level,
      // so nothing is demanded of it.
      bool hasLevel = levelNames[static_cast<size_t>(mode)][static_cast<size_t>(level)] != none;
      if (mode == kModeDaily) hasLevel = level == 0;  // one round, no levels
      if (!hasLevel) continue;
      const std::string where = "mode " + std::to_string(mode) + " level " + std::to_string(level);
      std::vector<const ContentRecord*> accepted;
      for (const ContentRecord& r : records)
        if (AcceptsRecord(r, mode, level, s, t)) accepted.push_back(&r);
      if (mode == kModeCompare) {
        // Counted by name, not by record, because two records of one place give nothing to
        // compare.
        std::set<std::string> names;
        for (const ContentRecord* r : accepted) names.insert(r->Get(nameAttr));
        if (names.size() < 2) errors.push_back(where + ": fewer than two places to compare");
        // Every place needs a partner near enough to be drawn.
        const std::string shapeAttr = s.Get("AttrShape");
        for (const ContentRecord* r : accepted) {
          auto a = centres.find(r->Get(shapeAttr));
          bool partner = false;
          for (const ContentRecord* b : accepted) {
            auto bc = centres.find(b->Get(shapeAttr));
            // Once a partner is found the remaining candidates are skipped, so the assignment
            // below cannot turn true back into false. A place whose shape has no centre can be
            // measured against nothing and is reported as having no partner.
            if (partner || b->Get(nameAttr) == r->Get(nameAttr) || a == centres.end() ||
                bc == centres.end())
              continue;
            // Straight-line distance on the map plane: centres at (1000, 500) and (2200, 1400)
            // differ by 1200 and 900, which is 1500 apart and within the limit.
            partner = std::hypot(a->second.lon - bc->second.lon, a->second.lat - bc->second.lat) <=
                      kComparePartnerDistance;
          }
          if (!partner) errors.push_back(where + ": no partner near enough to " + r->Get(nameAttr));
        }
        continue;
      }
      if (mode == kModeContinent) {
        // The options of this mode are the level names of mode 0, so a record's level text must
        // match one of them exactly to be answerable.
        const std::vector<std::string>& options = levelNames[0];
        if (accepted.empty()) errors.push_back(where + ": no record");
        for (const ContentRecord* r : accepted) {
          std::string answer = r->Get(s.Get("AttrLevel"));
          bool found = false;
          for (const std::string& option : options) found = found || option == answer;
          if (!found) errors.push_back(where + ": answer '" + answer + "' is no option");
        }
        continue;
      }
      const std::string& answer = t.answerAttributes[static_cast<size_t>(mode)];
      // Distinct answers count, not records: ten accepted records that share three answers fail a
      // level that needs four.
      std::set<std::string> answers;
      for (const ContentRecord* r : accepted) answers.insert(r->Get(answer));
      if (accepted.empty() || answers.size() < needed) {
        errors.push_back(where + ": " + std::to_string(answers.size()) +
                         " distinct answers, needs " + std::to_string(needed));
        // A level already short of answers skips the neighbour checks below.
        continue;
      }
      if (mode != kModeNeighbour) continue;
      // A neighbour question's wrong options are names of the level that do not border the
      // place; the shown answer must itself be a neighbour record the other way round.
      std::set<std::pair<std::string, std::string>> pairs;
      for (const ContentRecord& r : records)
        pairs.insert({r.Get(nameAttr), r.Get(s.Get("AttrRelated"))});
      for (const ContentRecord* r : accepted) {
        const std::string name = r->Get(nameAttr);
        const std::string related = r->Get(s.Get("AttrRelated"));
        if (!pairs.count({related, name}))
          errors.push_back(where + ": " + name + " borders " + related + " but not back");
        // Counts the level's answers that could stand as wrong options: not the place itself, and
        // without a record that says they border it.
        size_t others = 0;
        for (const std::string& v : answers)
          if (v != name && !pairs.count({v, name})) ++others;
        // The 1 is the right answer. With four options needed, two non-neighbours make 2 + 1 = 3
        // and are reported, while three are enough.
        if (others + 1 < needed) errors.push_back(where + ": too few non-neighbours of " + name);
      }
    }
  }
}

void CheckDaily(const GameContent& c, const GeneratorSettings& s,
                std::vector<std::string>& errors) {
  if (c.dailyTable.size() != static_cast<size_t>(kDailyDays))
    errors.push_back("daily table has " + std::to_string(c.dailyTable.size()) + " entries, needs " +
                     std::to_string(kDailyDays));
  const std::vector<ContentRecord>& p1 = c.files[kPlaces];
  for (size_t day = 0; day < c.dailyTable.size(); ++day) {
    int index = c.dailyTable[day];
    // Entries are counted from 1 in the messages, while the record index they hold counts from 0.
    const std::string where = "daily entry " + std::to_string(day + 1);
    // The sign is tested before the cast, which would turn a negative index into a huge one and
    // the message into nonsense. Skipping the entry also keeps the lookup below within the list.
    if (index < 0 || static_cast<size_t>(index) >= p1.size()) {
      errors.push_back(where + ": record " + std::to_string(index) + " does not exist");
      continue;
    }
    const std::string key = p1[static_cast<size_t>(index)].Get(s.Get("AttrName"));
    // The name has to work as a puzzle in both languages, so one entry can give two messages.
    for (const auto* table : {&c.english, &c.portuguese}) {
      auto it = table->find(key);
      if (it == table->end() || !IsDailyName(it->second))
        errors.push_back(where + ": name of " + key + " is not a puzzle word");
    }
  }
}

// Every map object a record names exists on the map, once.
void CheckMapObjects(const GameContent& c, const GeneratorSettings& s, const GameTables& t,
                     std::vector<std::string>& errors) {
  // Both sets are filled before records are looked at, since a record may name any object. Object
  // names and outline names are kept apart because an object refers to its outline by a separate
  // field.
  std::set<std::string> names, outlines;
  for (const PlaceOutline& o : c.outlines) outlines.insert(o.shapeName);
  for (const MapObject& o : c.mapObjects) {
    if (!names.insert(o.name).second) errors.push_back("map object '" + o.name + "' is not unique");
    if (o.kind == MapObject::kOutline && !outlines.count(o.outline))
      errors.push_back("map object '" + o.name + "' has no outline");
  }
  for (int f = 0; f < kContentFileCount; ++f) {
    for (size_t i = 0; i < c.files[f].size(); ++i) {
      for (const char* attribute : kMapShapeAttributes) {
        const std::string* name = c.files[f][i].Find(s.Get(attribute));
        // Only the none marker excuses a shape; an empty name is looked up like any other.
        if (name && *name != t.noneMarker && !names.count(*name))
          errors.push_back(Where(f, i) + ": map object '" + *name + "' does not exist");
      }
    }
  }
}

void CheckKeys(const GameContent& c, const GeneratorSettings& s, const GameTables& t,
               std::vector<std::string>& errors) {
  const std::string& none = t.noneMarker;
  // Collecting the keys in a set first reports a key used by many records once per language.
  std::set<std::string> keys;
  for (const auto& file : c.files)
    for (const ContentRecord& r : file)
      for (const char* attribute : kTextKeyAttributes) {
        const std::string* key = r.Find(s.Get(attribute));
        if (key && !key->empty() && *key != none) keys.insert(*key);
      }
  for (const std::string& key : keys) {
    if (!c.english.count(key)) errors.push_back("key '" + key + "' is missing from English");
    if (!c.portuguese.count(key)) errors.push_back("key '" + key + "' is missing from Portuguese");
  }
}

}  // namespace

// Levels count from 0. The tests for a level beyond a mode's range come before the table lookups
// they guard, so their order matters.
bool AcceptsRecord(const ContentRecord& r, int mode, int level, const GeneratorSettings& s,
                   const GameTables& t) {
  const auto& levelNames = t.levelNames;
  const std::string& none = t.noneMarker;
  auto cell = [&](int m, int l) -> const std::string& {
    return levelNames[static_cast<size_t>(m)][static_cast<size_t>(l)];
  };
  const std::string category = r.Get(s.Get("AttrCategory"));
  // These two categories are kept out of the comparisons of mode 2 and the continent questions of
  // mode 9; the other modes do not look at this flag.
  const bool excluded =
      category == s.Get("CategoryMicroState") || category == s.Get("CategoryTranscontinental");
  // For modes that sort records into tiers: a level below allLevel takes its own tier, and
  // allLevel takes every tier. In mode 10, level 1 wants the name of that level, level 3 takes any
  // record with a tier, and level 4 takes none. A record with an empty tier or the none marker is
  // out at all levels.
  auto tierMode = [&](const char* attribute, int allLevel) {
    const std::string value = r.Get(s.Get(attribute));
    if (value.empty() || value == none) return false;
    return level == allLevel || (level < allLevel && value == cell(mode, level));
  };
  switch (mode) {
    case 0:
    case 4:
    case 5:
    case 6:
    case 8:
      return r.Get(s.Get("AttrLevel")) == cell(mode, level);
    case 1: {
      // Level 5 takes everything, so it must be settled before the category tests narrow the
      // choice.
      if (level == 5) return true;
      if (level == 0) return category == s.Get("CategoryContinent");
      if (category != s.Get("CategoryCountry")) return false;
      const std::string l = r.Get(s.Get("AttrLevel"));
      // The levels are those of mode 8, shifted by one because its levels 1 and 2 are merged here:
      // level 1 takes both, level 2 takes its level 3, and level 4 takes its level 5.
      if (level == 1) return l == cell(8, 1) || l == cell(8, 2);
      return level <= 4 && l == cell(8, level + 1);
    }
    case 2: {
      // The level test also protects compared, which has just three entries, one per level.
      if (excluded || level > 2) return false;
      const char* const compared[] = {"AttrValue", "AttrValueB", "AttrValueC"};
      double value = 0;
      // A record without a usable number drops out of this level only; it can still be compared on
      // its other values.
      return ParseNumber(r.Get(s.Get(compared[level])), value) && value > 0;
    }
    case 3:
      // The daily mode picks its records through the daily table, so the limits on names are
      // tested in CheckDaily.
      return true;
    case 7:
      return tierMode("AttrLevelMode7", 2);
    case 9:
      return !excluded && tierMode("AttrLevelMode9", 3);
    case 10:
      return tierMode("AttrLevelMode10", 3);
    case 11:
      return tierMode("AttrLevelMode11", 3);
    default:
      return false;
  }
}

std::vector<std::string> ValidateGameContent(const GameContent& content,
                                             const GeneratorSettings& settings,
                                             const GameTables& tables) {
  // All checks run even after one has found problems, so each has to cope with incomplete content
  // by itself. An empty list means that none of them objected.
  std::vector<std::string> errors;
  CheckCoverage(content, settings, tables, errors);
  CheckAttributes(content, settings, errors);
  CheckModes(content, settings, tables, errors);
  CheckDaily(content, settings, errors);
  CheckKeys(content, settings, tables, errors);
  CheckMapObjects(content, settings, tables, errors);
  return errors;
}

}  // namespace orvel::content
