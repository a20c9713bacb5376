// Vertex storage of a mesh: one block holding up to six channels laid out in up to four streams,
// the layout rule that places them, re-layout with format conversion and the serialized form
// "VertexData". Owned by one mesh; main thread (or a job that holds the mesh's fence).
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/VertexLayout.h"
#include "Runtime/Meshes/StrideIterator.h"
#include "Runtime/Transfer/SerializeTraits.h"

/// Bytes of one component of the format.
int GetVertexFormatSize(int format);

/// Which channels go into which stream.
struct StreamLayout {
    uint32_t channelMasks[kMaxVertexStreams];
};

struct ChannelFormat {
    uint8_t format;
    uint8_t dimension;
};

/// A (format, dimension) pair per channel.
struct ChannelFormatTable {
    ChannelFormat channels[kShaderChannelCount];
};

/// Every channel in stream 0.
extern const StreamLayout kPlainStreamLayout;
/// Position, normal and tangent (what skinning rewrites) in stream 0; colour and uvs in stream 1.
extern const StreamLayout kSkinnedStreamLayout;
extern const ChannelFormatTable kFullPrecisionChannelFormats;
extern const ChannelFormatTable kCompressedLevel1ChannelFormats;
extern const ChannelFormatTable kCompressedLevel2ChannelFormats;

/// Channels added one call after another to a block of the same vertex count, layout and formats
/// (as scripts set a new mesh's channels) wait in arrays of their own and are laid out with the
/// others at once, at the first read of the layout, the block or any channel: a sequence of channel
/// sets costs one re-layout, not one per call. Nothing read differs from laying out at each call.
/// Resize, StreamsFit, FormatsMatch and MakeChannelWriter run on the main thread; the first read
/// may come from a job too (the lay-out then is serialised).
class VertexData {
public:
    VertexData() = default;
    ~VertexData();
    VertexData(const VertexData& other);
    VertexData& operator=(const VertexData& other);

    /// Lays the block out for the channel mask and sets every field but the block. Allocates nothing.
    void ComputeLayout(uint32_t channels, uint32_t vertexCount, const StreamLayout& layout,
                       const ChannelFormatTable& formats);
    /// Re-lays out and moves the vertices present in both layouts into the new block; new vertices
    /// and channels are left uninitialised. Only adding channels (or dropping ones still waiting)
    /// at the same vertex count, with the block laid out by this layout and these formats, leaves
    /// the block as it is and the added channels waiting (see the class comment).
    void Resize(uint32_t vertexCount, uint32_t channels, const StreamLayout& layout, const ChannelFormatTable& formats);
    /// Every stream's channels lie within the layout's mask for that stream.
    bool StreamsFit(const StreamLayout& layout) const;
    /// Every present channel has exactly the table's format and dimension.
    bool FormatsMatch(const ChannelFormatTable& formats) const;
    /// Frees the block; the layout fields stay.
    void Deallocate();
    void Swap(VertexData& other);

    uint32_t GetChannelMask() const { return m_CurrentChannels | WaitingChannels(); }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    uint32_t GetVertexSize() const { return Settled().m_VertexSize; }
    uint32_t GetDataSize() const { return Settled().m_DataSize; }
    uint8_t* GetDataPtr() { return Settled().m_Data; }
    const uint8_t* GetDataPtr() const { return Settled().m_Data; }
    bool HasChannel(int channel) const
    {
        return m_Channels[channel].dimension != 0 || (WaitingChannels() & (1u << channel)) != 0;
    }
    const ChannelInfo& GetChannel(int channel) const { return Settled().m_Channels[channel]; }
    const ChannelInfo* GetChannels() const { return Settled().m_Channels; }
    const StreamInfo& GetStream(int stream) const { return Settled().m_Streams[stream]; }
    const StreamInfo* GetStreams() const { return Settled().m_Streams; }

    /// Block + stream offset + channel offset, or null when the channel is absent or there is no block.
    uint8_t* GetChannelBegin(int channel) const;
    uint8_t* GetChannelEnd(int channel) const;
    int GetChannelStride(int channel) const;
    template <class T>
    StrideIterator<T> MakeStrideIterator(int channel) const
    {
        return StrideIterator<T>(GetChannelBegin(channel), GetChannelStride(channel));
    }
    /// Where a setter writes every element of a present channel: its place in the block, or the
    /// array an added channel waits in. Lays nothing out; good until the next call on this object.
    template <class T>
    StrideIterator<T> MakeChannelWriter(int channel)
    {
        return StrideIterator<T>(GetChannelStorage(channel), GetChannelStorageStride(channel));
    }

    static const char* GetTypeString() { return "VertexData"; }
    /// Reading lays the block out again from the stored stream masks and formats; a block whose
    /// byte count does not match that layout, or formats out of range, are refused with an error
    /// and leave the vertex data empty.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    /// The channels a Resize left waiting, each in an array of its elements, and the layout and
    /// formats they are laid out by.
    struct WaitingArrays {
        StreamLayout layout;
        ChannelFormatTable formats;
        uint8_t* arrays[kShaderChannelCount];
    };

    /// Lays out from the records read from a file; false (with an error) when they are unusable.
    bool ApplyReadLayout(const std::vector<ChannelInfo>& channels, const std::vector<StreamInfo>& streams);
    void AllocateBlock(uint32_t dataSize);
    /// Drops the block, any waiting channels and every layout field.
    void Reset();
    /// The layout rule itself (ComputeLayout without dropping waiting channels).
    void LayOut(uint32_t channels, uint32_t vertexCount, const StreamLayout& layout, const ChannelFormatTable& formats);
    /// Resize at once: the laid-out channels move into the new layout (the block kept in place
    /// when the layout does not change).
    void MoveIntoLayout(uint32_t vertexCount, uint32_t channels, const StreamLayout& layout,
                        const ChannelFormatTable& formats);

    uint32_t WaitingChannels() const { return m_WaitingChannels.load(std::memory_order_acquire); }
    /// This object with every waiting channel laid out into the block.
    const VertexData& Settled() const
    {
        if (WaitingChannels() != 0)
            const_cast<VertexData*>(this)->LayOutWaitingChannels();
        return *this;
    }
    VertexData& Settled()
    {
        if (WaitingChannels() != 0)
            LayOutWaitingChannels();
        return *this;
    }
    bool LeavesChannelsWaiting(uint32_t vertexCount, uint32_t channels, const StreamLayout& layout,
                               const ChannelFormatTable& formats) const;
    void LeaveChannelsWaiting(uint32_t channels, const StreamLayout& layout, const ChannelFormatTable& formats);
    void LayOutWaitingChannels();
    /// Frees the waiting arrays; their channels are gone.
    void DropWaitingChannels();
    uint8_t* GetChannelStorage(int channel);
    int GetChannelStorageStride(int channel) const;

    ChannelInfo m_Channels[kShaderChannelCount];
    StreamInfo m_Streams[kMaxVertexStreams];
    uint32_t m_VertexSize = 0;
    uint8_t* m_Data = nullptr;
    uint32_t m_CurrentChannels = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_DataSize = 0;
    /// The channels waiting to be laid out (none in m_CurrentChannels); read from any thread.
    std::atomic<uint32_t> m_WaitingChannels{0};
    WaitingArrays m_Waiting = {};
};

/// Copies the listed channels of vertexCount vertices between two layouts, converting half floats
/// and bytes into floats; any other conversion logs "Unsupported conversion of vertex formats" and
/// leaves that channel uncopied.
void CopyVertexChannels(uint32_t vertexCount, uint32_t channelMask, const ChannelInfo* srcChannels,
                        const StreamInfo* srcStreams, const uint8_t* srcData, const ChannelInfo* dstChannels,
                        const StreamInfo* dstStreams, uint8_t* dstData);

/// IEEE binary16 to single precision.
float HalfToFloat(uint16_t half);

template <class TransferFunction>
void VertexData::Transfer(TransferFunction& transfer)
{
    Settled();
    transfer.Transfer(m_CurrentChannels, "m_CurrentChannels");
    transfer.Transfer(m_VertexCount, "m_VertexCount");

    std::vector<ChannelInfo> channels;
    std::vector<StreamInfo> streams;
    if (!transfer.IsReading())
    {
        channels.assign(m_Channels, m_Channels + kShaderChannelCount);
        streams.assign(m_Streams, m_Streams + kMaxVertexStreams);
    }
    transfer.Transfer(channels, "m_Channels");
    transfer.Transfer(streams, "m_Streams");

    if constexpr (TransferFunction::kIsReading)
    {
        const bool usable = ApplyReadLayout(channels, streams);
        uint32_t byteCount = 0;
        transfer.TransferTypelessData(byteCount, "m_DataSize");
        if (usable && byteCount == m_DataSize)
        {
            Deallocate();
            AllocateBlock(byteCount);
            transfer.TransferTypelessDataContent(byteCount, m_Data);
            return;
        }
        if (usable)
            ErrorString("Vertex data holds a different number of bytes than its layout needs; the vertices are dropped");
        transfer.TransferTypelessDataContent(byteCount, nullptr);
        Reset();
    }
    else
    {
        transfer.TransferTypelessData(m_DataSize, "m_DataSize");
        transfer.TransferTypelessDataContent(m_DataSize, m_Data);
    }
}
