// The built-in catalogue of the device's system font files: for each system version range, the
// family name, style name and FreeType flags of every face of the files that version ships, so
// that building the system font map need not open them.
#pragma once

#include <cstddef>
#include <cstdint>

/// The running system's version as flags, each set when the version is at least the named one.
enum SystemVersionFlags : unsigned {
    kSystemVersion42OrLater = 1 << 0,
    kSystemVersion50OrLater = 1 << 1,
    kSystemVersion60OrLater = 1 << 2,
    kSystemVersion70OrLater = 1 << 3,
    kSystemVersion80OrLater = 1 << 4
};

/// One face of a system font file. Style flags are FreeType's (1 italic, 2 bold), face flags
/// FreeType's face flags as reported for the face.
struct FontCatalogueRecord {
    const char* stem;
    int32_t faceIndex;
    const char* familyName;
    const char* styleName;
    int32_t styleFlags;
    int32_t faceFlags;
};

struct FontCatalogueTable {
    const FontCatalogueRecord* records;
    size_t count;
};

/// The table of the version the flags describe; an empty table below 4.2.
FontCatalogueTable GetFontCatalogueTable(unsigned systemVersionFlags);
