// TextLayoutState: the working state of one text layout. It turns a UTF-16 text set in one font
// into four vertices for every character index (degenerate quads for whitespace and markup),
// triangle index lists for up to eight materials, the cursor position and advance of every
// character, the start and height of every line and the bounds of the block. It handles rich
// text, kerning, tab stops, word wrap at a width, a height limit, line alignment and pixel
// snapping. Layout space has x to the right and y downwards from a pen at (0, 0).
// Calling order: Init, Generate (or Setup and Run), GetBounds and the arrays, Destroy.
// Main thread only; the state is private to one call.
#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Text/TextFormat.h"
#include "Runtime/Text/TextVertex.h"
#include "Runtime/Text/UTF16String.h"

class Font;

/// Materials one layout can address.
constexpr int kMaxTextMaterials = 8;
/// The most characters one layout takes, so that every vertex index fits 16 bits.
constexpr int kMaxLayoutCharacters = 16382;

enum TextAlignment { kTextAlignLeft = 0, kTextAlignCenter = 1, kTextAlignRight = 2 };

enum TextAnchor {
    kTextAnchorUpperLeft = 0,
    kTextAnchorUpperCenter,
    kTextAnchorUpperRight,
    kTextAnchorMiddleLeft,
    kTextAnchorMiddleCenter,
    kTextAnchorMiddleRight,
    kTextAnchorLowerLeft,
    kTextAnchorLowerCenter,
    kTextAnchorLowerRight
};

class TextLayoutState {
public:
    typedef dynamic_array<uint16_t> IndexList;

    TextLayoutState();
    ~TextLayoutState();
    TextLayoutState(const TextLayoutState&) = delete;
    TextLayoutState& operator=(const TextLayoutState&) = delete;

    /// Stores the inputs; a wrap width of 0 or less does not wrap. The font size 0 is the font's
    /// own size; the base size is that times the scale, rounded.
    void Init(const UTF16String& text, Font* font, ColorRGBA32 color, int fontSize, float wrapWidth,
              float heightLimit, bool richText, unsigned style, float lineSpacing, int alignment, int tabSize,
              bool pixelCorrection, float scale, dynamic_array<TextVertex>* output);
    /// Parses markup, checks materials, requests the characters, sizes the arrays; true when the
    /// default line height fits the height limit.
    bool Setup();
    /// Lays out every character; true when the whole text fitted.
    bool Run();
    /// Setup, then Run unless Setup failed and a fit is required.
    bool Generate(bool requireFit);
    /// The laid-out block: y 0, x and width by the alignment.
    Rectf GetBounds() const;
    /// Frees what the state owns (not the output).
    void Destroy();
    /// Material 0's index list uses the caller's storage as its capacity, without owning it.
    void UseIndexBuffer(uint16_t* begin, uint16_t* end);

    int GetCharacterCount() const { return m_CharacterCount; }
    int GetMaterialCount() const { return m_MaterialCount; }
    const IndexList& GetIndices(int material) const { return m_Indices[material]; }
    /// The vertices written: 4 per processed index (the used part of the output).
    size_t GetVertexCount() const { return m_CurrentVertex - m_FirstVertex; }
    const dynamic_array<Vector2f>& GetCursorPositions() const { return m_CursorPositions; }
    const dynamic_array<float>& GetCharacterWidths() const { return m_CharacterWidths; }
    const dynamic_array<int>& GetLineStarts() const { return m_LineStarts; }
    const dynamic_array<float>& GetLineHeights() const { return m_LineHeights; }
    float GetDefaultLineHeight() const { return m_DefaultLineHeight; }
    const TextFormatChanges& GetFormatChanges() const { return m_FormatChanges; }

private:
    float Snap(float value) const;
    const TextFormat& Top() const { return m_Formats.back(); }
    /// The line height of a size: the font's line spacing at it times the factor, snapped.
    float LineHeightForSize(int size) const;
    /// The height list entry of an index (the list grows to hold it).
    void SetCharacterHeight(int index, float height);
    float CharacterHeight(int index) const;
    float LargestHeight(int first, int end) const;
    void WriteDegenerateQuad();
    /// Moves the quads and cursors of the characters first..first+count-1.
    void OffsetCharacters(int first, int count, float dx, float dy);
    void AddTriangles(int characterIndex, int material);

    void ApplyFormatChanges(int& i);
    void AddSpace(int i);
    void AddTab(int i);
    bool AddLineBreak(int i);
    bool AddCharacter(int i, uint16_t character);
    void AlignLine(float width, int first, int count);
    /// The extra advance between two characters from the font's kerning table; 0 when none.
    float FindKerningPair(int previous, int current) const;
    float FirstLineShift(float lineHeight) const;

    // Inputs.
    UTF16String m_Text;
    Font* m_Font;
    int m_BaseSize;
    float m_WrapWidth;
    float m_HeightLimit;
    bool m_RichText;
    bool m_PixelCorrection;
    unsigned m_Style;
    int m_TabSize;
    float m_LineSpacingFactor;
    float m_Scale;
    int m_Alignment;
    dynamic_array<TextVertex>* m_Output;

    TextFormatChanges m_FormatChanges;
    TextFormatStack m_Formats;
    IndexList m_Indices[kMaxTextMaterials];

    int m_CharacterCount;
    int m_MaterialCount;
    size_t m_NextFormatChange;
    int m_PreviousCharacter;

    int m_LineStart;
    int m_WordStart;
    int m_RunStart;
    bool m_RunOpen;
    float m_CurrentLineHeight;
    float m_LineWidth;
    float m_WordWidth;
    float m_RunStartX;
    float m_WordStartX;
    float m_RunWidth;
    float m_WidestLine;
    float m_FirstLineShift;
    bool m_FirstLine;
    float m_DefaultLineHeight;

    Vector3f m_Pen;
    dynamic_array<Vector2f> m_CursorPositions;
    dynamic_array<float> m_CharacterWidths;
    dynamic_array<float> m_CharacterHeights;
    dynamic_array<int> m_LineStarts;
    dynamic_array<float> m_LineHeights;
    size_t m_CurrentVertex;
    size_t m_FirstVertex;
};

/// Adds (dx, dy) to the x and y of 4n vertices and of n cursor positions (either may be null).
void OffsetTextGeometry(float dx, float dy, TextVertex* vertices, Vector2f* cursorPositions, int n);

/// Where a block of the extents goes for an anchor (TextAnchor; others count as upper left) and
/// a pivot, given the free height beside it; with snap the column and row offsets are snapped.
Vector3f GetTextAnchorOffset(Vector2f extents, float freeHeight, int anchor, Vector2f pivot, bool snap);
