#pragma once
// Whether a font has a glyph for every character of the string tables' texts.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orvel::content {

// The code points of a UTF-8 text; a malformed byte comes out as U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& text);

// Lists the characters (as "U+XXXX in key") of the texts that the font at fontPath lacks, each
// once. False, with the reason in error, when the font cannot be read.
bool FindMissingGlyphs(const std::string& fontPath, const std::map<std::string, std::string>& texts,
                       std::vector<std::string>& missing, std::string& error);

}  // namespace orvel::content
