// The native half of a script's GUI style: per control state a background and a text colour,
// four rectangle offsets, the font and the text and layout settings. Plain data; the states and
// the offsets lie as two arrays in index order, as the scripting layer addresses them.
#pragma once

#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/IMGUI/RectOffset.h"

struct GUIStyleState {
    /// Instance ID of the background Texture2D; 0 for none.
    int32_t m_Background = 0;
    ColorRGBA m_TextColor = ColorRGBA(0.0f, 0.0f, 0.0f, 1.0f);
};

class GUIStyle {
public:
    enum { kStateCount = 8, kOffsetCount = 4 };
    enum StateIndex { kNormal, kHover, kActive, kFocused, kOnNormal, kOnHover, kOnActive, kOnFocused };
    enum OffsetIndex { kBorder, kMargin, kPadding, kOverflow };

    GUIStyle() = default;

    GUIStyleState& GetState(int index) { return m_States[index]; }
    const GUIStyleState& GetState(int index) const { return m_States[index]; }
    RectOffset& GetOffset(int index) { return m_Offsets[index]; }
    const RectOffset& GetOffset(int index) const { return m_Offsets[index]; }

    EngineString m_Name;
    /// Normal, hover, active, focused, then the same four when on.
    GUIStyleState m_States[kStateCount];
    /// Border, margin, padding, overflow.
    RectOffset m_Offsets[kOffsetCount];
    /// Instance ID of the style's own Font; 0 for none.
    int32_t m_Font = 0;
    int32_t m_Alignment = 0;
    bool m_WordWrap = false;
    bool m_RichText = true;
    int32_t m_TextClipping = 0;
    int32_t m_ImagePosition = 0;
    Vector2f m_ContentOffset = Vector2f(0.0f, 0.0f);
    /// Set by the scripting layer; never serialized.
    Vector2f m_ClipOffset = Vector2f(0.0f, 0.0f);
    float m_FixedWidth = 0.0f;
    float m_FixedHeight = 0.0f;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    bool m_StretchWidth = true;
    bool m_StretchHeight = false;
};
