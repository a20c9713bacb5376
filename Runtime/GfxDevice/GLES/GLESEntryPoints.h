// The optional GL entry points the OpenGL ES devices call, looked up by name at run time. Each
// device fills its own instance while probing and makes it current; an empty entry means the
// driver lacks the function and the dependent capability stays false.
#pragma once

struct GraphicsCaps;

struct GLESEntryPoints {
    void* pushGroupMarker = nullptr;
    void* popGroupMarker = nullptr;
    void* genQueries = nullptr;
    void* deleteQueries = nullptr;
    void* beginQuery = nullptr;
    void* endQuery = nullptr;
    void* getQueryObjectuiv = nullptr;
    void* getProgramBinary = nullptr;
    void* programBinary = nullptr;
    void* getActiveUniformBlockiv = nullptr;
    void* getActiveUniformBlockName = nullptr;
    void* uniformBlockBinding = nullptr;
    void* getActiveUniformsiv = nullptr;
    void* bindBufferBase = nullptr;
    void* mapBufferRange = nullptr;
    void* unmapBuffer = nullptr;
    void* flushMappedBufferRange = nullptr;
    void* renderbufferStorageMultisample = nullptr;
    void* alphaFuncQCOM = nullptr;
    void* debugMessageControl = nullptr;
    void* debugMessageCallback = nullptr;
    void* queryCounter = nullptr;
    void* getQueryObjectui64v = nullptr;
    void* discardFramebuffer = nullptr;
    void* mapBuffer = nullptr;
    void* resolveMultisampleFramebuffer = nullptr;
    void* framebufferTexture2DMultisample = nullptr;
    void* drawBuffers = nullptr;
};

/// The table of the device in use; empty before a probe.
const GLESEntryPoints& GetGLESEntryPoints();

/// Fills the OpenGL ES 2.0 table from the current context (core names, then with the KHR, OES,
/// EXT and NV suffixes), probes the multisample extensions into `caps` and makes the table
/// current. `extensions` is the context's extension list.
void FillGLESEntryPointsGLES2(GraphicsCaps& caps, const char* extensions);
/// Fills the OpenGL ES 3.0 table (the common entries and the core 3.0 functions; discard, map
/// buffer, the APPLE resolve and the multisampled texture attachment stay empty) and makes it
/// current.
void FillGLESEntryPointsGLES3();
