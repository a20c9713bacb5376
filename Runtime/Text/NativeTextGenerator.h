// NativeTextGenerator: the native half of the scripts' text generator. It lays a text out into
// UI vertices, per-character cursor records and per-line records, placed in a rectangle by
// anchor and pivot with y up, bounded, unbounded, or searching for the font size that fits.
// Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/Text/TextVertex.h"

class Font;

/// A UI vertex is laid out as a text vertex: position, colour, uv (24 bytes).
typedef TextVertex UIVertex;

struct UICharInfo {
    Vector2f cursorPos;
    float charWidth;
};
static_assert(sizeof(UICharInfo) == 12, "a character record is 12 bytes long");

struct UILineInfo {
    int32_t startCharIdx;
    int32_t height;
};
static_assert(sizeof(UILineInfo) == 8, "a line record is 8 bytes long");

/// The overflow and fit setting of a generation.
enum TextGeneratorMode {
    kTextGeneratorBounded = 0,
    kTextGeneratorUnbounded = 1,
    kTextGeneratorShrink = 2,
    kTextGeneratorGrow = 3,
    kTextGeneratorBestFit = 4
};

/// The largest size the grow and best-fit searches try.
constexpr int kMaxTextGeneratorFitSize = 300;

class NativeTextGenerator {
public:
    NativeTextGenerator();

    /// Lays the UTF-8 text out; false (and nothing populated) without a font or when no size fits.
    /// A font size of 0 is the font's own size; the fit modes need a dynamic font.
    bool Populate(const EngineString& text, Font* font, ColorRGBA32 color, int fontSize, unsigned fontStyle,
                  bool richText, int mode, int anchor, Vector2f extents, Vector2f pivot);
    void ResizeOutput(int lineCount, int characterCount);

    bool IsPopulated() const { return m_Populated; }
    /// 0 while not populated.
    int GetVertexCount() const { return m_Populated ? m_VertexCount : 0; }
    int GetCharacterCount() const { return m_Populated ? int(m_Characters.size()) : 0; }
    int GetLineCount() const { return m_Populated ? int(m_Lines.size()) : 0; }
    const dynamic_array<UIVertex>& GetVertices() const { return m_Vertices; }
    const dynamic_array<UICharInfo>& GetCharacters() const { return m_Characters; }
    const dynamic_array<UILineInfo>& GetLines() const { return m_Lines; }
    /// The rectangle (0, 0, width, height) the text was placed in.
    Vector2f GetRectExtents() const { return m_RectExtents; }

private:
    dynamic_array<UIVertex> m_Vertices;
    dynamic_array<UICharInfo> m_Characters;
    dynamic_array<UILineInfo> m_Lines;
    bool m_Populated = false;
    Vector2f m_RectExtents;
    int m_VertexCount = 0;
};
