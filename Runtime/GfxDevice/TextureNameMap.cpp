/*
 * Stores keys and names in one flat slot array, where a lookup probes until it meets the key or an
 * empty slot. Erasing leaves a deleted marker, which counts as occupied until an insertion reuses
 * it or a rebuild drops it. Insert calls ResizeDelta before probing, and all growing and shrinking
 * happens there, by copying live entries into a new array. Any insertion can therefore invalidate
 * iterators, while erasing moves nothing.
 */
#include "Runtime/GfxDevice/TextureNameMap.h"

#include "Runtime/Core/Memory/MemoryMacros.h"

namespace {
const float kShrinkFactor = 0.2f;
const float kEnlargeFactor = 0.5f;
const size_t kSlotAlignment = 16;

// The smallest power of two, at least the minimum, whose enlarge threshold exceeds `count`.
uint32_t SlotsFor(uint32_t count)
{
    uint32_t size = TextureNameMap::kMinSlots;
    // Equality also doubles: a count of 15 gives 32 slots, but 16 gives 64, since half of 32 does
    // not exceed 16.
    while (static_cast<float>(size) * kEnlargeFactor <= static_cast<float>(count))
        size <<= 1;
    return size;
}
}

void TextureNameMap::iterator::SkipUnused()
{
    value_type* end = m_Map->m_Slots + m_Map->m_SlotCount;
    while (m_At != end && (m_At->first == kEmptyKey || m_At->first == kDeletedKey))
        ++m_At;
}

TextureNameMap::TextureNameMap()
{
    Rebuild(kMinSlots);
}

TextureNameMap::~TextureNameMap()
{
    ORVEL_FREE(kMemSTL, m_Slots);
}

uint32_t TextureNameMap::Hash(TextureID key)
{
    uint32_t k = static_cast<uint32_t>(key);
    k = k + 0x7ED55D16u + (k << 12);
    k = (k ^ 0xC761C23Cu) ^ (k >> 19);
    k = k + 0x165667B1u + (k << 5);
    k = (k + 0xD3A2646Cu) ^ (k << 9);
    k = k + 0xFD7046C5u + (k << 3);
    k = (k ^ 0xB55A4F09u) ^ (k >> 16);
    return k;
}

// Steps of 1, 2, 3 put the probes at offsets 1, 3, 6 from the start, which reaches every slot when
// the size is a power of two. The loop has no other bound, so at least one slot must be empty; the
// half-full limit provides that.
TextureNameMap::Position TextureNameMap::FindPosition(TextureID key) const
{
    const uint32_t mask = m_SlotCount - 1;
    uint32_t slot = Hash(key) & mask;
    uint32_t firstDeleted = kNotFound;
    for (uint32_t step = 1;; ++step) {
        const TextureID at = m_Slots[slot].first;
        if (at == kEmptyKey)
            return Position{kNotFound, firstDeleted != kNotFound ? firstDeleted : slot};
        if (at == kDeletedKey) {
            // Remember the marker but keep probing, because the key may still sit further along
            // the chain.
            if (firstDeleted == kNotFound)
                firstDeleted = slot;
        } else if (at == key) {
            return Position{slot, kNotFound};
        }
        slot = (slot + step) & mask;
    }
}

TextureNameMap::iterator TextureNameMap::Find(TextureID key) const
{
    if (m_ElementCount == m_DeletedCount || key == kEmptyKey || key == kDeletedKey)
        return end();
    Position position = FindPosition(key);
    return position.found == kNotFound ? end() : iterator(this, m_Slots + position.found);
}

std::pair<TextureNameMap::iterator, bool> TextureNameMap::Insert(TextureID key, uint32_t name)
{
    if (key == kEmptyKey || key == kDeletedKey)
        return std::make_pair(end(), false);
    // Must precede FindPosition, since a rebuild would make the found position stale.
    ResizeDelta(1);
    Position position = FindPosition(key);
    if (position.found != kNotFound)
        return std::make_pair(iterator(this, m_Slots + position.found), false);
    value_type& slot = m_Slots[position.insertAt];
    // A deleted slot is already included in m_ElementCount, so reusing it only lowers the deleted
    // count.
    if (slot.first == kDeletedKey)
        --m_DeletedCount;
    else
        ++m_ElementCount;
    slot = value_type(key, name);
    return std::make_pair(iterator(this, &slot), true);
}

size_t TextureNameMap::Erase(TextureID key)
{
    if (m_ElementCount == m_DeletedCount || key == kEmptyKey || key == kDeletedKey)
        return 0;
    Position position = FindPosition(key);
    if (position.found == kNotFound)
        return 0;
    // Marking the slot empty instead would cut the probe chain and hide keys placed beyond it.
    m_Slots[position.found] = value_type(kDeletedKey, 0);
    ++m_DeletedCount;
    m_ConsiderShrink = true;
    return 1;
}

void TextureNameMap::ResizeDelta(uint32_t delta)
{
    if (m_ConsiderShrink) {
        const uint32_t live = m_ElementCount - m_DeletedCount;
        if (live < m_ShrinkThreshold && m_SlotCount > kMinSlots) {
            uint32_t size = m_SlotCount / 2;
            // With 128 slots and 5 live entries, 64 is still too sparse (5 < 12.8), so the size
            // drops to the minimum of 32.
            while (size > kMinSlots && static_cast<float>(live) < static_cast<float>(size) * kShrinkFactor)
                size /= 2;
            Rebuild(size);
        }
        m_ConsiderShrink = false;
    }
    if (m_ElementCount + delta <= m_EnlargeThreshold)
        return;
    if (m_SlotCount >= SlotsFor(m_ElementCount + delta))
        return;
    // Deleted entries are left out of the new size. With 32 slots, 16 occupied and 10 of those
    // deleted, adding one rebuilds at 32 and merely clears the markers.
    Rebuild(SlotsFor(m_ElementCount + delta - m_DeletedCount));
}

void TextureNameMap::SetThresholds()
{
    m_ShrinkThreshold = static_cast<uint32_t>(static_cast<float>(m_SlotCount) * kShrinkFactor);
    m_EnlargeThreshold = static_cast<uint32_t>(static_cast<float>(m_SlotCount) * kEnlargeFactor);
}

void TextureNameMap::Rebuild(uint32_t slotCount)
{
    value_type* old = m_Slots;
    const uint32_t oldCount = m_SlotCount;
    m_Slots = static_cast<value_type*>(ORVEL_MALLOC_ALIGNED(kMemSTL, sizeof(value_type) * slotCount, kSlotAlignment));
    m_SlotCount = slotCount;
    for (uint32_t i = 0; i < slotCount; ++i)
        m_Slots[i] = value_type(kEmptyKey, 0);
    m_DeletedCount = 0;
    m_ElementCount = 0;
    for (uint32_t i = 0; i < oldCount; ++i) {
        if (old[i].first == kEmptyKey || old[i].first == kDeletedKey)
            continue;
        // The new array has no markers and the old keys are unique, so insertAt is always a valid
        // empty slot.
        m_Slots[FindPosition(old[i].first).insertAt] = old[i];
        ++m_ElementCount;
    }
    SetThresholds();
    m_ConsiderShrink = false;
    ORVEL_FREE(kMemSTL, old);
}

TextureNameMap& GetTextureNameMap()
{
    static TextureNameMap* s_Map = new TextureNameMap();
    return *s_Map;
}
