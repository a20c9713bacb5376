/*
 * Builds the tables of optional GL entry points for the OpenGL ES 2.0 and 3.0 devices and decides
 * which one `GetGLESEntryPoints` hands out. Both fill functions start from the same common
 * lookups, complete a local table, copy it whole over their device's static one and then point
 * `s_Current` at it. The 3.0 path takes its own entries from linked functions, while the 2.0 path
 * searches by name and also sets the multisample capabilities. A GL context should be current when
 * a fill function runs, since the lookups and the extension list describe that context.
 */
#include "Runtime/GfxDevice/GLES/GLESEntryPoints.h"

#include "Platform/GL/GLES.h"
#include "Runtime/Core/Strings/EngineString.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GraphicsCapsProbeGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace {
GLESEntryPoints s_GLES2EntryPoints;
GLESEntryPoints s_GLES3EntryPoints;
// Stays null until one of the fill functions has run; the last one to run decides the table in
// use.
const GLESEntryPoints* s_Current = nullptr;

const GLenum kMaxSamplesIMG = 0x9135;

/// The function under its name, else under the name with each vendor suffix in turn.
void* FindWithSuffixes(const char* name)
{
    // An unsuffixed hit ends the search. For "glGenQueries" the order is glGenQueries,
    // glGenQueriesKHR, glGenQueriesOES, glGenQueriesEXT, glGenQueriesNV.
    if (void* found = GetGLFunction(name))
        return found;
    for (const char* suffix : {"KHR", "OES", "EXT", "NV"})
        if (void* found = GetGLFunction((EngineString(name) + suffix).c_str()))
            return found;
    return nullptr;
}
}

const GLESEntryPoints& GetGLESEntryPoints()
{
    // A table of nulls stands in before any fill, so callers can test a single entry without first
    // asking whether a table exists.
    static const GLESEntryPoints s_Empty;
    return s_Current != nullptr ? *s_Current : s_Empty;
}

namespace {
/// A table with the entries every OpenGL ES device looks up the same way.
GLESEntryPoints CommonEntryPoints()
{
    GLESEntryPoints table;
    GLESCommonFunctions common;
    LoadCommonGLFunctions(common);
    table.pushGroupMarker = common.pushGroupMarker;
    table.popGroupMarker = common.popGroupMarker;
    table.alphaFuncQCOM = common.alphaFuncQCOM;
    table.queryCounter = common.queryCounter;
    table.getQueryObjectui64v = common.getQueryObjectui64v;
    table.debugMessageControl = common.debugMessageControl;
    table.debugMessageCallback = common.debugMessageCallback;
    return table;
}

// The table stores untyped pointers, so whoever calls an entry must cast it back to the exact GL
// signature.
template <typename Function>
void* Entry(Function function)
{
    return reinterpret_cast<void*>(function);
}
}

void FillGLESEntryPointsGLES3()
{
    // Starting from a fresh table means that nothing from an earlier fill survives the assignment
    // at the end.
    GLESEntryPoints table = CommonEntryPoints();
    // These are addresses of linked core functions, not lookups, so they are not null and need no
    // suffix search.
    table.genQueries = Entry(glGenQueries);
    table.deleteQueries = Entry(glDeleteQueries);
    table.beginQuery = Entry(glBeginQuery);
    table.endQuery = Entry(glEndQuery);
    table.getQueryObjectuiv = Entry(glGetQueryObjectuiv);
    table.getProgramBinary = Entry(glGetProgramBinary);
    table.programBinary = Entry(glProgramBinary);
    table.getActiveUniformBlockiv = Entry(glGetActiveUniformBlockiv);
    table.getActiveUniformBlockName = Entry(glGetActiveUniformBlockName);
    table.uniformBlockBinding = Entry(glUniformBlockBinding);
    table.getActiveUniformsiv = Entry(glGetActiveUniformsiv);
    table.bindBufferBase = Entry(glBindBufferBase);
    table.mapBufferRange = Entry(glMapBufferRange);
    table.unmapBuffer = Entry(glUnmapBuffer);
    table.flushMappedBufferRange = Entry(glFlushMappedBufferRange);
    table.renderbufferStorageMultisample = Entry(glRenderbufferStorageMultisample);
    s_GLES3EntryPoints = table;
    s_Current = &s_GLES3EntryPoints;
}

void FillGLESEntryPointsGLES2(GraphicsCaps& caps, const char* extensionList)
{
    GLESEntryPoints table = CommonEntryPoints();
    table.genQueries = FindWithSuffixes("glGenQueries");
    table.deleteQueries = FindWithSuffixes("glDeleteQueries");
    table.beginQuery = FindWithSuffixes("glBeginQuery");
    table.endQuery = FindWithSuffixes("glEndQuery");
    table.getQueryObjectuiv = FindWithSuffixes("glGetQueryObjectuiv");
    table.mapBufferRange = FindWithSuffixes("glMapBufferRange");
    table.flushMappedBufferRange = FindWithSuffixes("glFlushMappedBufferRange");
    table.unmapBuffer = FindWithSuffixes("glUnmapBuffer");
    // Program binaries are looked up under the OES name alone, the same name
    // `LoadProgramBinaryFunctions` uses below API level 3.
    table.getProgramBinary = GetGLFunction("glGetProgramBinaryOES");
    table.programBinary = GetGLFunction("glProgramBinaryOES");
    table.discardFramebuffer = FindWithSuffixes("glDiscardFramebufferEXT");
    table.mapBuffer = FindWithSuffixes("glMapBufferOES");
    table.drawBuffers = FindWithSuffixes("glDrawBuffersNV");

    const EngineString extensions = extensionList != nullptr ? extensionList : "";
    // Cleared first because the branches below only ever set these to true; a second probe must
    // not inherit the first one's answers.
    caps.hasAppleMSAA = false;
    caps.hasRenderToTextureMSAA = false;
    if (HasGLExtensionWord(extensions, "GL_APPLE_framebuffer_multisample")) {
        table.renderbufferStorageMultisample = GetGLFunction("glRenderbufferStorageMultisampleAPPLE");
        table.resolveMultisampleFramebuffer = GetGLFunction("glResolveMultisampleFramebufferAPPLE");
        // Rendering to a multisampled renderbuffer is of no use without the resolve, so the
        // capability needs both functions. If one is missing, both entries go back to null and no
        // half pair stays in the table.
        if (table.renderbufferStorageMultisample != nullptr && table.resolveMultisampleFramebuffer != nullptr) {
            caps.hasAppleMSAA = true;
            caps.maxSamplesQuery = GL_MAX_SAMPLES_APPLE;
        } else {
            table.renderbufferStorageMultisample = table.resolveMultisampleFramebuffer = nullptr;
        }
    }
    // When the context lists both extensions, the IMG one is chosen, and its function names and
    // sample-count query are then used together.
    const bool img = HasGLExtensionWord(extensions, "GL_IMG_multisampled_render_to_texture");
    if (img || HasGLExtensionWord(extensions, "GL_EXT_multisampled_render_to_texture")) {
        void* storage =
            GetGLFunction(img ? "glRenderbufferStorageMultisampleIMG" : "glRenderbufferStorageMultisampleEXT");
        void* attach =
            GetGLFunction(img ? "glFramebufferTexture2DMultisampleIMG" : "glFramebufferTexture2DMultisampleEXT");
        // The pair is held in locals until both are found, because the storage entry is shared
        // with the APPLE branch and a half-found pair must not overwrite it.
        if (storage != nullptr && attach != nullptr) {
            table.renderbufferStorageMultisample = storage;
            table.framebufferTexture2DMultisample = attach;
            caps.hasRenderToTextureMSAA = true;
            caps.maxSamplesQuery = img ? kMaxSamplesIMG : GL_MAX_SAMPLES_EXT;
        }
    }
    caps.hasMultisampleRenderToTexture = caps.hasRenderToTextureMSAA;
    // Either family is enough for multisampling in general. With neither, both flags are false and
    // `maxSamplesQuery` keeps the value it had on entry.
    caps.hasMultiSample = caps.hasAppleMSAA || caps.hasRenderToTextureMSAA;
    s_GLES2EntryPoints = table;
    s_Current = &s_GLES2EntryPoints;
}
