// Fixtures of the face and glyph tests: the font fixture with the rasteriser started, a system
// font folder made per test, and the DejaVu files of the fonts-dejavu-core package.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Text/FontStyle.h"
#include "Runtime/Text/FreeTypeLibrary.h"
#include "Runtime/Text/SystemFontLookup.h"
#include "Runtime/Text/tests/FontTestSupport.h"

#ifdef ORVEL_DEJAVU_FOLDER
constexpr bool kHaveDejaVu = true;
inline std::string DejaVuPath(const char* file)
{
    return std::string(ORVEL_DEJAVU_FOLDER) + "/" + file;
}
#else
constexpr bool kHaveDejaVu = false;
inline std::string DejaVuPath(const char* file)
{
    return file;
}
#endif

inline std::vector<char> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, const std::vector<char>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

/// The system version flags the catalogue tests set.
inline unsigned& TestSystemVersionFlags()
{
    static unsigned flags = 0;
    return flags;
}

class FontFaceTest : public FontTest {
protected:
    void SetUp() override
    {
        if (!kHaveDejaVu)
            GTEST_SKIP() << "fonts-dejavu-core is not installed";
        FontTest::SetUp();
        char folder[] = "/tmp/orvel-fonts-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder));
        m_Folder = folder;
        SetSystemFontFolder(m_Folder);
        TestSystemVersionFlags() = 0;
        FontServices services = GetFontServices();
        services.systemVersionFlags = [] { return TestSystemVersionFlags(); };
        services.builtinFont = [] { return BuiltinFont(); };
        SetFontServices(services);
        BuiltinFont() = nullptr;
        Font::InitializeClass();
    }
    void TearDown() override
    {
        if (!kHaveDejaVu)
            return;
        FontTest::TearDown();
        Font::CleanupClass();
        SetSystemFontFolder("");
        DeleteFileOrDirectory(m_Folder);
    }

    static Font*& BuiltinFont()
    {
        static Font* font = nullptr;
        return font;
    }

    /// Copies a DejaVu file into the system font folder under a name.
    void AddSystemFont(const char* file, const std::string& name = "")
    {
        WriteFileBytes(m_Folder + "/" + (name.empty() ? std::string(file) : name), ReadFileBytes(DejaVuPath(file)));
    }

    /// A dynamic font embedding a DejaVu file (none for an empty name), awoken as after loading.
    Font& MakeDynamicFont(const char* file, std::vector<EngineString> names = {"Arial"})
    {
        Font& font = MakeFont();
        font.SetConvertCase(kConvertCaseDynamicFont);
        font.SetFontNames(names);
        font.SetFontSize(16);
        if (file != nullptr && *file != '\0')
            font.SetFontData(ReadFileBytes(DejaVuPath(file)));
        font.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
        return font;
    }

    std::string m_Folder;
};
