/*
 * Turns a run of sprite renderers into dynamic batches. DrawSpriteBatches adds up index and vertex
 * counts until the next sprite would pass the index limit, then hands the group and its totals to
 * DrawSpriteBatch. That function opens the device's batch, adds the sprites with their matrices
 * and tints, and places a fence at the end. Both count through the same two helpers, so the totals
 * announced to the device match what is added.
 */
#include "Runtime/Renderers/SpriteBatching.h"

#include <cmath>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexLayout.h"
#include "Runtime/Renderers/BatchRenderer.h"
#include "Runtime/Renderers/MeshDrawing.h"
#include "Runtime/Textures/Sprite.h"
#include "Runtime/Renderers/SpriteRenderer.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Textures/ActiveColorSpace.h"

namespace {

// The textures a sprite batch draws with are bound by the material; nothing here looks their
// property names up.

/// Position, colour and uv0 always; normal and tangent when the pass reads them.
const uint32_t kSpriteAlwaysChannels = kShaderChannelVertexMask | kShaderChannelColorMask | kShaderChannelTexCoord0Mask;
const uint32_t kSpriteOptionalChannels = kShaderChannelNormalMask | kShaderChannelTangentMask;

const SpriteRenderer& AsSpriteRenderer(const BatchInstance& instance)
{
    // The cast is not checked at run time, so a run may hold sprite renderers only.
    return *static_cast<const SpriteRenderer*>(instance.renderer);
}

uint8_t ToByte(float value)
{
    // Written as a negated test so that NaN, which fails the comparison, also ends at 0.
    if (!(value > 0.0f))
        return 0;
    if (value > 1.0f)
        return 255;
    // Rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, cut to 255.
    return uint8_t(value * 255.0f + 0.5f);
}

}  // namespace

int GetSpriteIndexCount(const SpriteRenderer& renderer)
{
    const Sprite* sprite = renderer.GetSprite();
    return sprite != nullptr ? int(sprite->GetRenderData().indices.size()) : 0;
}

int GetSpriteVertexCount(const SpriteRenderer& renderer)
{
    const Sprite* sprite = renderer.GetSprite();
    // Vertices without indices count as 0, because DrawSpriteBatch skips such a sprite and never
    // adds them.
    if (sprite == nullptr || sprite->GetRenderData().indices.empty())
        return 0;
    return int(sprite->GetRenderData().vertices.size());
}

ColorRGBA32 ConvertSpriteColor(const ColorRGBA& color)
{
    ColorRGBA value = color;
    if (IsActiveColorSpaceLinear())
    {
        value.r = GammaToLinearSpace(value.r);
        value.g = GammaToLinearSpace(value.g);
        value.b = GammaToLinearSpace(value.b);
    }
    return ColorRGBA32(ToByte(value.r), ToByte(value.g), ToByte(value.b), ToByte(value.a));
}

void DrawSpriteBatch(const BatchInstance* first, size_t count, int indexTotal, int vertexTotal,
                     const VertexChannelBindings& bindings)
{
    GfxDevice& device = *GetGfxDevice();
    // Only the first renderer's properties are applied, so the whole group has to share them.
    if (count > 0)
        if (MaterialPropertyList* properties = first[0].renderer->GetCustomProperties())
            ApplyMaterialPropertyList(*properties);
    uint32_t channels = (bindings.sourceMask & kSpriteOptionalChannels) | kSpriteAlwaysChannels;
    // The sprite vertex writer puts tangents only behind normals; keep the layout it writes.
    if ((channels & kShaderChannelTangentMask) != 0)
        channels |= kShaderChannelNormalMask;
    const uint32_t fence = device.NextFenceNumber();
    // A failed begin returns before the loop, so no sprite is marked with the fence of a batch
    // that was not drawn.
    if (!device.BeginDynamicBatching(bindings, channels, vertexTotal, indexTotal, kPrimitiveTriangles))
        return;
    for (size_t i = 0; i < count; ++i)
    {
        const SpriteRenderer& renderer = AsSpriteRenderer(first[i]);
        const int indexCount = GetSpriteIndexCount(renderer);
        if (indexCount == 0)
            continue;
        Sprite* sprite = renderer.GetSprite();
        sprite->SetCurrentFence(fence);
        const SpriteRenderData& data = sprite->GetRenderData();
        device.DynamicBatchSprite(first[i].matrix, data.vertices.data(), int(data.vertices.size()),
                                  data.indices.data(), indexCount, ConvertSpriteColor(renderer.GetColor()));
    }
    device.SetInverseScale(1.0f);
    device.EndDynamicBatching(0);
    device.PlaceFence();
}

void DrawSpriteBatches(const BatchInstance* instances, size_t count, const VertexChannelBindings& bindings)
{
    int indexTotal = 0;
    int vertexTotal = 0;
    size_t groupStart = 0;
    size_t i = 0;
    while (i < count)
    {
        const SpriteRenderer& renderer = AsSpriteRenderer(instances[i]);
        if (static_cast<Sprite*>(renderer.GetSprite()) == nullptr)
        {
            // The skipped instance stays inside the group's range; DrawSpriteBatch passes over it
            // because its index count is 0.
            ++i;
            continue;
        }
        const int indices = GetSpriteIndexCount(renderer);
        const int vertices = GetSpriteVertexCount(renderer);
        if (indexTotal + indices <= kMaxSpriteBatchIndices)
        {
            indexTotal += indices;
            vertexTotal += vertices;
            ++i;
        }
        else if (indexTotal == 0)
        {
            DrawSpriteBatch(instances + i, 1, indices, vertices, bindings);
            ++i;
            groupStart = i;
        }
        else
        {
            // The sprite at i is kept for the next turn, with totals back at 0. With index counts
            // 1500, 600 and 3000: 2100 passes 2048, so the first is drawn; 600 opens a new group;
            // 3000 closes that one and is then drawn by itself.
            DrawSpriteBatch(instances + groupStart, i - groupStart, indexTotal, vertexTotal, bindings);
            groupStart = i;
            indexTotal = 0;
            vertexTotal = 0;
        }
    }
    if (indexTotal != 0 && groupStart < count)
        DrawSpriteBatch(instances + groupStart, count - groupStart, indexTotal, vertexTotal, bindings);
}
