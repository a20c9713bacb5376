// The process-wide map from engine texture IDs to native GL texture names: an open-addressing
// hash table with a reserved empty key (-1) and deleted key (-2), triangular probing and
// power-of-two sizes of at least 32 slots that grow at half full and shrink below a fifth.
// Main thread only.
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <cstdint>
#include <utility>

class TextureNameMap {
public:
    typedef std::pair<TextureID, uint32_t> value_type;

    class iterator {
    public:
        iterator(const TextureNameMap* map, value_type* at) : m_Map(map), m_At(at) { SkipUnused(); }
        value_type& operator*() const { return *m_At; }
        value_type* operator->() const { return m_At; }
        iterator& operator++()
        {
            ++m_At;
            SkipUnused();
            return *this;
        }
        bool operator==(const iterator& other) const { return m_At == other.m_At; }
        bool operator!=(const iterator& other) const { return m_At != other.m_At; }

    private:
        void SkipUnused();
        const TextureNameMap* m_Map;
        value_type* m_At;
    };

    static constexpr TextureID kEmptyKey = -1;
    static constexpr TextureID kDeletedKey = -2;
    static const uint32_t kMinSlots = 32;

    TextureNameMap();
    ~TextureNameMap();
    TextureNameMap(const TextureNameMap&) = delete;
    TextureNameMap& operator=(const TextureNameMap&) = delete;

    iterator begin() const { return iterator(this, m_Slots); }
    iterator end() const { return iterator(this, m_Slots + m_SlotCount); }

    iterator Find(TextureID key) const;
    /// An existing key keeps its value; write through the position to replace it. The reserved
    /// keys -1 and -2 are refused (end, false).
    std::pair<iterator, bool> Insert(TextureID key, uint32_t name);
    /// 1 when erased, 0 when absent.
    size_t Erase(TextureID key);
    /// Makes room for `delta` more elements.
    void ResizeDelta(uint32_t delta);

    /// Live elements.
    uint32_t Size() const { return m_ElementCount - m_DeletedCount; }
    uint32_t SlotCount() const { return m_SlotCount; }

    static uint32_t Hash(TextureID key);

private:
    struct Position {
        uint32_t found;
        uint32_t insertAt;
    };
    static const uint32_t kNotFound = 0xFFFFFFFFu;

    Position FindPosition(TextureID key) const;
    void Rebuild(uint32_t slotCount);
    void SetThresholds();

    uint32_t m_DeletedCount = 0;
    value_type* m_Slots = nullptr;
    uint32_t m_SlotCount = 0;
    /// Slots holding a real key or the deleted key.
    uint32_t m_ElementCount = 0;
    uint32_t m_ShrinkThreshold = 0;
    uint32_t m_EnlargeThreshold = 0;
    bool m_ConsiderShrink = false;
};

/// The process-wide map, made on first use.
TextureNameMap& GetTextureNameMap();
