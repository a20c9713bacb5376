// The native half of a script's GUI style: per control state a background and a text colour,
// four rectangle offsets, the font and the text and layout settings; the font a style draws with,
// the built-in skin, measuring a content and drawing it. The states and the offsets lie as two
// arrays in index order, as the scripting layer addresses them. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/IMGUI/RectOffset.h"

class CachedTextMesh;
class Font;
class Object;
class Texture;
class UTF16String;
struct GUIContent;
struct GUIState;

struct GUIStyleState {
    /// Instance ID of the background Texture2D; 0 for none.
    int32_t m_Background = 0;
    ColorRGBA m_TextColor = ColorRGBA(0.0f, 0.0f, 0.0f, 1.0f);

    /// The background when it resolves to a texture, else null.
    Texture* GetBackground() const;
};

/// Where a style puts the image relative to the text.
enum GUIImagePosition { kImageLeft = 0, kImageAbove = 1, kImageOnly = 2, kTextOnly = 3 };

/// Entries of the built-in skin table; only the first is ever filled.
constexpr int kBuiltinSkinCount = 3;
/// Class ID of the script objects skins are (MonoBehaviour).
constexpr int kGUISkinClassID = 114;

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
    /// The state at a script-given index; null and an error outside 0..7.
    GUIStyleState* GetStyleStatePtr(int index);
    /// The offset at a script-given index; null and an error outside 0..3.
    RectOffset* GetRectOffsetPtr(int index);

    // Fonts.
    /// A font becomes the default GUI font; null means the built-in "Arial.ttf" (or none).
    static void SetDefaultFont(Font* font);
    static Font* GetDefaultFont();
    /// The built-in "Arial.ttf"; null (and a log line) while it is missing.
    static Font* GetBuiltinFont();
    /// The style's own font, else the default GUI font, else the built-in font.
    Font* GetCurrentFont() const;
    float GetLineHeight() const;

    // Text meshes, owned by the text mesh cache: use at once, never keep.
    static CachedTextMesh* GetTextMesh(const Rectf& rect, const GUIContent& content, Font* font, int alignment,
                                       bool wordWrap, bool richText, ColorRGBA32 color, int fontSize, int fontStyle,
                                       int imagePosition);
    CachedTextMesh* GetMeasureTextMesh(const Rectf& rect, const GUIContent& content) const;
    CachedTextMesh* GetDrawTextMesh(const Rectf& rect, const GUIContent& content, ColorRGBA32 color) const;

    // Measuring.
    Vector2f CalcSize(const GUIContent& content) const;
    float CalcHeight(const GUIContent& content, float width) const;
    void CalcMinMaxWidth(const GUIContent& content, float& minWidth, float& maxWidth) const;
    Vector2f GetCursorPixelPosition(const Rectf& rect, const GUIContent& content, int index) const;
    int GetCursorStringIndex(const Rectf& rect, const GUIContent& content, const Vector2f& point) const;

    // Drawing; the native callers draw only while repainting.
    void Draw(GUIState& state, const Rectf& position, const GUIContent& content, bool hover, bool active, bool on,
              bool keyboardFocus) const;
    /// Hover, active and focus from the GUI state; records the tooltip.
    void DrawForControl(GUIState& state, const Rectf& position, const GUIContent& content, int controlID,
                        bool on) const;
    void DrawWithTextSelection(GUIState& state, const Rectf& position, const GUIContent& content, bool hover,
                               bool active, bool on, bool keyboardFocus, bool composition, int firstIndex,
                               int lastIndex, const ColorRGBA& cursorColor, const ColorRGBA& selectionColor) const;
    void DrawCursor(GUIState& state, const Rectf& position, const GUIContent& content, int index,
                    const ColorRGBA& cursorColor) const;
    static void SetMouseTooltip(GUIState& state, const UTF16String& tooltip, const Rectf& position);
    /// Draws a text mesh at its place in the rectangle with this style's font texture.
    void DrawTextMesh(const Rectf& rect, CachedTextMesh& mesh) const;

    /// The state to draw for the flags: see the state choice of style drawing.
    const GUIStyleState& GetStyleState(const GUIState& state, bool hover, bool active, bool on,
                                       bool keyboardFocus) const;
    /// Places image and text in the padded rectangle; the total content size out.
    static void CalcContentRects(const Rectf& padded, Vector2f imageSize, Vector2f textSize, int imagePosition,
                                 int alignment, const Vector2f& contentOffset, Rectf& imageRect, Rectf& textRect,
                                 Vector2f& totalSize);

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
    int32_t m_ImagePosition = kImageLeft;
    Vector2f m_ContentOffset = Vector2f(0.0f, 0.0f);
    /// Set by the scripting layer; never serialized.
    Vector2f m_ClipOffset = Vector2f(0.0f, 0.0f);
    float m_FixedWidth = 0.0f;
    float m_FixedHeight = 0.0f;
    int32_t m_FontSize = 0;
    int32_t m_FontStyle = 0;
    bool m_StretchWidth = true;
    bool m_StretchHeight = false;

private:
    void DrawBackground(const GUIState& state, const Rectf& rect, const GUIStyleState& styleState) const;
    void DrawContent(const GUIState& state, const Rectf& rect, const GUIContent& content,
                     const GUIStyleState& styleState) const;
    void DrawCursorAndSelection(const GUIState& state, const Rectf& rect, const GUIContent& content, int first,
                                int last, const ColorRGBA& cursorColor, const ColorRGBA& selectionColor) const;
    void DrawTextComposition(const GUIState& state, const Rectf& rect, const GUIContent& content, int first,
                             int last, const GUIStyleState& styleState) const;
    /// Clip set-up of cursor, selection and composition: the padded rectangle, clipped when asked.
    Rectf BeginTextDecoration(const GUIState& state, const Rectf& rect) const;
    Rectf GetPaddedRect(const Rectf& rect) const;
};

/// The skin object in an entry of the built-in skin table (entry 0 loaded on first need); null
/// for an empty entry, and null with an error outside 0..2.
Object* GetBuiltinSkin(int index);
Object* GetDefaultSkin();
/// Forgets the default and built-in fonts and the skin table (start-up and tests).
void ResetGUIStyleGlobals();
