// Which mesh channel feeds which shader vertex input, as BindChannels blocks and compiled
// sub-programs declare it. Inputs: 0 none, 1 position, 2 colour, 3 normal, 4 generic texture
// coordinate, 5-12 texture coordinates 0-7, 13-28 generic attributes 0-15.
#pragma once

#include "Runtime/GfxDevice/VertexChannelBindings.h"

#include <cstdint>

class ShaderErrors;

enum VertexInput {
    kVertexInputNone = 0,
    kVertexInputVertex = 1,
    kVertexInputColor = 2,
    kVertexInputNormal = 3,
    kVertexInputTexCoord = 4,
    kVertexInputTexCoord0 = 5,
    kVertexInputTexCoord7 = 12,
    kVertexInputAttr0 = 13,
    kVertexInputAttr15 = 28
};

struct ChannelAssignments {
    /// Source channel per vertex input, -1 unassigned.
    int32_t sourceForInput[kVertexInputSlotCount];
    uint32_t targetMask;
    uint32_t sourceMask;

    ChannelAssignments();
};

void ClearChannelAssignments(ChannelAssignments& record);
/// With `validate` a binding IsValidChannelBinding refuses changes nothing. A source that is no
/// mesh channel is never stored; without validation it is dropped silently.
void BindChannel(ChannelAssignments& record, int source, int input, bool validate, ShaderErrors* errors);
/// Adds "Invalid channel binding (%d to %d)" (line 0) to `errors` when refused.
bool IsValidChannelBinding(int source, int input, ShaderErrors* errors);
void MergeChannelAssignments(ChannelAssignments& target, const ChannelAssignments& source);
/// The record as device bindings: each input's source (255 when unassigned) and both masks,
/// with the directly-wired flag recomputed.
void ChannelAssignmentsToBindings(const ChannelAssignments& record, VertexChannelBindings& bindings);
