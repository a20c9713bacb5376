// Vertex attribute set-up of the OpenGL ES 3.0 device: the set of attributes a draw feeds (the
// fixed locations 0 position, 1 colour, 2 normal, 3 + n texture coordinate n), applied directly
// or recorded once into a vertex array object. Used by the vertex buffers, the dynamic buffer and
// immediate mode. Main thread only.
#pragma once

#include "Platform/GL/GLES.h"
#include "Runtime/GfxDevice/GLES/VertexAttribsGLES20.h"

#include <cstdint>

enum { kVertexAttribCountGLES30 = 11 };

/// The shader input each attribute location is fed from (inputs 1 position, 2 colour, 3 normal,
/// 5..12 texture coordinates 0..7).
extern const int kVertexAttribInputsGLES30[kVertexAttribCountGLES30];

struct VertexAttribGLES30 {
    /// 0: client memory (then `offset` is a pointer).
    GLuint buffer = 0;
    const void* offset = nullptr;
    /// Vertex channel format (0 float, 1 half float, 2 unsigned bytes, 3 signed bytes).
    int format = 0;
    int dimension = 0;
    int stride = 0;
};

struct VertexAttribSetGLES30 {
    /// Bit = attribute location.
    uint32_t mask = 0;
    VertexAttribGLES30 attribs[kVertexAttribCountGLES30];

    void Set(int attrib, const VertexAttribGLES30& value)
    {
        attribs[attrib] = value;
        mask |= 1u << attrib;
    }
    /// Attribute 3 + n of each unit n (below min(maxTexCoords, 8)) whose tex-gen reads positions
    /// or normals takes that channel's attribute, when the bindings use the channel.
    void AddTexGenAttribs(const TexGenChannelNeeds& needs, bool usesPosition, const VertexAttribGLES30* position,
                          bool usesNormal, const VertexAttribGLES30* normal);
};

/// A vertex array object made from an attribute set.
struct VertexArrayGLES30 {
    VertexAttribSetGLES30 attribs;
    GLuint name = 0;
};

/// Binds GL_ARRAY_BUFFER 0, enables exactly the set's attributes and points them at their data.
void ApplyVertexAttribSetGLES30(const VertexAttribSetGLES30& set);
/// Records the set into a new vertex array object (left unbound, as is GL_ARRAY_BUFFER).
GLuint CreateVertexArrayGLES30(const VertexAttribSetGLES30& set);
