// Sprite batching: groups of at most 2048 indices, a big sprite drawn alone, missing sprites
// passed over, tint conversion in both colour spaces, and the written vertices, scaled sprites'
// at their scale.
#include "Runtime/Renderers/tests/RendererTestSupport.h"

#include "Runtime/Renderers/BatchRenderer.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Renderers/SpriteBatching.h"
#include "Runtime/Renderers/SpriteRenderer.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Textures/ActiveColorSpace.h"

#include <cmath>
#include <cstring>

namespace {

// These tests queue sprite renderers on a batch renderer, flush it and read back the chunks that
// the recording device kept, checking how sprites are grouped and which vertices are written. Most
// build their input with the sprite and renderer helpers and pass it to the drawing helper, which
// returns one index count per draw. The scaling test fills the batch itself because it needs each
// renderer's own matrix and transform type. Recorded chunks pile up on the device, so a test that
// draws more than once must clear them in between.
class SpriteBatchingTest : public RendererTest {
protected:
    void TearDown() override
    {
        // The tint test installs a linear colour space query; removing it here keeps that choice
        // from reaching the next test.
        SetActiveColorSpaceQuery(nullptr);
        RendererTest::TearDown();
    }
    /// A sprite of `triangles` triangles over 3 vertices (every triangle the same).
    Sprite& NewSprite(int triangles)
    {
        const SpriteVertex vertices[3] = {{Vector3f(0, 0, 0), Vector2f(0, 0)},
                                          {Vector3f(1, 0, 0), Vector2f(1, 0)},
                                          {Vector3f(0, 1, 0), Vector2f(0, 1)}};
        std::vector<uint16_t> indices;
        // The index count grows by 3 per triangle while the vertices stay at 3, so 341 triangles
        // give 1023 indices and 1000 give 3000 without any larger vertex data.
        for (int i = 0; i < triangles; ++i)
            indices.insert(indices.end(), {0, 1, 2});
        return RendererWorld::NewSprite(vertices, 3, indices.data(), int(indices.size()));
    }
    SpriteRenderer& NewSpriteRenderer(Sprite* sprite)
    {
        SpriteRenderer& renderer = Add<SpriteRenderer>(NewObject());
        // A null sprite becomes instance ID 0, which refers to no object; this is how a test gets
        // a renderer whose sprite is missing.
        renderer.SetSprite(PPtr<Sprite>(sprite != nullptr ? sprite->GetInstanceID() : 0));
        return renderer;
    }
    /// Queues the renderers as one pass and flushes; returns the index count of each draw.
    std::vector<size_t> Draw(const std::vector<SpriteRenderer*>& renderers)
    {
        BatchRenderer batch;
        VertexChannelBindings bindings;
        bindings.Bind(kShaderChannelVertex, 1);
        bindings.Bind(kShaderChannelTexCoord0, 4);
        Matrix4x4f identity;
        identity.SetIdentity();
        // All renderers go in with the same bindings, matrix and remaining arguments, so a split
        // in the result comes from the sprites themselves.
        for (SpriteRenderer* renderer : renderers)
            batch.Add(*renderer, 0, &bindings, identity, 0);
        batch.Flush();
        std::vector<size_t> sizes;
        // This reads all chunks recorded so far, not just those of this call.
        for (const RecordedChunk& chunk : m_Device->dynamic.chunks)
            sizes.push_back(chunk.indices.size());
        return sizes;
    }
};

TEST_F(SpriteBatchingTest, GroupsHoldAtMost2048Indices)
{
    // Two sprites of 1023 indices make 2046; a third of 3 would make 2049 and starts the next group.
    SpriteRenderer& a = NewSpriteRenderer(&NewSprite(341));
    SpriteRenderer& b = NewSpriteRenderer(&NewSprite(341));
    SpriteRenderer& exact = NewSpriteRenderer(&NewSprite(1));  // 2046 + 3 = 2049
    EXPECT_EQ(Draw({&a, &b, &exact}), (std::vector<size_t>{2046, 3}));

    // Without this the second result would still begin with the 2046 and 3 of the first draw.
    m_Device->dynamic.chunks.clear();
    SpriteRenderer& fill = NewSpriteRenderer(&NewSprite(341));
    SpriteRenderer& fill2 = NewSpriteRenderer(&NewSprite(341));
    // Starts with no indices and is then given two, so the total is 1023 + 1023 + 2 = 2048. Whole
    // triangles cannot reach that limit, since 2048 is not a multiple of 3.
    Sprite& twoIndicesShort = NewSprite(0);
    const SpriteVertex v[2] = {};
    const uint16_t two[2] = {0, 1};
    twoIndicesShort.SetGeometry(v, 2, two, 2);
    SpriteRenderer& last = NewSpriteRenderer(&twoIndicesShort);
    EXPECT_EQ(Draw({&fill, &fill2, &last}), (std::vector<size_t>{2048})) << "2048 exactly fit one group";
}

TEST_F(SpriteBatchingTest, BigSpriteBetweenSmallOnesIsDrawnAlone)
{
    SpriteRenderer& first = NewSpriteRenderer(&NewSprite(2));
    SpriteRenderer& big = NewSpriteRenderer(&NewSprite(1000));  // 3000 indices
    SpriteRenderer& last = NewSpriteRenderer(&NewSprite(2));
    // The two small sprites would fit one group of 12 indices, but joining them would move one
    // across the big sprite; three draws in this order show that the queue order is kept.
    EXPECT_EQ(Draw({&first, &big, &last}), (std::vector<size_t>{6, 3000, 6}));
}

TEST_F(SpriteBatchingTest, MissingSpritesArePassedOverInsideTheGroup)
{
    SpriteRenderer& a = NewSpriteRenderer(&NewSprite(1));
    SpriteRenderer& missing = NewSpriteRenderer(nullptr);
    SpriteRenderer& b = NewSpriteRenderer(&NewSprite(1));
    EXPECT_EQ(Draw({&a, &missing, &b}), (std::vector<size_t>{6}));
    const RecordedChunk& chunk = m_Device->dynamic.chunks[0];
    // Three vertices from each present sprite and none for the missing one, which does not split
    // the group either.
    EXPECT_EQ(chunk.vertexCount, 6);
    EXPECT_EQ(chunk.indices[3], 3) << "the second sprite's indices follow the first's vertices";
}

TEST_F(SpriteBatchingTest, VerticesCarryTheTintAndTheFenceIsMarked)
{
    Sprite& sprite = NewSprite(1);
    SpriteRenderer& a = NewSpriteRenderer(&sprite);
    SpriteRenderer& b = NewSpriteRenderer(&sprite);
    // Only the first renderer is tinted, yet one chunk is expected below: the colour travels in
    // the vertices, so differing tints can share a draw.
    a.SetColor(ColorRGBA(1, 0, 0, 1));
    Draw({&a, &b});
    ASSERT_EQ(m_Device->dynamic.chunks.size(), 1u);
    const RecordedChunk& chunk = m_Device->dynamic.chunks[0];
    // The bindings name only position and texture coordinate; the colour channel is expected all
    // the same.
    EXPECT_EQ(chunk.channels,
              uint32_t(kShaderChannelVertexMask | kShaderChannelColorMask | kShaderChannelTexCoord0Mask));
    const uint8_t* colour = chunk.vertices.data() + 12;  // position, then the colour
    EXPECT_EQ(colour[0], 255);
    EXPECT_EQ(colour[1], 0);
    EXPECT_TRUE(sprite.HasFence());
}

// The culling hands the batch each renderer's world matrix and transform type; a sprite scaled in
// x and y is drawn at its scale, alone and batched, while its local bounds (which colliders fit)
// stay those of the sprite.
TEST_F(SpriteBatchingTest, AScaledSpriteIsDrawnAtItsScaleAloneAndBatched)
{
    Sprite& sprite = NewSprite(1);
    const struct {
        Vector3f scale;
        size_t count;
    } cases[] = {{{2, 1, 1}, 1}, {{2, 1, 1}, 2}, {{1.5f, 1.5f, 1}, 1}, {{1.5f, 1.5f, 1}, 3}, {{2, 2, 2}, 2}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(testing::Message() << row.scale.x << " x " << row.scale.y << ", " << row.count << " sprites");
        // Each row expects exactly one chunk, so those of the row before have to go.
        m_Device->dynamic.chunks.clear();
        BatchRenderer batch;
        VertexChannelBindings bindings;
        bindings.Bind(kShaderChannelVertex, 1);
        bindings.Bind(kShaderChannelTexCoord0, 4);
        for (size_t i = 0; i < row.count; ++i)
        {
            SpriteRenderer& renderer = NewSpriteRenderer(&sprite);
            Transform& transform = *renderer.GetGameObject()->QueryComponent<Transform>();
            // Sprite i sits at y = i, which lets the positions below tell the batched sprites
            // apart.
            transform.SetLocalPosition(Vector3f(3, float(i), 0));
            transform.SetLocalScale(row.scale);
            const AABB world = renderer.GetWorldAABB();
            // An extent is half a size: the sprite is 1 wide, so a scale of 2 gives 0.5 * 2 = 1.
            EXPECT_NEAR(0.5f * row.scale.x, world.GetExtent().x, 1e-5f);
            EXPECT_NEAR(0.5f * row.scale.y, world.GetExtent().y, 1e-5f);
            AABB local;
            ASSERT_TRUE(CalculateLocalAABBFromRenderer(*renderer.GetGameObject(), local));
            EXPECT_NEAR(0.5f, local.GetExtent().x, 1e-5f);
            EXPECT_NEAR(0.5f, local.GetExtent().y, 1e-5f);
            // Taken after the position and scale are set, so that the matrix given to the batch
            // holds both.
            const TransformInfo& info = renderer.GetTransformInfo();
            batch.Add(renderer, 0, &bindings, info.worldMatrix, info.transformType);
        }
        batch.Flush();
        ASSERT_EQ(1u, m_Device->dynamic.chunks.size());
        const RecordedChunk& chunk = m_Device->dynamic.chunks[0];
        ASSERT_EQ(int(3 * row.count), chunk.vertexCount);
        // Deriving the stride from the byte count spares the test from fixing the vertex layout;
        // it relies only on the position coming first.
        const size_t stride = chunk.vertices.size() / size_t(chunk.vertexCount);
        for (size_t i = 0; i < row.count; ++i)
        {
            // The sprite's corners (0, 0), (1, 0) and (0, 1), scaled and moved.
            const Vector3f expected[3] = {
                {3, float(i), 0}, {3 + row.scale.x, float(i), 0}, {3, float(i) + row.scale.y, 0}};
            for (size_t v = 0; v < 3; ++v)
            {
                Vector3f position;
                // Sprites lie in queue order with 3 vertices each, so sprite 1, vertex 2 is vertex
                // 5 of the chunk.
                std::memcpy(&position, chunk.vertices.data() + (3 * i + v) * stride, sizeof(position));
                EXPECT_NEAR(expected[v].x, position.x, 1e-5f) << "sprite " << i << ", vertex " << v;
                EXPECT_NEAR(expected[v].y, position.y, 1e-5f) << "sprite " << i << ", vertex " << v;
            }
        }
    }
}

TEST_F(SpriteBatchingTest, TintConversionInBothColourSpaces)
{
    const ColorRGBA half(0.5f, 0.5f, 0.5f, 0.5f);
    // With no query installed the value is only scaled: 0.5 * 255 = 127.5, rounded to 128.
    ColorRGBA32 gamma = ConvertSpriteColor(half);
    EXPECT_EQ((std::vector<int>{gamma.r, gamma.g, gamma.b, gamma.a}), (std::vector<int>{128, 128, 128, 128}));
    SetActiveColorSpaceQuery([] { return int(kActiveColorSpaceLinear); });
    ColorRGBA32 linear = ConvertSpriteColor(half);
    // Gamma 0.5 is about 0.214 in linear light, and 0.214 * 255 rounds to 55. Alpha is coverage
    // rather than light and stays at 128.
    EXPECT_EQ((std::vector<int>{linear.r, linear.g, linear.b, linear.a}), (std::vector<int>{55, 55, 55, 128}));
    // Out-of-range channels clamp to 0 and 255, and NaN must come out as 0. The linear query is
    // still installed, but 0 and 1 are the same in both spaces.
    ColorRGBA32 clamped = ConvertSpriteColor(ColorRGBA(-1.0f, 2.0f, std::nanf(""), 1.0f));
    EXPECT_EQ((std::vector<int>{clamped.r, clamped.g, clamped.b, clamped.a}), (std::vector<int>{0, 255, 0, 255}));
}

TEST_F(SpriteBatchingTest, IndicesOutsideTheVerticesAreRefused)
{
    Sprite& sprite = NewSprite(1);
    const SpriteVertex v[3] = {};
    // Three vertices allow indices 0 to 2, so 3 is the first value out of range.
    const uint16_t bad[3] = {0, 1, 3};
    LogCapture log;
    EXPECT_FALSE(sprite.SetGeometry(v, 3, bad, 3));
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.GetMessages()[0], "Sprite indices must address its vertices");
    EXPECT_EQ(sprite.GetRenderData().indices.size(), 3u) << "the old geometry stays";
}

}  // namespace
