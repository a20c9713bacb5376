// Row routines of the blitter. Pixels are little-endian integers of their size; three-byte
// pixels read as b0 | b1 << 8 | b2 << 16 and are written back byte by byte.
#include "Runtime/Image/BlitterRoutines.h"

#include "Runtime/Image/BitUtility.h"

#include <cstring>

namespace {
// Converts, copies and resamples pixels one row at a time. SetUpPixelConverter picks a routine for
// two formats and a kind of blit and stores its pointer in the converter; that routine is then
// called with the converter and a BlitRowJob for each row. Pairs of standard layouts get loops
// whose shifts and masks are fixed at compile time and which ignore the converter, while other
// pairs run generic loops on the shifts prepared in it. The one piece of state shared between rows
// and blits is the luminance table, which is constant once built.
const uint32_t kFixedOne = 0x10000;
const int kByteTopBit = 7;
const uint32_t kByteMask = 0xFF;

// ---- pixel access ----

template <int Bytes>
inline uint32_t ReadPixel(const uint8_t* p)
{
    // Assembling the value from single bytes needs no alignment of p. The tests on Bytes are
    // constant per instance, so a short pixel never touches the bytes after it and its unused high
    // bits stay 0.
    uint32_t value = p[0];
    if (Bytes > 1)
        value |= uint32_t(p[1]) << 8;
    if (Bytes > 2)
        value |= uint32_t(p[2]) << 16;
    if (Bytes > 3)
        value |= uint32_t(p[3]) << 24;
    return value;
}

template <int Bytes>
inline void WritePixel(uint8_t* p, uint32_t value)
{
    // Bits above the pixel's size are dropped, and a three-byte write leaves the first byte of the
    // next pixel alone.
    p[0] = uint8_t(value);
    if (Bytes > 1)
        p[1] = uint8_t(value >> 8);
    if (Bytes > 2)
        p[2] = uint8_t(value >> 16);
    if (Bytes > 3)
        p[3] = uint8_t(value >> 24);
}

inline uint32_t SampleIndex(const BlitRowJob& job, int i)
{
    // Dropping the fraction picks the pixel the position falls in: with xStart 0x8000 and xStep
    // 0x18000, i = 1 gives 0x20000, so column 2. Nothing clamps to lastColumn here, so start and
    // step must keep the last position inside the source row.
    return (job.xStart + uint32_t(i) * job.xStep) >> kFixedShift;
}

// A shift that moves a field whose top bit is at `from` to top bit `to`.
ChannelShift MakeShift(int from, int to, uint32_t mask)
{
    ChannelShift shift;
    // At most one of left and right becomes nonzero: top bit 4 to 7 gives left 3, top bit 23 to 15
    // gives right 8.
    int delta = to - from;
    if (delta >= 0)
        shift.left = uint32_t(delta);
    else
        shift.right = uint32_t(-delta);
    shift.mask = mask;
    return shift;
}

ChannelShift ChannelBetween(uint32_t srcMask, uint32_t dstMask)
{
    // The empty shift has mask 0, so Apply yields 0 for a channel that either side lacks.
    if (srcMask == 0 || dstMask == 0)
        return ChannelShift();
    ChannelShift shift = MakeShift(HighestSetBit(srcMask), HighestSetBit(dstMask), 0);
    // Keeps just the destination bits that a source bit lands on, which removes neighbouring
    // channels. From 0x1F to 0xFF the shift is left 3 and the mask 0xF8, so a full 31 becomes 248.
    shift.mask = dstMask & ((srcMask >> shift.right) << shift.left);
    return shift;
}

// ---- nearest copy ----

template <int Bytes>
void NearestCopyRow(const PixelConverter&, const BlitRowJob& job)
{
    for (int i = 0; i < job.count; ++i)
        std::memcpy(job.dst + i * Bytes, job.src + SampleIndex(job, i) * Bytes, Bytes);
}

// ---- generic conversion ----

template <int SrcBytes, int DstBytes, bool Nearest>
void GenericConvertRow(const PixelConverter& c, const BlitRowJob& job)
{
    for (int i = 0; i < job.count; ++i) {
        uint32_t index = Nearest ? SampleIndex(job, i) : uint32_t(i);
        uint32_t p = ReadPixel<SrcBytes>(job.src + index * SrcBytes);
        // Each Apply has cleared everything outside its own destination channel, so the parts can
        // be joined with OR.
        uint32_t out = c.fill | c.channels[kChannelRed].Apply(p) | c.channels[kChannelGreen].Apply(p) |
                       c.channels[kChannelBlue].Apply(p) | c.channels[kChannelAlpha].Apply(p);
        WritePixel<DstBytes>(job.dst + i * DstBytes, out);
    }
}

template <int SrcBytes, int DstBytes, bool Nearest>
void GenericLuminanceRow(const PixelConverter& c, const BlitRowJob& job)
{
    const uint8_t(*weights)[3] = GetLuminanceTable();
    for (int i = 0; i < job.count; ++i) {
        uint32_t index = Nearest ? SampleIndex(job, i) : uint32_t(i);
        uint32_t p = ReadPixel<SrcBytes>(job.src + index * SrcBytes);
        // SetUpPixelConverter aims these three channels at kByteMask for this routine, so each
        // result is a valid table row. The weights add up to at most 254, so the sum still fits
        // the 8 bits that c.luminance expects.
        uint32_t luminance = uint32_t(weights[c.channels[kChannelRed].Apply(p)][0]) +
                             weights[c.channels[kChannelGreen].Apply(p)][1] +
                             weights[c.channels[kChannelBlue].Apply(p)][2];
        uint32_t out = c.fill | c.luminance.Apply(luminance) | c.channels[kChannelAlpha].Apply(p);
        WritePixel<DstBytes>(job.dst + i * DstBytes, out);
    }
}

// ---- dedicated conversions between the standard layouts ----

struct LayoutMasks {
    int bytes;
    uint32_t red, green, blue, alpha;
};
// Indexed by StandardPixelLayout, as are the dedicated routine tables, so the order of the rows
// must follow that enumeration.
constexpr LayoutMasks kStandardMasks[kStandardLayoutCount] = {
    {1, 0xE0, 0x1C, 0x03, 0},
    {2, 0xF800, 0x07E0, 0x001F, 0},
    {3, 0xFF0000, 0x00FF00, 0x0000FF, 0},
    {2, 0x7C00, 0x03E0, 0x001F, 0x8000},
    {2, 0x0F00, 0x00F0, 0x000F, 0xF000},
    {4, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000},
};

constexpr int ConstTop(uint32_t mask)
{
    int bit = -1;
    for (; mask != 0; mask >>= 1)
        ++bit;
    return bit;
}
constexpr int ConstLow(uint32_t mask)
{
    int bit = 0;
    // Needs a nonzero mask, since the loop ends only at a set bit; ConstBits and ConvertAlpha deal
    // with 0 before they call this.
    for (; (mask & 1u) == 0; mask >>= 1)
        ++bit;
    return bit;
}
constexpr int ConstBits(uint32_t mask)
{
    // Measures from the lowest to the highest set bit, so a mask must be one unbroken run: 0x07E0
    // gives 10 - 5 + 1 = 6.
    return mask == 0 ? 0 : ConstTop(mask) - ConstLow(mask) + 1;
}

// Colour: aligned at the top bits, widening leaves the new low bits 0.
template <uint32_t SrcMask, uint32_t DstMask>
inline uint32_t AlignChannel(uint32_t p)
{
    if constexpr (SrcMask == 0 || DstMask == 0) {
        return 0;
    } else {
        // From 0x07E0 to 0xFF00 delta is 5, so a full green becomes 0xFC00. When narrowing,
        // DstMask cuts the surplus low bits.
        constexpr int delta = ConstTop(DstMask) - ConstTop(SrcMask);
        if constexpr (delta >= 0)
            return ((p & SrcMask) << delta) & DstMask;
        else
            return ((p & SrcMask) >> -delta) & DstMask;
    }
}

// Alpha: narrowing keeps the top bits, widening repeats the source bits, a source without
// alpha gives all ones.
template <uint32_t SrcMask, uint32_t DstMask>
inline uint32_t ConvertAlpha(uint32_t p)
{
    if constexpr (DstMask == 0) {
        return 0;
    } else if constexpr (SrcMask == 0) {
        return DstMask;
    } else {
        constexpr int srcBits = ConstBits(SrcMask), dstBits = ConstBits(DstMask);
        uint32_t value = (p & SrcMask) >> ConstLow(SrcMask);
        if constexpr (dstBits <= srcBits) {
            // From 8 bits to 1 this shifts by 7, so alpha 128 and above becomes 1 and lower values
            // become 0.
            value >>= srcBits - dstBits;
        } else {
            uint32_t repeated = 0;
            int filled = 0;
            // Appends copies until at least dstBits bits are filled, so full alpha stays full: a
            // single 1 widened to 4 bits grows through 1, 3, 7 to 15, and 0xA widened to 8 bits
            // becomes 0xAA.
            for (; filled < dstBits; filled += srcBits)
                repeated = (repeated << srcBits) | value;
            value = repeated >> (filled - dstBits);
        }
        return (value << ConstLow(DstMask)) & DstMask;
    }
}

template <int S, int D>
inline uint32_t ConvertStandardPixel(uint32_t p)
{
    constexpr LayoutMasks s = kStandardMasks[S], d = kStandardMasks[D];
    return AlignChannel<s.red, d.red>(p) | AlignChannel<s.green, d.green>(p) | AlignChannel<s.blue, d.blue>(p) |
           ConvertAlpha<s.alpha, d.alpha>(p);
}

template <int S, int D, bool Nearest>
void DedicatedConvertRow(const PixelConverter&, const BlitRowJob& job)
{
    constexpr int srcBytes = kStandardMasks[S].bytes, dstBytes = kStandardMasks[D].bytes;
    int i = 0;
    if constexpr (!Nearest && srcBytes == 2 && dstBytes == 2) {
        // Two pixels per 32-bit word when both rows share their 2-byte alignment.
        if ((reinterpret_cast<uintptr_t>(job.src) & 2) == (reinterpret_cast<uintptr_t>(job.dst) & 2)) {
            // Converting one pixel alone brings both pointers to a 4-byte boundary; the count test
            // leaves an empty row untouched.
            if ((reinterpret_cast<uintptr_t>(job.src) & 2) != 0 && job.count > 0) {
                WritePixel<2>(job.dst, ConvertStandardPixel<S, D>(ReadPixel<2>(job.src)));
                i = 1;
            }
            // Stops when fewer than two pixels remain. With a count of 5 and a lone first pixel
            // the pairs are (1, 2) and (3, 4).
            for (; i + 1 < job.count; i += 2) {
                uint32_t pair;
                std::memcpy(&pair, job.src + i * 2, sizeof(pair));
                // On a little-endian machine the low half is the first pixel in memory. Both
                // results stay within 16 bits because the destination masks do, so they join
                // without overlap.
                uint32_t low = ConvertStandardPixel<S, D>(pair & 0xFFFF);
                uint32_t high = ConvertStandardPixel<S, D>(pair >> 16);
                uint32_t converted = low | (high << 16);
                std::memcpy(job.dst + i * 2, &converted, sizeof(converted));
            }
        }
    }
    // Converts what the pair loop left over, or the whole row when that loop did not run.
    for (; i < job.count; ++i) {
        uint32_t index = Nearest ? SampleIndex(job, i) : uint32_t(i);
        uint32_t p = ReadPixel<srcBytes>(job.src + index * srcBytes);
        WritePixel<dstBytes>(job.dst + i * dstBytes, ConvertStandardPixel<S, D>(p));
    }
}

// ---- bilinear ----

inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t weight, uint32_t scale)
{
    // The weight stays below scale, and the division rounds down: 10 and 20 at weight 8 of 32 give
    // 400 / 32 = 12.
    return (a * (scale - weight) + b * weight) / scale;
}

// Blends neighbouring columns within src and within nextSrc, then blends those two results by the
// row fraction. Input and output share the one layout L.
template <int L>
void DedicatedBilinearRow(const PixelConverter&, const BlitRowJob& job)
{
    constexpr LayoutMasks m = kStandardMasks[L];
    constexpr int bytes = m.bytes;
    // Weights of 8 bits for 8-bit channels, 5 for RGB565 and ARGB1555, 4 for ARGB4444.
    constexpr int weightBits = ConstBits(m.blue) >= 8 ? 8 : ConstBits(m.blue) >= 5 ? 5 : 4;
    constexpr uint32_t scale = 1u << weightBits;
    // Reduces a 16-bit fraction to weightBits bits: with 5 bits the shift is 11, and 0x8000
    // becomes 16 of 32.
    constexpr int fractionShift = kFixedShift - weightBits;
    constexpr bool filterAlpha = m.alpha != 0 && ConstBits(m.alpha) > 1;
    constexpr uint32_t masks[4] = {m.blue, m.green, m.red, filterAlpha ? m.alpha : 0u};

    uint32_t wy = job.yFraction >> fractionShift;
    for (int i = 0; i < job.count; ++i) {
        uint32_t x = job.xStart + uint32_t(i) * job.xStep;
        uint32_t i0 = x >> kFixedShift;
        // Positions past the end are held at the last column. There i1 equals i0, so the
        // horizontal blend returns that pixel unchanged whatever the fraction is.
        if (i0 > job.lastColumn)
            i0 = job.lastColumn;
        uint32_t i1 = i0 < job.lastColumn ? i0 + 1 : job.lastColumn;
        uint32_t wx = (x & kFixedFractionMask) >> fractionShift;
        uint32_t a = ReadPixel<bytes>(job.src + i0 * bytes);
        uint32_t b = ReadPixel<bytes>(job.src + i1 * bytes);
        uint32_t c = ReadPixel<bytes>(job.nextSrc + i0 * bytes);
        uint32_t d = ReadPixel<bytes>(job.nextSrc + i1 * bytes);
        uint32_t out = 0;
        for (uint32_t mask : masks) {
            if (mask == 0)
                continue;
            // Blending at bit 0 keeps the products small, at most 255 * 256, and keeps the
            // remainder of the division out of the channel below.
            int low = LowestSetBit(mask);
            uint32_t top = Lerp((a & mask) >> low, (b & mask) >> low, wx, scale);
            uint32_t bottom = Lerp((c & mask) >> low, (d & mask) >> low, wx, scale);
            out |= Lerp(top, bottom, wy, scale) << low;
        }
        // A single alpha bit cannot hold a blend, so it is taken from the upper left sample.
        if constexpr (m.alpha != 0 && !filterAlpha)
            out |= a & m.alpha;
        WritePixel<bytes>(job.dst + i * bytes, out);
    }
}

// Does the same for masks known only at run time: each channel is blended as a byte with its top
// bit at bit 7, weighted by the full 16-bit fraction.
template <int Bytes, bool SingleChannel>
void GenericBilinearRow(const PixelConverter& c, const BlitRowJob& job)
{
    struct Field {
        int shift;  // position of the top bit minus 7
        uint32_t mask;
    } fields[4];
    int fieldCount = 0;
    // Must follow the order of PixelChannel, because the loop compares the index with its values.
    const uint32_t masks[4] = {c.src.blueMask, c.src.greenMask, c.src.redMask, c.src.alphaMask};
    for (int channel = 0; channel < 4; ++channel) {
        // A single-channel format is read through its blue mask alone.
        if (SingleChannel && (channel == kChannelGreen || channel == kChannelRed))
            continue;
        if (masks[channel] == 0)
            continue;
        // A channel whose top bit lies below bit 7 gets a negative shift: 0x1F gives 4 - 7 = -3,
        // so it moves left on reading and right on writing.
        fields[fieldCount++] = {HighestSetBit(masks[channel]) - kByteTopBit, masks[channel]};
    }
    uint32_t fy = job.yFraction;
    for (int i = 0; i < job.count; ++i) {
        uint32_t x = job.xStart + uint32_t(i) * job.xStep;
        uint32_t i0 = x >> kFixedShift;
        if (i0 > job.lastColumn)
            i0 = job.lastColumn;
        uint32_t i1 = i0 < job.lastColumn ? i0 + 1 : job.lastColumn;
        uint32_t fx = x & kFixedFractionMask;
        uint32_t p[4] = {ReadPixel<Bytes>(job.src + i0 * Bytes), ReadPixel<Bytes>(job.src + i1 * Bytes),
                         ReadPixel<Bytes>(job.nextSrc + i0 * Bytes), ReadPixel<Bytes>(job.nextSrc + i1 * Bytes)};
        uint32_t out = 0;
        for (int f = 0; f < fieldCount; ++f) {
            const Field& field = fields[f];
            uint32_t v[4];
            for (int k = 0; k < 4; ++k)
                v[k] = (field.shift >= 0 ? p[k] >> field.shift : p[k] << -field.shift) & kByteMask;
            // The two weights add up to kFixedOne, so the sum is at most 255 * 0x10000 and fits 32
            // bits.
            uint32_t top = (v[0] * (kFixedOne - fx) + v[1] * fx) >> kFixedShift;
            uint32_t bottom = (v[2] * (kFixedOne - fx) + v[3] * fx) >> kFixedShift;
            uint32_t value = (top * (kFixedOne - fy) + bottom * fy) >> kFixedShift;
            // The mask removes what lies below a narrow channel: for 0x07E0 the shift is 3, so
            // bits 3 and 4 of the pixel travel along as the two lowest bits of the byte and are
            // cut here.
            out |= (field.shift >= 0 ? value << field.shift : value >> -field.shift) & field.mask;
        }
        WritePixel<Bytes>(job.dst + i * Bytes, out);
    }
}

// ---- routine tables ----

#define ORVEL_DEDICATED_ROW(S, N)                                                                                \
    {                                                                                                            \
        &DedicatedConvertRow<S, 0, N>, &DedicatedConvertRow<S, 1, N>, &DedicatedConvertRow<S, 2, N>,             \
            &DedicatedConvertRow<S, 3, N>, &DedicatedConvertRow<S, 4, N>, &DedicatedConvertRow<S, 5, N>          \
    }
// Indexed by source layout, then destination layout.
const BlitRowRoutine kDedicatedConvert[kStandardLayoutCount][kStandardLayoutCount] = {
    ORVEL_DEDICATED_ROW(0, false), ORVEL_DEDICATED_ROW(1, false), ORVEL_DEDICATED_ROW(2, false),
    ORVEL_DEDICATED_ROW(3, false), ORVEL_DEDICATED_ROW(4, false), ORVEL_DEDICATED_ROW(5, false)};
const BlitRowRoutine kDedicatedConvertNearest[kStandardLayoutCount][kStandardLayoutCount] = {
    ORVEL_DEDICATED_ROW(0, true), ORVEL_DEDICATED_ROW(1, true), ORVEL_DEDICATED_ROW(2, true),
    ORVEL_DEDICATED_ROW(3, true), ORVEL_DEDICATED_ROW(4, true), ORVEL_DEDICATED_ROW(5, true)};
#undef ORVEL_DEDICATED_ROW

#define ORVEL_GENERIC_ROW(Routine, S, N) \
    { &Routine<S, 1, N>, &Routine<S, 2, N>, &Routine<S, 3, N>, &Routine<S, 4, N> }
#define ORVEL_GENERIC_TABLE(Routine, N)                                                               \
    {                                                                                                 \
        ORVEL_GENERIC_ROW(Routine, 1, N), ORVEL_GENERIC_ROW(Routine, 2, N), ORVEL_GENERIC_ROW(Routine, 3, N), \
            ORVEL_GENERIC_ROW(Routine, 4, N)                                                          \
    }
// Indexed by nearest sampling, source bytes - 1 and destination bytes - 1.
const BlitRowRoutine kGenericConvert[2][4][4] = {ORVEL_GENERIC_TABLE(GenericConvertRow, false),
                                                 ORVEL_GENERIC_TABLE(GenericConvertRow, true)};
const BlitRowRoutine kGenericLuminance[2][4][4] = {ORVEL_GENERIC_TABLE(GenericLuminanceRow, false),
                                                   ORVEL_GENERIC_TABLE(GenericLuminanceRow, true)};
#undef ORVEL_GENERIC_TABLE
#undef ORVEL_GENERIC_ROW

const BlitRowRoutine kNearestCopy[4] = {&NearestCopyRow<1>, &NearestCopyRow<2>, &NearestCopyRow<3>,
                                        &NearestCopyRow<4>};
// Indexed by single channel and bytes - 1. There is no destination index because the output keeps
// the source's layout.
const BlitRowRoutine kGenericBilinear[2][4] = {
    {&GenericBilinearRow<1, false>, &GenericBilinearRow<2, false>, &GenericBilinearRow<3, false>,
     &GenericBilinearRow<4, false>},
    {&GenericBilinearRow<1, true>, &GenericBilinearRow<2, true>, &GenericBilinearRow<3, true>,
     &GenericBilinearRow<4, true>}};

// Null for a layout not listed here; SetUpPixelConverter then falls back to kGenericBilinear.
BlitRowRoutine DedicatedBilinear(StandardPixelLayout layout)
{
    switch (layout) {
    case kStandardRGB565: return &DedicatedBilinearRow<kStandardRGB565>;
    case kStandardRGB888: return &DedicatedBilinearRow<kStandardRGB888>;
    case kStandardARGB1555: return &DedicatedBilinearRow<kStandardARGB1555>;
    case kStandardARGB4444: return &DedicatedBilinearRow<kStandardARGB4444>;
    case kStandardARGB8888: return &DedicatedBilinearRow<kStandardARGB8888>;
    default: return nullptr;
    }
}

struct LuminanceTable {
    uint8_t weights[kLuminanceTableSize][3];
    LuminanceTable()
    {
        for (int i = 0; i < kLuminanceTableSize; ++i) {
            // The cast cuts the fraction, so a row's sum cannot exceed its index: row 255 is {76,
            // 149, 29}, which adds up to 254.
            weights[i][0] = uint8_t(float(i) * 0.299f);
            weights[i][1] = uint8_t(float(i) * 0.587f);
            weights[i][2] = uint8_t(float(i) * 0.114f);
        }
    }
};
}

const uint8_t (*GetLuminanceTable())[3]
{
    // The language constructs a local static once, even when several threads arrive together, so
    // later readers need no lock.
    static const LuminanceTable table;
    return table.weights;
}

void SetUpPixelConverter(PixelConverter& c, const PixelFormat& dst, const PixelFormat& src, int kind)
{
    // Clears shifts and fill from an earlier setup. dst and src must not refer to the formats
    // inside c, which are reset here before they are read.
    c = PixelConverter();
    c.dst = dst;
    c.src = src;
    c.kind = kind;
    // Pixel sizes of 1 to 4 bytes become table indexes 0 to 3; other sizes would index outside the
    // tables.
    int srcIndex = src.GetBytesPerPixel() - 1, dstIndex = dst.GetBytesPerPixel() - 1;

    if (kind == kBlitKindNearestCopy) {
        c.routine = kNearestCopy[srcIndex];
        return;
    }
    // The routine reads and writes src's layout, so dst has no part in this choice.
    if (kind == kBlitKindBilinear) {
        StandardPixelLayout layout = FindStandardLayout(src);
        c.routine = DedicatedBilinear(layout);
        if (c.routine == nullptr)
            c.routine = kGenericBilinear[src.IsSingleChannel() ? 1 : 0][srcIndex];
        return;
    }

    // Any other kind that gets here, kBlitKindCopy included, converts without resampling.
    bool nearest = kind == kBlitKindConvertNearest;
    StandardPixelLayout srcLayout = FindStandardLayout(src), dstLayout = FindStandardLayout(dst);
    // One standard side is not enough. The shifts and fill can stay empty on this path because the
    // dedicated routines do not read them.
    if (srcLayout != kNotStandardLayout && dstLayout != kNotStandardLayout) {
        c.routine = (nearest ? kDedicatedConvertNearest : kDedicatedConvert)[srcLayout][dstLayout];
        return;
    }

    uint32_t srcRed = src.redMask, srcGreen = src.greenMask, srcBlue = src.blueMask;
    // Feeding the one channel to red, green and blue turns it into grey in a colour destination.
    if (src.IsSingleChannel())
        srcRed = srcGreen = srcBlue = src.blueMask;
    c.channels[kChannelAlpha] = ChannelBetween(src.alphaMask, dst.alphaMask);
    // Sets all destination alpha bits when the source has no alpha; this is 0 when the destination
    // has none either.
    c.fill = src.alphaMask == 0 ? dst.alphaMask : 0;
    if (dst.IsSingleChannel()) {
        const uint32_t sources[3] = {srcBlue, srcGreen, srcRed};
        for (int channel = kChannelBlue; channel <= kChannelRed; ++channel)
            c.channels[channel] = ChannelBetween(sources[channel], kByteMask);
        // Aligned at the top bits like a colour: into a mask of 0x0F the shift is right 4, so
        // luminance 254 becomes 15.
        c.luminance = ChannelBetween(kByteMask, dst.blueMask);
        c.routine = kGenericLuminance[nearest ? 1 : 0][srcIndex][dstIndex];
    } else {
        c.channels[kChannelRed] = ChannelBetween(srcRed, dst.redMask);
        c.channels[kChannelGreen] = ChannelBetween(srcGreen, dst.greenMask);
        c.channels[kChannelBlue] = ChannelBetween(srcBlue, dst.blueMask);
        c.routine = kGenericConvert[nearest ? 1 : 0][srcIndex][dstIndex];
    }
}
