// Face search over a font's names, its fallback fonts and the system fonts.
#include "Runtime/Text/FontFaceSearch.h"

#include "Runtime/Text/FontStyle.h"
#include "Runtime/Text/FreeTypeLibrary.h"
#include "Runtime/Text/SystemFontLookup.h"
#include "Runtime/Text/SystemFontMap.h"

namespace {

// Resolves a character to a FreeType face in three layers: the outer one walks the family names,
// the middle one accepts a face only if it has the glyph and otherwise retries the regular style,
// and the inner one turns a single family and style key into a face. The caller's cache is the
// state they share, and a search can add entries to it when it reaches the system fonts.
const char* const kBoldSuffix = " Bold";
const char* const kItalicSuffix = " Italic";

/// Cuts the first occurrence of the suffix out of the name; true when there was one.
bool CutFirst(EngineString& name, const char* suffix)
{
    const size_t at = name.find(suffix);
    if (at == EngineString::npos)
        return false;
    name.erase(at, EngineString(suffix).size());
    return true;
}

bool HasGlyph(FT_Face face, uint32_t character)
{
    // FreeType returns glyph index 0 for a character the face does not map.
    return face != nullptr && FT_Get_Char_Index(face, character) != 0;
}

}  // namespace

FT_Face FindFace(FaceCache& cache, const FaceKey& key, const Font::FallbackFonts& fallbackFonts)
{
    // An existing entry ends the search even when it holds null, so a file that failed to open is
    // not tried again for that key.
    if (const FT_Face* entry = cache.Find(key))
        return *entry;

    for (const PPtr<Font>& reference : fallbackFonts)
    {
        Font* fallback = reference;
        if (fallback == nullptr)
            continue;
        // A fallback font's own fallback list is not followed, so fonts that refer to each other
        // cannot make the search loop.
        if (const FT_Face* entry = fallback->GetFaceCache().Find(key))
            return *entry;
    }

    const SystemFontMap& systemFonts = GetSystemFontMap();
    SystemFontMap::const_iterator found = systemFonts.find(key);
    if (found == systemFonts.end() || found->second.path.empty())
        return nullptr;
    FT_Face& entry = cache.Entry(key);
    entry = nullptr;
    if (FT_New_Face(GetFreeTypeLibrary(), found->second.path.c_str(), found->second.faceIndex, &entry) != 0)
        entry = nullptr;
    return entry;
}

FT_Face FindFaceWithGlyph(FaceCache& cache, const FaceKey& key, const Font::FallbackFonts& fallbackFonts,
                          uint32_t character)
{
    FT_Face face = FindFace(cache, key, fallbackFonts);
    if (HasGlyph(face, character))
        return face;
    if (key.style == kStyleDefault)
        return nullptr;
    // The face found here may lack the requested style; RenderGlyphBitmap compares its style flags
    // and synthesises what is missing.
    face = FindFace(cache, FaceKey(key.family, kStyleDefault), fallbackFonts);
    return HasGlyph(face, character) ? face : nullptr;
}

FT_Face FindFaceForCharacter(FaceCache& cache, const Font::FontNames& names, const Font::FallbackFonts& fallbackFonts,
                             int32_t style, uint32_t character)
{
    for (const EngineString& name : names)
    {
        if (FT_Face face = FindFaceWithGlyph(cache, FaceKey(name, style), fallbackFonts, character))
            return face;
        EngineString family = name;
        int32_t familyStyle = style;
        // "Arial Bold Italic" with style 0 becomes "Arial" with style 1 | 2 = 3.
        if (CutFirst(family, kBoldSuffix))
            familyStyle |= kStyleBold;
        if (CutFirst(family, kItalicSuffix))
            familyStyle |= kStyleItalic;
        if (FT_Face face = FindFaceWithGlyph(cache, FaceKey(family, familyStyle), fallbackFonts, character))
            return face;
    }
    for (const EngineString& name : GetDefaultFallbackFontNames())
    {
        if (FT_Face face = FindFaceWithGlyph(cache, FaceKey(name, style), fallbackFonts, character))
            return face;
    }
    return nullptr;
}
