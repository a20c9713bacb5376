// Sprite batching: a run of sprite renderers drawn through the device's dynamic batching, their
// vertices transformed on the CPU into one dynamic buffer with each renderer's tint, in groups of
// at most kMaxSpriteBatchIndices indices. Main thread only.
#pragma once

#include <cstddef>

#include "Runtime/Core/Math/ColorRGBA.h"

struct BatchInstance;
struct VertexChannelBindings;
class SpriteRenderer;

enum { kMaxSpriteBatchIndices = 2048 };

/// Draws the run in groups; sprites that do not resolve draw nothing.
void DrawSpriteBatches(const BatchInstance* instances, size_t count, const VertexChannelBindings& bindings);
/// Draws one group with its totals.
void DrawSpriteBatch(const BatchInstance* first, size_t count, int indexTotal, int vertexTotal,
                     const VertexChannelBindings& bindings);
/// The tint as bytes; converted to linear first in linear colour space (alpha never).
ColorRGBA32 ConvertSpriteColor(const ColorRGBA& color);

/// The renderer's sprite counts; 0 when the sprite does not resolve or has no indices.
int GetSpriteIndexCount(const SpriteRenderer& renderer);
int GetSpriteVertexCount(const SpriteRenderer& renderer);
