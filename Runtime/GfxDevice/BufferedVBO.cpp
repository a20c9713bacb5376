/*
 * Packs the chosen vertex streams into one CPU block and answers where each channel lies in it.
 * BufferVertices decides the layout, which mapping and the channel queries then read, so it has to
 * run before them. Addresses handed out point into the block and die when it is freed or replaced.
 */
#include "Runtime/GfxDevice/BufferedVBO.h"

#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/GfxDevice/GfxDeviceInternal.h"

#include <algorithm>
#include <cstring>

BufferedVBO::~BufferedVBO()
{
    UnbufferVertexData();
}

void BufferedVBO::BufferVertices(const VertexBufferData& source, const bool copyMode[3])
{
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        m_Channels[channel] = source.channels[channel];
    int size = 0;
    // The first pass only lays out the streams, because the block's size must be known before
    // anything is copied. With stride 12 and 5 vertices, 60 bytes round up to 64, where the next
    // copied stream starts.
    for (int stream = 0; stream < kMaxVertexStreams; ++stream) {
        const int mode = m_StreamModes[stream];
        const StreamInfo& from = source.streams[stream];
        if (mode < 3 && copyMode[mode] && from.channelMask != 0) {
            m_CopyStreams[stream] = from;
            m_CopyStreams[stream].offset = uint32_t(size);
            size += RoundUp(int(from.stride) * source.vertexCount, kVertexStreamAlignment);
        } else {
            // Clearing the entry makes IsChannelInCopy fail for this stream's channels, although
            // m_Channels still describes them.
            m_CopyStreams[stream] = StreamInfo();
        }
        m_Streams[stream].channelMask = m_CopyStreams[stream].channelMask;
        m_Streams[stream].offset = int32_t(m_CopyStreams[stream].offset);
        m_Streams[stream].stride = m_CopyStreams[stream].stride;
    }
    // The test includes the padding, and a smaller size reallocates just as a larger one does.
    // With an equal size the old bytes stay until they are overwritten.
    if (size + kVertexDataPadding != m_AllocatedSize) {
        UnbufferVertexData();
        m_Data = static_cast<uint8_t*>(
            ORVEL_MALLOC_ALIGNED(kMemVertexData, size_t(size) + kVertexDataPadding, kVertexDataAlignment));
        // A failed allocation records 0, which never equals a padded size, so the next call tries
        // again.
        m_AllocatedSize = m_Data != nullptr ? size + kVertexDataPadding : 0;
    }
    m_DataSize = m_Data != nullptr ? size : 0;
    m_VertexCount = source.vertexCount;
    // Without source data the layout and block are still set up, ready to be filled through
    // MapVertexStream.
    if (m_Data == nullptr || source.buffer == nullptr)
        return;
    for (int stream = 0; stream < kMaxVertexStreams; ++stream) {
        const StreamInfo& copy = m_CopyStreams[stream];
        if (copy.channelMask == 0)
            continue;
        const size_t bytes = size_t(copy.stride) * size_t(source.vertexCount);
        // The source offset is kept apart from copy.offset, since leaving out streams or
        // realigning them moves their data.
        const size_t from = source.streams[stream].offset;
        // A source shorter than its layout says gives what it has; the rest stays as it was.
        const size_t available =
            source.bufferSize > 0 && from < size_t(source.bufferSize) ? size_t(source.bufferSize) - from : 0;
        std::memcpy(m_Data + copy.offset, source.buffer + from, std::min(bytes, available));
    }
}

void BufferedVBO::BufferAllVertices(const VertexBufferData& source)
{
    const bool all[3] = {true, true, true};
    BufferVertices(source, all);
}

// Leaves the stream layout in place; the null m_Data is what makes MapVertexStream and
// GetChannelDataAndStride refuse afterwards.
void BufferedVBO::UnbufferVertexData()
{
    ORVEL_FREE(kMemVertexData, m_Data);
    m_Data = nullptr;
    m_AllocatedSize = 0;
}

bool BufferedVBO::MapVertexStream(int stream, VertexStreamData& out)
{
    if (m_StreamModes[stream] == kStreamModeStatic || m_Data == nullptr)
        return false;
    const StreamInfo& copy = m_CopyStreams[stream];
    out.buffer = m_Data + copy.offset;
    out.channelMask = copy.channelMask;
    out.stride = copy.stride;
    out.vertexCount = m_VertexCount;
    m_StreamMapped[stream] = 1;
    return true;
}

bool BufferedVBO::IsChannelInCopy(int channel) const
{
    const ChannelInfo& info = m_Channels[channel];
    // The stream number is checked before it indexes m_CopyStreams, so the order of these tests
    // matters. Channel 3 tests mask bit 8.
    return info.dimension != 0 && info.stream < kMaxVertexStreams &&
           (m_CopyStreams[info.stream].channelMask & (1u << channel)) != 0;
}

uint8_t* BufferedVBO::GetChannelDataAndStride(int channel, int& stride) const
{
    const ChannelInfo& info = m_Channels[channel];
    if (!IsChannelInCopy(channel) || m_Data == nullptr) {
        stride = 0;
        return nullptr;
    }
    const StreamInfo& copy = m_CopyStreams[info.stream];
    stride = copy.stride;
    // This is the channel's address in vertex 0; vertex i lies i * stride bytes further.
    return m_Data + copy.offset + info.offset;
}

void BufferedVBO::GetChannelDataAndStrides(uint8_t* data[kShaderChannelCount], int strides[kShaderChannelCount]) const
{
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        data[channel] = GetChannelDataAndStride(channel, strides[channel]);
}

void BufferedVBO::GetChannelOffsetsAndStrides(size_t offsets[kShaderChannelCount],
                                              int strides[kShaderChannelCount]) const
{
    for (int channel = 0; channel < kShaderChannelCount; ++channel) {
        const ChannelInfo& info = m_Channels[channel];
        const StreamInfo& copy = m_CopyStreams[info.stream];
        const bool present = IsChannelInCopy(channel);
        // Offset 0 is also valid for a channel at the very start of the block, so stride 0 is what
        // marks a missing one.
        offsets[channel] = present ? size_t(copy.offset) + info.offset : 0;
        strides[channel] = present ? int(copy.stride) : 0;
    }
}
