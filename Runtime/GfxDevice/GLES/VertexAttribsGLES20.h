// Feeding the fixed vertex attribute locations of the OpenGL ES 2.0 device from mesh channels
// as the shader-input bindings name them (0 position, 1 colour, 2 normal, 3 + n texture
// coordinate n), enabling and disabling attribute arrays only on change. Used by the vertex
// buffers and the dynamic buffer. Main thread only.
#pragma once

#include "Platform/GL/GLES.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"

#include <cstdint>

/// Where each mesh channel is: pointer (client memory) or offset (bound GL buffer), stride,
/// component count and GL type.
struct VertexChannelArraysGLES {
    const void* pointers[kShaderChannelCount] = {};
    int strides[kShaderChannelCount] = {};
    int dimensions[kShaderChannelCount] = {};
    GLenum types[kShaderChannelCount] = {};
};

/// Channels that generated texture coordinates need: bit n when unit n's tex-gen reads
/// positions (or normals), and the number of units.
struct TexGenChannelNeeds {
    uint32_t positionUnits = 0;
    uint32_t normalUnits = 0;
    int unitCount = 0;
};

/// Enables the attributes the bindings use (inputs fed by a missing channel stay disabled)
/// and disables the rest.
void SetupVertexAttribsGLES20(const VertexChannelBindings& bindings, const VertexChannelArraysGLES& arrays,
                              uint32_t missingChannels, const TexGenChannelNeeds& texGen);
/// Disables every attribute array and forgets the cache (state resets, immediate mode).
void DisableAllVertexAttribsGLES20(int maxVertexAttribs);
/// The attributes enabled through SetupVertexAttribsGLES20 (bit = location).
uint32_t GetEnabledVertexAttribsGLES20();
/// Enables the attribute arrays of the mask and disables the others, calling GL only for those
/// whose state changes (the OpenGL ES 3.0 device keeps the same record).
void SetEnabledVertexAttribsGLES(uint32_t mask);
/// The GL type of a vertex channel format; 0 (with an error when the channel is present) for
/// an unknown format.
GLenum GetVertexChannelTypeGLES20(int format, int dimension);
