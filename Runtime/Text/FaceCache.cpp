// The per-font cache of FreeType faces.
#include "Runtime/Text/FaceCache.h"

#include <cstring>
#include <set>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {
/// Every cache that exists, so the library's stop can release the faces they still hold.
std::set<FaceCache*>& LiveCaches()
{
    // Keeps opened FreeType faces in per-font maps and registers each map's owner in this set.
    // Storing or releasing closes the faces that are dropped, and ReleaseAll walks the set before
    // the library stops. The set is created inside the first cache's constructor, so it outlives
    // caches of static lifetime.
    static std::set<FaceCache*> caches;
    return caches;
}
}  // namespace

bool FaceKey::operator<(const FaceKey& other) const
{
    const size_t shorter = family.size() < other.family.size() ? family.size() : other.family.size();
    const int order = shorter != 0 ? std::memcmp(family.data(), other.family.data(), shorter) : 0;
    if (order != 0)
        return order < 0;
    // With an equal common prefix the shorter name sorts first, so "Arial" comes before "Arial
    // Black"; style decides between equal names.
    if (family.size() != other.family.size())
        return family.size() < other.family.size();
    return style < other.style;
}

const FT_Face* FaceCache::Find(const FaceKey& key) const
{
    Entries::const_iterator found = m_Entries.find(key);
    return found != m_Entries.end() ? &found->second : nullptr;
}

void FaceCache::Store(const FaceKey& key, FT_Face face)
{
    FT_Face& entry = m_Entries[key];
    // Storing the same face again must not close it, or the entry would dangle.
    if (entry != nullptr && entry != face)
        FT_Done_Face(entry);
    entry = face;
}

void FaceCache::Release()
{
    for (Entries::value_type& entry : m_Entries)
    {
        if (entry.second != nullptr)
            FT_Done_Face(entry.second);
    }
    m_Entries.clear();
}

FaceCache::FaceCache()
{
    LiveCaches().insert(this);
}

FaceCache::~FaceCache()
{
    Release();
    LiveCaches().erase(this);
}

void FaceCache::ReleaseAll()
{
    for (FaceCache* cache : LiveCaches())
        cache->Release();
}
