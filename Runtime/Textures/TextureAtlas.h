// Texture atlas packing: many 2D textures packed into one, each answered with the normalised
// rectangle it occupies. Rectangles are placed with a binary split tree; the atlas grows in
// powers of two up to a maximum and the inputs shrink when even that is too small. When every
// input is block-compressed alike the blocks are copied as they are (inputs placed on 4-texel
// boundaries); otherwise pixels are blitted, scaled where sizes differ, into a 32-bit atlas.
// Main thread only.
#pragma once

#include "Runtime/Core/Math/Rectf.h"

#include <memory>

class Texture2D;

/// A node of the rectangle tree: a leaf until split into two children.
struct AtlasNode {
    std::unique_ptr<AtlasNode> first;
    std::unique_ptr<AtlasNode> second;
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    bool used = false;

    /// The leaf that takes a w x h rectangle (with padding) below this node, or null. With
    /// alignTo4 the splits fall on multiples of 4.
    AtlasNode* Insert(float w, float h, float padding, bool alignTo4);
};

/// Packs the textures into the atlas and writes one rectangle per slot: null slots get
/// (0, 0, 0, 0) and a texture given twice is packed once. maxSize is cut to the device's maximum
/// texture size and must then be a power of two. With upload the atlas rebuilds its mips (when
/// uncompressed), becomes unreadable when asked and is uploaded. False when packing failed.
bool PackTextures(Texture2D& atlas, int maxSize, int count, Texture2D* const* textures, Rectf* rects, int padding,
                  bool upload, bool makeNoLongerReadable);
/// The packing of distinct non-null textures; initFlags go to the atlas's InitTexture.
bool PackAtlas(Texture2D& atlas, int maxSize, int count, Texture2D* const* textures, Rectf* rects, int padding,
               int initFlags);
