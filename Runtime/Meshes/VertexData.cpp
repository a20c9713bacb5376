// The vertex layout rule, re-layout of the block (at once, or for added channels at the first
// read) and format conversion between layouts.
#include "Runtime/Meshes/VertexData.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <utility>

#include "Runtime/Core/Memory/MemoryMacros.h"

const StreamLayout kPlainStreamLayout = {{kShaderChannelAllMask, 0, 0, 0}};
// Splits the vertex into two interleaved runs. At full precision stream 0 has a stride of 12 + 12
// + 16 = 40 bytes and stream 1 one of 4 + 8 + 8 = 20.
const StreamLayout kSkinnedStreamLayout = {
    {kShaderChannelVertexMask | kShaderChannelNormalMask | kShaderChannelTangentMask,
     kShaderChannelColorMask | kShaderChannelTexCoord0Mask | kShaderChannelTexCoord1Mask, 0, 0}};

// Entries are indexed by shader channel number, and the sizes add up to 60 bytes a vertex when all
// channels are present.
const ChannelFormatTable kFullPrecisionChannelFormats = {{{kChannelFormatFloat, 3},
                                                          {kChannelFormatFloat, 3},
                                                          {kChannelFormatColor, 1},
                                                          {kChannelFormatFloat, 2},
                                                          {kChannelFormatFloat, 2},
                                                          {kChannelFormatFloat, 4}}};
// Comes to 12 + 8 + 4 + 4 + 4 + 8 = 40 bytes a vertex. The second entry has four halves rather
// than three, so that each element remains a multiple of four bytes.
const ChannelFormatTable kCompressedLevel1ChannelFormats = {{{kChannelFormatFloat, 3},
                                                             {kChannelFormatFloat16, 4},
                                                             {kChannelFormatColor, 1},
                                                             {kChannelFormatFloat16, 2},
                                                             {kChannelFormatFloat16, 2},
                                                             {kChannelFormatFloat16, 4}}};
// Comes to 12 + 4 + 4 + 4 + 4 + 4 = 32 bytes a vertex. The byte channels are read back through
// ByteToSignedUnit when they are converted to float.
const ChannelFormatTable kCompressedLevel2ChannelFormats = {{{kChannelFormatFloat, 3},
                                                             {kChannelFormatByte, 4},
                                                             {kChannelFormatColor, 1},
                                                             {kChannelFormatFloat16, 2},
                                                             {kChannelFormatFloat16, 2},
                                                             {kChannelFormatByte, 4}}};

// Gives the bytes of one component. An unknown format answers 0, which LeavesChannelsWaiting uses
// as its test for a format it cannot store.
int GetVertexFormatSize(int format)
{
    static const int kFormatSizes[kChannelFormatCount] = {4, 2, 4, 1};
    return format >= 0 && format < kChannelFormatCount ? kFormatSizes[format] : 0;
}

namespace {

// Rounds up to the next multiple of the alignment, which must be a power of two for the mask to
// work. With an alignment of 16, for example, 100 becomes 115 & ~15 = 112.
uint64_t AlignStreamOffset(uint64_t offset)
{
    return (offset + kVertexStreamAlignment - 1) & ~uint64_t(kVertexStreamAlignment - 1);
}

/// The block size the layout rule gives, in 64 bits so a vertex count from a file cannot wrap it.
uint64_t ComputeLayoutSize(uint32_t channels, uint32_t vertexCount, const StreamLayout& layout,
                           const ChannelFormatTable& formats)
{
    uint64_t size = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        const uint32_t mask = channels & layout.channelMasks[s];
        if (mask == 0)
            continue;
        uint64_t stride = 0;
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            if (mask & (1u << c))
                stride += uint64_t(GetVertexFormatSize(formats.channels[c].format)) * formats.channels[c].dimension;
        }
        // Must follow the same rule as LayOut, which does this sum in 32 bits. Padding goes in
        // front of a used stream and not behind the last one, and empty streams add none.
        size = AlignStreamOffset(size) + uint64_t(vertexCount) * stride;
    }
    return size;
}

uint32_t LaidOutChannels(const StreamLayout& layout)
{
    uint32_t mask = 0;
    for (uint32_t streamMask : layout.channelMasks)
        mask |= streamMask;
    return mask;
}

int ElementBytes(const ChannelFormat& format) { return GetVertexFormatSize(format.format) * format.dimension; }

void CopyChannelSameFormat(uint32_t count, int bytes, const uint8_t* src, int srcStride, uint8_t* dst, int dstStride);

}  // namespace

VertexData::~VertexData()
{
    // Dropping comes first, so nothing is waiting any more when Deallocate calls Settled and no
    // layout work is spent on data about to be freed.
    DropWaitingChannels();
    Deallocate();
}

VertexData::VertexData(const VertexData& other)
{
    *this = other;
}

// Makes a deep copy. The source is settled first because only its block is copied, not its waiting
// arrays, and the self-assignment test keeps the block from being freed before it is read.
VertexData& VertexData::operator=(const VertexData& other)
{
    if (this == &other)
        return *this;
    other.Settled();
    DropWaitingChannels();
    Deallocate();
    std::memcpy(m_Channels, other.m_Channels, sizeof(m_Channels));
    std::memcpy(m_Streams, other.m_Streams, sizeof(m_Streams));
    m_VertexSize = other.m_VertexSize;
    m_CurrentChannels = other.m_CurrentChannels;
    m_VertexCount = other.m_VertexCount;
    m_DataSize = other.m_DataSize;
    if (other.m_Data != nullptr)
    {
        AllocateBlock(m_DataSize);
        std::memcpy(m_Data, other.m_Data, m_DataSize);
    }
    return *this;
}

// Sets up the layout fields only; the block is neither allocated nor moved. Waiting channels are
// dropped because their arrays belong to the previous layout and vertex count.
void VertexData::ComputeLayout(uint32_t channels, uint32_t vertexCount, const StreamLayout& layout,
                               const ChannelFormatTable& formats)
{
    DropWaitingChannels();
    LayOut(channels, vertexCount, layout, formats);
}

// Works like ComputeLayout but keeps the waiting arrays, which LayOutWaitingChannels still has to
// copy after the new layout is in place. It overwrites the channel and stream tables, so a caller
// that needs the old ones saves them first.
void VertexData::LayOut(uint32_t channels, uint32_t vertexCount, const StreamLayout& layout,
                        const ChannelFormatTable& formats)
{
    m_CurrentChannels = 0;
    m_VertexCount = vertexCount;
    m_VertexSize = 0;
    uint32_t size = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        StreamInfo& stream = m_Streams[s];
        stream = StreamInfo();
        const uint32_t mask = channels & layout.channelMasks[s];
        stream.channelMask = mask;
        if (mask == 0)
            continue;
        m_CurrentChannels |= mask;
        uint32_t stride = 0;
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            if ((mask & (1u << c)) == 0)
                continue;
            ChannelInfo& channel = m_Channels[c];
            channel.stream = uint8_t(s);
            // Channels of a stream follow each other in channel number order. With the full
            // precision table and one stream, channels 0 to 5 get the offsets 0, 12, 24, 28, 36
            // and 44.
            channel.offset = uint8_t(stride);
            channel.format = formats.channels[c].format;
            channel.dimension = formats.channels[c].dimension;
            stride += GetVertexFormatSize(channel.format) * channel.dimension;
        }
        stream.offset = uint32_t(AlignStreamOffset(size));
        stream.stride = uint8_t(stride);
        // The offset of a later stream depends on the vertex count. With the skinned layout at
        // full precision and 10 vertices, stream 0 takes 400 bytes and stream 1 starts at 400
        // rounded up to the alignment.
        size = stream.offset + vertexCount * stride;
        m_VertexSize += stride;
    }
    // Entries of absent channels go back to their defaults. MoveIntoLayout compares the whole
    // table bytewise, and a leftover entry would look like a change of layout.
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if ((m_CurrentChannels & (1u << c)) == 0)
            m_Channels[c] = ChannelInfo();
    }
    m_DataSize = size;
}

// Overwrites m_Data without freeing it, so the caller must have released or saved the old block.
// The padding lies beyond m_DataSize, and the contents start out uninitialised.
void VertexData::AllocateBlock(uint32_t dataSize)
{
    m_Data = static_cast<uint8_t*>(
        ORVEL_MALLOC_ALIGNED(kMemVertexData, size_t(dataSize) + kVertexDataPadding, kVertexDataAlignment));
}

// Takes one of two routes. Pure additions of channels go into separate arrays at no cost to the
// existing block; everything else first brings waiting channels into the block, because
// MoveIntoLayout carries over only what is stored there.
void VertexData::Resize(uint32_t vertexCount, uint32_t channels, const StreamLayout& layout,
                        const ChannelFormatTable& formats)
{
    if (LeavesChannelsWaiting(vertexCount, channels, layout, formats))
    {
        LeaveChannelsWaiting(channels, layout, formats);
        return;
    }
    // Without vertices to keep, waiting channels have nothing to bring along.
    if (vertexCount == 0)
        DropWaitingChannels();
    else
        Settled();
    MoveIntoLayout(vertexCount, channels, layout, formats);
}

// Saves the old tables, lays out anew and then either resizes the block or copies channel by
// channel. Added vertices and channels are not initialised, and channels missing from the new mask
// are lost.
void VertexData::MoveIntoLayout(uint32_t vertexCount, uint32_t channels, const StreamLayout& layout,
                                const ChannelFormatTable& formats)
{
    ChannelInfo oldChannels[kShaderChannelCount];
    StreamInfo oldStreams[kMaxVertexStreams];
    std::memcpy(oldChannels, m_Channels, sizeof(m_Channels));
    std::memcpy(oldStreams, m_Streams, sizeof(m_Streams));
    const uint32_t oldMask = m_CurrentChannels;
    const uint32_t oldCount = m_VertexCount;
    uint8_t* oldData = m_Data;

    LayOut(channels, vertexCount, layout, formats);

    // Equal tables mean that each surviving vertex keeps its byte position, so a reallocation is
    // enough: 100 to 150 vertices in one 60-byte stream just grows the data from 6000 to 9000
    // bytes. With several streams a new count usually shifts the later offsets, and the copy below
    // is needed.
    if (oldData != nullptr && std::memcmp(oldChannels, m_Channels, sizeof(m_Channels)) == 0 &&
        std::memcmp(oldStreams, m_Streams, sizeof(m_Streams)) == 0)
    {
        m_Data = static_cast<uint8_t*>(ORVEL_REALLOC_ALIGNED(kMemVertexData, oldData,
                                                             size_t(m_DataSize) + kVertexDataPadding,
                                                             kVertexDataAlignment));
        return;
    }
    AllocateBlock(m_DataSize);
    if (oldData != nullptr)
    {
        // Copies the vertices and channels that both layouts have. The old block can be freed only
        // after this, as it is the source.
        CopyVertexChannels(oldCount < vertexCount ? oldCount : vertexCount, oldMask & m_CurrentChannels, oldChannels,
                           oldStreams, oldData, m_Channels, m_Streams, m_Data);
        ORVEL_FREE(kMemVertexData, oldData);
    }
}

// Waiting channels answer as the layout they wait for will place them.
bool VertexData::StreamsFit(const StreamLayout& layout) const
{
    const uint32_t waiting = WaitingChannels();
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        // A channel the new layout puts in another stream, or in none, leaves a bit outside the
        // mask and fails the test. The layout may list further channels that are not present.
        const uint32_t placed = m_Streams[s].channelMask | (waiting & m_Waiting.layout.channelMasks[s]);
        if ((placed & ~layout.channelMasks[s]) != 0)
            return false;
    }
    return true;
}

bool VertexData::FormatsMatch(const ChannelFormatTable& formats) const
{
    const uint32_t waiting = WaitingChannels();
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const ChannelFormat& wanted = formats.channels[c];
        const ChannelInfo& channel = m_Channels[c];
        const ChannelFormat present = (waiting & (1u << c)) != 0 ? m_Waiting.formats.channels[c]
                                                                  : ChannelFormat{channel.format, channel.dimension};
        // Dimension 0 marks an absent channel, which agrees with whatever format is wanted.
        if (present.dimension != 0 && (present.format != wanted.format || present.dimension != wanted.dimension))
            return false;
    }
    return true;
}

// Laying the added channels out later gives what laying them out now would when the block (and
// what waits) is already laid out by this layout and these formats (no conversion, so no message,
// can come up) and nothing but waiting channels goes.
bool VertexData::LeavesChannelsWaiting(uint32_t vertexCount, uint32_t channels, const StreamLayout& layout,
                                       const ChannelFormatTable& formats) const
{
    // Waiting needs an existing block whose vertices stay the same in number and whose channels
    // all remain. A new count or a removed channel changes the block itself.
    if (m_Data == nullptr || vertexCount == 0 || vertexCount != m_VertexCount || (m_CurrentChannels & ~channels) != 0)
        return false;
    const uint32_t waiting = WaitingChannels();
    // Channels that are already waiting count as added here, since only those in the block are
    // taken out.
    const uint32_t added = channels & LaidOutChannels(layout) & ~m_CurrentChannels;
    if (added == 0 && waiting == 0)
        return false;
    // One layout and one format table serve all waiting channels, so a later request can join them
    // only if it brings identical ones.
    if (waiting != 0 && (std::memcmp(&layout, &m_Waiting.layout, sizeof(layout)) != 0 ||
                         std::memcmp(&formats, &m_Waiting.formats, sizeof(formats)) != 0))
        return false;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const ChannelFormat& format = formats.channels[c];
        if ((added & (1u << c)) != 0 && (format.dimension == 0 || format.dimension > kMaxChannelDimension ||
                                         GetVertexFormatSize(format.format) == 0))
            return false;
    }
    return StreamsFit(layout) && FormatsMatch(formats);
}

// Brings the set of waiting arrays to the wanted one: arrays no longer wanted are freed, new ones
// are allocated uninitialised, and those wanted before and now keep their contents. It relies on
// LeavesChannelsWaiting having accepted the same arguments, so m_VertexCount is the right size for
// the arrays.
void VertexData::LeaveChannelsWaiting(uint32_t channels, const StreamLayout& layout, const ChannelFormatTable& formats)
{
    const uint32_t waiting = WaitingChannels();
    const uint32_t wanted = channels & LaidOutChannels(layout) & ~m_CurrentChannels;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        const uint32_t bit = 1u << c;
        if ((waiting & bit) != 0 && (wanted & bit) == 0)
        {
            ORVEL_FREE(kMemVertexData, m_Waiting.arrays[c]);
            m_Waiting.arrays[c] = nullptr;
        }
        else if ((waiting & bit) == 0 && (wanted & bit) != 0)
            m_Waiting.arrays[c] = static_cast<uint8_t*>(
                ORVEL_MALLOC_ALIGNED(kMemVertexData,
                                     size_t(m_VertexCount) * ElementBytes(formats.channels[c]) + kVertexDataPadding,
                                     kVertexDataAlignment));
    }
    m_Waiting.layout = layout;
    m_Waiting.formats = formats;
    // The mask is published last, after the arrays, layout and formats it refers to have been
    // written.
    m_WaitingChannels.store(wanted, std::memory_order_release);
}

// Moves the block into the layout that includes the waiting channels, then fills those from their
// arrays and frees them. The lock is static, so objects also wait for each other here, not just
// readers of the same one.
void VertexData::LayOutWaitingChannels()
{
    // Jobs that hold the mesh's fence may read at once; the first lays out, the others wait.
    static std::mutex s_Lock;
    std::lock_guard<std::mutex> hold(s_Lock);
    // Read again under the lock: a thread that had to wait finds 0 here and leaves the finished
    // block alone.
    const uint32_t waiting = WaitingChannels();
    if (waiting == 0)
        return;
    // The new block has room for the waiting channels, but their bytes are undefined until the
    // loop below copies them in.
    MoveIntoLayout(m_VertexCount, m_CurrentChannels | waiting, m_Waiting.layout, m_Waiting.formats);
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if ((waiting & (1u << c)) == 0)
            continue;
        const int bytes = ElementBytes(m_Waiting.formats.channels[c]);
        const ChannelInfo& info = m_Channels[c];
        const StreamInfo& stream = m_Streams[info.stream];
        // A waiting array is tightly packed, so its stride is the element size, while the
        // destination steps by the stride of the interleaved stream.
        CopyChannelSameFormat(m_VertexCount, bytes, m_Waiting.arrays[c], bytes, m_Data + stream.offset + info.offset,
                              stream.stride);
        ORVEL_FREE(kMemVertexData, m_Waiting.arrays[c]);
        m_Waiting.arrays[c] = nullptr;
    }
    // Cleared only when everything is in place. With release order, a thread that reads the 0 with
    // acquire order also sees the completed block and tables.
    m_WaitingChannels.store(0, std::memory_order_release);
}

// Discards the waiting data without laying it out; the block and its layout are untouched.
void VertexData::DropWaitingChannels()
{
    const uint32_t waiting = WaitingChannels();
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if ((waiting & (1u << c)) != 0)
            ORVEL_FREE(kMemVertexData, m_Waiting.arrays[c]);
        m_Waiting.arrays[c] = nullptr;
    }
    m_WaitingChannels.store(0, std::memory_order_release);
}

// Gives access without forcing a layout: a waiting channel answers with its own array, any other
// with its place in the block. The pointer becomes stale once the waiting channels are laid out or
// the block is reallocated.
uint8_t* VertexData::GetChannelStorage(int channel)
{
    if ((WaitingChannels() & (1u << channel)) != 0)
        return m_Waiting.arrays[channel];
    const ChannelInfo& info = m_Channels[channel];
    if (info.dimension == 0 || m_Data == nullptr)
        return nullptr;
    return m_Data + m_Streams[info.stream].offset + info.offset;
}

// Must be paired with GetChannelStorage, since the step depends on where the channel lives: a
// waiting channel of two floats steps by 8 bytes, but by 60 inside a full-precision single stream.
int VertexData::GetChannelStorageStride(int channel) const
{
    if ((WaitingChannels() & (1u << channel)) != 0)
        return ElementBytes(m_Waiting.formats.channels[channel]);
    return m_Streams[m_Channels[channel].stream].stride;
}

// Frees the block only. The layout, vertex count and data size keep their values, so m_Data being
// null is what tells that there are no vertices stored.
void VertexData::Deallocate()
{
    Settled();
    if (m_Data != nullptr)
        ORVEL_FREE(kMemVertexData, m_Data);
    m_Data = nullptr;
}

void VertexData::Reset()
{
    // The old contents move into the local object, whose destructor frees them.
    VertexData empty;
    Swap(empty);
}

void VertexData::Swap(VertexData& other)
{
    // The waiting arrays are not among the members exchanged below, so both sides have to bring
    // them into their blocks first.
    Settled();
    other.Settled();
    std::swap(m_Channels, other.m_Channels);
    std::swap(m_Streams, other.m_Streams);
    std::swap(m_VertexSize, other.m_VertexSize);
    std::swap(m_Data, other.m_Data);
    std::swap(m_CurrentChannels, other.m_CurrentChannels);
    std::swap(m_VertexCount, other.m_VertexCount);
    std::swap(m_DataSize, other.m_DataSize);
}

// Unlike GetChannelStorage this settles first, so the pointer lies in the block. A const read can
// therefore move the data, which is why the constness is cast away.
uint8_t* VertexData::GetChannelBegin(int channel) const
{
    return const_cast<VertexData&>(Settled()).GetChannelStorage(channel);
}

uint8_t* VertexData::GetChannelEnd(int channel) const
{
    uint8_t* begin = GetChannelBegin(channel);
    // This is the begin pointer advanced by the vertex count, not the last byte of the channel: 3
    // vertices with a stride of 60 give begin + 180. A cursor stepping by the stride meets it
    // exactly.
    return begin == nullptr ? nullptr : begin + size_t(m_VertexCount) * GetChannelStride(channel);
}

int VertexData::GetChannelStride(int channel) const { return Settled().GetChannelStorageStride(channel); }

// Takes over channel and stream tables from read data, checks them and recomputes offsets and
// strides by the layout rule. Only the stream masks, formats and dimensions have an influence;
// m_VertexCount must be set before the call, and the block is not allocated here.
bool VertexData::ApplyReadLayout(const std::vector<ChannelInfo>& channels, const std::vector<StreamInfo>& streams)
{
    if (channels.size() == kShaderChannelCount)
        std::memcpy(m_Channels, channels.data(), sizeof(m_Channels));
    // A table of the wrong size clears the streams. The mask below then comes out as 0, which
    // selects the plain layout with full precision formats for the channels in m_CurrentChannels.
    if (streams.size() == kMaxVertexStreams)
        std::memcpy(m_Streams, streams.data(), sizeof(m_Streams));
    else
        for (StreamInfo& stream : m_Streams)
            stream = StreamInfo();

    StreamLayout layout = {};
    uint32_t mask = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        layout.channelMasks[s] = m_Streams[s].channelMask;
        mask |= m_Streams[s].channelMask;
    }
    ChannelFormatTable formats = kFullPrecisionChannelFormats;
    if (mask != 0)
    {
        for (int c = 0; c < kShaderChannelCount; ++c)
        {
            formats.channels[c].format = m_Channels[c].format;
            formats.channels[c].dimension = m_Channels[c].dimension;
        }
    }
    else
    {
        layout = kPlainStreamLayout;
        mask = m_CurrentChannels;
    }

    // Unknown channel bits, formats or dimensions are refused before they can index a table or
    // enter the size computation.
    bool usable = (mask & ~uint32_t(kShaderChannelAllMask)) == 0;
    for (int c = 0; c < kShaderChannelCount && usable; ++c)
    {
        if (mask & (1u << c))
            usable = formats.channels[c].format < kChannelFormatCount &&
                     formats.channels[c].dimension <= kMaxChannelDimension;
    }
    // LayOut computes in 32 bits, so the size is first checked in 64. At 60 bytes a vertex, 100
    // million vertices need 6,000,000,000 bytes and are refused.
    if (usable)
        usable = ComputeLayoutSize(mask, m_VertexCount, layout, formats) <= std::numeric_limits<uint32_t>::max();
    if (!usable)
    {
        ErrorString("Vertex data has an invalid channel layout; the vertices are dropped");
        return false;
    }
    LayOut(mask, m_VertexCount, layout, formats);
    return true;
}

// Rebuilds the bits of a 32-bit float from an IEEE half: the sign moves up 16 bits, the exponent
// changes its bias from 15 to 127 and the mantissa moves up 13 bits. For 0x3C00 the exponent 15
// becomes 127 and the result is 1.0.
float HalfToFloat(uint16_t half)
{
    const uint32_t sign = uint32_t(half & 0x8000) << 16;
    const uint32_t exponent = (half >> 10) & 0x1f;
    uint32_t mantissa = half & 0x3ff;
    uint32_t bits;
    if (exponent == 0)
    {
        if (mantissa == 0)
            bits = sign;
        else
        {
            // Subnormal: normalise the mantissa.
            int e = -1;
            // Shifts until the leading one reaches bit 10, which a float leaves implicit. For
            // 0x0001 this takes ten rounds, e ends at 9 and the exponent is 127 - 15 - 9 = 103,
            // giving 2 to the power of -24. A zero mantissa would never end the loop, hence the
            // separate case above.
            do
            {
                ++e;
                mantissa <<= 1;
            } while ((mantissa & 0x400) == 0);
            bits = sign | (uint32_t(127 - 15 - e) << 23) | ((mantissa & 0x3ff) << 13);
        }
    }
    else if (exponent == 31)
        bits = sign | 0x7f800000u | (mantissa << 13);
    else
        bits = sign | ((exponent + 127 - 15) << 23) | (mantissa << 13);
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

namespace {

void CopyChannelSameFormat(uint32_t count, int bytes, const uint8_t* src, int srcStride, uint8_t* dst, int dstStride)
{
    // The common element sizes have a loop of their own because a memcpy of constant size can
    // become a few plain moves. Other sizes, such as 6 bytes for three halves, go byte by byte.
    switch (bytes)
    {
        case 4:
            for (uint32_t i = 0; i < count; ++i, src += srcStride, dst += dstStride)
                std::memcpy(dst, src, 4);
            break;
        case 8:
            for (uint32_t i = 0; i < count; ++i, src += srcStride, dst += dstStride)
                std::memcpy(dst, src, 8);
            break;
        case 12:
            for (uint32_t i = 0; i < count; ++i, src += srcStride, dst += dstStride)
                std::memcpy(dst, src, 12);
            break;
        case 16:
            for (uint32_t i = 0; i < count; ++i, src += srcStride, dst += dstStride)
                std::memcpy(dst, src, 16);
            break;
        default:
            for (uint32_t i = 0; i < count; ++i, src += srcStride, dst += dstStride)
                for (int b = 0; b < bytes; ++b)
                    dst[b] = src[b];
            break;
    }
}

// Widens each component with the given function. Components the source lacks are written as 0 and
// surplus ones are dropped: two halves going into three floats give (x, y, 0).
template <class Source, class Convert>
void ConvertChannelToFloat(uint32_t count, int srcDimension, const uint8_t* src, int srcStride, int dstDimension,
                           uint8_t* dst, int dstStride, Convert convert)
{
    const int shared = srcDimension < dstDimension ? srcDimension : dstDimension;
    for (uint32_t i = 0; i < count; ++i, src += srcStride, dst += dstStride)
    {
        for (int k = 0; k < dstDimension; ++k)
        {
            float value = 0.0f;
            if (k < shared)
            {
                Source raw;
                // Copied through a local because a component in a packed stream need not be
                // aligned for its type.
                std::memcpy(&raw, src + k * sizeof(Source), sizeof(Source));
                value = convert(raw);
            }
            std::memcpy(dst + k * sizeof(float), &value, sizeof(float));
        }
    }
}

// Maps 0 to -1 and 255 to 1. No byte gives exactly 0: 127 and 128 come out at about -0.004 and
// 0.004.
float ByteToSignedUnit(uint8_t b) { return float(b) / 255.0f * 2.0f - 1.0f; }

}  // namespace

// Copies the channels in the mask between two layouts, each with its own offsets and strides. The
// mask must name only channels present on both sides, and the blocks must not overlap.
void CopyVertexChannels(uint32_t vertexCount, uint32_t channelMask, const ChannelInfo* srcChannels,
                        const StreamInfo* srcStreams, const uint8_t* srcData, const ChannelInfo* dstChannels,
                        const StreamInfo* dstStreams, uint8_t* dstData)
{
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if ((channelMask & (1u << c)) == 0)
            continue;
        const ChannelInfo& from = srcChannels[c];
        const ChannelInfo& to = dstChannels[c];
        const StreamInfo& fromStream = srcStreams[from.stream];
        const StreamInfo& toStream = dstStreams[to.stream];
        const uint8_t* src = srcData + fromStream.offset + from.offset;
        uint8_t* dst = dstData + toStream.offset + to.offset;
        // Equal formats copy raw bytes. Conversion goes only from half or byte to float; other
        // pairs report an error and leave the destination channel unwritten, while the loop goes
        // on with the next channel.
        if (from.format == to.format)
        {
            // The smaller of the two dimensions: a source wider than its destination would run
            // into the destination's next channel.
            const int bytes = GetVertexFormatSize(from.format) *
                              (from.dimension < to.dimension ? from.dimension : to.dimension);
            CopyChannelSameFormat(vertexCount, bytes, src, fromStream.stride, dst, toStream.stride);
        }
        else if (from.format == kChannelFormatFloat16 && to.format == kChannelFormatFloat)
            ConvertChannelToFloat<uint16_t>(vertexCount, from.dimension, src, fromStream.stride, to.dimension, dst,
                                            toStream.stride, HalfToFloat);
        else if (from.format == kChannelFormatByte && to.format == kChannelFormatFloat)
            ConvertChannelToFloat<uint8_t>(vertexCount, from.dimension, src, fromStream.stride, to.dimension, dst,
                                           toStream.stride, ByteToSignedUnit);
        else
            ErrorString("Unsupported conversion of vertex formats");
    }
}
