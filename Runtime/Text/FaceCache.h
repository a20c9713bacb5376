// The FreeType faces a font has opened, by family name and style. An entry may hold no face (a
// system font file that failed to open) and then answers with none for its key. The cache owns
// its faces: Release closes them, and must run before the font data that memory faces point
// into changes or goes away. Main thread only.
#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Core/Strings/EngineString.h"

struct FT_FaceRec_;
typedef struct FT_FaceRec_* FT_Face;

/// A family name, compared exactly and byte-wise, and style bits (bit 0 bold, bit 1 italic).
struct FaceKey {
    EngineString family;
    int32_t style = 0;

    FaceKey() = default;
    FaceKey(const EngineString& familyName, int32_t styleBits) : family(familyName), style(styleBits) {}
    bool operator<(const FaceKey& other) const;
    bool operator==(const FaceKey& other) const { return style == other.style && family == other.family; }
};

class FaceCache {
public:
    typedef std::map<FaceKey, FT_Face> Entries;

    FaceCache();
    ~FaceCache();
    FaceCache(const FaceCache&) = delete;
    FaceCache& operator=(const FaceCache&) = delete;

    /// The entry of the key, or null when the cache has none (an entry may hold a null face).
    const FT_Face* Find(const FaceKey& key) const;
    /// The entry of the key, inserted empty when missing.
    FT_Face& Entry(const FaceKey& key) { return m_Entries[key]; }
    /// Stores a face under the key; a face already there is closed first.
    void Store(const FaceKey& key, FT_Face face);
    /// Closes every face and empties the cache.
    void Release();

    bool IsEmpty() const { return m_Entries.empty(); }
    size_t GetEntryCount() const { return m_Entries.size(); }
    const Entries& GetEntries() const { return m_Entries; }

    /// Releases the faces of every live cache: the library's stop would free them under the caches.
    static void ReleaseAll();

private:
    Entries m_Entries;
};
