// The draw call of a released dynamic-buffer chunk, shared by the OpenGL ES 2.0 and 3.0 dynamic
// buffers: one GL draw by the chunk's render mode from the bound vertex and index buffers.
#pragma once

#include "Platform/GL/GLES.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

/// Draws `vertexCount` vertices or `indexCount` indices (`indices`: an offset into the bound
/// index buffer, or client memory); quads draw `quadIndexCount` triangle indices from the bound
/// quad index buffer. Returns the primitives drawn, or -1 (nothing drawn) for an unknown mode.
int DrawDynamicChunkGLES(DynamicVBORenderMode mode, int vertexCount, int indexCount, const void* indices,
                         int quadIndexCount);

/// The primitive the device's draw set-up sees for a chunk of `mode`.
GfxPrimitiveType DynamicChunkPrimitive(DynamicVBORenderMode mode);
