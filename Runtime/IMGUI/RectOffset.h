// Offsets of a rectangle's four edges in pixels: a style's border, margin, padding and overflow,
// and the record of a script's stand-alone RectOffset.
#pragma once

#include <cstdint>

struct RectOffset {
    int32_t m_Left = 0;
    int32_t m_Right = 0;
    int32_t m_Top = 0;
    int32_t m_Bottom = 0;

    int GetHorizontal() const { return m_Left + m_Right; }
    int GetVertical() const { return m_Top + m_Bottom; }
};

static_assert(sizeof(RectOffset) == 16, "a rect offset is four 32-bit integers");
