// Test support: counts and a log of the buffer, framebuffer, vertex-array, draw and texture-upload
// calls the OpenGL ES devices make through the state entry table.
#pragma once

#include "Runtime/GfxDevice/GLES/GLESFunctions.h"

#include <string>
#include <utility>
#include <vector>

/// One texture upload: `call` names the GL function ("texImage2D", "compressedTexImage2D",
/// "texImage3D", "texSubImage2D" or "compressedTexSubImage2D"); unused fields are 0.
struct TextureUploadCall {
    std::string call;
    GLenum target = 0;
    GLint level = 0;
    /// The internal format (the format of compressed sub-data).
    GLint internalFormat = 0;
    GLsizei width = 0;
    GLsizei height = 0;
    GLsizei depth = 0;
    GLenum format = 0;
    GLenum type = 0;
    GLsizei imageSize = 0;
};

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
    std::vector<TextureUploadCall> textureUploads;

    /// Every GL name of buffers, framebuffers, render buffers and vertex arrays made.
    int Created() const { return genBuffers + genFramebuffers + genRenderbuffers + genVertexArrays; }
};
GLESCallCounts& GetGLESCallCounts();
/// Zeroes the counts and puts counting wrappers of `real` into the state entry table (the
/// caller puts `real` back).
void CountGLESStateCalls(const GLESStateFunctions& real);
