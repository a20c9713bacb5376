// The text mesh cache: sharing and reaping of entries, the warning for size overrides on bitmap
// fonts, the built mesh, cursor queries and immediate drawing through the dynamic buffer.
#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Text/tests/TextMeshTestSupport.h"

namespace {

/// Lends one chunk of its own memory (or none) and records what was released and drawn.
class CapturingDynamicVBO : public DynamicVBO {
public:
    bool GetChunk(uint32_t channelMask, int maxVertices, int maxIndices, DynamicVBORenderMode renderMode,
                  void** outVertices, void** outIndices) override
    {
        if (!grants)
            return false;
        chunkChannels = channelMask;
        mode = renderMode;
        vertices.assign(size_t(maxVertices) * 24, 0);
        indices.assign(size_t(maxIndices), 0);
        *outVertices = vertices.data();
        *outIndices = indices.data();
        return true;
    }
    void ReleaseChunk(int vertexCount, int indexCount) override
    {
        releasedVertices = vertexCount;
        releasedIndices = indexCount;
    }
    void DrawChunk(const VertexChannelBindings&) override { ++draws; }

    bool grants = true;
    uint32_t chunkChannels = 0;
    DynamicVBORenderMode mode = kDrawQuads;
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
    int releasedVertices = 0;
    int releasedIndices = 0;
    int draws = 0;
};

class DynamicBufferDevice : public RecordingGfxDevice {
public:
    DynamicVBO* GetDynamicVBO() override { return &vbo; }
    CapturingDynamicVBO vbo;
};

}  // namespace

TEST_F(TextMeshTest, EqualKeysShareOneEntryAndAnyChangedFieldMakesAnother)
{
    Font& font = MakeBitmapFont();
    CachedTextMesh* first = Lookup(&font, "ab");
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, Lookup(&font, "ab"));
    EXPECT_EQ(1, GetCachedTextMeshCount());

    EXPECT_NE(first, Lookup(&font, "ba"));
    EXPECT_NE(first, Lookup(&font, "ab", kTextAnchorMiddleCenter));
    EXPECT_NE(first, Lookup(&font, "ab", kTextAnchorUpperLeft, kTextAlignLeft, 0, 0, ColorRGBA32(1, 2, 3, 4)));
    EXPECT_EQ(4, GetCachedTextMeshCount());
    // Anchor 9 takes the first entry of the text, whatever its anchor.
    EXPECT_EQ(first, Lookup(&font, "ab", kTextAnchorAny));
}

TEST_F(TextMeshTest, AnEntryLivesWhileUsedWithinFiveFrames)
{
    Font& font = MakeBitmapFont();
    TestFrameCount() = 90;
    CachedTextMesh* entry = Lookup(&font, "ab");
    TestFrameCount() = 100;
    entry->Render(VertexChannelBindings());
    EXPECT_EQ(100, entry->GetLastUsedFrame());

    TestFrameCount() = 105;
    ReapCachedTextMeshes();
    EXPECT_EQ(1, GetCachedTextMeshCount());
    TestFrameCount() = 106;
    ReapCachedTextMeshes();
    EXPECT_EQ(0, GetCachedTextMeshCount());
}

TEST_F(TextMeshTest, ReapingKeepsTheOrderOfTheSurvivorsAndClearingEmptiesTheCache)
{
    Font& font = MakeBitmapFont();
    TestFrameCount() = 0;
    Lookup(&font, "a");
    TestFrameCount() = 3;
    CachedTextMesh* b = Lookup(&font, "b");
    Lookup(&font, "c");
    TestFrameCount() = 6;
    CachedTextMesh* d = Lookup(&font, "d");
    ReapCachedTextMeshes();
    ASSERT_EQ(3, GetCachedTextMeshCount());
    // A fresh lookup of "b" finds the old entry: it was not regenerated.
    EXPECT_EQ(b, Lookup(&font, "b"));
    EXPECT_EQ(d, Lookup(&font, "d"));
    ClearCachedTextMeshes();
    EXPECT_EQ(0, GetCachedTextMeshCount());
}

TEST_F(TextMeshTest, SizeOverridesOnABitmapFontWarnOnceAndAreDropped)
{
    Font& font = MakeBitmapFont();
    LogCapture log;
    CachedTextMesh* entry = Lookup(&font, "ab", kTextAnchorUpperLeft, kTextAlignLeft, 20, 1);
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Font size and style overrides are only supported for dynamic fonts.", log.GetMessages()[0]);
    EXPECT_EQ(0, entry->GetFontSize());
    EXPECT_EQ(0, entry->GetFontStyle());
    log.Clear();
    EXPECT_EQ(entry, Lookup(&font, "ab", kTextAnchorUpperLeft, kTextAlignLeft, 20, 1));
    EXPECT_EQ(entry, Lookup(&font, "ab"));
    EXPECT_EQ(0u, log.Count());
}

TEST_F(TextMeshTest, TheMeshHoldsTheLayoutWithItsBounds)
{
    Font& font = MakeBitmapFont();
    CachedTextMesh* entry = Lookup(&font, "ab\na", kTextAnchorUpperLeft, kTextAlignLeft, 0, 0, ColorRGBA32(9, 8, 7, 6));
    Mesh* mesh = entry->GetMesh();
    ASSERT_NE(nullptr, mesh);
    EXPECT_EQ(kHideAndDontSaveHideFlags, mesh->GetHideFlags());
    // Four vertices for each of the four characters and the closing line break.
    ASSERT_EQ(20u, mesh->GetVertexCount());
    EXPECT_EQ(kTextMeshChannels, mesh->GetAvailableChannels());
    EXPECT_EQ(uint32_t(kTextMeshVertexStride), mesh->GetVertexData().GetVertexSize());
    EXPECT_FLOAT_EQ(kBitmapGlyphQuad.x, mesh->GetVertexBegin()[0].x);
    EXPECT_FLOAT_EQ(-kBitmapGlyphQuad.y, mesh->GetVertexBegin()[0].y);
    EXPECT_EQ(ColorRGBA32(9, 8, 7, 6), mesh->GetColorBegin()[0]);
    EXPECT_FLOAT_EQ(0.25f, mesh->GetUvBegin(0)[0].x);

    // Three glyphs of two triangles; the line break and closing index draw nothing.
    ASSERT_EQ(1, mesh->GetSubMeshCount());
    EXPECT_EQ(18u, mesh->GetTotalIndexCount());
    EXPECT_EQ(0u, mesh->GetSubMesh(0).firstVertex);
    EXPECT_EQ(16u, mesh->GetSubMesh(0).vertexCount);

    EXPECT_FLOAT_EQ(11.0f, entry->GetBounds().width);
    EXPECT_FLOAT_EQ(2.0f * kBitmapLineHeight, entry->GetBounds().height);
    const AABB& box = mesh->GetBounds();
    EXPECT_FLOAT_EQ(5.5f, box.GetCenter().x);
    EXPECT_FLOAT_EQ(kBitmapLineHeight, box.GetCenter().y);
    EXPECT_FLOAT_EQ(5.5f, box.GetExtent().x);
    EXPECT_EQ(5u, entry->GetCursorPositions().size());
}

TEST_F(TextMeshTest, ALongTextTakesItsIndexStorageFromTheHeap)
{
    Font& font = MakeBitmapFont();
    // 200 glyphs need 2400 bytes of indices, more than the stack block.
    const std::string text(200, 'a');
    CachedTextMesh* entry = Lookup(&font, text.c_str());
    ASSERT_NE(nullptr, entry->GetMesh());
    EXPECT_EQ(1200u, entry->GetMesh()->GetTotalIndexCount());
    EXPECT_FLOAT_EQ(1000.0f, entry->GetBounds().width);
}

TEST_F(TextMeshTest, AlignmentThreeFollowsTheAnchorsColumn)
{
    Font& font = MakeBitmapFont();
    const struct {
        int anchor;
        int alignment;
    } cases[] = {{kTextAnchorUpperLeft, kTextAlignLeft},    {kTextAnchorMiddleCenter, kTextAlignCenter},
                 {kTextAnchorMiddleRight, kTextAlignRight}, {kTextAnchorLowerLeft, kTextAlignLeft},
                 {kTextAnchorLowerCenter, kTextAlignCenter}, {kTextAnchorUpperRight, kTextAlignRight}};
    for (const auto& c : cases)
    {
        CachedTextMesh* entry = Lookup(&font, "ab", c.anchor, kTextAlignFollowAnchor);
        EXPECT_EQ(c.alignment, entry->GetAlignment()) << "anchor " << c.anchor;
        EXPECT_EQ(entry, Lookup(&font, "ab", c.anchor, c.alignment));
    }
    // Right-aligned: the block lies left of the origin.
    CachedTextMesh* right = Lookup(&font, "ab", kTextAnchorMiddleRight, kTextAlignFollowAnchor);
    EXPECT_FLOAT_EQ(-11.0f, right->GetBounds().x);
}

TEST_F(TextMeshTest, TheOriginFollowsTheAnchorInTheRectangle)
{
    Font& font = MakeBitmapFont();
    const Rectf rect(10.0f, 20.0f, 100.0f, 50.0f);
    const float th = kBitmapLineHeight;
    const struct {
        int anchor;
        float x, y;
    } cases[] = {{kTextAnchorUpperLeft, 10.0f, 20.0f},
                 {kTextAnchorUpperCenter, 60.0f, 20.0f},
                 {kTextAnchorMiddleRight, 110.0f, (20.0f + 70.0f - th) * 0.5f},
                 {kTextAnchorLowerCenter, 60.0f, 70.0f - th}};
    for (const auto& c : cases)
    {
        const Vector2f origin = Lookup(&font, "a", c.anchor)->GetTextOrigin(rect);
        EXPECT_FLOAT_EQ(c.x, origin.x) << "anchor " << c.anchor;
        EXPECT_FLOAT_EQ(c.y, origin.y) << "anchor " << c.anchor;
    }
    // Pixel correction snaps the origin.
    CachedTextMesh* snapped = GetCachedTextMesh(UTF16String("a"), &font, kTextAnchorUpperCenter, kTextAlignCenter, 0.0f,
                                                16.0f, 1.0f, false, true, ColorRGBA32(), 0, 0);
    EXPECT_FLOAT_EQ(11.0f, snapped->GetTextOrigin(Rectf(0.5f, 0.0f, 20.0f, 10.0f)).x);
}

TEST_F(TextMeshTest, CursorPositionsAreLimitedToTheText)
{
    Font& font = MakeBitmapFont();
    CachedTextMesh* entry = Lookup(&font, "ab");
    const Rectf rect(100.0f, 200.0f, 50.0f, 50.0f);
    const Vector2f first = entry->GetCursorPosition(rect, 0);
    EXPECT_FLOAT_EQ(100.0f, first.x);
    EXPECT_FLOAT_EQ(first.x, entry->GetCursorPosition(rect, -1).x);
    EXPECT_FLOAT_EQ(111.0f, entry->GetCursorPosition(rect, 2).x);
    EXPECT_FLOAT_EQ(111.0f, entry->GetCursorPosition(rect, 50).x);
}

TEST_F(TextMeshTest, CursorIndexFindsTheNearestCharacterOfTheLineUnderThePoint)
{
    Font& font = MakeBitmapFont();
    // Line 0: "ab" (indices 0-2, "b" ends at 11); line 1 "ab" from index 3, 12 lower.
    CachedTextMesh* entry = Lookup(&font, "ab\nab");
    const Rectf rect(0.0f, 0.0f, 100.0f, 100.0f);
    const struct {
        float x, y;
        int index;
    } cases[] = {
        {-20.0f, 5.0f, 0},   // left of the first line
        {2.0f, 5.0f, 0},     // in the left half of "a"
        {3.0f, 5.0f, 1},     // in the right half of "a"
        {-5.0f, 17.0f, 3},   // left of the second line: its first index
        {9.0f, 17.0f, 5},    // the right half of the second "b"
        {50.0f, 17.0f, 5},   // right of the second line
        {50.0f, 60.0f, 5},   // far below the last line: the last index
        {5.0f, -30.0f, 0},   // above the first line
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.index, entry->GetCursorIndex(rect, Vector2f(c.x, c.y))) << c.x << ", " << c.y;
}

TEST_F(TextMeshTest, RenderStreamsTheMeshThroughTheDynamicBuffer)
{
    Font& font = MakeBitmapFont();
    DynamicBufferDevice& device = *new DynamicBufferDevice();
    SetGfxDevice(&device);
    CachedTextMesh* entry = Lookup(&font, "ab");
    TestFrameCount() = 7;
    entry->Render(VertexChannelBindings());
    const Mesh& mesh = *entry->GetMesh();
    EXPECT_EQ(1, device.vbo.draws);
    EXPECT_EQ(kTextMeshChannels, device.vbo.chunkChannels);
    EXPECT_EQ(kDrawIndexedTriangles, device.vbo.mode);
    EXPECT_EQ(int(mesh.GetVertexCount()), device.vbo.releasedVertices);
    EXPECT_EQ(12, device.vbo.releasedIndices);
    EXPECT_EQ(0, std::memcmp(device.vbo.vertices.data(), mesh.GetVertexData().GetDataPtr(),
                             size_t(mesh.GetVertexCount()) * kTextMeshVertexStride));
    EXPECT_EQ(0, std::memcmp(device.vbo.indices.data(), mesh.GetIndexBuffer().data(), 24));
    EXPECT_EQ(7, entry->GetLastUsedFrame());

    // No chunk: nothing drawn, the entry still counts as used.
    device.vbo.grants = false;
    TestFrameCount() = 8;
    entry->Render(VertexChannelBindings());
    EXPECT_EQ(1, device.vbo.draws);
    EXPECT_EQ(8, entry->GetLastUsedFrame());
    SetGfxDevice(nullptr);  // deletes the device
}
