// Shader keywords: one process-wide table numbers keyword names (the 19 built-in keywords first,
// at fixed indices) so that a set of keywords is a 64-bit mask, and the set of keywords in force
// for the next pass set-up. Main thread only; no locks.
#pragma once

#include "Runtime/Core/Strings/EngineString.h"

#include <cstdint>
#include <vector>

/// At most this many distinct keywords; a later name gets this index and sets no bit.
const int kMaxShaderKeywords = 64;
/// The light-type keywords take the lowest indices, so a render loop swaps them by mask.
enum BuiltinShaderKeyword {
    kKeywordSpot = 0,
    kKeywordDirectional,
    kKeywordDirectionalCookie,
    kKeywordPoint,
    kKeywordPointCookie,
    kKeywordShadowsOff,
    kKeywordShadowsDepth,
    kKeywordShadowsScreen,
    kKeywordShadowsCube,
    kKeywordShadowsSoft,
    kKeywordShadowsSplitSpheres,
    kKeywordShadowsNative,
    kKeywordLightmapOff,
    kKeywordLightmapOn,
    kKeywordDirLightmapOff,
    kKeywordDirLightmapOn,
    kKeywordVertexLightOn,
    kKeywordSoftParticlesOn,
    kKeywordHDRLightPrepassOn,
    kBuiltinShaderKeywordCount
};
const uint32_t kLightTypeKeywordsMask = 0x1F;

/// The index of the keyword, entering it when new; kMaxShaderKeywords once the table is full.
int GetShaderKeywordIndex(const char* name);
inline int GetShaderKeywordIndex(const EngineString& name)
{
    return GetShaderKeywordIndex(name.c_str());
}
/// Destroys the table; the next request builds it again with the same built-in indices.
void CleanupShaderKeywords();

/// A set of keywords: keyword i is bit i, in word 0 for 0..31 and word 1 for 32..63.
class ShaderKeywordSet {
public:
    /// An index of 64 or more changes nothing.
    void Enable(int index);
    void Disable(int index);
    bool IsEnabled(int index) const;
    void Reset() { m_Words[0] = m_Words[1] = 0; }
    bool IsEmpty() const { return m_Words[0] == 0 && m_Words[1] == 0; }
    uint32_t GetWord(int word) const { return m_Words[word]; }
    uint64_t GetMask() const { return uint64_t(m_Words[0]) | (uint64_t(m_Words[1]) << 32); }
    void SetMask(uint64_t mask)
    {
        m_Words[0] = uint32_t(mask);
        m_Words[1] = uint32_t(mask >> 32);
    }
    /// Adds every keyword of the other set.
    void Add(const ShaderKeywordSet& other)
    {
        m_Words[0] |= other.m_Words[0];
        m_Words[1] |= other.m_Words[1];
    }
    bool operator==(const ShaderKeywordSet& other) const { return GetMask() == other.GetMask(); }
    bool operator!=(const ShaderKeywordSet& other) const { return !(*this == other); }

private:
    uint32_t m_Words[2] = {0, 0};
};

/// The mask of a list of names, in list order; names beyond the limit add nothing.
ShaderKeywordSet MakeShaderKeywordSet(const std::vector<EngineString>& names);

/// The keywords in force for the next pass set-up.
ShaderKeywordSet& ActiveShaderKeywords();
