// How vertex channels sit in vertex memory: the channel masks and formats, the per-channel
// record (stream, offset, format, dimension) and the per-stream record (channels, offset,
// stride), shared by mesh vertex data and the device's vertex buffers, and the default size,
// format and dimension of each channel that streamed geometry uses.
#pragma once

#include "Runtime/GfxDevice/VertexChannelBindings.h"

#include <cstdint>

enum VertexChannelMask : uint32_t {
    kShaderChannelNoneMask = 0,
    kShaderChannelVertexMask = 1 << kShaderChannelVertex,
    kShaderChannelNormalMask = 1 << kShaderChannelNormal,
    kShaderChannelColorMask = 1 << kShaderChannelColor,
    kShaderChannelTexCoord0Mask = 1 << kShaderChannelTexCoord0,
    kShaderChannelTexCoord1Mask = 1 << kShaderChannelTexCoord1,
    kShaderChannelTangentMask = 1 << kShaderChannelTangent,
    kShaderChannelAllMask = (1 << kShaderChannelCount) - 1
};

enum VertexChannelFormat : uint8_t {
    kChannelFormatFloat = 0,
    kChannelFormatFloat16 = 1,
    /// Four bytes red, green, blue, alpha, counted as one component.
    kChannelFormatColor = 2,
    kChannelFormatByte = 3,
    kChannelFormatCount = 4
};

enum { kMaxVertexStreams = 4, kMaxChannelDimension = 4 };
/// Bytes allocated past the end of every vertex block, so vector kernels may read ahead.
enum { kVertexDataPadding = 16, kVertexDataAlignment = 32, kVertexStreamAlignment = 16 };

struct ChannelInfo {
    uint8_t stream = 0;
    uint8_t offset = 0;
    uint8_t format = 0;
    /// Number of components; 0 when the channel is absent.
    uint8_t dimension = 0;

    bool IsValid() const { return dimension != 0; }
    bool operator==(const ChannelInfo& o) const
    {
        return stream == o.stream && offset == o.offset && format == o.format && dimension == o.dimension;
    }
    bool operator!=(const ChannelInfo& o) const { return !(*this == o); }

    static const char* GetTypeString() { return "ChannelInfo"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(stream, "stream");
        transfer.Transfer(offset, "offset");
        transfer.Transfer(format, "format");
        transfer.Transfer(dimension, "dimension");
    }
};

struct StreamInfo {
    uint32_t channelMask = 0;
    uint32_t offset = 0;
    uint16_t frequency = 0;
    uint8_t stride = 0;
    uint8_t dividerOp = 0;

    bool operator==(const StreamInfo& o) const
    {
        return channelMask == o.channelMask && offset == o.offset && frequency == o.frequency &&
               stride == o.stride && dividerOp == o.dividerOp;
    }
    bool operator!=(const StreamInfo& o) const { return !(*this == o); }

    static const char* GetTypeString() { return "StreamInfo"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(channelMask, "channelMask");
        transfer.Transfer(offset, "offset");
        transfer.Transfer(stride, "stride");
        transfer.Transfer(dividerOp, "dividerOp");
        transfer.Transfer(frequency, "frequency");
    }
};

/// The default layout of a channel in streamed geometry: position, normal 3 floats, colour 4
/// bytes (one packed component), uv0, uv1 2 floats, tangent 4 floats.
int GetDefaultChannelByteSize(int channel);
int GetDefaultChannelFormat(int channel);
int GetDefaultChannelDimension(int channel);
/// Sum of the default byte sizes of the channels in the mask.
int GetDefaultVertexStride(uint32_t channelMask);
