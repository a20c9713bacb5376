/*
 * Records GL calls by putting wrappers into the global state entry table. Each wrapper notes its
 * call in one shared GLESCallCounts and then forwards the unchanged arguments to the real
 * function, so drawing works as usual while it is being counted. CountGLESStateCalls has to run
 * first, as it supplies the real functions and clears the earlier results. Calls that bypass the
 * table, or use an entry without a wrapper, are not recorded. The shared state has no locking, so
 * counting and reading belong on one thread.
 */
#include "GLESCallCounts.h"

namespace {
// The functions the wrappers forward to, filled in by CountGLESStateCalls; no wrapper may be
// reached before that.
GLESStateFunctions s_Wrapped;

void CountGenBuffers(GLsizei count, GLuint* buffers)
{
    // Adds the number of names, not of calls: one call that makes three buffers adds 3. The other
    // gen wrappers do the same, while bufferData and bufferSubData count calls.
    GetGLESCallCounts().genBuffers += count;
    s_Wrapped.genBuffers(count, buffers);
}
void CountBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage)
{
    ++GetGLESCallCounts().bufferData;
    s_Wrapped.bufferData(target, size, data, usage);
}
void CountBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data)
{
    ++GetGLESCallCounts().bufferSubData;
    s_Wrapped.bufferSubData(target, offset, size, data);
}
void CountGenFramebuffers(GLsizei count, GLuint* framebuffers)
{
    GetGLESCallCounts().genFramebuffers += count;
    s_Wrapped.genFramebuffers(count, framebuffers);
}
void CountGenRenderbuffers(GLsizei count, GLuint* renderbuffers)
{
    GetGLESCallCounts().genRenderbuffers += count;
    s_Wrapped.genRenderbuffers(count, renderbuffers);
}
void CountGenVertexArrays(GLsizei count, GLuint* arrays)
{
    GetGLESCallCounts().genVertexArrays += count;
    s_Wrapped.genVertexArrays(count, arrays);
}
void CountDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    // Noted before the call is forwarded, so a draw that GL rejects is in the list as well.
    GetGLESCallCounts().draws.push_back({mode, count});
    s_Wrapped.drawArrays(mode, first, count);
}
void CountDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    // Shares the list with drawArrays in call order. The count is a number of indices here and a
    // number of vertices there.
    GetGLESCallCounts().draws.push_back({mode, count});
    s_Wrapped.drawElements(mode, count, type, indices);
}
void LogBindFramebuffer(GLenum target, GLuint framebuffer)
{
    GetGLESCallCounts().framebufferBinds.push_back({target, framebuffer});
    s_Wrapped.bindFramebuffer(target, framebuffer);
}
void LogDrawBuffers(GLsizei count, const GLenum* buffers)
{
    // Copies the caller's array, which need not outlive the call. A count of 0 adds an empty list,
    // so the call still shows up.
    GetGLESCallCounts().drawBuffers.emplace_back(buffers, buffers + count);
    s_Wrapped.drawBuffers(count, buffers);
}
void LogInvalidateFramebuffer(GLenum target, GLsizei count, const GLenum* attachments)
{
    GetGLESCallCounts().invalidations.emplace_back(attachments, attachments + count);
    s_Wrapped.invalidateFramebuffer(target, count, attachments);
}
void LogBlitFramebuffer(GLint srcX0, GLint srcY0, GLint srcX1, GLint srcY1, GLint dstX0, GLint dstY0, GLint dstX1,
                        GLint dstY1, GLbitfield mask, GLenum filter)
{
    GetGLESCallCounts().blits.push_back(mask);
    s_Wrapped.blitFramebuffer(srcX0, srcY0, srcX1, srcY1, dstX0, dstY0, dstX1, dstY1, mask, filter);
}
void CountCopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y,
                            GLsizei width, GLsizei height)
{
    ++GetGLESCallCounts().copyTexSubImage2D;
    s_Wrapped.copyTexSubImage2D(target, level, xoffset, yoffset, x, y, width, height);
}
void LogTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                   GLenum format, GLenum type, const void* pixels)
{
    // The values follow the field order of TextureUploadCall, with 0 for depth after the height
    // and 0 for imageSize at the end. Reordering the struct's integer fields would mix them up
    // without an error.
    GetGLESCallCounts().textureUploads.push_back(
        {"texImage2D", target, level, internalFormat, width, height, 0, format, type, 0});
    s_Wrapped.texImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
}
void LogCompressedTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLsizei width, GLsizei height,
                             GLint border, GLsizei imageSize, const void* data)
{
    // The cast is needed because GLenum is unsigned, and list initialisation does not allow it to
    // narrow to GLint implicitly.
    GetGLESCallCounts().textureUploads.push_back(
        {"compressedTexImage2D", target, level, GLint(internalFormat), width, height, 0, 0, 0, imageSize});
    s_Wrapped.compressedTexImage2D(target, level, internalFormat, width, height, border, imageSize, data);
}
void LogTexImage3D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLsizei depth,
                   GLint border, GLenum format, GLenum type, const void* pixels)
{
    GetGLESCallCounts().textureUploads.push_back(
        {"texImage3D", target, level, internalFormat, width, height, depth, format, type, 0});
    s_Wrapped.texImage3D(target, level, internalFormat, width, height, depth, border, format, type, pixels);
}
void LogTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height, GLenum format,
                      GLenum type, const void* pixels)
{
    // The x and y offsets are not kept, so two updates of equal size at different places look the
    // same in the log.
    GetGLESCallCounts().textureUploads.push_back({"texSubImage2D", target, level, 0, width, height, 0, format, type, 0});
    s_Wrapped.texSubImage2D(target, level, x, y, width, height, format, type, pixels);
}
void LogCompressedTexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height,
                                GLenum format, GLsizei imageSize, const void* data)
{
    GetGLESCallCounts().textureUploads.push_back(
        {"compressedTexSubImage2D", target, level, GLint(format), width, height, 0, 0, 0, imageSize});
    s_Wrapped.compressedTexSubImage2D(target, level, x, y, width, height, format, imageSize, data);
}
}

GLESCallCounts& GetGLESCallCounts()
{
    // One object for the whole run. CountGLESStateCalls resets it by assignment, so a reference to
    // it stays valid, but references into its lists do not.
    static GLESCallCounts counts;
    return counts;
}

void CountGLESStateCalls(const GLESStateFunctions& real)
{
    GetGLESCallCounts() = GLESCallCounts();
    // Must be given the real functions, not a table that already holds wrappers: CountGenBuffers
    // would then forward to itself without end.
    s_Wrapped = real;
    GLESStateFunctions& table = GetGLESStateFunctions();
    // Starts from the whole real table, so entries without a wrapper work directly and a repeated
    // call does not stack wrappers on wrappers.
    table = real;
    table.genBuffers = CountGenBuffers;
    table.bufferData = CountBufferData;
    table.bufferSubData = CountBufferSubData;
    table.genFramebuffers = CountGenFramebuffers;
    table.genRenderbuffers = CountGenRenderbuffers;
    table.genVertexArrays = CountGenVertexArrays;
    table.drawArrays = CountDrawArrays;
    table.drawElements = CountDrawElements;
    table.bindFramebuffer = LogBindFramebuffer;
    table.drawBuffers = LogDrawBuffers;
    table.invalidateFramebuffer = LogInvalidateFramebuffer;
    table.blitFramebuffer = LogBlitFramebuffer;
    table.copyTexSubImage2D = CountCopyTexSubImage2D;
    table.texImage2D = LogTexImage2D;
    table.compressedTexImage2D = LogCompressedTexImage2D;
    table.texImage3D = LogTexImage3D;
    table.texSubImage2D = LogTexSubImage2D;
    table.compressedTexSubImage2D = LogCompressedTexSubImage2D;
}
