#pragma once
// A small made-up world for the generator's tests: six continents, each a row of ten adjacent
// squares of growing width (eight countries, then two territories), so every mode has enough
// places and every country borders the squares beside it.
#include <string>

#include "Tools/ContentGenerator/GameTables.h"
#include "Tools/ContentGenerator/GeneratorSettings.h"
#include "Tools/ContentGenerator/SourceData.h"

namespace orvel::content::testing {

struct ContentFixture {
  SourceTexts texts;
  std::string overridesText;
  std::string tablesText;
  std::string settingsText;
  GeneratorSettings settings;
  GameTables tables;
  PlaceOverrides overrides;
  std::string error;  // empty when every part was read
};

// Builds the fixture; settings come from the generator's own settings file, split along
// longitude (the fixture's rows are flat).
ContentFixture MakeContentFixture();

// The folder of the generator's sources (for its settings and test fixture files).
std::string GeneratorSourceDir();

}  // namespace orvel::content::testing
