// FontTexturePacker: where the glyphs of a dynamic font go in its texture. The texture is cut
// into square blocks of side S, numbered row by row from the top left; glyph slots are packed
// into one block at a time, at free corners tried in order of x + y, and slid towards the
// block's top left. A block that has no room for a slot is left for the next one and not
// revisited until the packer is reset. Main thread only.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "Runtime/Objects/STLAllocator.h"

class FontTexturePacker {
public:
    /// A slot in block coordinates.
    struct Rect {
        int32_t x, y, width, height;
    };
    /// A free corner in block coordinates.
    struct Position {
        int32_t x, y;
        /// By x + y, equal sums by x.
        bool operator<(const Position& other) const
        {
            const int64_t sum = int64_t(x) + y;
            const int64_t otherSum = int64_t(other.x) + other.y;
            return sum != otherSum ? sum < otherSum : x < other.x;
        }
    };
    typedef std::set<Position, std::less<Position>, LabelledSTLAllocator<Position, kMemFont>> Positions;

    FontTexturePacker();

    uint32_t GetBlockSize() const { return m_BlockSize; }
    void SetBlockSize(uint32_t size) { m_BlockSize = size; }
    uint32_t GetBlockIndex() const { return m_BlockIndex; }
    void SetBlockIndex(uint32_t index) { m_BlockIndex = index; }
    const Positions& GetCandidates() const { return m_Candidates; }

    /// Empties the current block: no slots, the single candidate (0, 0), the scan at it.
    void ResetBlock();
    /// Whether the slot lies inside the block and overlaps no placed slot.
    bool RectFits(int32_t x, int32_t y, int32_t width, int32_t height) const;
    /// Places a slot of the size in the current block or, when that has no room, in a later one.
    /// Gives the slot's texture position; false when no block of the texture has room.
    bool Place(int32_t width, int32_t height, uint32_t textureWidth, uint32_t textureHeight, int32_t& textureX,
               int32_t& textureY);

private:
    /// Searches the candidates from the scan start (then, when that failed, from the first) and
    /// places the slot in the current block.
    bool PlaceInBlock(int32_t width, int32_t height, Rect& placed);
    Positions::iterator FindFit(Positions::iterator from, int32_t width, int32_t height) const;

    uint32_t m_BlockSize;
    uint32_t m_BlockIndex;
    std::vector<Rect, LabelledSTLAllocator<Rect, kMemFont>> m_Placed;
    Positions m_Candidates;
    Positions::iterator m_ScanStart;
};
