// The engine the renderer benchmarks' scenes share, started once for the program: the memory
// manager, the run-time initialisers, an OpenGL ES 2.0 context on an offscreen target with the
// one graphics device of the process (the device is process-wide: installing another deletes the
// one before), the renderer classes, the render manager, the shader globals and a shader name map.
// Scenes may run in any order and interleaved, so each sets the device state it draws with before
// its frames instead of once when it is made.
#pragma once

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/GraphicsCapsProbeGLES20.h"
#include "Runtime/GfxDevice/tests/GLESOffscreenTarget.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Renderers/tests/RendererClassesStart.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderSystem.h"

/// The largest picture a scene draws: the target every scene draws into (a smaller one through
/// its viewport).
const int kRendererBenchmarkTargetWidth = 320;
const int kRendererBenchmarkTargetHeight = 480;

struct RendererBenchmarkEngine {
    GLESTestSession session;
    GLESOffscreenFramebuffer target;
    GfxDeviceGLES20* device = nullptr;
    bool ready = false;

    RendererBenchmarkEngine()
    {
        InitializeMemoryManager();
        RunRuntimeInitializers();
        if (!session.Start("rendererbench", true))
            return;
        target.Create(kRendererBenchmarkTargetWidth, kRendererBenchmarkTargetHeight,
                      GLESOffscreenFramebuffer::kDepth16);
        InitGraphicsCapsGLES20(session.Caps(), GLESTestSession::kMaxTextureSizeForTests);
        device = new GfxDeviceGLES20();
        SetGfxDevice(device);
        StartRendererClasses();
        InitQuelmarGlobals();
        ScriptMapper* mapper = static_cast<ScriptMapper*>(
            Object::Produce(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInContext(ManagerContext::kScriptMapper, mapper);
        ready = true;
    }
};

/// The shared engine, started on first use; null without an OpenGL ES 2.0 context.
inline RendererBenchmarkEngine* GetRendererBenchmarkEngine()
{
    static RendererBenchmarkEngine engine;
    return engine.ready ? &engine : nullptr;
}
