/*
 * Maps a chunk's render mode to a single GL draw and its primitive count, and separately to the
 * primitive type for the draw set-up. Both switches have to agree on a mode: quads and every
 * indexed triangle list count as triangles.
 */
#include "Runtime/GfxDevice/GLES/DynamicChunkDrawGLES.h"

#include "Runtime/GfxDevice/GLES/GLESFunctions.h"

#include <algorithm>

int DrawDynamicChunkGLES(DynamicVBORenderMode mode, int v, int i, const void* indices, int quadIndexCount)
{
    const GLESStateFunctions& gl = GetGLESStateFunctions();
    switch (mode) {
        case kDrawTriangleStrip:
            gl.drawArrays(GL_TRIANGLE_STRIP, 0, v);
            // Five vertices make three triangles; the clamp keeps 0 or 1 vertices from giving a
            // negative count, which callers read as an unknown mode.
            return std::max(v - 2, 0);
        case kDrawQuads:
            // The null pointer is offset 0 in the bound quad index buffer.
            gl.drawElements(GL_TRIANGLES, quadIndexCount, GL_UNSIGNED_SHORT, nullptr);
            // Four vertices make two triangles, so 8 vertices count as 4.
            return v / 2;
        case kDrawIndexedTriangleStrip:
            gl.drawElements(GL_TRIANGLE_STRIP, i, GL_UNSIGNED_SHORT, indices);
            return std::max(i - 2, 0);
        case kDrawIndexedLines:
            gl.drawElements(GL_LINES, i, GL_UNSIGNED_SHORT, indices);
            return i / 2;
        case kDrawIndexedPoints:
            gl.drawElements(GL_POINTS, i, GL_UNSIGNED_SHORT, indices);
            return i;
        case kDrawIndexedTriangles:
        case kDrawIndexedQuadsAsTriangles:
            gl.drawElements(GL_TRIANGLES, i, GL_UNSIGNED_SHORT, indices);
            return i / 3;
        default:
            return -1;
    }
}

GfxPrimitiveType DynamicChunkPrimitive(DynamicVBORenderMode mode)
{
    switch (mode) {
        case kDrawTriangleStrip:
        case kDrawIndexedTriangleStrip:
            return kPrimitiveTriangleStripDeprecated;
        case kDrawIndexedLines:
            return kPrimitiveLines;
        case kDrawIndexedPoints:
            return kPrimitivePoints;
        default:
            return kPrimitiveTriangles;
    }
}
