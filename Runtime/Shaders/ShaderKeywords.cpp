/*
 * Names become small integers through one lazily built table, and those integers become bits in a
 * two-word set. GetShaderKeywordIndex is the single way in: its first call enters the built-in
 * names, then FindOrAdd returns a known index or hands out the next one. Cleanup drops the whole
 * table, so a non-built-in name may get another index afterwards.
 */
#include "Runtime/Shaders/ShaderKeywords.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"

#include <map>

namespace {
// The order must match BuiltinShaderKeyword: the position here becomes the index, so
// "SHADOWS_NATIVE" gets 11.
const char* const kBuiltinKeywordNames[kBuiltinShaderKeywordCount] = {
    "SPOT", "DIRECTIONAL", "DIRECTIONAL_COOKIE", "POINT", "POINT_COOKIE", "SHADOWS_OFF", "SHADOWS_DEPTH",
    "SHADOWS_SCREEN", "SHADOWS_CUBE", "SHADOWS_SOFT", "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE", "LIGHTMAP_OFF",
    "LIGHTMAP_ON", "DIRLIGHTMAP_OFF", "DIRLIGHTMAP_ON", "VERTEXLIGHT_ON", "SOFTPARTICLES_ON",
    "HDR_LIGHT_PREPASS_ON"};

struct KeywordTable {
    std::map<EngineString, int> indices;
    /// The limit was reported for this table.
    bool reportedFull = false;
};

KeywordTable* s_Table = nullptr;

int FindOrAdd(KeywordTable& table, const char* name)
{
    auto found = table.indices.find(name);
    if (found != table.indices.end())
        return found->second;
    // Entries are not erased one by one, so the size is the next unused index.
    const int count = static_cast<int>(table.indices.size());
    if (count >= kMaxShaderKeywords) {
        // Programs using the keyword would silently pick the wrong variant; say so once.
        if (!table.reportedFull) {
            table.reportedFull = true;
            ErrorString(FormatString("Maximum number (%d) of shader keywords exceeded, keyword %s will be ignored.",
                                     kMaxShaderKeywords, name)
                            .c_str());
        }
        // One past the last valid bit: Enable and Disable ignore it and IsEnabled answers false.
        return kMaxShaderKeywords;
    }
    table.indices.emplace(name, count);
    return count;
}
}

int GetShaderKeywordIndex(const char* name)
{
    if (s_Table == nullptr) {
        s_Table = new KeywordTable();
        for (const char* keyword : kBuiltinKeywordNames)
            FindOrAdd(*s_Table, keyword);
    }
    return FindOrAdd(*s_Table, name != nullptr ? name : "");
}

void CleanupShaderKeywords()
{
    delete s_Table;
    s_Table = nullptr;
}

void ShaderKeywordSet::Enable(int index)
{
    // The range check also keeps the word index at 0 or 1. Index 37 gives word 1 (37 >> 5), bit 5
    // (37 & 31).
    if (index >= 0 && index < kMaxShaderKeywords)
        m_Words[index >> 5] |= 1u << (index & 31);
}

void ShaderKeywordSet::Disable(int index)
{
    if (index >= 0 && index < kMaxShaderKeywords)
        m_Words[index >> 5] &= ~(1u << (index & 31));
}

bool ShaderKeywordSet::IsEnabled(int index) const
{
    return index >= 0 && index < kMaxShaderKeywords && (m_Words[index >> 5] & (1u << (index & 31))) != 0;
}

ShaderKeywordSet MakeShaderKeywordSet(const std::vector<EngineString>& names)
{
    ShaderKeywordSet set;
    for (const EngineString& name : names)
        set.Enable(GetShaderKeywordIndex(name));
    return set;
}

ShaderKeywordSet& ActiveShaderKeywords()
{
    static ShaderKeywordSet s_Active;
    return s_Active;
}
