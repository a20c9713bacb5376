/*
 * Builds a small world as source texts, in the same formats the generator reads, and parses the
 * tables, settings and overrides that go with it. One pass over the rows and squares appends to
 * several strings at once, so the letter code and the three-digit number tie a country, its names
 * and its outline together. The tables and settings come from files under GeneratorSourceDir. The
 * first failed parse ends the parsing, and callers must look at error before they use the rest.
 */
#include "Tools/ContentGenerator/tests/ContentFixture.h"

#include <cstdio>
#include <cstdlib>

namespace orvel::content::testing {
namespace {

const char* const kContinents[] = {"EU", "AS", "AF", "NA", "SA", "OC"};
// Paired with kContinents by index and used as the first letter of the codes. AF takes F because
// AS already has A.
const char kContinentLetters[] = "EAFNSO";
constexpr int kRows = 6;
constexpr int kSquaresPerRow = 10;
constexpr int kCountriesPerRow = 8;

// Two decimals lose nothing here, as the coordinates are multiples of 0.25, so a corner shared by
// two squares is written the same way in both.
std::string Point(double x, double y) {
  char text[64];
  std::snprintf(text, sizeof text, "[%.2f,%.2f]", x, y);
  return text;
}

std::string Must(const std::string& path, std::string& error) {
  std::string text;
  if (!ReadTextFile(path, text)) error = "missing " + path;
  return text;
}

}  // namespace

std::string GeneratorSourceDir() {
  const char* dir = std::getenv("ORVEL_TEST_SOURCE_DIR");
  return dir ? dir : ".";
}

ContentFixture MakeContentFixture() {
  ContentFixture f;
  std::string countries = "{", codes = "[", english = "{\"countries\":{",
              portuguese = "{\"countries\":{", arcs, geometries;
  int arcCount = 0;
  for (int row = 0; row < kRows; ++row) {
    const double y0 = -40 + row * 12, y1 = y0 + 2;
    double x[kSquaresPerRow + 1];
    x[0] = -120;
    // Widths grow from 1 to 3.25 degrees, so the areas within a row differ: the edges run -120,
    // -119, -117.75 and so on.
    for (int k = 0; k < kSquaresPerRow; ++k) x[k + 1] = x[k] + 1 + 0.25 * k;
    // Arcs of the row: bottoms, tops, then the verticals between and around the squares.
    const int bottom = arcCount, top = arcCount + kSquaresPerRow,
              side = arcCount + 2 * kSquaresPerRow;
    for (int k = 0; k < kSquaresPerRow; ++k)
      arcs += (arcs.empty() ? "[" : ",[") + Point(x[k], y0) + "," + Point(x[k + 1], y0) + "]";
    for (int k = 0; k < kSquaresPerRow; ++k)
      arcs += ",[" + Point(x[k], y1) + "," + Point(x[k + 1], y1) + "]";
    for (int k = 0; k <= kSquaresPerRow; ++k)
      arcs += ",[" + Point(x[k], y0) + "," + Point(x[k], y1) + "]";
    // A row has 10 bottoms, 10 tops and 11 verticals, so the second row starts at arc 31.
    arcCount += 3 * kSquaresPerRow + 1;
    for (int k = 0; k < kSquaresPerRow; ++k) {
      const std::string code = std::string(1, kContinentLetters[row]) + static_cast<char>('A' + k);
      char numeric[8];
      std::snprintf(numeric, sizeof numeric, "%03d", row * kSquaresPerRow + k + 1);
      // Taken before countries grows below; the first square of the world gets no comma in any of
      // the three lists.
      const std::string sep = countries.size() > 1 ? "," : "";
      countries += sep + "\"" + code + "\":{\"name\":\"Land " + code + "\",\"continent\":\"" +
                   kContinents[row] + "\",\"capital\":\"Cap " + code + "\"}";
      codes +=
          (codes.size() > 1 ? ",[\"" : "[\"") + code + "\",\"" + code + "X\",\"" + numeric + "\"]";
      english += sep + "\"" + code + "\":\"Land " + code + "\"";
      portuguese += sep + "\"" + code + "\":\"Terra " + code + "\"";
      // The ring goes along the bottom, up the east side, back along the top and down the west
      // side; in TopoJSON ~i is arc i reversed. Square EB has arcs 1, 22, -12, -22, and EC uses
      // ~22 for its west side. That shared arc is what makes them neighbours.
      geometries += std::string(geometries.empty() ? "" : ",") + "{\"type\":\"Polygon\",\"id\":\"" +
                    numeric + "\",\"properties\":{\"name\":\"" + code + "\"},\"arcs\":[[" +
                    std::to_string(bottom + k) + "," + std::to_string(side + k + 1) + "," +
                    std::to_string(~(top + k)) + "," + std::to_string(~(side + k)) + "]]}";
      // Squares 8 and 9 belong to the first country of their row, as in "territory|EI|EA".
      if (k >= kCountriesPerRow)
        f.overridesText +=
            "territory|" + code + "|" + std::string(1, kContinentLetters[row]) + "A\n";
    }
  }
  for (int row = 0; row < kRows; ++row)
    f.overridesText += std::string("continent|") + kContinents[row] + "|Continent " +
                       kContinents[row] + "|Continente " + kContinents[row] + "\n";
  f.texts.countries = countries + "}";
  f.texts.codes = codes + "]";
  f.texts.english = english + "}}";
  f.texts.portuguese = portuguese + "}}";
  // The map art: the first row's countries as small squares, ids in lower case.
  f.texts.mapArt = "<svg viewBox=\"0 0 100 50\">\n";
  for (int k = 0; k < kCountriesPerRow; ++k)
    f.texts.mapArt += "<path d=\"m " + std::to_string(10 * k + 2) + ",10 6,0 0,6 -6,0 z\" id=\"e" +
                      static_cast<char>('a' + k) + "\"/>\n";
  f.texts.mapArt += "</svg>\n";
  f.texts.topology = "{\"type\":\"Topology\",\"arcs\":[" + arcs +
                     "],\"objects\":{\"countries\":{\"type\":\"GeometryCollection\","
                     "\"geometries\":[" +
                     geometries + "]}}}";

  const std::string dir = GeneratorSourceDir();
  f.tablesText = Must(dir + "/tests/fixtures/GameTables.txt", f.error);
  // The leading newline keeps the added setting on a line of its own even if the file does not end
  // with one.
  f.settingsText = Must(dir + "/GeneratorSettings.txt", f.error) + "\nHalvesAxis = lon\n";
  for (int mode = 0; mode < kModeCount; ++mode)
    f.settingsText += "ModePictureHighlights." + std::to_string(mode) + " = EB EC\n";
  // The chain stops at the first failure, so a later parse cannot replace its message.
  if (f.error.empty() && ParseGameTables(f.tablesText, f.tables, f.error) &&
      ParseGeneratorSettings(f.settingsText, f.settings, f.error))
    ParsePlaceOverrides(f.overridesText, f.overrides, f.error);
  return f;
}

}  // namespace orvel::content::testing
