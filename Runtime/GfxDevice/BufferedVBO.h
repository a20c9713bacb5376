// A vertex buffer that keeps a CPU copy of the streams it was given: the device uploads from
// the copy, and streams whose mode is not static can be mapped in it for writing. The copy is
// one block (32-byte aligned, each stream 16-byte aligned, 16 spare bytes) reused while its
// size stays the same. Main thread only.
#pragma once

#include "Runtime/GfxDevice/VBO.h"

class BufferedVBO : public VBO {
public:
    BufferedVBO() = default;
    ~BufferedVBO() override;

    /// Copies the streams whose mode has its flag set (index = mode) and which have channels;
    /// the device stream layout follows the copy.
    void BufferVertices(const VertexBufferData& source, const bool copyMode[3]);
    void BufferAllVertices(const VertexBufferData& source);
    /// Frees the copy.
    void UnbufferVertexData();
    bool MapVertexStream(int stream, VertexStreamData& out);
    void UnmapVertexStream(int stream) { m_StreamMapped[stream] = 0; }

    /// The channel is present and its stream was copied.
    bool IsChannelInCopy(int channel) const;
    /// A present channel's address in the copy and its stride; null and 0 for one not copied.
    uint8_t* GetChannelDataAndStride(int channel, int& stride) const;
    void GetChannelDataAndStrides(uint8_t* data[kShaderChannelCount], int strides[kShaderChannelCount]) const;
    /// Stream offset + channel offset (no block address) and stride of every channel.
    void GetChannelOffsetsAndStrides(size_t offsets[kShaderChannelCount], int strides[kShaderChannelCount]) const;

    uint8_t* GetCopyData() const { return m_Data; }
    int GetCopyDataSize() const { return m_DataSize; }
    int GetAllocatedSize() const { return m_AllocatedSize; }
    int GetVertexCount() const { return m_VertexCount; }
    const ChannelInfo& GetChannel(int channel) const { return m_Channels[channel]; }
    const StreamInfo& GetCopyStream(int stream) const { return m_CopyStreams[stream]; }

protected:
    ChannelInfo m_Channels[kShaderChannelCount];
    StreamInfo m_CopyStreams[kMaxVertexStreams];
    uint8_t* m_Data = nullptr;
    int m_DataSize = 0;
    int m_VertexCount = 0;
    int m_AllocatedSize = 0;
};
