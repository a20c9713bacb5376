// What dynamic fonts know of the device's system fonts without FreeType: the font files of the
// system font folder, the family names tried last, and the built-in catalogue of the faces of
// known system font files. The folder is a setting that defaults to the device's fonts folder.
// The tables live from InitSystemFontLookup to CleanupSystemFontLookup; main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Runtime/Core/Strings/EngineString.h"

/// A face as the catalogue lists it; the names point into the built-in tables.
struct FontFileFaceInfo {
    const char* familyName = nullptr;
    const char* styleName = nullptr;
    int32_t styleFlags = 0;
    int32_t faceFlags = 0;
};

/// File stem → face index → face.
typedef std::map<EngineString, std::map<int32_t, FontFileFaceInfo>> SystemFontCatalogue;

/// Creates the folder list, the catalogue and the fallback name list, empty.
void InitSystemFontLookup();
/// Destroys the three tables.
void CleanupSystemFontLookup();

/// Sets the system font folder; an empty path restores the default, the device's fonts folder.
void SetSystemFontFolder(const EngineString& path);
/// The folder GetSystemFontFiles scans.
EngineString GetSystemFontFolder();

/// The eleven family names tried when a font's own names find no face.
const std::vector<EngineString>& GetDefaultFallbackFontNames();
/// The font files (ttf, ttc, otf, dfont in any case) directly in the system font folder, as
/// full paths in byte-wise order; an unreadable folder gives none.
void GetSystemFontFiles(std::vector<EngineString>& paths);
/// True when the catalogue lists the stem; faceCount is then its number of faces and faceListed
/// tells whether the index is one of them (the other outputs are written only then).
bool LookupFontCatalogue(const EngineString& stem, int32_t faceIndex, EngineString& familyName,
                         EngineString& styleName, int32_t& styleFlags, int32_t& faceFlags, int32_t& faceCount,
                         bool& faceListed);
/// Fills the catalogue from the running system version's table.
void FillSystemFontCatalogue(SystemFontCatalogue& catalogue);
