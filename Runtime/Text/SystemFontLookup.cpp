// The system font folder scan, the default fallback names and the catalogue.
#include "Runtime/Text/SystemFontLookup.h"

#include <set>

#include "Runtime/Core/Files/DeviceFolders.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Files/PathUtility.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Core/Strings/StringUtility.h"
#include "Runtime/Text/FontServices.h"
#include "Runtime/Text/SystemFontCatalogueTables.h"

namespace {

// Scans the font folder for font files and answers questions about known files from a built-in
// table, without opening a font. Three heap tables exist only between initialisation and clean-up;
// they start empty and get their contents on first use. The folder setting is separate from them
// and outlives both calls. While the tables do not exist, the catalogue lookup fails, the fallback
// list is empty and the scan works on a local list instead.
typedef std::vector<EngineString> StringList;

StringList* s_Folders = nullptr;
SystemFontCatalogue* s_Catalogue = nullptr;
StringList* s_FallbackNames = nullptr;
EngineString s_FolderSetting;

const char* const kDefaultFallbackFontNames[] = {
    "Arial",    "Arial Unicode MS",          "Microsoft Sans Serif", "Microsoft YaHei", "Gulim",     "MS Gothic",
    "Hiragino Kaku Gothic ProN", "Heiti TC", "AppleGothic",          ".LastResort",     "LastResort"};

// Lower case and without the dot, because GetSystemFontFiles lower-cases the extension before the
// exact comparison: "TTF" is matched as "ttf".
const char* const kFontFileExtensions[] = {"ttf", "ttc", "otf", "dfont"};

bool IsFontFileExtension(const EngineString& extension)
{
    for (const char* accepted : kFontFileExtensions)
    {
        if (extension == accepted)
            return true;
    }
    return false;
}

}  // namespace

void InitSystemFontLookup()
{
    // Frees the tables of an earlier call first, which the new pointers would otherwise leak.
    CleanupSystemFontLookup();
    s_Folders = ORVEL_NEW(StringList, kMemDefault)();
    s_Catalogue = ORVEL_NEW(SystemFontCatalogue, kMemDefault)();
    s_FallbackNames = ORVEL_NEW(StringList, kMemDefault)();
}

void CleanupSystemFontLookup()
{
    ORVEL_DELETE(s_Folders, kMemDefault);
    ORVEL_DELETE(s_Catalogue, kMemDefault);
    ORVEL_DELETE(s_FallbackNames, kMemDefault);
    // Null is how the functions below tell that the tables do not exist.
    s_Folders = nullptr;
    s_Catalogue = nullptr;
    s_FallbackNames = nullptr;
}

void SetSystemFontFolder(const EngineString& path)
{
    s_FolderSetting = path;
}

EngineString GetSystemFontFolder()
{
    return s_FolderSetting.empty() ? EngineString(Device::GetSystemFontsFolder()) : s_FolderSetting;
}

const std::vector<EngineString>& GetDefaultFallbackFontNames()
{
    static const StringList kNone;
    if (s_FallbackNames == nullptr)
        return kNone;
    if (s_FallbackNames->empty())
        s_FallbackNames->assign(std::begin(kDefaultFallbackFontNames), std::end(kDefaultFallbackFontNames));
    return *s_FallbackNames;
}

void GetSystemFontFiles(std::vector<EngineString>& paths)
{
    paths.clear();
    StringList localFolders;
    StringList& folders = s_Folders != nullptr ? *s_Folders : localFolders;
    folders.clear();
    folders.push_back(GetSystemFontFolder());

    for (const EngineString& folder : folders)
    {
        // The set sorts the entries, which gives the paths their order and so decides which face
        // the font map meets first.
        std::set<EngineString> entries;
        if (!ListDirectoryEntries(folder, entries))
            continue;
        for (const EngineString& path : entries)
        {
            if (IsDirectoryCreated(path))
                continue;
            if (IsFontFileExtension(ToLower(GetExtension(path))))
                paths.push_back(path);
        }
    }
}

bool LookupFontCatalogue(const EngineString& stem, int32_t faceIndex, EngineString& familyName,
                         EngineString& styleName, int32_t& styleFlags, int32_t& faceFlags, int32_t& faceCount,
                         bool& faceListed)
{
    if (s_Catalogue == nullptr)
        return false;
    // For a version with an empty table the catalogue stays empty, so the fill runs again at the
    // next lookup and copies nothing.
    if (s_Catalogue->empty())
        FillSystemFontCatalogue(*s_Catalogue);
    SystemFontCatalogue::const_iterator file = s_Catalogue->find(stem);
    if (file == s_Catalogue->end() || file->second.empty())
        return false;

    // Written before the index is looked up, so a caller counting through the faces learns the
    // total even when this index is not listed.
    faceCount = int32_t(file->second.size());
    std::map<int32_t, FontFileFaceInfo>::const_iterator face = file->second.find(faceIndex);
    if (face == file->second.end())
    {
        faceListed = false;
        return true;
    }
    familyName = face->second.familyName;
    styleName = face->second.styleName;
    styleFlags = face->second.styleFlags;
    faceFlags = face->second.faceFlags;
    faceListed = true;
    return true;
}

void FillSystemFontCatalogue(SystemFontCatalogue& catalogue)
{
    const FontCatalogueTable table = GetFontCatalogueTable(GetFontSystemVersionFlags());
    for (size_t i = 0; i < table.count; ++i)
    {
        const FontCatalogueRecord& record = table.records[i];
        // Both levels are created on demand; a second record with the same stem and index would
        // overwrite the first.
        FontFileFaceInfo& info = catalogue[record.stem][record.faceIndex];
        info.familyName = record.familyName;
        info.styleName = record.styleName;
        info.styleFlags = record.styleFlags;
        info.faceFlags = record.faceFlags;
    }
}
