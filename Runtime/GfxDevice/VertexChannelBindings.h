// Which mesh channel feeds which shader vertex input, made per pass by the shader's pass set-up
// and read by the vertex buffers. "Directly wired" means every bound pair is an identity pair.
#pragma once

#include <cstdint>

enum ShaderChannel {
    kShaderChannelNone = -1,
    kShaderChannelVertex = 0,
    kShaderChannelNormal,
    kShaderChannelColor,
    kShaderChannelTexCoord0,
    kShaderChannelTexCoord1,
    kShaderChannelTangent,
    kShaderChannelCount
};

/// The channel index of "VERTEX", "NORMAL", "COLOR", "TEXCOORD", "TEXCOORD1" or "TANGENT" in
/// any letter case; -1 for other names.
int ShaderChannelFromName(const char* name);

/// The vertex input slots a channel can be bound to.
enum { kVertexInputSlotCount = 29 };
const uint8_t kUnboundChannel = 255;

struct VertexChannelBindings {
    VertexChannelBindings();

    /// A non-zero input stores the channel in that slot and sets its target bit; the channel's
    /// source bit is set either way.
    void Bind(ShaderChannel channel, int input);
    void Unbind(int input);
    bool IsDirectlyWired() const { return directlyWired != 0; }

    bool operator==(const VertexChannelBindings& other) const;
    bool operator!=(const VertexChannelBindings& other) const { return !(*this == other); }

    uint32_t targetMask;
    uint32_t sourceMask;
    uint8_t inputs[kVertexInputSlotCount];
    uint8_t directlyWired;
};
