/*
 * Points the fixed attribute locations at mesh channels and keeps a process-wide record of which
 * arrays are enabled. SetupVertexAttribsGLES20 first feeds the bound inputs, then lets generated
 * texture coordinates replace some of them, and last disables what the previous set-up left on.
 * The record spares redundant GL calls, so it holds true only while arrays are switched through
 * these functions, or after DisableAllVertexAttribsGLES20 has reset both sides.
 */
#include "Runtime/GfxDevice/GLES/VertexAttribsGLES20.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GLES/GLESConstants.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VertexLayout.h"

namespace {
enum {
    kAttribCount = 11,
    kInputPosition = 1,
    kInputNormal = 3,
    kInputFirstTexCoord = 5
};
/// The shader input behind each attribute location.
const int kAttribInputs[kAttribCount] = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12};
/// The channel whose absence drops an input, for the inputs that have one.
struct DefaultInput {
    int input;
    int channel;
};
// The third texture coordinate, input 7, depends on the tangent channel. Inputs 8 to 12 have no
// entry and are dropped only when the channel bound to them is missing.
const DefaultInput kDefaultInputs[] = {{1, kShaderChannelVertex},    {2, kShaderChannelColor},
                                       {3, kShaderChannelNormal},    {5, kShaderChannelTexCoord0},
                                       {6, kShaderChannelTexCoord1}, {7, kShaderChannelTangent}};

// One bit per location, as GL was last told.
uint32_t s_EnabledAttribs = 0;

// Collects the location in `enabled` and leaves the record alone until the set-up ends, so the old
// mask is still there to find stale arrays.
void Enable(GLuint attrib, uint32_t& enabled)
{
    if (!(s_EnabledAttribs & (1u << attrib)))
        glEnableVertexAttribArray(attrib);
    enabled |= 1u << attrib;
}

void PointAt(GLuint attrib, int channel, const VertexChannelArraysGLES& arrays, GLboolean normalized)
{
    // Unsigned bytes are packed colours, whose component count is fixed whatever the channel's
    // dimension says.
    const int dimension = arrays.types[channel] == GL_UNSIGNED_BYTE ? kPackedColorComponents
                                                                     : arrays.dimensions[channel];
    glVertexAttribPointer(attrib, dimension, arrays.types[channel], normalized, arrays.strides[channel],
                          arrays.pointers[channel]);
}

void AddTexGenAttribs(uint32_t units, int channel, int unitCount, const VertexChannelArraysGLES& arrays,
                      uint32_t& enabled)
{
    // Stops at the last location too: unit 7 lands on location 10, and unit 8 would be past the
    // end.
    for (int unit = 0; unit < unitCount && kAttribFirstTexCoord + unit < kAttribCount; ++unit) {
        if (!(units & (1u << unit)))
            continue;
        const GLuint attrib = GLuint(kAttribFirstTexCoord + unit);
        Enable(attrib, enabled);
        // Replaces any pointer the binding loop gave this location, which is why this runs after
        // that loop.
        PointAt(attrib, channel, arrays, GL_FALSE);
    }
}
}

GLenum GetVertexChannelTypeGLES20(int format, int dimension)
{
    switch (format) {
        case kChannelFormatFloat:
            return GL_FLOAT;
        case kChannelFormatFloat16:
            // Taken from the caps because the half-float enum of the OpenGL ES 2.0 extension
            // differs from the one in OpenGL ES 3.0.
            return GLenum(GetGraphicsCaps().halfFloatType);
        case kChannelFormatColor:
            return GL_UNSIGNED_BYTE;
        case kChannelFormatByte:
            return GL_BYTE;
        default:
            // A dimension of 0 marks an absent channel, which gets 0 without an error.
            if (dimension != 0)
                ErrorString("Vertex channel has invalid type for GLES");
            return 0;
    }
}

void SetupVertexAttribsGLES20(const VertexChannelBindings& bindings, const VertexChannelArraysGLES& arrays,
                              uint32_t missingChannels, const TexGenChannelNeeds& texGen)
{
    uint32_t targets = bindings.targetMask;
    // Drops an input when its default channel is missing, even if the bindings feed it from
    // another channel.
    for (const DefaultInput& dropped : kDefaultInputs)
        if (missingChannels & (1u << dropped.channel))
            targets &= ~(1u << dropped.input);

    uint32_t enabled = 0;
    for (int attrib = 0; attrib < kAttribCount; ++attrib) {
        const int input = kAttribInputs[attrib];
        const int channel = bindings.inputs[input];
        // An input fed by a channel the buffer lacks has nothing to point at.
        const bool usable = (targets & (1u << input)) && channel < kShaderChannelCount &&
                            !(missingChannels & (1u << channel));
        if (!usable)
            continue;
        Enable(GLuint(attrib), enabled);
        // Colours and signed bytes are scaled to the unit range; positions keep their raw values.
        const bool normalized =
            attrib == kAttribColor || (attrib != kAttribPosition && arrays.types[channel] == GL_BYTE);
        PointAt(GLuint(attrib), channel, arrays, normalized ? GL_TRUE : GL_FALSE);
    }
    // Generated coordinates need a channel that the bindings read and the buffer has.
    const uint32_t sources = bindings.sourceMask & ~missingChannels;
    if (texGen.positionUnits != 0 && (sources & (1u << kShaderChannelVertex)))
        AddTexGenAttribs(texGen.positionUnits, kShaderChannelVertex, texGen.unitCount, arrays, enabled);
    if (texGen.normalUnits != 0 && (sources & (1u << kShaderChannelNormal)))
        AddTexGenAttribs(texGen.normalUnits, kShaderChannelNormal, texGen.unitCount, arrays, enabled);

    // With locations 0, 1 and 3 on before and 0 and 2 wanted now, 1 and 3 are stale and get
    // disabled.
    const uint32_t stale = s_EnabledAttribs & ~enabled;
    for (int attrib = 0; attrib < 32; ++attrib)
        if (stale & (1u << attrib))
            glDisableVertexAttribArray(GLuint(attrib));
    s_EnabledAttribs = enabled;
}

void DisableAllVertexAttribsGLES20(int maxVertexAttribs)
{
    // Ignores the record and disables each location, so it also works when the record and GL
    // disagree.
    for (int attrib = 0; attrib < maxVertexAttribs; ++attrib)
        glDisableVertexAttribArray(GLuint(attrib));
    s_EnabledAttribs = 0;
}

void SetEnabledVertexAttribsGLES(uint32_t mask)
{
    // The exclusive or leaves just the differences: going from 0111 to 0101 gives 0010, a single
    // disable of location 1.
    const uint32_t changed = s_EnabledAttribs ^ mask;
    for (int attrib = 0; attrib < 32; ++attrib) {
        if (!(changed & (1u << attrib)))
            continue;
        if (mask & (1u << attrib))
            glEnableVertexAttribArray(GLuint(attrib));
        else
            glDisableVertexAttribArray(GLuint(attrib));
    }
    s_EnabledAttribs = mask;
}

uint32_t GetEnabledVertexAttribsGLES20()
{
    return s_EnabledAttribs;
}
