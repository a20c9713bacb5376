/*
 * Keeps the table from shader input slot to mesh channel that one pass needs, with a bit mask of
 * the slots filled and one of the channels read. Bind and Unbind update the table, the masks and
 * the directly-wired flag together, and comparison looks at the table and both masks.
 */
#include "Runtime/GfxDevice/VertexChannelBindings.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {
const char* const kChannelNames[kShaderChannelCount] = {"VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1", "TANGENT"};

// The input each channel is wired to when the bindings are direct.
const int kIdentityInput[kShaderChannelCount] = {1, 3, 2, 5, 6, 7};

// True for the pairs of the table above, such as colour (2) on input 2 or normal (1) on input 3.
bool IsIdentityPair(int channel, int input)
{
    return channel >= 0 && channel < kShaderChannelCount && kIdentityInput[channel] == input;
}
}

int ShaderChannelFromName(const char* name)
{
    if (name == nullptr)
        return kShaderChannelNone;
    std::string upper(name);
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a plain char can hold.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (int i = 0; i < kShaderChannelCount; ++i)
        if (upper == kChannelNames[i])
            return i;
    return kShaderChannelNone;
}

VertexChannelBindings::VertexChannelBindings() : targetMask(0), sourceMask(0), directlyWired(1)
{
    // memset writes bytes and each slot is one byte, so every slot becomes 255.
    std::memset(inputs, kUnboundChannel, sizeof(inputs));
}

void VertexChannelBindings::Bind(ShaderChannel channel, int input)
{
    if (channel < 0 || channel >= kShaderChannelCount || input < 0 || input >= kVertexInputSlotCount)
        return;
    if (input != 0) {
        inputs[input] = static_cast<uint8_t>(channel);
        targetMask |= 1u << input;
    }
    sourceMask |= 1u << channel;
    if (!IsIdentityPair(channel, input))
        directlyWired = 0;
}

void VertexChannelBindings::Unbind(int input)
{
    if (input < 0 || input >= kVertexInputSlotCount)
        return;
    targetMask &= ~(1u << input);
    inputs[input] = kUnboundChannel;
    // One pair cannot tell whether the rest are identity pairs, so the flag is worked out again
    // from the slots still bound.
    directlyWired = 1;
    for (int i = 0; i < kVertexInputSlotCount; ++i)
        if (inputs[i] != kUnboundChannel && !IsIdentityPair(inputs[i], i))
            directlyWired = 0;
}

bool VertexChannelBindings::operator==(const VertexChannelBindings& other) const
{
    return targetMask == other.targetMask && sourceMask == other.sourceMask &&
           std::memcmp(inputs, other.inputs, sizeof(inputs)) == 0;
}
