/*
 * Turns the atlas topology, the country list and the settings into the game's records, texts,
 * outlines, map objects and daily table. BuildGameContent first gathers the atlas shapes into one
 * Place per country code; MeasurePlaces then fills in areas, lengths, centres and neighbours, and
 * AssignTiers ranks the places by area. The later steps read those Place values, so measuring and
 * tiering must come before the first record is built. Places live in a map keyed by code, which
 * gives the output a fixed order and lets the country and territory lists hold pointers into it.
 */
#include "Tools/ContentGenerator/ContentBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <set>

#include "Tools/ContentGenerator/Geodesy.h"

namespace orvel::content {
namespace {

// Working data for one code while the content is built. It borrows its country facts and shapes
// from the SourceData by pointer, so it must not outlive that source.
struct Place {
  const CountryInfo* info = nullptr;
  bool territory = false;
  // Filled for territories only: a key of the places map when the sovereign is drawn, otherwise
  // text that InfoText prints as it stands, with "-" or empty meaning no owner is named.
  std::string sovereign;
  // Index into the ContinentLevels setting and, equally, into the first row of level names, so the
  // two lists must keep the same order.
  int continent = -1;
  std::vector<const TopologyShape*> shapes;
  double areaKm2 = 0;
  double borderKm = 0;
  double coastKm = 0;
  // Centre of the largest part, with longitude from -180 up to but not including 180. The outline
  // keeps its own centre in flat map longitudes, which may pass 180.
  LonLat centre;
  std::set<std::string> neighbours;         // every place it shares a border with
  std::set<std::string> countryNeighbours;  // the countries a neighbour question offers
  PlaceOutline outline;
  // Level name given by AssignTiers: one of three for a country, one of two for a territory.
  std::string tier;
};

// Returns the first match, or -1 when the item is absent; callers rely on -1 to skip a place or to
// switch the halving off.
int IndexOf(const std::vector<std::string>& list, const std::string& item) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == item) return static_cast<int>(i);
  return -1;
}

// Three decimals, with negative zero folded away: -0.0004 prints as "-0.000" and comes back as
// "0.000".
std::string FormatDegrees(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  std::string s = text;
  if (s == "-0.000") s = "0.000";
  return s;
}

// Rounds to the nearest whole number, halves away from zero, so 2.5 becomes "3".
std::string FormatWhole(double value) {
  return std::to_string(static_cast<long long>(std::llround(value)));
}

double DistanceKm(const LonLat& a, const LonLat& b) { return PathLengthKm({a, b}); }

// splitmix64: a fixed generator so the daily table depends on the seed alone.
uint64_t NextRandom(uint64_t& state) {
  // The state only moves on by a constant; the mixing works on the copy in z. Unsigned overflow
  // wraps by definition, so the sequence is the same on every platform.
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Works in passes over all places: arc owners first, then each place's own measures, then the
// neighbour sets, since each pass needs the finished result of the one before.
void MeasurePlaces(const SourceData& source, std::map<std::string, Place>& places) {
  // Which places use each arc: an arc of two places is a border between them.
  std::vector<std::set<std::string>> arcOwners(source.topology.arcs.size());
  // Owners are kept as sets, so a place that uses an arc twice, in two of its shapes or rings,
  // still counts as one owner and does not become its own neighbour.
  for (auto& [code, place] : places)
    for (const TopologyShape* shape : place.shapes)
      for (const auto& polygon : shape->polygons)
        for (const auto& ring : polygon)
          for (int ref : ring) arcOwners[static_cast<size_t>(ArcIndex(ref))].insert(code);

  for (auto& [code, place] : places) {
    // Collects each arc once per place, so a repeated arc adds its length only once to the border
    // or coast.
    std::set<int> ownArcs;
    // Starts below zero so that even a part of zero area can supply the centre.
    double largest = -1;
    for (const TopologyShape* shape : place.shapes) {
      for (const auto& polygon : shape->polygons) {
        std::vector<Ring> rings;
        double area = 0;
        for (size_t r = 0; r < polygon.size(); ++r) {
          rings.push_back(AssembleRing(source.topology, polygon[r]));
          double ringArea = RingAreaKm2(rings.back());
          // The first ring is the outer edge and the others are holes: an edge of 1000 km² with a
          // hole of 30 km² gives 970.
          area += r == 0 ? ringArea : -ringArea;
          for (int ref : polygon[r]) ownArcs.insert(ArcIndex(ref));
        }
        // A polygon without rings is dropped here because the centre below and the sort after the
        // loop both read its first ring.
        if (rings.empty()) continue;
        // A part whose holes outweigh its edge adds nothing instead of lowering the total.
        place.areaKm2 += std::max(area, 0.0);
        if (area > largest) {
          largest = area;
          place.centre = RingCentre(rings[0]);
          while (place.centre.lon >= 180) place.centre.lon -= 360;
          while (place.centre.lon < -180) place.centre.lon += 360;
        }
        // The move empties rings, so the centre has to be taken before this line.
        place.outline.parts.push_back(std::move(rings));
      }
    }
    // Puts the largest part first, by outer ring alone and without subtracting holes; equal parts
    // keep their atlas order.
    std::stable_sort(place.outline.parts.begin(), place.outline.parts.end(),
                     [](const std::vector<Ring>& a, const std::vector<Ring>& b) {
                       return RingAreaKm2(a[0]) > RingAreaKm2(b[0]);
                     });
    for (int arc : ownArcs) {
      double length = PathLengthKm(source.topology.arcs[static_cast<size_t>(arc)]);
      const std::set<std::string>& owners = arcOwners[static_cast<size_t>(arc)];
      // With two or more owners the full length counts as border for each of them. Territories are
      // owners too, so a country's border length includes its borders with territories.
      if (owners.size() > 1) {
        place.borderKm += length;
        for (const std::string& other : owners)
          if (other != code) place.neighbours.insert(other);
      } else {
        place.coastKm += length;
      }
    }
  }
  // Neighbour questions ask about countries: a country without a land border to another country
  // gets its nearest country as neighbour, both ways.
  for (auto& [code, place] : places) {
    // Territories keep an empty countryNeighbours set, and the loop below leaves them out of the
    // countries' sets as well. Looking up places[other] cannot add an entry while the map is being
    // walked, because every owner code came from its keys.
    if (place.territory) continue;
    for (const std::string& other : place.neighbours)
      if (!places[other].territory) place.countryNeighbours.insert(other);
  }
  // The pairs are collected first and inserted afterwards. Inserting at once would give a later
  // country a neighbour before its own turn, and it would then skip the search for its own nearest
  // country.
  std::vector<std::pair<std::string, std::string>> added;
  for (auto& [code, place] : places) {
    if (place.territory || !place.countryNeighbours.empty()) continue;
    std::string nearest;
    double best = 1e300;
    for (const auto& [otherCode, other] : places) {
      if (otherCode == code || other.territory) continue;
      // Distance runs between centres, not coasts, and on a tie the country with the lower code
      // wins.
      double d = DistanceKm(place.centre, other.centre);
      if (d < best) {
        best = d;
        nearest = otherCode;
      }
    }
    // Stays empty only when there is no other country to choose.
    if (!nearest.empty()) added.emplace_back(code, nearest);
  }
  for (const auto& [a, b] : added) {
    places[a].countryNeighbours.insert(b);
    places[b].countryNeighbours.insert(a);
  }
}

// Easy, medium and hard thirds by area, largest first.
void AssignTiers(std::vector<Place*> group, const std::vector<std::string>& tiers) {
  // The group is a copy, so sorting it leaves the caller's list in code order; only the tier is
  // written through the pointers.
  std::stable_sort(group.begin(), group.end(),
                   [](const Place* a, const Place* b) { return a->areaKm2 > b->areaKm2; });
  size_t count = group.size();
  for (size_t i = 0; i < count; ++i) {
    // Integer division spreads the remainder over the groups: seven places in three tiers give 0 0
    // 0 1 1 2 2. The tier list must not be empty.
    size_t tier = std::min(tiers.size() - 1, i * tiers.size() / std::max<size_t>(count, 1));
    group[i]->tier = tiers[tier];
  }
}

// Builds the one-line fact text of a place: the capital for a country, the owner for a territory,
// and the area in both cases, with digits grouped by "." in Portuguese and "," in English.
std::string InfoText(const Place& place, const std::map<std::string, Place>& places,
                     bool portuguese) {
  const char separator = portuguese ? '.' : ',';
  std::string area = GroupDigits(std::llround(place.areaKm2), separator);
  if (place.territory) {
    // The sovereign is looked up among the drawn places so that its name appears in the right
    // language; a value that is not a code there is printed unchanged in both.
    auto it = places.find(place.sovereign);
    std::string owner;
    if (it != places.end())
      owner = portuguese ? it->second.info->portugueseName : it->second.info->englishName;
    else if (place.sovereign != "-" && !place.sovereign.empty())
      owner = place.sovereign;
    if (owner.empty())
      return portuguese ? "Território. Área: " + area + " km²"
                        : "Territory. Area: " + area + " km²";
    return portuguese ? "Pertence a " + owner + ". Área: " + area + " km²"
                      : "Part of " + owner + ". Area: " + area + " km²";
  }
  return portuguese ? "Capital: " + place.info->capital + ". Área: " + area + " km²"
                    : "Capital: " + place.info->capital + ". Area: " + area + " km²";
}

}  // namespace

// Inserts the separator wherever a multiple of three digits remains: 1234567 with ',' gives
// "1,234,567". The sign is put back last, so it never counts as a digit.
std::string GroupDigits(long long value, char separator) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

// Accepts a name made only of Latin letters, spaces and hyphens that has at least two different
// letters. Empty names, and names of spaces and hyphens alone, are refused.
bool IsDailyName(const std::string& utf8) {
  std::vector<uint32_t> letters;
  bool any = false;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    uint32_t code = 0;
    size_t length = 1;
    if (c < 0x80) {
      code = c;
    } else if ((c & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
      // Joins the two bytes of a UTF-8 pair: C3 89 gives 3 << 6 | 9 = 0xC9, the letter É. A lead
      // byte at the very end of the text fails the length test and ends in the refusal below.
      code = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
      length = 2;
    } else {
      return false;  // beyond the Latin letters the tiles show
    }
    i += length;
    if (code == ' ' || code == '-') continue;
    bool asciiLetter = (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
    // The range covers the accented Latin letters; the two codes taken out are the multiplication
    // and division signs that sit among them.
    bool latinLetter = code >= 0xC0 && code <= 0x17F && code != 0xD7 && code != 0xF7;
    if (!asciiLetter && !latinLetter) return false;
    // Only a to z are folded to capitals; accented letters are compared by their exact code.
    uint32_t folded = (code >= 'a' && code <= 'z') ? code - 32 : code;
    letters.push_back(folded);
    any = true;
  }
  if (!any) return false;
  for (uint32_t letter : letters)
    if (letter != letters[0]) return true;
  return false;
}

// Expects at least two names in row 7 of the level names and three in rows 8 and 9, since they are
// indexed without a check, and as many ContinentLevels codes as there are names in row 0.
GameContent BuildGameContent(const SourceData& source, const GeneratorSettings& s,
                             const GameTables& tables, const PlaceOverrides& overrides) {
  GameContent content;
  const std::string& none = tables.noneMarker;
  const std::vector<std::string>& continents = tables.levelNames[0];
  const std::vector<std::string> continentCodes = s.GetList("ContinentLevels");
  // When the setting names no listed continent this is -1, which no place can have, so nothing is
  // halved.
  const int halvedContinent = IndexOf(continentCodes, s.Get("HalvesContinent"));
  const bool halvesByLatitude = s.Get("HalvesAxis") == "lat";
  const std::vector<std::string> halves = {tables.levelNames[8][1], tables.levelNames[8][2]};
  const std::vector<std::string> tiers = {tables.levelNames[9][0], tables.levelNames[9][1],
                                          tables.levelNames[9][2]};
  const std::vector<std::string> territoryTiers = {tables.levelNames[7][0],
                                                   tables.levelNames[7][1]};
  const std::string namePrefix = s.Get("NamePrefix"), capitalPrefix = s.Get("CapitalPrefix"),
                    infoPrefix = s.Get("InfoPrefix"), shapePrefix = s.Get("ShapePrefix"),
                    continentPrefix = s.Get("ContinentPrefix"), pointPrefix = s.Get("PointPrefix");
  const double microStateArea = s.GetNumber("MicroStateAreaKm2");

  // The places the atlas draws on the inhabited continents, by code.
  std::map<std::string, Place> places;
  std::set<std::string> skips(overrides.atlasSkips.begin(), overrides.atlasSkips.end());
  for (const TopologyShape& shape : source.topology.shapes) {
    std::string code;
    auto numeric = source.numericToCode.find(shape.numericId);
    // The numeric id wins; the alias by atlas name is tried only when the id gave no code.
    if (!shape.numericId.empty() && numeric != source.numericToCode.end()) code = numeric->second;
    auto alias = overrides.atlasAliases.find(shape.atlasName);
    if (code.empty() && alias != overrides.atlasAliases.end()) code = alias->second;
    auto info = source.countries.find(code);
    // A shape without a known country is left out, and its name is reported unless the overrides
    // list it as a deliberate skip.
    if (code.empty() || info == source.countries.end()) {
      if (!skips.count(shape.atlasName))
        content.unmappedAtlasNames.push_back(shape.atlasName.empty() ? "(unnamed)"
                                                                     : shape.atlasName);
      continue;
    }
    int continent = IndexOf(continentCodes, info->second.continent);
    if (continent < 0) continue;  // Antarctica and the southern islands have no level
    // Several atlas shapes may map to one code; they gather in the same Place and are measured
    // together.
    Place& place = places[code];
    place.info = &info->second;
    place.continent = continent;
    place.shapes.push_back(&shape);
    auto territory = overrides.territorySovereign.find(code);
    place.territory = territory != overrides.territorySovereign.end();
    if (place.territory) place.sovereign = territory->second;
  }
  MeasurePlaces(source, places);
  // The flat map's longitudes run from the seam once round: each part moves whole.
  const double seam = s.GetNumber("MapSeamLongitude");
  // Brings a longitude into the range from the seam up to, but not including, seam + 360. With a
  // seam of -30, -170 becomes 190 and 20 stays 20.
  auto onMap = [seam](double lon) {
    while (lon < seam) lon += 360;
    while (lon >= seam + 360) lon -= 360;
    return lon;
  };
  for (auto& [code, place] : places) {
    for (std::vector<Ring>& part : place.outline.parts) {
      if (part.empty() || part[0].empty()) continue;
      // One shift, taken from the first point of the outer ring, moves every ring of the part.
      // Wrapping point by point would tear a part that crosses the seam.
      const double shift = onMap(part[0][0].lon) - part[0][0].lon;
      for (Ring& ring : part)
        for (LonLat& p : ring) p.lon += shift;
    }
    place.outline.centre = {onMap(place.centre.lon), place.centre.lat};
  }

  std::vector<Place*> countries, territories;
  // Pointers into the map stay valid because std::map does not move its elements; nothing is added
  // to it from here on.
  for (auto& [code, place] : places) (place.territory ? territories : countries).push_back(&place);
  AssignTiers(countries, tiers);
  AssignTiers(territories, territoryTiers);

  // The halved continent: split at the median centre latitude (north first) or longitude (west
  // first).
  auto axis = [&](const Place* p) { return halvesByLatitude ? -p->centre.lat : p->centre.lon; };
  std::vector<double> halfAxis;
  for (Place* p : countries)
    if (p->continent == halvedContinent) halfAxis.push_back(axis(p));
  std::sort(halfAxis.begin(), halfAxis.end());
  // The upper median: with five values it is the third, so two places fall below it and three do
  // not.
  double halfSplit = halfAxis.empty() ? 0 : halfAxis[halfAxis.size() / 2];

  for (auto& [code, place] : places) {
    const CountryInfo& info = *place.info;
    content.atlasPlaces.push_back({code, place.shapes.front()->atlasName, place.territory});
    content.english[namePrefix + code] = info.englishName;
    content.portuguese[namePrefix + code] = info.portugueseName;
    content.english[infoPrefix + code] = InfoText(place, places, false);
    content.portuguese[infoPrefix + code] = InfoText(place, places, true);
    if (!place.territory && !info.capital.empty()) {
      content.english[capitalPrefix + code] = info.capital;
      content.portuguese[capitalPrefix + code] = info.capital;
    }
    place.outline.shapeName = shapePrefix + code;
    place.outline.code = code;
    place.outline.level = continents[static_cast<size_t>(place.continent)];
    place.outline.territory = place.territory;
    // The outline is copied here, so its name, code, level and territory flag must be set before
    // this line.
    content.outlines.push_back(place.outline);
    MapObject object;
    object.layer = place.territory ? kLayerTerritories : kLayerTargets;
    object.name = place.outline.shapeName;
    object.outline = place.outline.shapeName;
    content.mapObjects.push_back(object);
  }
  for (size_t i = 0; i < continents.size(); ++i) {
    auto names = overrides.continentNames.find(continentCodes[i]);
    if (names == overrides.continentNames.end()) continue;
    content.english[continentPrefix + continents[i]] = names->second.english;
    content.portuguese[continentPrefix + continents[i]] = names->second.portuguese;
  }

  // P1: the countries (modes 0, 2, 3, 4, 5, 9, 10, 11).
  for (Place* p : countries) {
    const std::string& code = p->info->code;
    bool micro = p->areaKm2 < microStateArea;
    bool twoContinents = p->info->continents.size() > 1;
    ContentRecord r;
    r.Set(s.Get("AttrName"), namePrefix + code);
    r.Set(s.Get("AttrShape"), shapePrefix + code);
    r.Set(s.Get("AttrInfoKey"), infoPrefix + code);
    r.Set(s.Get("AttrValue"), FormatWhole(p->areaKm2));
    if (p->borderKm >= 1) r.Set(s.Get("AttrValueB"), FormatWhole(p->borderKm));
    if (p->coastKm >= 1) r.Set(s.Get("AttrValueC"), FormatWhole(p->coastKm));
    r.Set(s.Get("AttrLevel"), continents[static_cast<size_t>(p->continent)]);
    // Micro-state is tested first, so a tiny country on two continents counts as a micro-state.
    r.Set(s.Get("AttrCategory"), micro           ? s.Get("CategoryMicroState")
                                 : twoContinents ? s.Get("CategoryTranscontinental")
                                                 : s.Get("CategoryCountry"));
    r.Set(s.Get("AttrLevelMode7"), none);
    // The none marker in a mode's level takes the country out of that mode: here micro-states and
    // countries on two continents, in the next line micro-states alone.
    r.Set(s.Get("AttrLevelMode9"), micro || twoContinents ? none : p->tier);
    r.Set(s.Get("AttrLevelMode10"), micro ? none : p->tier);
    // The same test decides whether a capital text was stored above, so the answer key never
    // points to a text that does not exist.
    bool hasCapital = !p->info->capital.empty();
    r.Set(s.Get("AttrLevelMode11"), hasCapital ? p->tier : none);
    r.Set(s.Get("AttrAnswerMode11"), hasCapital ? capitalPrefix + code : none);
    r.Set(s.Get("AttrLatitude"), FormatDegrees(p->centre.lat));
    r.Set(s.Get("AttrLongitude"), FormatDegrees(p->centre.lon));
    // The daily table stores positions in this list, so reordering or filtering it later would
    // make those entries name other countries.
    content.files[kPlaces].push_back(r);
  }

  // P2: the continents (the base level) and the countries (modes 1 and 8).
  for (size_t i = 0; i < continents.size(); ++i) {
    double weight = 0, lat = 0, lon = 0;
    for (Place* p : countries) {
      if (p->continent != static_cast<int>(i)) continue;
      weight += p->areaKm2;
      lat += p->centre.lat * p->areaKm2;
      // Equal areas at 170 and -170, placed at 170 and 190 on the map, average to 180; the plain
      // longitudes would average to 0, on the far side of the globe.
      lon += p->outline.centre.lon * p->areaKm2;  // on the map: no jump at the date line
    }
    ContentRecord r;
    r.Set(s.Get("AttrName"), continentPrefix + continents[i]);
    r.Set(s.Get("AttrShape"), pointPrefix + continents[i]);
    r.Set(s.Get("AttrLabelShape"), shapePrefix + continents[i]);
    r.Set(s.Get("AttrLevel"), none);
    r.Set(s.Get("AttrCategory"), s.Get("CategoryContinent"));
    // A continent without countries has no weight and gets 0 instead of a division by zero.
    r.Set(s.Get("AttrLatitude"), FormatDegrees(weight > 0 ? lat / weight : 0));
    double continentLon = weight > 0 ? lon / weight : 0;
    // Records use ordinary longitudes, so a map value of 190 is written as -170; the map point
    // below passes through onMap to return to the map's range.
    if (continentLon >= 180) continentLon -= 360;
    r.Set(s.Get("AttrLongitude"), FormatDegrees(continentLon));
    content.files[kMarkedPlaces].push_back(r);
    // The continent has no outline of its own: it is a group that names its countries' shapes, and
    // the record's label shape refers to it by this name.
    MapObject land;
    land.layer = kLayerLand;
    land.name = shapePrefix + continents[i];
    land.kind = MapObject::kGroup;
    for (Place* p : countries)
      if (p->continent == static_cast<int>(i)) land.members.push_back(shapePrefix + p->info->code);
    content.mapObjects.push_back(land);
    MapObject point;
    point.layer = kLayerContinentPoints;
    point.name = pointPrefix + continents[i];
    point.kind = MapObject::kPoint;
    point.point = {onMap(continentLon), weight > 0 ? lat / weight : 0};
    content.mapObjects.push_back(point);
  }
  for (Place* p : countries) {
    const std::string& code = p->info->code;
    std::string level = continents[static_cast<size_t>(p->continent)];
    // Strictly below the split goes to the first half, so the median place and any ties with it
    // fall in the second.
    if (p->continent == halvedContinent) level = axis(p) < halfSplit ? halves[0] : halves[1];
    ContentRecord r;
    r.Set(s.Get("AttrName"), namePrefix + code);
    r.Set(s.Get("AttrShape"), pointPrefix + code);
    r.Set(s.Get("AttrLabelShape"), shapePrefix + code);
    r.Set(s.Get("AttrLevel"), level);
    r.Set(s.Get("AttrCategory"), s.Get("CategoryCountry"));
    r.Set(s.Get("AttrLatitude"), FormatDegrees(p->centre.lat));
    r.Set(s.Get("AttrLongitude"), FormatDegrees(p->centre.lon));
    content.files[kMarkedPlaces].push_back(r);
    MapObject point;
    point.layer = kLayerPlacePoints;
    point.name = pointPrefix + code;
    point.kind = MapObject::kPoint;
    point.point = p->outline.centre;
    content.mapObjects.push_back(point);
  }

  // P3: one record per place and neighbour (mode 6).
  for (auto& [code, place] : places) {
    if (place.territory) continue;
    // Neighbour sets are mutual, so two bordering countries give two records, one from each side.
    for (const std::string& other : place.countryNeighbours) {
      ContentRecord r;
      r.Set(s.Get("AttrName"), namePrefix + code);
      r.Set(s.Get("AttrShape"), shapePrefix + code);
      r.Set(s.Get("AttrLevel"), continents[static_cast<size_t>(place.continent)]);
      r.Set(s.Get("AttrRelated"), namePrefix + other);
      r.Set(s.Get("AttrRelatedShape"), shapePrefix + other);
      content.files[kNeighbours].push_back(r);
    }
  }

  // A neighbour question needs wrong options: names of its level that do not border the place.
  // A place that borders nearly all of its level stays in the resource (its borders still rule
  // out options of the others) but is not asked.
  const size_t neededOptions = static_cast<size_t>(std::max(tables.answerCounts[6], 1));
  std::vector<ContentRecord>& p3 = content.files[kNeighbours];
  const std::string levelAttr = s.Get("AttrLevel"), nameAttr = s.Get("AttrName");
  std::set<std::pair<std::string, std::string>> pairs;
  // Taken once, before any level is cleared, so a withdrawn place still counts as a neighbour of
  // the others.
  for (const ContentRecord& r : p3) pairs.insert({r.Get(nameAttr), r.Get(s.Get("AttrRelated"))});
  // Withdrawing a name also removes it as an option for others, which may then fall short
  // themselves, so the passes repeat until one changes nothing. Levels only ever turn to none, so
  // the loop must end.
  for (bool changed = true; changed;) {
    changed = false;
    std::map<std::string, std::set<std::string>> namesByLevel;
    for (const ContentRecord& r : p3)
      if (r.Get(levelAttr) != none) namesByLevel[r.Get(levelAttr)].insert(r.Get(nameAttr));
    std::set<std::string> left;
    for (const ContentRecord& r : p3) {
      if (r.Get(levelAttr) == none) continue;
      const std::string name = r.Get(nameAttr);
      size_t others = 0;
      // Counts names of the same level that do not have this place as a neighbour; one direction
      // is enough because the pairs are mutual.
      for (const std::string& v : namesByLevel[r.Get(levelAttr)])
        if (v != name && !pairs.count({v, name})) ++others;
      // The right answer fills one place: with four answers, a name with three others stays and
      // one with two is withdrawn.
      if (others + 1 < neededOptions) left.insert(name);
    }
    // Applied after the whole count, so every name in a pass is judged against the same lists, and
    // all records of a withdrawn name lose their level together.
    for (ContentRecord& r : p3) {
      if (left.count(r.Get(nameAttr)) && r.Get(levelAttr) != none) {
        r.Set(levelAttr, none);
        changed = true;
      }
    }
  }

  // P4: the territories (mode 7).
  for (Place* p : territories) {
    const std::string& code = p->info->code;
    ContentRecord r;
    r.Set(s.Get("AttrName"), namePrefix + code);
    r.Set(s.Get("AttrShape"), shapePrefix + code);
    r.Set(s.Get("AttrInfoKey"), infoPrefix + code);
    r.Set(s.Get("AttrLevel"), continents[static_cast<size_t>(p->continent)]);
    r.Set(s.Get("AttrCategory"), s.Get("CategoryTerritory"));
    // Territories carry their tier in the mode 7 level, the one that every country record sets to
    // none.
    r.Set(s.Get("AttrLevelMode7"), p->tier);
    r.Set(s.Get("AttrLatitude"), FormatDegrees(p->centre.lat));
    r.Set(s.Get("AttrLongitude"), FormatDegrees(p->centre.lon));
    content.files[kTerritories].push_back(r);
  }

  // The daily table: P1 records whose names suit the puzzle in both languages, in a seeded order,
  // repeated until the year is full.
  std::vector<int> eligible;
  const std::vector<ContentRecord>& p1 = content.files[kPlaces];
  for (size_t i = 0; i < p1.size(); ++i) {
    std::string key = p1[i].Get(s.Get("AttrName"));
    if (IsDailyName(content.english[key]) && IsDailyName(content.portuguese[key]))
      eligible.push_back(static_cast<int>(i));
  }
  uint64_t state = static_cast<uint64_t>(s.GetNumber("DailySeed"));
  // A Fisher-Yates shuffle from the end: each step swaps the last open position with one drawn
  // from those up to it. The result depends on the order of the eligible names as well as on the
  // seed.
  for (size_t i = eligible.size(); i > 1; --i)
    std::swap(eligible[i - 1], eligible[NextRandom(state) % i]);
  // With 200 names, day 200 starts again at the first. With no eligible name the table stays
  // empty, and the check also keeps the remainder from dividing by zero.
  for (int day = 0; day < kDailyDays && !eligible.empty(); ++day)
    content.dailyTable.push_back(eligible[static_cast<size_t>(day) % eligible.size()]);
  return content;
}

}  // namespace orvel::content
