/*
 * Lays textures out in one atlas and copies their pixels or blocks into it. PackTextures drops
 * null and repeated slots and passes the rest to PackAtlas, which picks sizes and a copy mode,
 * then calls AtlasNode::Insert from the largest texture to the smallest, growing the atlas or
 * shrinking inputs until they fit. Only then are the rectangles written, the atlas initialised and
 * cleared, and CopyBlocks or BlitPixels run. Placement records carry sizes and leaf pointers
 * between these steps, so the node tree must live until the filling is done.
 */
#include "Runtime/Textures/TextureAtlas.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Image/BitUtility.h"
#include "Runtime/Image/ImageOperations.h"
#include "Runtime/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numeric>
#include <vector>

namespace {
/// How the atlas is filled: blitted into 32-bit pixels, or block copies into DXT1 or DXT5.
enum AtlasCopyMode { kAtlasBlit = 0, kAtlasCopyDXT1 = 1, kAtlasCopyDXT5 = 2 };

// PackAtlas raises a smaller maxSize to this: a limit of 4 becomes 8.
const int kMinAtlasSize = 8;
/// Sides below this are never halved or shrunk.
const int kMinShrinkableSide = 5;
/// Halving goes on only while the side being halved is above this.
const int kMinRepeatedHalvingSide = 9;
// Ends the search when shrinking no longer helps: inputs with a side below kMinShrinkableSide keep
// their size, so the loop might otherwise never finish.
const int kMaxShrinkRounds = 100;
const int kBlockSide = 4;
/// Block copies of further mip levels stop below these leaf sizes.
const float kMinBlockCopyLeafWidth = 8.0f;
const float kMaxStopBlockCopyLeafHeight = 7.0f;

// 5 gives 8, while 8 stays 8.
int RoundUpToBlock(int value)
{
    return (value + kBlockSide - 1) / kBlockSide * kBlockSide;
}

int AtlasFormatForMode(int mode)
{
    return mode == kAtlasCopyDXT1 ? kTexFormatDXT1 : mode == kAtlasCopyDXT5 ? kTexFormatDXT5 : kTexFormatARGB32;
}

// A partial block counts as a whole one, and the result is at least 1: 5 texels need 2 blocks.
int BlocksAcross(int size)
{
    return std::max((size + kBlockSide - 1) / kBlockSide, 1);
}

// The size an input will have in the atlas, which may be smaller than its own, and the tree node
// it was given. The node belongs to the tree in PackAtlas.
struct Placement {
    int width = 0, height = 0;
    AtlasNode* leaf = nullptr;
};

// Copies level by level from the leaf's corner, halving position and size each time. The input's
// raw data must not be null; PackAtlas checks that first.
void CopyBlocks(const Texture2D& input, Texture2D& atlas, const Placement& place)
{
    const int inputFormat = input.GetTextureFormat();
    const int atlasFormat = atlas.GetTextureFormat();
    const int blockBytes = atlasFormat == kTexFormatDXT1 ? 8 : 16;
    const int levels = std::min(input.CountDataMipmaps(), atlas.CountDataMipmaps());
    int x = int(place.leaf->x), y = int(place.leaf->y);
    int w = place.width, h = place.height;
    float leafWidth = place.leaf->width, leafHeight = place.leaf->height;
    for (int level = 0; level < levels; ++level) {
        // A level smaller than a block still occupies one whole block, hence the lower bound of 4.
        const int levelWidth = std::max(atlas.GetDataWidth() >> level, kBlockSide);
        const int levelHeight = std::max(atlas.GetDataHeight() >> level, kBlockSide);
        if (x + w > levelWidth || y + h > levelHeight)
            break;
        const uint8_t* source = input.GetRawImageData() +
                                ComputeMipLevelOffset(input.GetDataWidth(), input.GetDataHeight(), inputFormat, level);
        // Level start, plus whole block rows above, plus blocks to the left. For x = 8, y = 4 in a
        // DXT1 level 64 wide that is 1 * 16 + 2 = 18 blocks, or 144 bytes.
        uint8_t* target = atlas.GetImageData(0) +
                          ComputeMipLevelOffset(atlas.GetDataWidth(), atlas.GetDataHeight(), atlasFormat, level) +
                          (size_t(y / kBlockSide) * size_t(BlocksAcross(levelWidth)) + size_t(x / kBlockSide)) *
                              size_t(blockBytes);
        // The reverse mix does not occur: one DXT5 input is enough for PackAtlas to choose a DXT5
        // atlas.
        if (inputFormat == kTexFormatDXT1 && atlasFormat == kTexFormatDXT5)
            WidenDXT1ToDXT5(source, w, h, target, levelWidth);
        else
            BlitCompressedImage(atlasFormat, source, w, h, target, levelWidth, levelHeight - y, false);
        // Taken from the leaf size before halving, so the level just copied counts and only later
        // ones are dropped. A leaf 16 texels wide and tall enough passes at 16 and 8 and stops
        // after the copy at 4.
        const bool stop = leafWidth < kMinBlockCopyLeafWidth || leafHeight <= kMaxStopBlockCopyLeafHeight;
        x /= 2;
        y /= 2;
        leafWidth /= 2.0f;
        leafHeight /= 2.0f;
        w = std::max(w / 2, kBlockSide);
        h = std::max(h / 2, kBlockSide);
        // Blocks can only start on multiples of 4. A leaf at x = 8 goes on to x = 4, but the next
        // halving gives 2 and ends the copy.
        if (stop || x % kBlockSide != 0 || y % kBlockSide != 0)
            break;
    }
}

// Fills the leaf level by level, scaling where the source and target sizes differ. Unlike
// CopyBlocks it can work at any texel position, so sizes may halve down to 1.
void BlitPixels(const Texture2D& input, Texture2D& atlas, const Placement& place, int padding)
{
    const int levels = std::min(input.CountDataMipmaps(), atlas.CountDataMipmaps());
    int x = int(place.leaf->x), y = int(place.leaf->y);
    int w = place.width, h = place.height;
    float leafWidth = place.leaf->width, leafHeight = place.leaf->height;
    for (int level = 0; level < levels; ++level) {
        PixelImage atlasLevel;
        if (!atlas.GetImageReference(atlasLevel, 0, level))
            return;
        // Keeps the padding free on smaller levels too. With a leaf 66 wide, padding 2 and w = 64,
        // level 0 is 64 wide, but level 1 gets min(33 - 2, 32) = 31.
        const int targetWidth = std::min(std::max(int(std::floor(leafWidth)) - padding, 1), w);
        const int targetHeight = std::min(std::max(int(std::floor(leafHeight)) - padding, 1), h);
        PixelImage target = MakeSubImage(atlasLevel, x, y, targetWidth, targetHeight);
        if (!target.IsEmpty()) {
            PixelImage view;
            ImageBuffer extracted;
            const PixelImage* source = nullptr;
            if (input.GetImageReference(view, 0, level)) {
                source = &view;
            } else {
                // Without a direct view of the input's level, its image is extracted into a
                // temporary buffer of this level's size. If that fails as well, the level is
                // skipped.
                extracted.SetDimensions(w, h, kTexFormatRGBA32, true);
                if (!extracted.IsEmpty() && input.ExtractImage(extracted, 0))
                    source = &extracted;
            }
            if (source != nullptr) {
                // Inputs that PackAtlas shrank still show their own full size here, so they take
                // the bilinear path.
                const bool sameSize =
                    source->GetWidth() == target.GetWidth() && source->GetHeight() == target.GetHeight();
                BlitImage(target, *source, sameSize ? kBlitCopy : kBlitBilinear);
            }
        }
        x /= 2;
        y /= 2;
        leafWidth /= 2.0f;
        leafHeight /= 2.0f;
        w = std::max(w / 2, 1);
        h = std::max(h / 2, 1);
    }
}
}

// A split node passes the request to its children, first child first. A free leaf refuses it,
// takes it, or splits and retries. For 30 x 30 with padding 2 in an empty 64 x 64 node, the first
// split gives a 64 x 32 child, the second a 32 x 32 one, and that is taken with 2 texels spare
// each way.
AtlasNode* AtlasNode::Insert(float w, float h, float padding, bool alignTo4)
{
    if (first != nullptr) {
        if (AtlasNode* placed = first->Insert(w, h, padding, alignTo4))
            return placed;
        return second->Insert(w, h, padding, alignTo4);
    }
    if (used)
        return nullptr;
    // The half texel absorbs float rounding. Padding counts at the atlas edge too: a 64-wide input
    // with padding 2 does not fit a 64-wide leaf, as 62.5 < 64.
    if (width - padding + 0.5f < w || height - padding + 0.5f < h)
        return nullptr;
    const float spareWidth = width - w;
    const float spareHeight = height - h;
    // The leaf is taken whole when the remainder is too small to be worth splitting. With padding
    // 0 and no alignment that means an exact fit.
    if ((2.0f * padding >= spareWidth && 2.0f * padding >= spareHeight) ||
        (alignTo4 && spareWidth < float(kBlockSide) && spareHeight < float(kBlockSide))) {
        used = true;
        return this;
    }
    first.reset(new AtlasNode());
    second.reset(new AtlasNode());
    // Cutting along the axis with more spare room leaves the larger remainder in one piece.
    if (spareWidth > spareHeight) {
        // Only the second child's start is rounded: w + padding = 30 puts it at 32 when aligned.
        // As the root starts at 0, nested starts stay on multiples of 4.
        int step = int(std::floor(w + padding));
        if (alignTo4)
            step = RoundUpToBlock(step);
        *first = AtlasNode{nullptr, nullptr, x, y, w + padding, height, false};
        *second = AtlasNode{nullptr, nullptr, x + float(step), y, x + width - (x + float(step)), height, false};
    } else {
        int step = int(std::floor(h + padding));
        if (alignTo4)
            step = RoundUpToBlock(step);
        *first = AtlasNode{nullptr, nullptr, x, y, width, h + padding, false};
        *second = AtlasNode{nullptr, nullptr, x, y + float(step), width, y + height - (y + float(step)), false};
    }
    return first->Insert(w, h, padding, alignTo4);
}

// The textures must be non-null. A false return for a layout that never fits leaves rects
// untouched, but a failing InitTexture comes after they were written.
bool PackAtlas(Texture2D& atlas, int maxSize, int count, Texture2D* const* textures, Rectf* rects, int padding,
               int initFlags)
{
    maxSize = std::max(maxSize, kMinAtlasSize);
    std::vector<Placement> places(size_t(std::max(count, 0)));
    // Starts at the most compact mode and only moves away from it: to DXT5 on the first such
    // input, to blitting when blocks cannot be kept.
    int mode = kAtlasCopyDXT1;
    bool forcedBlit = false;
    bool anyMips = false, anyWithoutMips = false;
    for (int i = 0; i < count; ++i) {
        const Texture2D& input = *textures[i];
        bool shrunk = false;
        int* sides[2] = {&places[size_t(i)].width, &places[size_t(i)].height};
        *sides[0] = input.GetDataWidth();
        *sides[1] = input.GetDataHeight();
        // The sides are halved independently, so proportions can change: with maxSize 1024, 4096 x
        // 512 becomes 1024 x 512.
        for (int* side : sides) {
            if (*side > maxSize && *side >= kMinShrinkableSide) {
                int halving = *side;
                int half = halving / 2;
                while (half > maxSize && halving > kMinRepeatedHalvingSide) {
                    halving = half;
                    half /= 2;
                }
                *side = half;
                shrunk = true;
            }
        }
        const int format = input.GetTextureFormat();
        if (shrunk || (format != kTexFormatDXT1 && format != kTexFormatDXT5))
            forcedBlit = true;
        else if (mode == kAtlasCopyDXT1 && format == kTexFormatDXT5)
            mode = kAtlasCopyDXT5;
        (input.HasMipMap() ? anyMips : anyWithoutMips) = true;
    }
    // A compressed atlas does not get its mips rebuilt in PackTextures, so block copying needs
    // inputs that agree on having them.
    if (forcedBlit || (anyMips && anyWithoutMips))
        mode = kAtlasBlit;

    std::vector<int> order(places.size());
    std::iota(order.begin(), order.end(), 0);
    // Large rectangles go first, while big leaves are still free. The stable sort keeps the given
    // order for equal areas, and 64-bit products avoid overflow.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return int64_t(places[size_t(a)].width) * places[size_t(a)].height >
               int64_t(places[size_t(b)].width) * places[size_t(b)].height;
    });

    int64_t area = 0;
    for (const Placement& place : places)
        area += int64_t(place.width) * place.height;
    // First guess from the total area without padding: three 64 x 64 inputs give 12288, whose root
    // 110 rounds up to 128, and 12288 / 128 = 96 also becomes 128.
    int atlasWidth = std::min(maxSize, NextPowerOfTwo(std::max(int(std::sqrt(double(area))), 1)));
    int atlasHeight = std::min(maxSize, NextPowerOfTwo(std::max(int(area / atlasWidth), 1)));

    AtlasNode root;
    int shrinkRounds = 0;
    for (;;) {
        // A failed round leaves a partly filled tree, so the next one starts afresh. This frees
        // the old leaves, and the round that fits sets the leaf pointers anew.
        root = AtlasNode();
        root.width = float(atlasWidth);
        root.height = float(atlasHeight);
        bool fitted = true;
        for (int index : order) {
            Placement& place = places[size_t(index)];
            place.leaf = root.Insert(float(place.width), float(place.height), float(padding), mode != kAtlasBlit);
            if (place.leaf == nullptr) {
                fitted = false;
                break;
            }
        }
        if (fitted)
            break;
        if (atlasWidth == maxSize && atlasHeight == maxSize) {
            for (Placement& place : places)
                if (place.width >= kMinShrinkableSide && place.height >= kMinShrinkableSide) {
                    // Both sides shrink together to roughly keep the proportions: 100 x 60 becomes
                    // 75 x 45, then 56 x 33.
                    place.width = place.width * 3 / 4;
                    place.height = place.height * 3 / 4;
                }
            // Resized inputs no longer match their stored blocks, so they must be scaled as
            // pixels.
            mode = kAtlasBlit;
            if (++shrinkRounds >= kMaxShrinkRounds)
                return false;
        } else if (atlasWidth == maxSize) {
            atlasHeight *= 2;
        } else if (atlasHeight == maxSize || atlasWidth < atlasHeight) {
            // Growth alternates between the sides: 128 x 128, 128 x 256, 256 x 256.
            atlasWidth *= 2;
        } else {
            atlasHeight *= 2;
        }
    }

    for (int i = 0; i < count; ++i) {
        const Placement& place = places[size_t(i)];
        // The rectangle covers the placed size, not the leaf with its padding. A 32-wide input at
        // x = 64 in a 128-wide atlas gets x 0.5 and width 0.25.
        const float x0 = place.leaf->x / float(atlasWidth), y0 = place.leaf->y / float(atlasHeight);
        rects[i] = Rectf(x0, y0, (place.leaf->x + float(place.width)) / float(atlasWidth) - x0,
                         (place.leaf->y + float(place.height)) / float(atlasHeight) - y0);
    }

    const int flags = (anyMips ? kTextureCreateMipMaps : 0) | initFlags;
    if (!atlas.InitTexture(atlasWidth, atlasHeight, AtlasFormatForMode(mode), flags, 1, 0))
        return false;
    // Gaps and padding are not written by the copies below, so they are zeroed here.
    if (uint8_t* pixels = atlas.GetRawImageData())
        std::memset(pixels, 0, size_t(atlas.GetCompleteImageSize()));
    else
        return false;

    for (int i = 0; i < count; ++i) {
        const Texture2D& input = *textures[i];
        if (mode != kAtlasBlit) {
            // The error concerns this input alone: the others are still copied and the result
            // stays true.
            if (input.GetRawImageData() == nullptr) {
                ErrorStringObject(FormatString("Could not read texture data for texture '%s'. Make sure that "
                                               "Read/Write access is enabled in the texture importer advanced "
                                               "settings\n",
                                               input.GetName())
                                      .c_str(),
                                  const_cast<Texture2D*>(&input));
                continue;
            }
            CopyBlocks(input, atlas, places[size_t(i)]);
        } else {
            BlitPixels(input, atlas, places[size_t(i)], padding);
        }
    }
    return true;
}

bool PackTextures(Texture2D& atlas, int maxSize, int count, Texture2D* const* textures, Rectf* rects, int padding,
                  bool upload, bool makeNoLongerReadable)
{
    // Cutting comes before the check, so the power-of-two rule applies to the limit actually used.
    maxSize = std::min(maxSize, GetGraphicsCaps().maxTextureSize);
    if (!IsPowerOfTwo(maxSize)) {
        ErrorStringObject("The maximum atlas size must be a power of two", &atlas);
        return false;
    }
    // Slots A, null, B, A give distinct = A, B and slots = 0, -1, 1, 0.
    std::vector<Texture2D*> distinct;
    std::map<Texture2D*, int> slotOf;
    std::vector<int> slots(size_t(std::max(count, 0)), -1);
    for (int i = 0; i < count; ++i) {
        if (textures[i] == nullptr)
            continue;
        // For a texture already seen, emplace inserts nothing and returns the earlier entry, whose
        // index the slot then shares.
        auto found = slotOf.emplace(textures[i], int(distinct.size()));
        if (found.second)
            distinct.push_back(textures[i]);
        slots[size_t(i)] = found.first->second;
    }
    // Results arrive in distinct order and are spread over the caller's slots only after success.
    std::vector<Rectf> packed(distinct.size());
    const int initFlags = upload ? 0 : kTextureCreateKeepPreviousData;
    if (!PackAtlas(atlas, maxSize, int(distinct.size()), distinct.data(), packed.data(), padding, initFlags))
        return false;
    for (int i = 0; i < count; ++i)
        rects[i] = slots[size_t(i)] < 0 ? Rectf() : packed[size_t(slots[size_t(i)])];
    if (upload) {
        // Compressed atlases keep the mip blocks CopyBlocks wrote.
        if (!IsCompressedTextureFormat(atlas.GetTextureFormat()))
            atlas.RebuildMipMap();
        // Set after the mips are rebuilt and before AwakeAfterLoad, so that call already sees the
        // flag.
        if (makeNoLongerReadable)
            atlas.SetIsReadable(false);
        atlas.AwakeAfterLoad(kDefaultAwakeFromLoad);
    }
    return true;
}
