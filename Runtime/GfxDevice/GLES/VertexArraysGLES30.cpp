/*
 * Turns an attribute set into GL vertex state, either directly on the current state or inside a
 * new vertex array object. Both routes share PointAttribs. They differ in who enables the arrays:
 * the direct route goes through the shared enable record, the recorded one calls GL itself.
 */
#include "Runtime/GfxDevice/GLES/VertexArraysGLES30.h"

#include "Runtime/GfxDevice/GLES/GLESConstants.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VertexLayout.h"

#include <algorithm>

// The header's extern declaration gives this constant external linkage; without it the array would
// be private to this source.
const int kVertexAttribInputsGLES30[kVertexAttribCountGLES30] = {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12};

namespace {
const int kMaxTexGenUnits = 8;

void PointAttrib(GLuint attrib, const VertexAttribGLES30& value)
{
    const bool bytes = value.format == kChannelFormatColor || value.format == kChannelFormatByte;
    // Byte data is scaled to the unit range, except for positions, which keep their integer
    // values.
    const GLboolean normalized = bytes && attrib != kAttribPosition ? GL_TRUE : GL_FALSE;
    const int dimension = value.format == kChannelFormatColor ? kPackedColorComponents : value.dimension;
    glVertexAttribPointer(attrib, dimension, GetVertexChannelTypeGLES20(value.format, value.dimension), normalized,
                          value.stride, value.offset);
}

void AddUnits(VertexAttribSetGLES30& set, uint32_t units, const VertexAttribGLES30& source)
{
    // Bounded by the caps, by eight units and by the locations left after the first texture
    // coordinate.
    const int count = std::min(std::min(GetGraphicsCaps().maxTexCoords, kMaxTexGenUnits),
                               kVertexAttribCountGLES30 - kAttribFirstTexCoord);
    for (int unit = 0; unit < count; ++unit)
        if (units & (1u << unit))
            set.Set(kAttribFirstTexCoord + unit, source);
}

/// Points every attribute of the set at its data, binding each buffer once (enabling the
/// arrays too when asked: in a new vertex array object).
void PointAttribs(const VertexAttribSetGLES30& set, bool enable)
{
    // Makes GL agree with `bound` = 0, so attributes in client memory, whose buffer is 0, need no
    // bind of their own.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    GLuint bound = 0;
    for (int attrib = 0; attrib < kVertexAttribCountGLES30; ++attrib) {
        if (!(set.mask & (1u << attrib)))
            continue;
        const VertexAttribGLES30& value = set.attribs[attrib];
        // Only neighbours share a bind: buffers A, A, B take two binds, but A, B, A take three.
        if (value.buffer != bound) {
            glBindBuffer(GL_ARRAY_BUFFER, value.buffer);
            bound = value.buffer;
        }
        if (enable)
            glEnableVertexAttribArray(GLuint(attrib));
        PointAttrib(GLuint(attrib), value);
    }
}
}

void VertexAttribSetGLES30::AddTexGenAttribs(const TexGenChannelNeeds& needs, bool usesPosition,
                                             const VertexAttribGLES30* position, bool usesNormal,
                                             const VertexAttribGLES30* normal)
{
    if (needs.positionUnits != 0 && usesPosition && position != nullptr)
        AddUnits(*this, needs.positionUnits, *position);
    // Runs after the positions, so a unit with both bits set ends up with the normals.
    if (needs.normalUnits != 0 && usesNormal && normal != nullptr)
        AddUnits(*this, needs.normalUnits, *normal);
}

void ApplyVertexAttribSetGLES30(const VertexAttribSetGLES30& set)
{
    // Enable flags belong to the bound vertex array object, so the one bound here must be the one
    // the record describes.
    SetEnabledVertexAttribsGLES(set.mask);
    PointAttribs(set, false);
}

GLuint CreateVertexArrayGLES30(const VertexAttribSetGLES30& set)
{
    GLuint name = 0;
    GetGLESStateFunctions().genVertexArrays(1, &name);
    glBindVertexArray(name);
    // A new object starts with its arrays disabled. They are enabled without touching the shared
    // record, which describes another object. The set must name real buffers, since OpenGL ES 3.0
    // rejects client pointers in a named object.
    PointAttribs(set, true);
    // Unbound first, so later attribute calls cannot alter the recording. Each attribute has
    // already captured its buffer, so clearing GL_ARRAY_BUFFER does not affect it.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return name;
}
