// The kit's linker and engine. Outputs render as 32-bit RGBA, DXT1, DXT5, ETC1 or 4-bit PVRTC.
// Linked data layout (little-endian words):
//     "OSBL", version 1, input count, output count
//     input:  UID, type, minimum, maximum, 4 default values, constant flag, 4 constant values,
//             identifier length, identifier bytes padded to 4
//     output: UID, type, format code, mip count, remap flag,
//             4 byte sources: generator, colour input A UID, colour input B UID, channel, first, second
#include "Platform/Substance/SubstanceKit.h"

#include "Platform/Substance/SubstancePackage.h"
#include "Platform/Substance/SubstanceWords.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

namespace {
// Merges parsed packages into one binary block on the linker side, then loads that block on the
// engine side and renders its outputs to pixels on the CPU. A linker handle gathers inputs and
// outputs over one or more pushes, renames UIDs that clash, derives formatted outputs and writes
// the chosen ones in a link. The engine parses the block into the same output structures, so
// writer and reader must agree word for word. Rendering computes RGBA values from the current
// inputs and packs them by format. Atomic counters shared by the process follow contexts, handles,
// pushes and links.
const char kLinkedMagic[4] = {'O', 'S', 'B', 'L'};
const uint32_t kLinkedVersion = 1;
/// Renamed UIDs are taken from here upwards.
const uint32_t kFirstRenamedUID = 0x40000000;
// The smallest size of an input, with an empty identifier: 2 words for UID and type, 2 for the
// range, 4 defaults, the flag, 4 constants and the identifier length make 14.
const size_t kLinkedInputWords = 14;
// Five leading words and four sources of six words each make 29 words; a field added to ByteSource
// or to the output has to be counted here too.
const size_t kLinkedOutputWords = 5 + 4 * 6;
const int kPVRTCBlockBytes = 8;

// The context and handle counters rise on init and fall on release, so they give the number alive.
// Pushes and links only grow until they are reset.
std::atomic<int> s_LinkerContexts(0), s_LinkerHandles(0), s_Pushes(0), s_Links(0), s_EngineContexts(0),
    s_EngineHandles(0);
std::atomic<bool> s_FailSelects(false);

// An input as the linker keeps it. Constant values are whole numbers here and in the linked data;
// the engine turns them into floats on loading.
struct LinkerInput {
    SubstancePackageInput desc;
    bool constant = false;
    int32_t constantValues[4] = {0, 0, 0, 0};
};

// Describes how one byte of a rendered texel is obtained: a generator over one or two colour
// inputs, the channel to take, and the two ends of the optional remap. The default ends 0 and 1
// leave a value unchanged, while 1 and 0 would invert it.
struct ByteSource {
    uint32_t generator = kSubstanceGeneratorSolid;
    uint32_t colorInputA = 0;
    uint32_t colorInputB = 0;
    int32_t channel = 0;
    float first = 0.0f;
    float second = 1.0f;
};

struct LinkerOutput {
    SubstancePackageOutput desc;
    /// For a formatted output, the output most of its bytes come from; it is linked with it.
    uint32_t formattedFrom = 0;
    // Stored and reported in the output's description; the number of levels rendered comes from
    // the caller's mipCount instead.
    int32_t mipmaps = 0;
    uint32_t remap = 0;
    ByteSource bytes[4];
};

// Zero stands for a type without numeric components, such as an image. Callers rely on it: setting
// a value then copies nothing, and reading the colour leaves it white.
int ComponentCount(uint32_t type)
{
    switch (type) {
        case kSubstanceInputFloat1:
        case kSubstanceInputInteger1:
            return 1;
        case kSubstanceInputFloat2:
        case kSubstanceInputInteger2:
            return 2;
        case kSubstanceInputFloat3:
        case kSubstanceInputInteger3:
            return 3;
        case kSubstanceInputFloat4:
        case kSubstanceInputInteger4:
            return 4;
        default:
            return 0;
    }
}

/// An output of the package renders its own colour channels in order.
void SetIdentityBytes(LinkerOutput& output)
{
    for (int i = 0; i < 4; ++i) {
        output.bytes[i].generator = output.desc.generator;
        output.bytes[i].colorInputA = output.desc.colorInputA;
        output.bytes[i].colorInputB = output.desc.colorInputB;
        output.bytes[i].channel = i;
    }
}

/// The 4x4 blocks of a level of a block format.
int BlockCount(int width, int height)
{
    // Partial blocks count as whole ones: 5 x 3 texels give 2 x 1 blocks, and a 1 x 1 level still
    // takes one.
    return ((width + 3) / 4) * ((height + 3) / 4);
}

/// 0 for a format the engine does not render.
int LevelBytes(int format, int width, int height)
{
    switch (format) {
        case kSubstanceFormatRGBA8:
            return width * height * 4;
        case kSubstanceFormatPVRTC4:
            // Four bits a texel, with each side counted as at least 8: a 4 x 4 level takes 8 * 8 /
            // 2 = 32 bytes, the same as an 8 x 8 one.
            return std::max(width, 8) * std::max(height, 8) / 2;
        case kSubstanceFormatBC1:
        case kSubstanceFormatETC1:
            return BlockCount(width, height) * 8;
        case kSubstanceFormatBC3:
            return BlockCount(width, height) * 16;
        default:
            return 0;
    }
}

// Alpha is left out, so it has no influence on the end points or indices of a colour block.
int SquaredDistance(const uint8_t* a, const uint8_t* b)
{
    int sum = 0;
    for (int c = 0; c < 3; ++c)
        sum += (int(a[c]) - int(b[c])) * (int(a[c]) - int(b[c]));
    return sum;
}

uint16_t To565(const uint8_t* color)
{
    // The low bits are cut off, not rounded: (255, 128, 0) becomes 31, 32, 0 and packs to 0xFC00.
    return uint16_t(((color[0] >> 3) << 11) | ((color[1] >> 2) << 5) | (color[2] >> 3));
}

void From565(uint16_t value, uint8_t* color)
{
    const int r = (value >> 11) & 31, g = (value >> 5) & 63, b = value & 31;
    // The top bits are repeated in the low ones so that the full range is reached: 31 gives 248 |
    // 7 = 255, and 0 stays 0.
    color[0] = uint8_t((r << 3) | (r >> 2));
    color[1] = uint8_t((g << 2) | (g >> 4));
    color[2] = uint8_t((b << 3) | (b >> 2));
}

/// The 8-byte colour block of 16 texels (row by row, RGBA) in four-colour mode: the two texels
/// farthest apart as end points, each texel the nearest of the four colours.
void EncodeColorBlock(const uint8_t texels[16][4], uint8_t* block)
{
    // Starting at -1 makes the first pair count even when all texels are equal, so both end points
    // always name a texel.
    int first = 0, second = 0, farthest = -1;
    for (int i = 0; i < 16; ++i)
        for (int j = i + 1; j < 16; ++j)
            if (SquaredDistance(texels[i], texels[j]) > farthest) {
                farthest = SquaredDistance(texels[i], texels[j]);
                first = i;
                second = j;
            }
    uint16_t c0 = To565(texels[first]), c1 = To565(texels[second]);
    // A DXT1 decoder uses four colours only when the first end point is the larger number. The
    // swap has to come before the palette is built, or the indices would refer to the other order.
    if (c0 < c1)
        std::swap(c0, c1);
    uint32_t indices = 0;
    if (c0 != c1) {
        uint8_t palette[4][4] = {};
        // The palette is built from the packed end points, not from the original texels, so each
        // texel is matched with what a decoder will show.
        From565(c0, palette[0]);
        From565(c1, palette[1]);
        for (int c = 0; c < 3; ++c) {
            // The two middle colours lie a third of the way from each end: 255 and 0 give 170 and
            // 85.
            palette[2][c] = uint8_t((2 * palette[0][c] + palette[1][c]) / 3);
            palette[3][c] = uint8_t((palette[0][c] + 2 * palette[1][c]) / 3);
        }
        for (int i = 0; i < 16; ++i) {
            int best = 0;
            for (int k = 1; k < 4; ++k)
                if (SquaredDistance(texels[i], palette[k]) < SquaredDistance(texels[i], palette[best]))
                    best = k;
            // Two bits a texel, the first texel in the lowest bits; only a strictly closer colour
            // replaces an earlier one, so ties keep the lower index.
            indices |= uint32_t(best) << (2 * i);
        }
    }
    // Equal end points leave every index 0: the first colour, whatever the mode.
    const uint8_t bytes[8] = {uint8_t(c0), uint8_t(c0 >> 8), uint8_t(c1), uint8_t(c1 >> 8), uint8_t(indices),
                              uint8_t(indices >> 8), uint8_t(indices >> 16), uint8_t(indices >> 24)};
    std::memcpy(block, bytes, 8);
}

/// The 8-byte alpha block of DXT5: the largest and smallest alpha as end points (eight-value mode).
void EncodeAlphaBlock(const uint8_t texels[16][4], uint8_t* block)
{
    // Both start at the opposite extreme, so the first texel sets them and high is never below low
    // afterwards.
    int high = 0, low = 255;
    for (int i = 0; i < 16; ++i) {
        high = std::max(high, int(texels[i][3]));
        low = std::min(low, int(texels[i][3]));
    }
    uint64_t indices = 0;
    // With equal alphas every index stays 0, which selects the first end point. Otherwise high is
    // above low, the order that tells a decoder to interpolate six values between them.
    if (high != low) {
        int palette[8] = {high, low};
        // Fills entries 2 to 7, falling from high towards low. For 255 and 0 they are 218, 182,
        // 145, 109, 72 and 36.
        for (int k = 1; k < 7; ++k)
            palette[k + 1] = ((7 - k) * high + k * low) / 7;
        for (int i = 0; i < 16; ++i) {
            int best = 0;
            for (int k = 1; k < 8; ++k)
                if (std::abs(texels[i][3] - palette[k]) < std::abs(texels[i][3] - palette[best]))
                    best = k;
            // Sixteen indices of 3 bits take 48 bits, more than a 32-bit word holds; they fill the
            // six bytes after the end points.
            indices |= uint64_t(best) << (3 * i);
        }
    }
    block[0] = uint8_t(high);
    block[1] = uint8_t(low);
    for (int i = 0; i < 6; ++i)
        block[2 + i] = uint8_t(indices >> (8 * i));
}

/// The modifier tables of ETC1: (small, large) per table.
const int kETC1Modifiers[8][2] = {{2, 8}, {5, 17}, {9, 29}, {13, 42}, {18, 60}, {24, 80}, {33, 106}, {47, 183}};

/// An ETC1 block in individual mode with two 2 x 4 halves side by side: each half its average
/// colour in 4 bits a channel, with the modifier table that fits its texels best.
void EncodeETC1Block(const uint8_t texels[16][4], uint8_t* block)
{
    // The first word collects base colours and table numbers, the second the texel indices. Both
    // are filled with OR, so they must start at zero, and the mode and flip bits are left at the
    // zero that means individual, side-by-side halves.
    uint32_t high = 0, low = 0;
    for (int half = 0; half < 2; ++half) {
        int base[3] = {0, 0, 0};
        for (int c = 0; c < 3; ++c) {
            int sum = 0;
            for (int y = 0; y < 4; ++y)
                for (int x = 2 * half; x < 2 * half + 2; ++x)
                    sum += texels[y * 4 + x][c];
            // The average of the half's 8 texels is rounded to 0..15: 128 gives (1920 + 127) / 255
            // = 8, which a decoder expands to 8 * 17 = 136.
            const int quantized = (sum / 8 * 15 + 127) / 255;
            base[c] = quantized;
            // The first half takes the upper four bits of each colour byte: red lands at bit 28
            // for the first half and at bit 24 for the second, green and blue one and two bytes
            // lower.
            high |= uint32_t(quantized) << (28 - 8 * c - 4 * half);
        }
        int bestTable = 0, bestError = -1;
        uint32_t bestIndices[8] = {};
        for (int table = 0; table < 8; ++table) {
            // The order is that of the ETC1 index codes: the low bit chooses the large modifier
            // and the high bit the negative sign. Reordering the list would change the meaning of
            // the stored indices.
            const int modifiers[4] = {kETC1Modifiers[table][0], kETC1Modifiers[table][1], -kETC1Modifiers[table][0],
                                      -kETC1Modifiers[table][1]};
            int error = 0;
            uint32_t indices[8];
            int n = 0;
            // Texels are visited column by column, as ETC1 numbers them. The loop that stores the
            // indices must use the same order, since it takes them by position.
            for (int x = 2 * half; x < 2 * half + 2; ++x)
                for (int y = 0; y < 4; ++y) {
                    int bestIndex = 0, bestTexelError = -1;
                    for (int k = 0; k < 4; ++k) {
                        int texelError = 0;
                        for (int c = 0; c < 3; ++c) {
                            // Multiplying by 17 expands 4 bits to 8, so 15 becomes 255; the clamp
                            // follows what a decoder does after adding the modifier.
                            const int value = std::min(255, std::max(0, base[c] * 17 + modifiers[k]));
                            texelError += (value - texels[y * 4 + x][c]) * (value - texels[y * 4 + x][c]);
                        }
                        if (bestTexelError < 0 || texelError < bestTexelError) {
                            bestTexelError = texelError;
                            bestIndex = k;
                        }
                    }
                    error += bestTexelError;
                    indices[n++] = uint32_t(bestIndex);
                }
            // The negative start accepts the first table whatever its error; later ones must be
            // strictly better, so a tie keeps the lower table number.
            if (bestError < 0 || error < bestError) {
                bestError = error;
                bestTable = table;
                std::copy(indices, indices + 8, bestIndices);
            }
        }
        // The table numbers take bits 5 to 7 and 2 to 4, which leaves the two lowest bits, mode
        // and flip, at zero.
        high |= uint32_t(bestTable) << (half == 0 ? 5 : 2);
        int n = 0;
        for (int x = 2 * half; x < 2 * half + 2; ++x)
            for (int y = 0; y < 4; ++y) {
                // The index is split over two 16-bit planes. The texel at x = 2, y = 1 has number
                // 9, so its low bit goes to bit 9 and its high bit to bit 25.
                const int bit = x * 4 + y;
                low |= (bestIndices[n] >> 1) << (16 + bit);
                low |= (bestIndices[n] & 1) << bit;
                ++n;
            }
    }
    // ETC1 stores its words with the highest byte first, unlike the DXT blocks above.
    for (int i = 0; i < 4; ++i) {
        block[i] = uint8_t(high >> (24 - 8 * i));
        block[4 + i] = uint8_t(low >> (24 - 8 * i));
    }
}

/// A level of a block format from its RGBA texels; texels past the level's edge repeat the last ones.
void EncodeBlocks(int format, const uint8_t* rgba, int width, int height, uint8_t* out)
{
    for (int by = 0; by < (height + 3) / 4; ++by)
        for (int bx = 0; bx < (width + 3) / 4; ++bx) {
            uint8_t texels[16][4];
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x) {
                    // Clamping to the last column and row fills blocks that reach over the edge:
                    // in a level 2 texels wide, the four columns read 0, 1, 1, 1.
                    const int sx = std::min(width - 1, bx * 4 + x), sy = std::min(height - 1, by * 4 + y);
                    std::memcpy(texels[y * 4 + x], rgba + (size_t(sy) * width + sx) * 4, 4);
                }
            // A DXT5 block is the alpha block followed by the colour block, 16 bytes in all.
            if (format == kSubstanceFormatBC3) {
                EncodeAlphaBlock(texels, out);
                EncodeColorBlock(texels, out + 8);
                out += 16;
            } else if (format == kSubstanceFormatBC1) {
                EncodeColorBlock(texels, out);
                out += 8;
            } else {
                // Any format that is not BC1 or BC3 ends up here, so the caller has to handle RGBA
                // and PVRTC before calling.
                EncodeETC1Block(texels, out);
                out += 8;
            }
        }
}

// Counts the halvings of the longer side down to 1: 256 x 64 has 9 levels, and the shorter side
// simply stays at 1 for the last ones.
int FullChain(int width, int height)
{
    int levels = 1;
    for (int size = std::max(width, height); size > 1; size >>= 1)
        ++levels;
    return levels;
}
}

struct SubstanceLinkerContext {
    SubstanceLinkerUIDCallback callback = nullptr;
    void* userData = nullptr;
};

struct SubstanceLinkerHandle {
    // Borrowed, not owned. A push reads the callback through it, so the context has to outlive the
    // pushes of its handles.
    SubstanceLinkerContext* context = nullptr;
    std::vector<LinkerInput> inputs;
    std::vector<LinkerOutput> outputs;
    // Inputs and outputs share this one set, so an output whose UID equals that of an input is
    // renamed as well.
    std::set<uint32_t> used;
    uint32_t nextUID = kFirstRenamedUID;
    // While false, a link takes every output. A reset or a successful select makes it true, and
    // from then on only selected outputs and those formatted from them are linked.
    bool explicitSelection = false;
    std::set<uint32_t> selected;
    // Owns the bytes that a link hands out; the next successful link or the release of the handle
    // makes that pointer invalid.
    std::vector<uint8_t> linked;

    // Skips numbers that a package already uses in the renamed range. The new UID is recorded at
    // once, so a package pushed later that brings the same number is the one to be renamed.
    uint32_t NewUID()
    {
        while (used.count(nextUID) != 0)
            ++nextUID;
        used.insert(nextUID);
        return nextUID++;
    }
    // The result points into the vector and does not survive the addition of another output.
    LinkerOutput* FindOutput(uint32_t uid)
    {
        for (LinkerOutput& output : outputs)
            if (output.desc.uid == uid)
                return &output;
        return nullptr;
    }
};

struct SubstanceContext {
    int handles = 0;
};

// A loaded block with its current input values. Rendering reads these values directly, so a value
// or image that is set takes effect at the next render without a further step.
struct SubstanceHandle {
    struct Input {
        SubstanceInputDesc desc;
        std::string identifier;
        float value[4];
        bool constant;
        /// An image input's image: RGBA texels, row by row.
        int imageWidth = 0;
        int imageHeight = 0;
        std::vector<uint8_t> image;
    };
    std::vector<Input> inputs;
    /// Indices into `inputs` of the inputs that are not constant.
    std::vector<size_t> listed;
    std::vector<LinkerOutput> outputs;

    const LinkerOutput* FindOutput(uint32_t uid) const
    {
        for (const LinkerOutput& output : outputs)
            if (output.desc.uid == uid)
                return &output;
        return nullptr;
    }
    const Input* FindInput(uint32_t uid) const
    {
        for (const Input& input : inputs)
            if (input.desc.inputUID == uid)
                return &input;
        return nullptr;
    }
    /// The colour of an input as RGBA; white for an unknown input. An image input gives the texel
    /// of its image nearest to (x, y) of a level of width x height, white without an image.
    void InputColor(uint32_t uid, int x, int y, int width, int height, float color[4]) const
    {
        // White is written first, so the early returns below need no colour of their own.
        color[0] = color[1] = color[2] = color[3] = 1.0f;
        const Input* input = FindInput(uid);
        if (input == nullptr)
            return;
        if (input->desc.inputType == kSubstanceInputImage) {
            if (input->image.empty())
                return;
            // Scales the position to the image and rounds down: with an image 2 texels wide and a
            // level of 8, x = 3 gives 0 and x = 5 gives 1. The product is taken in 64 bits so that
            // large sizes do not overflow.
            const int ix = int(int64_t(x) * input->imageWidth / width);
            const int iy = int(int64_t(y) * input->imageHeight / height);
            const uint8_t* texel = &input->image[(size_t(iy) * input->imageWidth + ix) * 4];
            for (int c = 0; c < 4; ++c)
                color[c] = float(texel[c]) / 255.0f;
            return;
        }
        const int n = ComponentCount(input->desc.inputType);
        if (n == 0)
            return;
        // Missing colour components repeat the first: one component of 0.5 gives grey, and two
        // components a, b give a, b, a. Alpha comes from the input only when it has four
        // components.
        for (int c = 0; c < 3; ++c)
            color[c] = input->value[c < n ? c : 0];
        color[3] = n > 3 ? input->value[3] : 1.0f;
    }
    // Computes one byte of a texel in a fixed order: fetch the channel, blend along x for a
    // gradient, remap, clamp, then scale. Clamping comes after the remap because its ends may lie
    // outside 0..1.
    uint8_t Byte(const ByteSource& source, uint32_t remap, int x, int y, int width, int height) const
    {
        float a[4], b[4];
        // The channel comes from linked data as a plain number; clamping keeps it inside the
        // four-element colours.
        const int channel = std::min(3, std::max(0, source.channel));
        InputColor(source.colorInputA, x, y, width, height, a);
        float value = a[channel];
        if (source.generator == kSubstanceGeneratorGradient) {
            InputColor(source.colorInputB, x, y, width, height, b);
            // The last column gets exactly the second colour: at width 5, x = 2 gives 0.5 and x =
            // 4 gives 1. A width of 1 would divide by zero and takes the first colour instead.
            const float t = width > 1 ? float(x) / float(width - 1) : 0.0f;
            value += (b[channel] - value) * t;
        }
        if (remap != 0)
            value = source.first + (source.second - source.first) * value;
        value = std::min(1.0f, std::max(0.0f, value));
        return uint8_t(std::lround(value * 255.0f));
    }
    /// A level as RGBA texels, row by row.
    void RenderRGBA(const LinkerOutput& output, int width, int height, uint8_t* rgba) const
    {
        // A solid colour or gradient does not depend on y, so without an image input the first row
        // can be copied to all others. A generator that varies with y would have to set this flag
        // too.
        bool rowsDiffer = false;
        for (const ByteSource& source : output.bytes)
            for (uint32_t uid : {source.colorInputA, source.colorInputB})
                if (const Input* input = FindInput(uid))
                    rowsDiffer |= input->desc.inputType == kSubstanceInputImage;
        for (int y = 0; y < height; ++y) {
            uint8_t* row = rgba + size_t(y) * width * 4;
            if (y > 0 && !rowsDiffer) {
                std::memcpy(row, rgba, size_t(width) * 4);
                continue;
            }
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 4; ++c)
                    row[x * 4 + c] = Byte(output.bytes[c], output.remap, x, y, width, height);
        }
    }
};

int substanceLinkerContextInit(SubstanceLinkerContext** context, uint32_t apiVersion, uint32_t platform)
{
    if (context == nullptr || apiVersion != kSubstanceLinkerAPIVersion || platform != kSubstanceLinkerPlatform)
        return kSubstanceErrorInvalidArgument;
    *context = new SubstanceLinkerContext();
    ++s_LinkerContexts;
    return kSubstanceOK;
}

int substanceLinkerContextSetCallback(SubstanceLinkerContext* context, uint32_t kind,
                                      SubstanceLinkerUIDCallback callback, void* userData)
{
    if (context == nullptr || kind != kSubstanceLinkerCallbackUIDChanged)
        return kSubstanceErrorInvalidArgument;
    context->callback = callback;
    context->userData = userData;
    return kSubstanceOK;
}

int substanceLinkerHandleInit(SubstanceLinkerHandle** handle, SubstanceLinkerContext* context)
{
    if (handle == nullptr || context == nullptr)
        return kSubstanceErrorInvalidArgument;
    *handle = new SubstanceLinkerHandle();
    (*handle)->context = context;
    ++s_LinkerHandles;
    return kSubstanceOK;
}

int substanceLinkerHandlePushAssemblyMemory(SubstanceLinkerHandle* handle, const void* bytes, uint32_t count)
{
    if (handle == nullptr)
        return kSubstanceErrorInvalidArgument;
    // The package is parsed into a local list, so one that cannot be read returns its error before
    // the handle has changed.
    std::vector<SubstancePackageGraph> graphs;
    if (const int result = ReadSubstancePackage(bytes, count, graphs))
        return result;
    ++s_Pushes;
    SubstanceLinkerContext& context = *handle->context;
    for (SubstancePackageGraph& graph : graphs) {
        // Inputs first, so that the outputs' colour inputs follow their renames.
        std::map<uint32_t, uint32_t> renamedInputs;
        for (const SubstancePackageInput& packaged : graph.inputs) {
            LinkerInput input;
            input.desc = packaged;
            // A failed insert means that the UID is taken. If two packages both bring input 5, the
            // second becomes 0x40000000 when that number is free, and the callback reports the old
            // and the new one.
            if (!handle->used.insert(packaged.uid).second) {
                input.desc.uid = handle->NewUID();
                renamedInputs[packaged.uid] = input.desc.uid;
                if (context.callback != nullptr)
                    context.callback(context.userData, kSubstanceUIDChangedInput, packaged.uid, input.desc.uid);
            }
            handle->inputs.push_back(input);
        }
        for (const SubstancePackageOutput& packaged : graph.outputs) {
            LinkerOutput output;
            output.desc = packaged;
            // Only renames of this graph's own inputs are applied; a reference to an input that
            // kept its UID passes through unchanged.
            auto renamed = [&](uint32_t uid) {
                auto found = renamedInputs.find(uid);
                return found != renamedInputs.end() ? found->second : uid;
            };
            output.desc.colorInputA = renamed(packaged.colorInputA);
            output.desc.colorInputB = renamed(packaged.colorInputB);
            if (!handle->used.insert(packaged.uid).second) {
                output.desc.uid = handle->NewUID();
                if (context.callback != nullptr)
                    context.callback(context.userData, kSubstanceUIDChangedOutput, packaged.uid, output.desc.uid);
            }
            SetIdentityBytes(output);
            handle->outputs.push_back(output);
        }
    }
    return kSubstanceOK;
}

int substanceLinkerHandleSetOutputFormat(SubstanceLinkerHandle* handle, uint32_t* newUID, int32_t format,
                                         int32_t mipmaps, int32_t mode, const SubstanceChannelDescriptor* descriptor)
{
    if (handle == nullptr || newUID == nullptr || descriptor == nullptr || mode != 2 || mipmaps < 0)
        return kSubstanceErrorInvalidArgument;
    // The new output takes its type from the output most of its bytes come from.
    const LinkerOutput* sources[4];
    const LinkerOutput* base = nullptr;
    int baseCount = 0;
    // All four sources are looked up before anything is added, so an unknown UID leaves the handle
    // as it was.
    for (int i = 0; i < 4; ++i) {
        sources[i] = handle->FindOutput(descriptor->entries[i].outputUID);
        if (sources[i] == nullptr)
            return kSubstanceErrorUnknownUID;
    }
    for (int i = 0; i < 4; ++i) {
        const int count = int(std::count(sources, sources + 4, sources[i]));
        // Only a larger count replaces the base, so a tie goes to the earlier byte: sources A, A,
        // B, B take A. The first pass always sets a base, since a count is at least 1.
        if (count > baseCount) {
            base = sources[i];
            baseCount = count;
        }
    }
    LinkerOutput output;
    output.desc = base->desc;
    output.desc.format = format;
    output.mipmaps = mipmaps;
    output.remap = descriptor->remap;
    for (int i = 0; i < 4; ++i) {
        // A byte of a formatted output comes from the colour its source renders.
        const ByteSource& from = sources[i]->bytes[std::min(3, std::max(0, descriptor->entries[i].channel))];
        // The source is copied by value, so rendering the new output does not need its source
        // outputs to be in the linked data.
        output.bytes[i] = from;
        output.bytes[i].first = descriptor->entries[i].first;
        output.bytes[i].second = descriptor->entries[i].second;
    }
    // The base is read before the push below, which may move the outputs and leave base and
    // sources pointing at freed memory.
    output.formattedFrom = base->desc.uid;
    output.desc.uid = handle->NewUID();
    handle->outputs.push_back(output);
    *newUID = output.desc.uid;
    return kSubstanceOK;
}

int substanceLinkerHandleSelectOutputs(SubstanceLinkerHandle* handle, uint32_t mode, uint32_t uid)
{
    if (handle == nullptr)
        return kSubstanceErrorInvalidArgument;
    if (mode == Substance_Linker_Select_Reset) {
        // Selection becomes explicit with an empty set, so a link straight after a reset finds
        // nothing selected and returns an error.
        handle->explicitSelection = true;
        handle->selected.clear();
        return kSubstanceOK;
    }
    if (mode != Substance_Linker_Select_Select)
        return kSubstanceErrorInvalidArgument;
    // The forced failure comes after the reset branch, so a reset still works while it is switched
    // on.
    if (s_FailSelects.load())
        return kSubstanceErrorUnknownUID;
    if (handle->FindOutput(uid) == nullptr)
        return kSubstanceErrorUnknownUID;
    handle->explicitSelection = true;
    handle->selected.insert(uid);
    return kSubstanceOK;
}

int substanceLinkerHandleMakeInputConstant(SubstanceLinkerHandle* handle, uint32_t inputUID, const int32_t values[4])
{
    if (handle == nullptr || values == nullptr)
        return kSubstanceErrorInvalidArgument;
    for (LinkerInput& input : handle->inputs) {
        if (input.desc.uid == inputUID) {
            // The input stays in the linked data with this flag; the engine then uses the constant
            // values and leaves the input out of its index list.
            input.constant = true;
            std::copy(values, values + 4, input.constantValues);
            return kSubstanceOK;
        }
    }
    return kSubstanceErrorUnknownUID;
}

int substanceLinkerHandleLink(SubstanceLinkerHandle* handle, const uint8_t** data, uint32_t* count)
{
    if (handle == nullptr || data == nullptr || count == nullptr)
        return kSubstanceErrorInvalidArgument;
    std::vector<const LinkerOutput*> outputs;
    // An output formatted from a selected one is linked without being selected itself. The
    // pointers collected here stay valid because nothing is added to the handle during a link.
    for (const LinkerOutput& output : handle->outputs)
        if (!handle->explicitSelection || handle->selected.count(output.desc.uid) != 0 ||
            (output.formattedFrom != 0 && handle->selected.count(output.formattedFrom) != 0))
            outputs.push_back(&output);
    if (outputs.empty())
        return kSubstanceErrorNothingSelected;
    SubstanceWordWriter out;
    // From here on the order of the writes is the format; substanceHandleInit reads the same
    // fields in the same order, and a change needs both sides.
    out.bytes.insert(out.bytes.end(), kLinkedMagic, kLinkedMagic + 4);
    out.Word(kLinkedVersion);
    out.Word(uint32_t(handle->inputs.size()));
    out.Word(uint32_t(outputs.size()));
    // All inputs are written, whichever outputs were chosen.
    for (const LinkerInput& input : handle->inputs) {
        out.Word(input.desc.uid);
        out.Word(input.desc.type);
        out.Float(input.desc.minimum);
        out.Float(input.desc.maximum);
        for (float value : input.desc.defaultValue)
            out.Float(value);
        out.Word(input.constant ? 1 : 0);
        // The values are written even for an input that is not constant, which keeps the part
        // before the identifier at a fixed size.
        for (int32_t value : input.constantValues)
            out.Word(uint32_t(value));
        out.Text(input.desc.identifier);
    }
    for (const LinkerOutput* output : outputs) {
        out.Word(output->desc.uid);
        out.Word(uint32_t(output->desc.type));
        out.Word(uint32_t(output->desc.format));
        out.Word(uint32_t(output->mipmaps));
        out.Word(output->remap);
        for (const ByteSource& source : output->bytes) {
            out.Word(source.generator);
            out.Word(source.colorInputA);
            out.Word(source.colorInputB);
            out.Word(uint32_t(source.channel));
            out.Float(source.first);
            out.Float(source.second);
        }
    }
    // The handle takes over the new bytes, and the previous link's bytes are freed when the writer
    // goes out of scope.
    handle->linked.swap(out.bytes);
    ++s_Links;
    *data = handle->linked.data();
    *count = uint32_t(handle->linked.size());
    return kSubstanceOK;
}

int substanceLinkerHandleRelease(SubstanceLinkerHandle* handle)
{
    if (handle == nullptr)
        return kSubstanceErrorInvalidArgument;
    delete handle;
    --s_LinkerHandles;
    return kSubstanceOK;
}

int substanceLinkerContextRelease(SubstanceLinkerContext* context)
{
    if (context == nullptr)
        return kSubstanceErrorInvalidArgument;
    delete context;
    --s_LinkerContexts;
    return kSubstanceOK;
}

int substanceContextInit(SubstanceContext** context)
{
    if (context == nullptr)
        return kSubstanceErrorInvalidArgument;
    *context = new SubstanceContext();
    ++s_EngineContexts;
    return kSubstanceOK;
}

int substanceContextRelease(SubstanceContext* context)
{
    if (context == nullptr)
        return kSubstanceErrorInvalidArgument;
    delete context;
    --s_EngineContexts;
    return kSubstanceOK;
}

int substanceHandleInit(SubstanceHandle** handle, SubstanceContext* context, const void* data, uint32_t count,
                        void* reserved)
{
    if (handle == nullptr || context == nullptr || data == nullptr || reserved != nullptr)
        return kSubstanceErrorInvalidArgument;
    if (reinterpret_cast<uintptr_t>(data) % 4 != 0)
        return kSubstanceErrorMisaligned;
    // Sixteen bytes hold the magic, the version and the two counts, so the four words read next
    // are known to be there.
    if (count < 16 || std::memcmp(data, kLinkedMagic, 4) != 0)
        return kSubstanceErrorBadLinkedData;
    SubstanceWordReader in(static_cast<const uint8_t*>(data), count);
    in.Word();
    if (in.Word() != kLinkedVersion)
        return kSubstanceErrorBadLinkedData;
    const uint32_t inputCount = in.Word();
    const uint32_t outputCount = in.Word();
    // The count is checked with the smallest input size before the resize, so that a false count
    // does not lead to a huge allocation.
    if (!in.CanHold(inputCount, kLinkedInputWords))
        return kSubstanceErrorBadLinkedData;
    SubstanceHandle* made = new SubstanceHandle();
    made->inputs.resize(inputCount);
    for (SubstanceHandle::Input& input : made->inputs) {
        input.desc.inputUID = in.Word();
        input.desc.inputType = in.Word();
        input.desc.minimum = in.Float();
        input.desc.maximum = in.Float();
        for (float& value : input.desc.defaultValue)
            value = in.Float();
        input.constant = in.Word() != 0;
        int32_t constants[4];
        for (int32_t& value : constants)
            value = int32_t(in.Word());
        input.identifier = in.Text();
        // The starting value is the constant, converted to float, or the default; a later set call
        // replaces it only for listed inputs.
        for (int c = 0; c < 4; ++c)
            input.value[c] = input.constant ? float(constants[c]) : input.desc.defaultValue[c];
    }
    if (in.CanHold(outputCount, kLinkedOutputWords)) {
        made->outputs.resize(outputCount);
        for (LinkerOutput& output : made->outputs) {
            output.desc.uid = in.Word();
            output.desc.type = int32_t(in.Word());
            output.desc.format = int32_t(in.Word());
            output.mipmaps = int32_t(in.Word());
            output.remap = in.Word();
            for (ByteSource& source : output.bytes) {
                source.generator = in.Word();
                source.colorInputA = in.Word();
                source.colorInputB = in.Word();
                source.channel = int32_t(in.Word());
                source.first = in.Float();
                source.second = in.Float();
            }
        }
    }
    // Checked once after all reads instead of after each. The counters have not been raised yet,
    // so deleting the object is all the undoing needed.
    if (in.Failed()) {
        delete made;
        return kSubstanceErrorBadLinkedData;
    }
    // The identifier pointers are taken only now that the vector has its final size; moving a
    // string could leave a pointer to its old characters.
    for (size_t i = 0; i < made->inputs.size(); ++i) {
        made->inputs[i].desc.identifier = made->inputs[i].identifier.c_str();
        if (!made->inputs[i].constant)
            made->listed.push_back(i);
    }
    ++context->handles;
    ++s_EngineHandles;
    *handle = made;
    return kSubstanceOK;
}

// The index counts only inputs that are not constant: with inputs A, constant B and C, index 1 is
// C. The identifier in the copied description still points into the handle and is valid until its
// release.
int substanceHandleGetInputDesc(SubstanceHandle* handle, uint32_t index, SubstanceInputDesc* desc)
{
    if (handle == nullptr || desc == nullptr)
        return kSubstanceErrorInvalidArgument;
    if (index >= handle->listed.size())
        return kSubstanceErrorIndexOutOfRange;
    *desc = handle->inputs[handle->listed[index]].desc;
    return kSubstanceOK;
}

int substanceHandleGetOutputDesc(SubstanceHandle* handle, uint32_t index, SubstanceOutputDesc* desc)
{
    if (handle == nullptr || desc == nullptr)
        return kSubstanceErrorInvalidArgument;
    if (index >= handle->outputs.size())
        return kSubstanceErrorIndexOutOfRange;
    const LinkerOutput& output = handle->outputs[index];
    *desc = SubstanceOutputDesc{output.desc.uid, output.desc.type, output.desc.format, output.mipmaps};
    return kSubstanceOK;
}

int substanceHandleSetInputValue(SubstanceHandle* handle, uint32_t index, const float* values)
{
    if (handle == nullptr || values == nullptr)
        return kSubstanceErrorInvalidArgument;
    if (index >= handle->listed.size())
        return kSubstanceErrorIndexOutOfRange;
    SubstanceHandle::Input& input = handle->inputs[handle->listed[index]];
    // The caller has to supply as many floats as the type has components. For an image input that
    // is none, so the call succeeds without changing anything.
    const int n = ComponentCount(input.desc.inputType);
    std::copy(values, values + n, input.value);
    return kSubstanceOK;
}

int substanceHandleSetInputImage(SubstanceHandle* handle, uint32_t index, const SubstanceImageDesc* desc,
                                 const uint8_t* pixels)
{
    if (handle == nullptr || desc == nullptr)
        return kSubstanceErrorInvalidArgument;
    if (index >= handle->listed.size())
        return kSubstanceErrorIndexOutOfRange;
    SubstanceHandle::Input& input = handle->inputs[handle->listed[index]];
    if (input.desc.inputType != kSubstanceInputImage)
        return kSubstanceErrorInvalidArgument;
    // An empty size removes the image, after which the input reads as white. This comes before the
    // pixel check, so the pixels may be null here.
    if (desc->width == 0 || desc->height == 0) {
        input.image.clear();
        input.imageWidth = input.imageHeight = 0;
        return kSubstanceOK;
    }
    if (pixels == nullptr || desc->format != kSubstanceImageRGBA8)
        return kSubstanceErrorInvalidArgument;
    input.imageWidth = desc->width;
    input.imageHeight = desc->height;
    // The texels are copied, so the caller may free its buffer after the call.
    input.image.assign(pixels, pixels + size_t(desc->width) * desc->height * 4);
    return kSubstanceOK;
}

int substanceHandleGetOutputSize(SubstanceHandle* handle, uint32_t outputUID, int32_t width, int32_t height,
                                 int32_t mipCount, uint32_t* byteCount)
{
    if (handle == nullptr || byteCount == nullptr || width <= 0 || height <= 0 || mipCount < 0)
        return kSubstanceErrorInvalidArgument;
    const LinkerOutput* output = handle->FindOutput(outputUID);
    if (output == nullptr)
        return kSubstanceErrorUnknownUID;
    // A 1 x 1 level has a size in every format that can be rendered, so zero means that the format
    // itself is not supported.
    if (LevelBytes(output->desc.format, 1, 1) == 0)
        return kSubstanceErrorUnsupportedFormat;
    // Zero asks for the full chain, and a larger request is cut to it: 8 x 8 with 10 levels asked
    // for gives 4.
    const int levels = std::min(mipCount == 0 ? FullChain(width, height) : mipCount, FullChain(width, height));
    uint64_t bytes = 0;
    // Adds the levels without padding between them: a 4 x 4 RGBA output with its full chain takes
    // 64 + 16 + 4 = 84 bytes.
    for (int level = 0; level < levels; ++level)
        bytes += uint64_t(LevelBytes(output->desc.format, std::max(1, width >> level), std::max(1, height >> level)));
    if (bytes > UINT32_MAX)
        return kSubstanceErrorInvalidArgument;
    *byteCount = uint32_t(bytes);
    return kSubstanceOK;
}

int substanceHandleRenderOutput(SubstanceHandle* handle, uint32_t outputUID, int32_t width, int32_t height,
                                int32_t mipCount, uint8_t* buffer, uint32_t capacity)
{
    uint32_t needed = 0;
    // The size call also checks the handle, the sizes, the UID and the format, which is why the
    // output found below can be dereferenced without a test.
    if (const int result = substanceHandleGetOutputSize(handle, outputUID, width, height, mipCount, &needed))
        return result;
    if (buffer == nullptr || capacity < needed)
        return kSubstanceErrorBufferTooSmall;
    const LinkerOutput& output = *handle->FindOutput(outputUID);
    // Must match the level count of substanceHandleGetOutputSize; one level more would write past
    // the capacity checked above.
    const int levels = std::min(mipCount == 0 ? FullChain(width, height) : mipCount, FullChain(width, height));
    const int format = output.desc.format;
    // Scratch texels for the block formats, kept outside the loop so that smaller levels reuse the
    // memory of the first.
    std::vector<uint8_t> rgba;
    uint8_t* level = buffer;
    for (int l = 0; l < levels; ++l) {
        const int w = std::max(1, width >> l), h = std::max(1, height >> l);
        const int bytes = LevelBytes(format, w, h);
        if (format == kSubstanceFormatPVRTC4) {
            // Every block holds the colour of the level's first texel as both of its opaque
            // colours, with zero modulation.
            const uint32_t r = handle->Byte(output.bytes[0], output.remap, 0, 0, w, h) >> 3;
            const uint32_t g = handle->Byte(output.bytes[1], output.remap, 0, 0, w, h) >> 3;
            const uint32_t b = handle->Byte(output.bytes[2], output.remap, 0, 0, w, h) >> 3;
            // The lowest bit of this half belongs to the modulation mode in PVRTC, so blue loses
            // its last bit here but not in the second colour. Red 31, green 0 and blue 31 give
            // 0xFC1E and 0xFC1F.
            const uint32_t colorA = 0x8000 | (r << 10) | (g << 5) | (b & 0x1E);
            const uint32_t colorB = 0x8000 | (r << 10) | (g << 5) | b;
            const uint32_t words[2] = {0, colorA | (colorB << 16)};
            for (int block = 0; block < bytes / kPVRTCBlockBytes; ++block)
                for (int word = 0; word < 2; ++word)
                    for (int i = 0; i < 4; ++i)
                        level[block * kPVRTCBlockBytes + word * 4 + i] = uint8_t(words[word] >> (8 * i));
        } else if (format == kSubstanceFormatRGBA8) {
            handle->RenderRGBA(output, w, h, level);
        } else {
            rgba.resize(size_t(w) * h * 4);
            handle->RenderRGBA(output, w, h, rgba.data());
            EncodeBlocks(format, rgba.data(), w, h, level);
        }
        // Levels follow each other directly, largest first, in the sizes that were added up for
        // the capacity check.
        level += bytes;
    }
    return kSubstanceOK;
}

int substanceHandleRelease(SubstanceHandle* handle)
{
    if (handle == nullptr)
        return kSubstanceErrorInvalidArgument;
    delete handle;
    --s_EngineHandles;
    return kSubstanceOK;
}

SubstanceKitCounters substanceKitGetCounters()
{
    return SubstanceKitCounters{s_LinkerContexts.load(), s_LinkerHandles.load(), s_Pushes.load(),
                                s_Links.load(), s_EngineContexts.load(), s_EngineHandles.load()};
}

// The numbers of living contexts and handles are left alone, since later releases still count them
// down and would take them below zero.
void substanceKitResetCounters()
{
    s_Pushes = 0;
    s_Links = 0;
}

// The setting is shared by all linker handles and lasts until it is switched off again.
void substanceKitSetSelectFailure(bool fail)
{
    s_FailSelects = fail;
}
