// Packing glyph slots into the blocks of a dynamic font texture.
#include "Runtime/Text/FontTexturePacker.h"

#include <iterator>

// Packs glyph slots into one square block at a time and converts block positions to texture
// positions. Place asks PlaceInBlock for room and moves on to an emptied next block when there is
// none. The placed slots, the ordered free corners and the scan position describe only the current
// block, so they are reset together.
FontTexturePacker::FontTexturePacker() : m_BlockSize(1), m_BlockIndex(0)
{
    ResetBlock();
}

void FontTexturePacker::ResetBlock()
{
    m_Placed.clear();
    m_Candidates.clear();
    m_Candidates.insert(Position{0, 0});
    m_ScanStart = m_Candidates.begin();
}

bool FontTexturePacker::RectFits(int32_t x, int32_t y, int32_t width, int32_t height) const
{
    const int64_t side = int64_t(m_BlockSize);
    // The sums are 64-bit so that a large position plus a size cannot overflow.
    if (x < 0 || y < 0 || int64_t(x) + width > side || int64_t(y) + height > side)
        return false;
    for (const Rect& placed : m_Placed)
    {
        // Strict comparisons let slots touch: one covering x 0 to 9 has its edge at 10, and a new
        // slot at x = 10 fits.
        if (placed.x + placed.width > x && placed.y + placed.height > y && placed.x < x + width &&
            placed.y < y + height)
            return false;
    }
    return true;
}

FontTexturePacker::Positions::iterator FontTexturePacker::FindFit(Positions::iterator from, int32_t width,
                                                                  int32_t height) const
{
    for (; from != m_Candidates.end(); ++from)
    {
        if (RectFits(from->x, from->y, width, height))
            return from;
    }
    return m_Candidates.end();
}

// A slot slides left and then up while it fits; it never slides onto the block's first column
// or row, so only slots that start there sit at 0.
bool FontTexturePacker::PlaceInBlock(int32_t width, int32_t height, Rect& placed)
{
    const bool fromFirst = m_ScanStart == m_Candidates.begin();
    Positions::iterator found = FindFit(m_ScanStart, width, height);
    // Corners before the scan start have not been tried yet, so the search is repeated from the
    // first one before the block counts as full.
    if (found == m_Candidates.end() && !fromFirst)
    {
        m_ScanStart = m_Candidates.begin();
        found = FindFit(m_ScanStart, width, height);
    }
    if (found == m_Candidates.end())
        return false;

    Rect rect{found->x, found->y, width, height};
    while (rect.x - 1 >= 1 && RectFits(rect.x - 1, rect.y, width, height))
        --rect.x;
    while (rect.y - 1 >= 1 && RectFits(rect.x, rect.y - 1, width, height))
        --rect.y;
    m_Placed.push_back(rect);
    // The used corner is removed and the next scan resumes after it. Inserting into a set leaves
    // iterators valid, so the scan start survives the two new corners, and a corner already
    // present is not added twice.
    m_ScanStart = m_Candidates.erase(found);
    m_Candidates.insert(Position{rect.x + rect.width, rect.y});
    m_Candidates.insert(Position{rect.x, rect.y + rect.height});
    placed = rect;
    return true;
}

bool FontTexturePacker::Place(int32_t width, int32_t height, uint32_t textureWidth, uint32_t textureHeight,
                              int32_t& textureX, int32_t& textureY)
{
    if (m_BlockSize == 0 || textureWidth == 0)
        return false;
    const uint64_t blockCount = uint64_t(textureWidth / m_BlockSize) * uint64_t(textureHeight / m_BlockSize);
    Rect placed;
    while (!PlaceInBlock(width, height, placed))
    {
        if (uint64_t(m_BlockIndex) + 1 >= blockCount)
            return false;
        ++m_BlockIndex;
        ResetBlock();
    }
    // With blocks of 256 in a texture 1024 wide, block 5 starts at 1280: x is 1280 % 1024 = 256
    // and y is 256 * (1280 / 1024) = 256.
    const uint64_t blockStart = uint64_t(m_BlockSize) * m_BlockIndex;
    textureX = placed.x + int32_t(blockStart % textureWidth);
    textureY = placed.y + int32_t(uint64_t(m_BlockSize) * (blockStart / textureWidth));
    return true;
}
