#pragma once
// Whether a font has a glyph for every character of the string tables' texts.
#include <map>
#include <string>
#include <vector>

namespace orvel::content {

// The characters (as "U+XXXX in key") of the texts that the font at fontPath lacks; one entry
// naming the font when it cannot be read.
std::vector<std::string> MissingGlyphs(const std::string& fontPath,
                                       const std::map<std::string, std::string>& texts);

}  // namespace orvel::content
