/*
 * A record is a table from vertex input to mesh channel, plus bit masks of the inputs and channels
 * in use. BindChannel keeps table and masks in step, and merging replays one record's entries
 * through it. ChannelAssignmentsToBindings turns the finished record into the form the device
 * uses.
 */
#include "Runtime/Shaders/Parser/ChannelAssignments.h"

#include "Runtime/Shaders/Parser/ShaderErrors.h"

#include <cstdio>

ChannelAssignments::ChannelAssignments()
{
    ClearChannelAssignments(*this);
}

void ClearChannelAssignments(ChannelAssignments& record)
{
    for (int32_t& source : record.sourceForInput)
        source = kShaderChannelNone;
    record.targetMask = 0;
    record.sourceMask = 0;
}

static bool IsMeshChannel(int source)
{
    // The lower bound also rejects the negative unassigned value, which must not reach the mask
    // shifts.
    return source >= kShaderChannelVertex && source < kShaderChannelCount;
}

bool IsValidChannelBinding(int source, int input, ShaderErrors* errors)
{
    // An unknown channel name is refused for every input: the pass would otherwise keep an
    // assigned input without a source.
    bool valid = false;
    if (IsMeshChannel(source))
    {
        // A mesh channel may go to no input or to a generic attribute. Position, normal and colour
        // inputs take only their own channel, while a texture coordinate may feed another texture
        // coordinate's input.
        valid = input == kVertexInputNone || (input >= kVertexInputAttr0 && input <= kVertexInputAttr15) ||
                (source == kShaderChannelVertex && input == kVertexInputVertex) ||
                (source == kShaderChannelNormal && input == kVertexInputNormal) ||
                (source == kShaderChannelColor && input == kVertexInputColor) ||
                (source >= kShaderChannelTexCoord0 && input >= kVertexInputTexCoord && input <= kVertexInputTexCoord7);
    }
    if (!valid && errors)
    {
        // The longest text, with two 11-character numbers, is 52 characters, so it fits.
        char message[64];
        std::snprintf(message, sizeof(message), "Invalid channel binding (%d to %d)", source, input);
        errors->AddShaderError(message, 0, false);
    }
    return valid;
}

void BindChannel(ChannelAssignments& record, int source, int input, bool validate, ShaderErrors* errors)
{
    if (validate && !IsValidChannelBinding(source, input, errors))
        return;
    // Checked even after validation, because callers may skip that and the index and shifts below
    // rely on it.
    if (!IsMeshChannel(source) || input < 0 || input >= kVertexInputSlotCount)
        return;
    if (input != kVertexInputNone)
    {
        // Binding channel 2 to input 5 stores 2 in slot 5 and sets target bit 0x20 and source bit
        // 0x4.
        record.sourceForInput[input] = source;
        record.targetMask |= 1u << input;
    }
    record.sourceMask |= 1u << source;
}

void MergeChannelAssignments(ChannelAssignments& target, const ChannelAssignments& source)
{
    for (int input = 0; input < kVertexInputSlotCount; ++input)
    {
        // Assigned inputs of `source` replace the target's; unassigned ones leave them alone.
        int channel = source.sourceForInput[input];
        if (channel == kShaderChannelNone)
            continue;
        if (input == kVertexInputNone)
            target.sourceMask |= 1u << channel;
        else
            BindChannel(target, channel, input, false, nullptr);
    }
}

void ChannelAssignmentsToBindings(const ChannelAssignments& record, VertexChannelBindings& bindings)
{
    bindings = VertexChannelBindings();
    for (int input = 0; input < kVertexInputSlotCount; ++input)
        if (IsMeshChannel(record.sourceForInput[input]))
            bindings.Bind(ShaderChannel(record.sourceForInput[input]), input);
    for (int input = 0; input < kVertexInputSlotCount; ++input)
        if (record.sourceForInput[input] >= 0)
            bindings.inputs[input] = uint8_t(record.sourceForInput[input] & 0xFF);
    // The record's own masks are copied last, since a channel bound to no input has a source bit
    // but no table entry.
    bindings.targetMask = record.targetMask;
    bindings.sourceMask = record.sourceMask;
}
