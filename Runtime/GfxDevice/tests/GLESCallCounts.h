// Test support: counts and a log of the buffer, framebuffer, vertex-array and draw calls the
// OpenGL ES devices make through the state entry table.
#pragma once

#include "Runtime/GfxDevice/GLES/GLESFunctions.h"

#include <utility>
#include <vector>

struct GLESCallCounts {
    int genBuffers = 0;
    int bufferData = 0;
    int bufferSubData = 0;
    int genFramebuffers = 0;
    int genRenderbuffers = 0;
    int genVertexArrays = 0;
    int copyTexSubImage2D = 0;
    /// (mode, count) of every draw.
    std::vector<std::pair<GLenum, int>> draws;
    /// (target, name) of every framebuffer bind.
    std::vector<std::pair<GLenum, GLuint>> framebufferBinds;
    std::vector<std::vector<GLenum>> drawBuffers;
    std::vector<std::vector<GLenum>> invalidations;
    /// The mask of every framebuffer blit.
    std::vector<GLbitfield> blits;

    /// Every GL name of buffers, framebuffers, render buffers and vertex arrays made.
    int Created() const { return genBuffers + genFramebuffers + genRenderbuffers + genVertexArrays; }
};
GLESCallCounts& GetGLESCallCounts();
/// Zeroes the counts and puts counting wrappers of `real` into the state entry table (the
/// caller puts `real` back).
void CountGLESStateCalls(const GLESStateFunctions& real);
