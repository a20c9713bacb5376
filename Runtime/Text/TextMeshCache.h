// The text mesh cache: one laid-out mesh per distinct text and set of layout settings, shared by
// every caller with the same key, with the block's bounds and the cursor position of every
// character. Entries unused for more than five frames are destroyed once a frame; a font
// texture rebuild empties the cache. Main thread only; callers keep no entry pointer across a
// frame boundary or a font texture rebuild.
#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/Text/TextLayoutState.h"
#include "Runtime/Text/UTF16String.h"

#include <cstdint>

class Font;
class Mesh;

/// The anchor that matches entries of any anchor and alignment.
constexpr int kTextAnchorAny = 9;
/// The alignment that follows the anchor's column.
constexpr int kTextAlignFollowAnchor = 3;
/// The channels of a text mesh: position, colour and the first uv.
constexpr uint32_t kTextMeshChannels = 13;
/// Bytes of one text mesh vertex.
constexpr int kTextMeshVertexStride = 24;
/// Entries used this many frames before the current one or earlier are reaped.
constexpr int kTextMeshReapAge = 6;

class CachedTextMesh {
public:
    CachedTextMesh();
    ~CachedTextMesh();
    CachedTextMesh(const CachedTextMesh&) = delete;
    CachedTextMesh& operator=(const CachedTextMesh&) = delete;

    /// Where the layout origin lies when the block is placed in the rectangle by the anchor.
    Vector2f GetTextOrigin(const Rectf& rect) const;
    Vector2f GetCursorPosition(const Rectf& rect, int characterIndex) const;
    int GetCursorIndex(const Rectf& rect, Vector2f point) const;
    /// Draws the mesh with the material pass already set and marks the entry used.
    void Render(const VertexChannelBindings& channels);
    /// The entry's font, or the default font.
    Font* GetFont() const;

    Mesh* GetMesh() const { return m_Mesh; }
    const Rectf& GetBounds() const { return m_Bounds; }
    const dynamic_array<Vector2f>& GetCursorPositions() const { return m_CursorPositions; }
    int GetFontSize() const { return m_FontSize; }
    int GetFontStyle() const { return m_FontStyle; }
    int GetAnchor() const { return m_Anchor; }
    int GetAlignment() const { return m_Alignment; }
    int GetLastUsedFrame() const { return m_LastUsedFrame; }

private:
    friend CachedTextMesh* GetCachedTextMesh(const UTF16String&, Font*, int, int, float, float, float, bool, bool,
                                             ColorRGBA32, int, int);

    bool Matches(int32_t fontID, int anchor, int alignment, float wrapWidth, float tabSize, float lineSpacing,
                 const UTF16String& text, int fontSize, int fontStyle, bool richText, bool pixelCorrection,
                 ColorRGBA32 color) const;
    void Generate();
    void BuildMesh(const TextLayoutState& layout, const dynamic_array<TextVertex>& vertices);

    // Key.
    float m_WrapWidth = 0.0f;
    int m_Anchor = 0;
    int m_Alignment = 0;
    float m_LineSpacing = 1.0f;
    float m_TabSize = 0.0f;
    bool m_RichText = false;
    int32_t m_FontID = 0;
    int m_FontSize = 0;
    int m_FontStyle = 0;
    ColorRGBA32 m_Color;
    bool m_PixelCorrection = false;
    UTF16String m_Text;

    Rectf m_Bounds;
    Mesh* m_Mesh = nullptr;
    dynamic_array<Vector2f> m_CursorPositions;
    int m_LastUsedFrame = 0;
};

/// A new empty mesh hidden from saving and the hierarchy, or null when it cannot be made.
Mesh* CreateTextMeshObject();

/// The entry for the key, made and laid out on a miss. A null font means the default font;
/// anchor 9 matches any anchor and alignment; alignment 3 follows the anchor's column.
CachedTextMesh* GetCachedTextMesh(const UTF16String& text, Font* font, int anchor, int alignment, float wrapWidth,
                                  float tabSize, float lineSpacing, bool richText, bool pixelCorrection,
                                  ColorRGBA32 color, int fontSize, int fontStyle);
/// Destroys the entries not used during the last five frames; once a frame.
void ReapCachedTextMeshes();
/// Destroys every entry.
void ClearCachedTextMeshes();
/// Entries in the cache.
int GetCachedTextMeshCount();

/// Streams a mesh's vertices and triangles through the device's dynamic vertex buffer and draws
/// them; nothing is drawn when the device lends no chunk.
void DrawMeshImmediate(const Mesh& mesh, const VertexChannelBindings& channels, uint32_t channelMask, int stride);
