// The process-wide map of the device's scalable system font faces: (family, style bits) → the
// file and the face index inside it. Built on the first face search that needs it, from the
// system font files and the catalogue, and kept until the Font class clean-up. Main thread only.
#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Text/FaceCache.h"

struct SystemFontLocation {
    EngineString path;
    int32_t faceIndex = 0;
};

typedef std::map<FaceKey, SystemFontLocation> SystemFontMap;

/// The map, built when it does not exist yet.
const SystemFontMap& GetSystemFontMap();
/// Builds the map from GetSystemFontFiles, replacing a map built before.
void BuildSystemFontMap();
/// Destroys the map; the next search builds it again.
void DestroySystemFontMap();
bool IsSystemFontMapBuilt();

/// A face's names and flags from the catalogue or, for a file it does not list, from the file.
/// faceCount is updated to the file's number of faces when that is known.
bool GetFontFileFaceInfo(const EngineString& path, int32_t faceIndex, EngineString& familyName,
                         EngineString& styleName, int32_t& styleFlags, int32_t& faceFlags, int32_t& faceCount);

/// Style bits (bit 0 bold, bit 1 italic) of FreeType's style flags.
int32_t StyleBitsFromFreeTypeStyleFlags(long styleFlags);
/// "Regular", "Bold", "Italic" or "Bold Italic".
const char* GetCanonicalStyleName(int32_t styleBits);
