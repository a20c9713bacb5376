/*
 * Answers what one channel takes up in streamed geometry from a single table indexed by channel
 * number. The per-channel getters check the index and give 0 outside the table, and the stride is
 * summed from the same rows.
 */
#include "Runtime/GfxDevice/VertexLayout.h"

namespace {
struct DefaultChannel {
    int byteSize;
    int format;
    int dimension;
};
// Rows follow the order of ShaderChannel, so a new channel needs its row at the same position.
const DefaultChannel kDefaultChannels[kShaderChannelCount] = {
    {12, kChannelFormatFloat, 3}, {12, kChannelFormatFloat, 3}, {4, kChannelFormatColor, 1},
    {8, kChannelFormatFloat, 2},  {8, kChannelFormatFloat, 2},  {16, kChannelFormatFloat, 4}};

bool IsChannel(int channel)
{
    return channel >= 0 && channel < kShaderChannelCount;
}
}

int GetDefaultChannelByteSize(int channel)
{
    return IsChannel(channel) ? kDefaultChannels[channel].byteSize : 0;
}

int GetDefaultChannelFormat(int channel)
{
    return IsChannel(channel) ? kDefaultChannels[channel].format : 0;
}

int GetDefaultChannelDimension(int channel)
{
    return IsChannel(channel) ? kDefaultChannels[channel].dimension : 0;
}

int GetDefaultVertexStride(uint32_t channelMask)
{
    int stride = 0;
    // Position, normal and tangent give 12 + 12 + 16 = 40; mask bits past the last channel add
    // nothing.
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
        if (channelMask & (1u << channel))
            stride += kDefaultChannels[channel].byteSize;
    return stride;
}
