// The GL entry points the common OpenGL ES layer calls for programs and uniforms, kept in one
// table so that tests can count calls or stand in for the driver, and the optional GL functions
// looked up by name at run time.
#pragma once

#include "Platform/GL/GLES.h"

/// The core calls of program building, uniform upload and program binaries.
struct GLESProgramFunctions {
    void (*useProgram)(GLuint program);
    void (*compileShader)(GLuint shader);
    void (*linkProgram)(GLuint program);
    void (*uniform1fv)(GLint location, GLsizei count, const GLfloat* value);
    void (*uniform2fv)(GLint location, GLsizei count, const GLfloat* value);
    void (*uniform3fv)(GLint location, GLsizei count, const GLfloat* value);
    void (*uniform4fv)(GLint location, GLsizei count, const GLfloat* value);
    void (*uniform1iv)(GLint location, GLsizei count, const GLint* value);
    void (*uniform2iv)(GLint location, GLsizei count, const GLint* value);
    void (*uniform3iv)(GLint location, GLsizei count, const GLint* value);
    void (*uniform4iv)(GLint location, GLsizei count, const GLint* value);
    void (*uniformMatrix3fv)(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value);
    void (*uniformMatrix4fv)(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value);
    void (*getIntegerv)(GLenum name, GLint* value);
    void (*getProgramiv)(GLuint program, GLenum name, GLint* value);
    /// Program binaries: the OES entry points on OpenGL ES 2.0, the core ones on 3.0; null when
    /// the driver has none.
    void (*getProgramBinary)(GLuint program, GLsizei bufSize, GLsizei* length, GLenum* format, void* binary);
    void (*programBinary)(GLuint program, GLenum format, const void* binary, GLsizei length);
};

/// The process-wide table, filled with the core functions (and no binary entry points) until
/// `LoadProgramBinaryFunctions` runs. Tests may replace entries and must put them back.
GLESProgramFunctions& GetGLESProgramFunctions();
/// Looks up the binary entry points for a context of the API level (2 or 3).
void LoadProgramBinaryFunctions(int apiLevel);

/// The optional entries every OpenGL ES device looks up.
struct GLESCommonFunctions {
    void* pushGroupMarker = nullptr;
    void* popGroupMarker = nullptr;
    void* alphaFuncQCOM = nullptr;
    void* queryCounter = nullptr;
    void* getQueryObjectui64v = nullptr;
    void* debugMessageControl = nullptr;
    void* debugMessageCallback = nullptr;
};

/// A GL function by name (the program's own symbols first, then the EGL lookup); null when
/// neither has it. The EGL lookup may answer unknown names with a stub: callers also check the
/// function's extension.
void* GetGLFunction(const char* name);
void LoadCommonGLFunctions(GLESCommonFunctions& table);

/// Binds the program unless it is the one bound last; `current` is the caller's cached name.
void UseProgramCached(GLuint& current, GLuint program);
/// The program the OpenGL ES device bound last (0 after `InvalidateProgramCacheGLES`).
GLuint& CurrentProgramGLES();
void InvalidateProgramCacheGLES();

/// The state calls of the OpenGL ES 2.0 device, in one table so that tests can count them.
struct GLESStateFunctions {
    void (*enable)(GLenum cap);
    void (*disable)(GLenum cap);
    void (*blendFuncSeparate)(GLenum srcRGB, GLenum dstRGB, GLenum srcAlpha, GLenum dstAlpha);
    void (*blendEquationSeparate)(GLenum modeRGB, GLenum modeAlpha);
    void (*colorMask)(GLboolean r, GLboolean g, GLboolean b, GLboolean a);
    void (*depthFunc)(GLenum func);
    void (*depthMask)(GLboolean flag);
    void (*cullFace)(GLenum mode);
    void (*frontFace)(GLenum mode);
    void (*polygonOffset)(GLfloat factor, GLfloat units);
    void (*stencilFuncSeparate)(GLenum face, GLenum func, GLint ref, GLuint mask);
    void (*stencilOpSeparate)(GLenum face, GLenum fail, GLenum zfail, GLenum zpass);
    void (*stencilMask)(GLuint mask);
    void (*activeTexture)(GLenum unit);
    void (*bindTexture)(GLenum target, GLuint texture);
    void (*texImage2D)(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                       GLenum format, GLenum type, const void* pixels);
    void (*compressedTexImage2D)(GLenum target, GLint level, GLenum internalFormat, GLsizei width, GLsizei height,
                                 GLint border, GLsizei imageSize, const void* data);
    void (*drawArrays)(GLenum mode, GLint first, GLsizei count);
    void (*drawElements)(GLenum mode, GLsizei count, GLenum type, const void* indices);
    void (*genBuffers)(GLsizei count, GLuint* buffers);
    void (*bufferData)(GLenum target, GLsizeiptr size, const void* data, GLenum usage);
    void (*bufferSubData)(GLenum target, GLintptr offset, GLsizeiptr size, const void* data);
    void (*genFramebuffers)(GLsizei count, GLuint* framebuffers);
    void (*bindFramebuffer)(GLenum target, GLuint framebuffer);
    // OpenGL ES 3.0 core calls of the OpenGL ES 3.0 device's framebuffers and vertex arrays.
    void (*genRenderbuffers)(GLsizei count, GLuint* renderbuffers);
    void (*drawBuffers)(GLsizei count, const GLenum* buffers);
    void (*readBuffer)(GLenum source);
    void (*invalidateFramebuffer)(GLenum target, GLsizei count, const GLenum* attachments);
    void (*blitFramebuffer)(GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0, GLint dstX1,
                            GLint dstY1, GLbitfield mask, GLenum filter);
    void (*copyTexSubImage2D)(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y,
                              GLsizei width, GLsizei height);
    void (*genVertexArrays)(GLsizei count, GLuint* arrays);
    // Texture uploads of the OpenGL ES 3.0 device beside texImage2D and compressedTexImage2D.
    void (*texImage3D)(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,
                       GLsizei depth, GLint border, GLenum format, GLenum type, const void* pixels);
    void (*texSubImage2D)(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height,
                          GLenum format, GLenum type, const void* pixels);
    void (*compressedTexSubImage2D)(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                                    GLsizei height, GLenum format, GLsizei imageSize, const void* data);
};

/// The process-wide table, filled with the core functions. Tests may replace entries and must
/// put them back.
GLESStateFunctions& GetGLESStateFunctions();
/// Puts draw entries that do nothing into the table (keeping the ones there), or the kept ones back.
void DiscardGLESDraws(bool discard);
