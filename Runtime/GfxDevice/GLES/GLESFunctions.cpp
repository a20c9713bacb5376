/*
 * Holds the process-wide function tables through which the OpenGL ES code reaches the driver,
 * together with the by-name lookup for optional functions and the cache of the bound program. The
 * tables are function-local statics returned by reference, so a replaced entry takes effect for
 * every later call made through them. `DiscardGLESDraws` uses exactly that to switch drawing off
 * and on. Nothing here takes a lock around later changes, so callers must not change the tables or
 * the cache from several threads at once.
 */
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"

#include <dlfcn.h>

namespace {
GLESProgramFunctions MakeCoreFunctions()
{
    GLESProgramFunctions table;
    table.useProgram = glUseProgram;
    table.compileShader = glCompileShader;
    table.linkProgram = glLinkProgram;
    table.uniform1fv = glUniform1fv;
    table.uniform2fv = glUniform2fv;
    table.uniform3fv = glUniform3fv;
    table.uniform4fv = glUniform4fv;
    table.uniform1iv = glUniform1iv;
    table.uniform2iv = glUniform2iv;
    table.uniform3iv = glUniform3iv;
    table.uniform4iv = glUniform4iv;
    table.uniformMatrix3fv = glUniformMatrix3fv;
    table.uniformMatrix4fv = glUniformMatrix4fv;
    table.getIntegerv = glGetIntegerv;
    table.getProgramiv = glGetProgramiv;
    // Left null until `LoadProgramBinaryFunctions` runs, as the right names depend on the API
    // level of the context.
    table.getProgramBinary = nullptr;
    table.programBinary = nullptr;
    return table;
}

void* OwnProgramHandle()
{
    // A null path gives a handle for the main program and the libraries loaded with it. It is
    // opened on the first call and kept for the life of the process.
    static void* handle = dlopen(nullptr, RTLD_LAZY | RTLD_LOCAL);
    return handle;
}
}

GLESProgramFunctions& GetGLESProgramFunctions()
{
    static GLESProgramFunctions table = MakeCoreFunctions();
    return table;
}

void* GetGLFunction(const char* name)
{
    void* handle = OwnProgramHandle();
    void* function = handle != nullptr ? dlsym(handle, name) : nullptr;
    // The EGL lookup runs when the handle could not be opened as well as when the symbol is absent
    // from it.
    return function != nullptr ? function : GetGLProcAddress(name);
}

void LoadProgramBinaryFunctions(int apiLevel)
{
    GLESProgramFunctions& table = GetGLESProgramFunctions();
    // Level 3 asks for glGetProgramBinary and level 2 for glGetProgramBinaryOES. A missing
    // function is stored as null, so callers must check before calling.
    const bool core = apiLevel >= 3;
    table.getProgramBinary = reinterpret_cast<decltype(table.getProgramBinary)>(
        GetGLFunction(core ? "glGetProgramBinary" : "glGetProgramBinaryOES"));
    table.programBinary =
        reinterpret_cast<decltype(table.programBinary)>(GetGLFunction(core ? "glProgramBinary" : "glProgramBinaryOES"));
}

void LoadCommonGLFunctions(GLESCommonFunctions& table)
{
    table.pushGroupMarker = GetGLFunction("glPushGroupMarkerEXT");
    table.popGroupMarker = GetGLFunction("glPopGroupMarkerEXT");
    table.alphaFuncQCOM = GetGLFunction("glAlphaFuncQCOM");
    table.queryCounter = GetGLFunction("glQueryCounterEXT");
    // The two timer functions fall back from EXT to NV independently of each other.
    if (table.queryCounter == nullptr)
        table.queryCounter = GetGLFunction("glQueryCounterNV");
    table.getQueryObjectui64v = GetGLFunction("glGetQueryObjectui64vEXT");
    if (table.getQueryObjectui64v == nullptr)
        table.getQueryObjectui64v = GetGLFunction("glGetQueryObjectui64vNV");
    table.debugMessageControl = GetGLFunction("glDebugMessageControlKHR");
    table.debugMessageCallback = GetGLFunction("glDebugMessageCallbackKHR");
    // The unsuffixed names are tried only when both KHR ones are missing, so the two entries never
    // mix a KHR function with an unsuffixed one. If just one KHR function is found, the other
    // stays null.
    if (table.debugMessageControl == nullptr && table.debugMessageCallback == nullptr) {
        table.debugMessageControl = GetGLFunction("glDebugMessageControl");
        table.debugMessageCallback = GetGLFunction("glDebugMessageCallback");
    }
}

void UseProgramCached(GLuint& current, GLuint program)
{
    // The comparison holds only while each program change goes through the same cached name. A
    // direct glUseProgram elsewhere makes it stale until `InvalidateProgramCacheGLES` is called.
    if (program == current)
        return;
    GetGLESProgramFunctions().useProgram(program);
    current = program;
}

GLuint& CurrentProgramGLES()
{
    static GLuint current = 0;
    return current;
}

void InvalidateProgramCacheGLES()
{
    // Zero matches no real program, so the next non-zero one is sent to the driver even if it was
    // also the last one bound.
    CurrentProgramGLES() = 0;
}

GLESStateFunctions& GetGLESStateFunctions()
{
    // The initialiser is positional and must follow the member order of `GLESStateFunctions`.
    // Several neighbours share a signature, such as glEnable and glDisable or glCullFace and
    // glFrontFace, so swapping them would still compile.
    static GLESStateFunctions table = {
        glEnable,           glDisable,   glBlendFuncSeparate, glBlendEquationSeparate, glColorMask,
        glDepthFunc,        glDepthMask, glCullFace,          glFrontFace,             glPolygonOffset,
        glStencilFuncSeparate, glStencilOpSeparate, glStencilMask, glActiveTexture,     glBindTexture,
        glTexImage2D,       glCompressedTexImage2D, glDrawArrays, glDrawElements, glGenBuffers,
        glBufferData,       glBufferSubData, glGenFramebuffers, glBindFramebuffer, glGenRenderbuffers,
        glDrawBuffers,      glReadBuffer, glInvalidateFramebuffer, glBlitFramebuffer, glCopyTexSubImage2D,
        glGenVertexArrays,  glTexImage3D, glTexSubImage2D, glCompressedTexSubImage2D};
    return table;
}

namespace {
void DiscardedDrawArrays(GLenum, GLint, GLsizei) {}
void DiscardedDrawElements(GLenum, GLsizei, GLenum, const void*) {}

// The draw entries set aside while drawing is discarded. A non-null `drawArrays` doubles as the
// flag that discarding is on.
struct KeptDraws {
    decltype(GLESStateFunctions::drawArrays) drawArrays = nullptr;
    decltype(GLESStateFunctions::drawElements) drawElements = nullptr;
};
KeptDraws s_KeptDraws;
}

void DiscardGLESDraws(bool discard)
{
    GLESStateFunctions& table = GetGLESStateFunctions();
    const bool discarding = s_KeptDraws.drawArrays != nullptr;
    // Repeating the current state must do nothing: a second `true` would save the empty functions
    // as the kept ones, and the real draws could not be restored.
    if (discard == discarding)
        return;
    if (discard) {
        s_KeptDraws.drawArrays = table.drawArrays;
        s_KeptDraws.drawElements = table.drawElements;
        table.drawArrays = DiscardedDrawArrays;
        table.drawElements = DiscardedDrawElements;
    } else {
        // Puts back what was saved, overwriting any draw entry installed in the meantime; clearing
        // the kept pair afterwards marks discarding as off.
        table.drawArrays = s_KeptDraws.drawArrays;
        table.drawElements = s_KeptDraws.drawElements;
        s_KeptDraws = KeptDraws();
    }
}
