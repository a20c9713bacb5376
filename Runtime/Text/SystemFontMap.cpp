// The system font map and the face information of font files.
#include "Runtime/Text/SystemFontMap.h"

#include <vector>

#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Text/FontStyle.h"
#include "Runtime/Text/FreeTypeLibrary.h"
#include "Runtime/Text/SystemFontLookup.h"

namespace {

// Goes through the faces of the system font files and keeps one location for each pair of family
// and style. The first request builds the map; rebuilding or destroying it ends the life of
// references handed out before. Names and flags come from the catalogue when it lists the file,
// otherwise from FreeType, and the style flags become the bits of the key.
SystemFontMap* s_SystemFontMap = nullptr;

const char* const kCanonicalStyleNames[] = {"Regular", "Bold", "Italic", "Bold Italic"};

}  // namespace

int32_t StyleBitsFromFreeTypeStyleFlags(long styleFlags)
{
    // FreeType has italic as 1 and bold as 2, the reverse of the bits used here, so the value
    // cannot be copied: 1 becomes 2.
    int32_t bits = kStyleDefault;
    if ((styleFlags & FT_STYLE_FLAG_BOLD) != 0)
        bits |= kStyleBold;
    if ((styleFlags & FT_STYLE_FLAG_ITALIC) != 0)
        bits |= kStyleItalic;
    return bits;
}

const char* GetCanonicalStyleName(int32_t styleBits)
{
    return kCanonicalStyleNames[styleBits & kStyleBoldAndItalic];
}

bool GetFontFileFaceInfo(const EngineString& path, int32_t faceIndex, EngineString& familyName,
                         EngineString& styleName, int32_t& styleFlags, int32_t& faceFlags, int32_t& faceCount)
{
    const EngineString stem = RemoveExtension(GetLastPathComponent(path));
    bool faceListed = false;
    // A listed file is not opened even when this index is missing from it; the result is then
    // false.
    if (LookupFontCatalogue(stem, faceIndex, familyName, styleName, styleFlags, faceFlags, faceCount, faceListed))
        return faceListed;

    FT_Face face = nullptr;
    if (FT_New_Face(GetFreeTypeLibrary(), path.c_str(), faceIndex, &face) != 0 || face == nullptr)
        return false;
    faceCount = int32_t(face->num_faces);
    const bool named = face->family_name != nullptr;
    if (named)
    {
        familyName = face->family_name;
        styleName = face->style_name != nullptr ? face->style_name : "";
        styleFlags = int32_t(face->style_flags);
        faceFlags = int32_t(face->face_flags);
    }
    // The names belong to the face, so they are copied before this call frees them.
    FT_Done_Face(face);
    return named;
}

void BuildSystemFontMap()
{
    DestroySystemFontMap();
    s_SystemFontMap = ORVEL_NEW(SystemFontMap, kMemDefault)();

    std::vector<EngineString> files;
    GetSystemFontFiles(files);
    for (const EngineString& path : files)
    {
        // The limit changes inside the loop: 1 is enough to probe face 0, which for a collection
        // of four raises it to 4. A file that cannot be opened leaves it at 1.
        int32_t faceCount = 1;
        for (int32_t index = 0; index < faceCount; ++index)
        {
            EngineString familyName;
            EngineString styleName;
            int32_t styleFlags = 0;
            int32_t faceFlags = 0;
            if (!GetFontFileFaceInfo(path, index, familyName, styleName, styleFlags, faceFlags, faceCount))
                continue;
            if ((faceFlags & FT_FACE_FLAG_SCALABLE) == 0)
                continue;

            const FaceKey key(familyName, StyleBitsFromFreeTypeStyleFlags(styleFlags));
            SystemFontMap::iterator found = s_SystemFontMap->find(key);
            if (found == s_SystemFontMap->end())
            {
                (*s_SystemFontMap)[key] = SystemFontLocation{path, index};
                continue;
            }
            if (found->second.path == path && found->second.faceIndex == index)
                continue;
            // The first face found holds the key unless a later one bears the plain style name:
            // with "Light" and "Regular" both at style 0, "Regular" wins in either order.
            if (styleName == GetCanonicalStyleName(key.style))
                found->second = SystemFontLocation{path, index};
        }
    }
}

const SystemFontMap& GetSystemFontMap()
{
    if (s_SystemFontMap == nullptr)
        BuildSystemFontMap();
    return *s_SystemFontMap;
}

void DestroySystemFontMap()
{
    ORVEL_DELETE(s_SystemFontMap, kMemDefault);
    s_SystemFontMap = nullptr;
}

bool IsSystemFontMapBuilt()
{
    return s_SystemFontMap != nullptr;
}
