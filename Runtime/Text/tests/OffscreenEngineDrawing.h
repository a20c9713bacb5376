// Drawing tests of text on Mesa: an interim OpenGL ES 2.0 device on an off-screen colour target,
// and the engine started around it as far as drawing needs (class hooks, message tables, render
// manager, built-in textures and a shader name map).
#pragma once

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GLES/InterimGLESDevice.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/tests/GLESOffscreenTarget.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderSystem.h"
#include "Runtime/TestSupport/LogCapture.h"
#include "Runtime/Textures/BuiltinTextures.h"

class OffscreenEngineDrawing {
public:
    /// Makes the context, the target of the size and the device (its creation lines captured),
    /// then starts the engine for drawing; the test's classes must be registered. False when the
    /// context or the device cannot be made.
    bool Start(const char* suiteName, int width, int height)
    {
        if (!m_Session.Start(suiteName, false))
            return false;
        m_Target.Create(width, height, GLESOffscreenFramebuffer::kNoDepth);
        {
            LogCapture creationLines;
            SetGfxDevice(CreateGLESDevice(2, GLESTestSession::kMaxTextureSizeForTests));
        }
        if (GetGfxDevice() == nullptr)
            return false;
        m_Target.Bind();

        InitQuelmarGlobals();
        CreateMessageRegistry();
        CallInitializeClassHooks();
        CallPostInitializeClassHooks();
        BuildMessageHandlerTables();
        InitializeRenderManager();
        InitializeBuiltinTextures();
        m_Mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::kClassID, 0, kMemShader, kCreateObjectDefault));
        SetManagerInContext(ManagerContext::kScriptMapper, m_Mapper);
        return true;
    }
    /// Undoes the engine's start, before the test's classes go.
    void StopEngine()
    {
        SetManagerInContext(ManagerContext::kScriptMapper, nullptr);
        DestroySingleObject(m_Mapper);
        m_Mapper = nullptr;
        CleanupBuiltinTextures();
        CleanupRenderManager();
        CallClassCleanupHooks();
    }
    /// Drops the device, the target and the context.
    void StopDevice()
    {
        SetGfxDevice(nullptr);
        m_Target.Destroy();
        m_Session.Stop();
    }

private:
    GLESTestSession m_Session;
    GLESOffscreenFramebuffer m_Target;
    ScriptMapper* m_Mapper = nullptr;
};
