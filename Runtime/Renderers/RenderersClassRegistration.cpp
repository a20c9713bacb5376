/*
 * Hands the class registry one hook per class: its class ID, its register function and optional
 * initialise, post-initialise and cleanup functions, with null where a class has no such step.
 * Renderer's initialise and cleanup are wrapped here, so the mesh subset draw function is set and
 * withdrawn together with the base class.
 */
#include "Runtime/Renderers/RenderersClassRegistration.h"

#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Renderers/BatchVertexAssembly.h"
#include "Runtime/Renderers/LODGroup.h"
#include "Runtime/Renderers/MeshDrawing.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Renderers/SpriteRenderer.h"

namespace {

void InitializeRenderers()
{
    InitializeClass_Renderer();
    SetMeshSubsetDrawFunction(DrawMeshSubset);
    InstallBatchVertexWriters();
}

void CleanupRenderers()
{
    // The draw function is withdrawn before the class it serves is cleaned up, the reverse of the
    // order in InitializeRenderers.
    SetMeshSubsetDrawFunction(nullptr);
    CleanupClass_Renderer();
}

}  // namespace

void RegisterRenderersClasses()
{
    AddClassRegistrationHook(Renderer::kClassID, RegisterClass_Renderer, InitializeRenderers,
                             PostInitializeClass_Renderer, CleanupRenderers);
    AddClassRegistrationHook(MeshRenderer::kClassID, RegisterClass_MeshRenderer, InitializeClass_MeshRenderer, nullptr,
                             nullptr);
    AddClassRegistrationHook(MeshFilter::kClassID, RegisterClass_MeshFilter, InitializeClass_MeshFilter, nullptr,
                             nullptr);
    AddClassRegistrationHook(SkinnedMeshRenderer::kClassID, RegisterClass_SkinnedMeshRenderer,
                             InitializeClass_SkinnedMeshRenderer, nullptr, CleanupClass_SkinnedMeshRenderer);
    // Sprite renderers need registration only, hence three null steps.
    AddClassRegistrationHook(SpriteRenderer::kClassID, RegisterClass_SpriteRenderer, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(LODGroup::kClassID, RegisterClass_LODGroup, InitializeClass_LODGroup, nullptr,
                             CleanupClass_LODGroup);
}
