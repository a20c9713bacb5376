// The text mesh cache: a linear list of laid-out text meshes compared field by field.
#include "Runtime/Text/TextMeshCache.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/HideFlags.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FontServices.h"

namespace {

const char* const kSizeOverrideWarning = "Font size and style overrides are only supported for dynamic fonts.";
/// Index storage up to this many bytes comes from the stack.
constexpr size_t kStackIndexBytes = 1984;
constexpr int kIndicesPerCharacter = 6;
constexpr int kVerticesPerCharacter = 4;
constexpr int kIndexStorageAlignment = 16;
constexpr float kNoHeightLimit = FLT_MAX;
/// Beyond any cursor position: the side of a line's last and first character that has no neighbour.
constexpr float kNoNeighbourX = 10000.0f;

// Built on first use, so it does not depend on the construction order of static objects. It holds
// owning pointers: an entry keeps its address while the list grows.
dynamic_array<CachedTextMesh*>& Cache()
{
    static dynamic_array<CachedTextMesh*> cache(kMemDynamicArray);
    return cache;
}

Font* ResolveFont(int32_t instanceID)
{
    Font* font = PPtr<Font>(instanceID);
    return font != nullptr ? font : GetBuiltinFont();
}

float SnapIf(bool snap, float value)
{
    // Halves go up: 2.5 gives 3 and -2.5 gives -2.
    return snap ? std::floor(value + 0.5f) : value;
}

/// The column of an anchor: 0 left, 1 centre, 2 right.
int AnchorColumn(int anchor)
{
    return anchor % 3;
}

void DestroyEntry(CachedTextMesh* entry)
{
    ORVEL_DELETE(entry, kMemDefault);
}

}  // namespace

Mesh* CreateTextMeshObject()
{
    Object* object = Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    Mesh* mesh = static_cast<Mesh*>(object);
    mesh->Reset();
    mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    mesh->SetHideFlags(kHideAndDontSaveHideFlags);
    return mesh;
}

CachedTextMesh::CachedTextMesh() : m_CursorPositions(kMemDynamicArray) {}

CachedTextMesh::~CachedTextMesh()
{
    if (m_Mesh != nullptr)
        DestroySingleObject(m_Mesh);
}

// Floats are compared exactly. The text's bytes come after the length check, so memcmp reads two
// buffers of equal length.
bool CachedTextMesh::Matches(int32_t fontID, int anchor, int alignment, float wrapWidth, float tabSize,
                             float lineSpacing, const UTF16String& text, int fontSize, int fontStyle, bool richText,
                             bool pixelCorrection, ColorRGBA32 color) const
{
    if (m_FontID != fontID)
        return false;
    // The wildcard anchor accepts an entry of whatever anchor and alignment.
    if (anchor != kTextAnchorAny && (m_Anchor != anchor || m_Alignment != alignment))
        return false;
    if (m_WrapWidth != wrapWidth || m_TabSize != tabSize || m_LineSpacing != lineSpacing)
        return false;
    if (m_Text.GetLength() != text.GetLength())
        return false;
    if (text.GetLength() > 0 &&
        std::memcmp(m_Text.GetText(), text.GetText(), size_t(text.GetLength()) * sizeof(uint16_t)) != 0)
        return false;
    return m_FontSize == fontSize && m_FontStyle == fontStyle && m_RichText == richText &&
           m_PixelCorrection == pixelCorrection && m_Color == color;
}

// Returns an entry the cache owns; the pointer holds until ReapCachedTextMeshes or
// ClearCachedTextMeshes destroys the entry. Inputs are normalised before the search because an
// entry stores, and is compared by, the normalised values.
CachedTextMesh* GetCachedTextMesh(const UTF16String& text, Font* font, int anchor, int alignment, float wrapWidth,
                                  float tabSize, float lineSpacing, bool richText, bool pixelCorrection,
                                  ColorRGBA32 color, int fontSize, int fontStyle)
{
    if (font == nullptr)
        font = GetBuiltinFont();
    bool warnSizeOverride = false;
    if (font != nullptr && !font->IsDynamic())
    {
        // Clearing the overrides lets requests that differ only in them share one entry when the
        // font is not dynamic.
        warnSizeOverride = fontSize != 0 || fontStyle != 0;
        fontSize = 0;
        fontStyle = 0;
    }
    // The alignment values equal the anchor columns: anchor 5, middle right, gives 5 % 3 = 2,
    // right alignment.
    if (alignment == kTextAlignFollowAnchor && anchor != kTextAnchorAny)
        alignment = AnchorColumn(anchor);
    const int32_t fontID = font != nullptr ? font->GetInstanceID() : 0;

    dynamic_array<CachedTextMesh*>& cache = Cache();
    for (CachedTextMesh* entry : cache)
    {
        if (entry->Matches(fontID, anchor, alignment, wrapWidth, tabSize, lineSpacing, text, fontSize, fontStyle,
                           richText, pixelCorrection, color))
        {
            entry->m_LastUsedFrame = GetFontFrameCount();
            return entry;
        }
    }

    // Only a miss gets here, so a text requested again and again warns once for as long as its
    // entry lives.
    if (warnSizeOverride)
        WarningString(kSizeOverrideWarning);
    CachedTextMesh* entry = ORVEL_NEW(CachedTextMesh, kMemDefault)();
    if (entry == nullptr)
        return nullptr;
    entry->m_WrapWidth = wrapWidth;
    entry->m_Anchor = anchor == kTextAnchorAny ? kTextAnchorUpperLeft : anchor;
    entry->m_Alignment = alignment == kTextAlignFollowAnchor ? kTextAlignLeft : alignment;
    entry->m_LineSpacing = lineSpacing;
    entry->m_TabSize = tabSize;
    entry->m_RichText = richText;
    entry->m_FontID = fontID;
    entry->m_FontSize = fontSize;
    entry->m_FontStyle = fontStyle;
    entry->m_Color = color;
    entry->m_PixelCorrection = pixelCorrection;
    entry->m_Text = text;
    entry->m_LastUsedFrame = GetFontFrameCount();
    // An entry that could not be generated is cached as well, without a mesh, so callers have to
    // check GetMesh.
    entry->Generate();
    cache.push_back(entry);
    return entry;
}

// Setup and Run are called separately because the index storage can only be sized between them:
// Setup determines the character count, Run writes the indices.
void CachedTextMesh::Generate()
{
    Font* font = GetFont();
    if (font == nullptr)
    {
        ErrorString("The text mesh has no font: neither the text's own nor the built-in one exists");
        return;
    }
    dynamic_array<TextVertex> vertices(kMemTempAlloc);
    TextLayoutState layout;
    layout.Init(m_Text, font, m_Color, m_FontSize, m_WrapWidth, kNoHeightLimit, m_RichText, unsigned(m_FontStyle),
                m_LineSpacing, m_Alignment, int(m_TabSize), m_PixelCorrection, 1.0f, &vertices);
    // The result can be ignored: it tells whether a line fits the height limit, and the limit is
    // FLT_MAX.
    layout.Setup();

    const size_t indexCount = size_t(kIndicesPerCharacter) * size_t(layout.GetCharacterCount());
    // Rounded up to a multiple of 16. 165 characters need 990 indices or 1980 bytes, rounded to
    // 1984, and just fit the stack array; 166 need 1992, rounded to 2000, and are allocated.
    const size_t indexBytes = (indexCount * sizeof(uint16_t) + 15) & ~size_t(15);
    alignas(kIndexStorageAlignment) uint16_t stackIndices[kStackIndexBytes / sizeof(uint16_t)];
    uint16_t* indices = stackIndices;
    if (indexBytes > kStackIndexBytes)
        indices = static_cast<uint16_t*>(
            AllocateMemory(indexBytes, kIndexStorageAlignment, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__));
    if (indices != nullptr)
        layout.UseIndexBuffer(indices, indices + indexCount);

    layout.Run();
    // BuildMesh reads m_Bounds, so the bounds come first.
    m_Bounds = layout.GetBounds();
    BuildMesh(layout, vertices);

    // Material 0's index list still points into the storage, so the layout lets go of it before
    // the memory is freed.
    layout.Destroy();
    if (indices != stackIndices)
        FreeMemory(indices, kMemTempAlloc);
}

void CachedTextMesh::BuildMesh(const TextLayoutState& layout, const dynamic_array<TextVertex>& vertices)
{
    if (m_Mesh != nullptr)
    {
        m_Mesh->Clear(false);
    }
    else
    {
        m_Mesh = CreateTextMeshObject();
        if (m_Mesh == nullptr)
            return;
        // Rebuilt meshes are streamed: the buffer is created for dynamic use.
        m_Mesh->MarkDynamic();
    }

    // One quad more than there are characters: 10 characters give 44 vertices. At the layout's
    // limit of 16382 characters that is 65532, still within 16-bit indices.
    const uint32_t vertexCount = uint32_t(kVerticesPerCharacter * (layout.GetCharacterCount() + 1));
    const uint32_t written = uint32_t(std::min<size_t>(layout.GetVertexCount(), vertices.size()));
    m_Mesh->ResizeVertices(vertexCount, kTextMeshChannels);
    StrideIterator<Vector3f> positions = m_Mesh->GetVertexBegin();
    StrideIterator<ColorRGBA32> colors = m_Mesh->GetColorBegin();
    StrideIterator<Vector2f> uvs = m_Mesh->GetUvBegin(0);
    for (uint32_t i = 0; i < vertexCount; ++i)
    {
        // Vertices the layout did not write collapse at the origin, so they cover no area and the
        // buffer holds no undefined values.
        const TextVertex vertex = i < written ? vertices[i] : TextVertex{Vector3f(0.0f, 0.0f, 0.0f), m_Color,
                                                                         Vector2f(0.0f, 0.0f)};
        positions[i] = vertex.position;
        colors[i] = vertex.color;
        uvs[i] = vertex.uv;
    }

    const int materials = std::max(layout.GetMaterialCount(), 1);
    m_Mesh->SetSubMeshCount(uint32_t(materials));
    for (int m = 0; m < layout.GetMaterialCount(); ++m)
    {
        const TextLayoutState::IndexList& indices = layout.GetIndices(m);
        // An unused material keeps its empty submesh, so that submesh m stays material m.
        if (indices.empty())
            continue;
        m_Mesh->ReplaceSubMeshIndices(m, uint32_t(indices.size()), indices.data(), nullptr, kPrimitiveTriangles);
        m_Mesh->RecalculateSubMeshVertexRange(m);
    }

    // The box starts as a point at the origin and grows to two opposite corners of the block, so
    // it contains the origin even when the block lies beside it.
    MinMaxAABB box(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    box.Encapsulate(Vector3f(m_Bounds.x, m_Bounds.y, 0.0f));
    box.Encapsulate(Vector3f(m_Bounds.x + m_Bounds.width, m_Bounds.y + m_Bounds.height, 0.0f));
    m_Mesh->SetBounds(AABB(box.GetCenter(), box.GetExtent()));
    m_Mesh->SetChannelsDirty(kTextMeshChannels, true);

    const dynamic_array<Vector2f>& cursors = layout.GetCursorPositions();
    // The extra cursor is the position behind the last character; the count is cut to what the
    // layout recorded.
    const size_t cursorCount = std::min(cursors.size(), size_t(layout.GetCharacterCount()) + 1);
    m_CursorPositions.assign(cursors.begin(), cursors.begin() + cursorCount);
}

Font* CachedTextMesh::GetFont() const
{
    return ResolveFont(m_FontID);
}

// x is the rectangle's left edge, middle or right edge, with the text's width left out; y does
// subtract the text's height. In a rectangle at y 10 and 100 high, a text 20 high starts at 10, 50
// or 90 for the upper, middle and lower rows. An anchor out of range gives (0, 0).
Vector2f CachedTextMesh::GetTextOrigin(const Rectf& rect) const
{
    if (m_Anchor < kTextAnchorUpperLeft || m_Anchor > kTextAnchorLowerRight)
        return Vector2f(0.0f, 0.0f);
    const float textHeight = m_Bounds.height;
    const int column = m_Anchor % 3;
    const int row = m_Anchor / 3;
    float x = rect.x;
    if (column == 1)
        x = rect.x + rect.width * 0.5f;
    else if (column == 2)
        x = rect.x + rect.width;
    float y = rect.y;
    if (row == 1)
        y = (rect.y + (rect.y + rect.height) - textHeight) * 0.5f;
    else if (row == 2)
        y = rect.y + rect.height - textHeight;
    return Vector2f(SnapIf(m_PixelCorrection, x), SnapIf(m_PixelCorrection, y));
}

Vector2f CachedTextMesh::GetCursorPosition(const Rectf& rect, int characterIndex) const
{
    const Vector2f origin = GetTextOrigin(rect);
    if (m_CursorPositions.empty())
        return origin;
    const int last = int(m_CursorPositions.size()) - 1;
    // Clamped: -1 gives the first cursor, an index past the end the last.
    const int index = std::min(std::max(characterIndex, 0), last);
    const Vector2f& cursor = m_CursorPositions[size_t(index)];
    return Vector2f(origin.x + cursor.x, origin.y + cursor.y);
}

// Binary search for the cursor nearest to a point. It relies on the cursors being ordered by line
// and, within a line, by x, and takes a cursor's y as the top of its line.
int CachedTextMesh::GetCursorIndex(const Rectf& rect, Vector2f point) const
{
    const Vector2f origin = GetTextOrigin(rect);
    const float dx = point.x - origin.x;
    const float dy = point.y - origin.y;
    Font* font = GetFont();
    const float lineHeight = SnapIf(m_PixelCorrection, font != nullptr ? font->GetLineSpacing(m_FontSize) : 0.0f);

    const int n = int(m_CursorPositions.size());
    int lo = 0;
    int hi = n - 1;
    while (lo <= hi)
    {
        const int mid = (lo + hi) >> 1;
        const Vector2f& c = m_CursorPositions[size_t(mid)];
        // The line is settled first. With a line height of 20 and dy 25, a cursor at y 0 lies too
        // high (0 <= 5), one at 40 too low, and one at 20 is on the line.
        if (c.y <= dy - lineHeight)
        {
            lo = mid + 1;
        }
        else if (c.y > dy)
        {
            hi = mid - 1;
        }
        else
        {
            const Vector2f& next = m_CursorPositions[size_t(mid + 1 < n ? mid + 1 : mid)];
            const Vector2f& previous = m_CursorPositions[size_t(mid > 0 ? mid - 1 : 0)];
            // Neighbours on another line do not count; the far value replaces them, so the first
            // and last cursors of a line also take the points outside it.
            const float nextX = next.y == c.y ? next.x : kNoNeighbourX;
            const float previousX = previous.y == c.y ? previous.x : -kNoNeighbourX;
            // A cursor owns the stretch between the midpoints to its neighbours. With cursors at
            // 0, 10 and 30, dx 4 picks the first and dx 6 the second, whose stretch is 5 to 20.
            if ((c.x + nextX) * 0.5f < dx)
                lo = mid + 1;
            else if ((c.x + previousX) * 0.5f > dx)
                hi = mid - 1;
            else
                return mid;
        }
    }
    // No cursor matched, and hi is the one before the gap. A point below the text gives the last
    // cursor; a hi of -1, from a point above the text or an empty list, becomes 0.
    return std::max(hi, 0);
}

void CachedTextMesh::Render(const VertexChannelBindings& channels)
{
    if (m_Mesh != nullptr)
        DrawMeshImmediate(*m_Mesh, channels, kTextMeshChannels, kTextMeshVertexStride);
    m_LastUsedFrame = GetFontFrameCount();
}

void ReapCachedTextMeshes()
{
    dynamic_array<CachedTextMesh*>& cache = Cache();
    const int frame = GetFontFrameCount();
    // Backwards, so that erase only shifts entries already visited.
    for (size_t i = cache.size(); i-- > 0;)
    {
        if (frame - cache[i]->GetLastUsedFrame() >= kTextMeshReapAge)
        {
            DestroyEntry(cache[i]);
            cache.erase(cache.begin() + i);
        }
    }
}

// Pointers from GetCachedTextMesh are invalid afterwards. The meshes of text components are copies
// and stay.
void ClearCachedTextMeshes()
{
    dynamic_array<CachedTextMesh*>& cache = Cache();
    for (size_t i = cache.size(); i-- > 0;)
        DestroyEntry(cache[i]);
    cache.clear();
}

int GetCachedTextMeshCount()
{
    return int(Cache().size());
}

// Copies the whole mesh into the device's dynamic buffer and draws it as one triangle list,
// without regard to submeshes. No material is set here; that is left to the caller.
void DrawMeshImmediate(const Mesh& mesh, const VertexChannelBindings& channels, uint32_t channelMask, int stride)
{
    GfxDevice* device = GetGfxDevice();
    DynamicVBO* vbo = device != nullptr ? device->GetDynamicVBO() : nullptr;
    if (vbo == nullptr)
        return;
    const int vertexCount = int(mesh.GetVertexCount());
    const int indexCount = int(mesh.GetTotalIndexCount());
    const uint8_t* vertexData = mesh.GetVertexData().GetDataPtr();
    if (vertexCount == 0 || indexCount == 0 || vertexData == nullptr)
        return;
    // The vertices are copied as one block, which is only right when the mesh's vertex size is
    // exactly the stride asked for.
    if (int(mesh.GetVertexData().GetVertexSize()) != stride)
    {
        ErrorString("DrawMeshImmediate: the mesh's vertex layout does not have the stride asked for");
        return;
    }
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!vbo->GetChunk(channelMask, vertexCount, indexCount, kDrawIndexedTriangles, &vertices, &indices))
        return;
    std::memcpy(vertices, vertexData, size_t(vertexCount) * size_t(stride));
    std::memcpy(indices, mesh.GetIndexBuffer().data(), size_t(indexCount) * sizeof(uint16_t));
    vbo->ReleaseChunk(vertexCount, indexCount);
    vbo->DrawChunk(channels);
}
