// The start of the object model with the renderer classes and those they build on, for the
// renderer tests and benchmarks.
#pragma once

#include "Runtime/Camera/CameraClassRegistration.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Meshes/MeshesClassRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/ObjectsClassRegistration.h"
#include "Runtime/Renderers/RenderersClassRegistration.h"
#include "Runtime/Shaders/ShadersClassRegistration.h"
#include "Runtime/Textures/TexturesClassRegistration.h"

/// Registers the object, mesh, texture, shader, camera and renderer classes afresh (and those
/// `addClassHooks` adds, when given), runs their initialisation hooks, builds the message tables
/// and starts the render manager.
inline void StartRendererClasses(void (*addClassHooks)() = nullptr)
{
    ResetClassRegistryForTests();
    RegisterObjectsClasses();
    RegisterMeshesClasses();
    RegisterTexturesClasses(nullptr);
    RegisterShadersClasses();
    RegisterCameraClasses();
    RegisterRenderersClasses();
    if (addClassHooks != nullptr)
        addClassHooks();
    Object::InitializeAllClasses();
    CreateMessageRegistry();
    CallInitializeClassHooks();
    CallPostInitializeClassHooks();
    BuildMessageHandlerTables();
    InitializeRenderManager();
}
