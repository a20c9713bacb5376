// SkinnedMeshRenderer bindings: bones, root bone, quality, mesh, bounds, baking and blend-shape
// weights.
#include "Runtime/ScriptBindings/SkinnedMeshRendererBindings.h"

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Meshes/Mesh.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

// Moves a skinned mesh renderer's settings between managed and native code. Each call first
// converts self, and a failed conversion ends it: calls with a result hand back null, zero or
// false, and setters change nothing. Objects go out as managed wrappers and come in as references
// or pointers, while bounds are read and written through the address the caller passes. Indices,
// weights and the quality are forwarded without range checks here.
MonoArray* SkinnedMeshRenderer_get_bones(MonoObject* self)
{
    SkinnedMeshRenderer* renderer = Self<SkinnedMeshRenderer>(self);
    if (renderer == nullptr)
        return nullptr;
    const dynamic_array<PPtr<Transform>>& bones = renderer->GetBones();
    // The element class is the managed Transform, looked up by class ID. The length is the bone
    // count, so a renderer without bones gives an empty array, not null.
    MonoArray* array = mono_array_new(mono_domain_get(),
                                      GetScriptingManager().GetClassForClassID(Transform::kClassID), bones.size());
    // mono_array_setref stores through the collector's write barrier, which a plain assignment
    // into the array would miss. Slot i receives bone i, so indices agree on both sides.
    for (size_t i = 0; i < bones.size(); ++i)
        mono_array_setref(array, i, GetScriptingWrapperForObject(static_cast<Transform*>(bones[i])));
    return array;
}

// A null array sets no bones; a null element gives a reference to nothing.
void SkinnedMeshRenderer_set_bones(MonoObject* self, MonoArray* bones)
{
    SkinnedMeshRenderer* renderer = Self<SkinnedMeshRenderer>(self);
    if (renderer == nullptr)
        return;
    dynamic_array<PPtr<Transform>> references(kMemTempAlloc);
    const int count = GetScriptingArraySizeOrZero(bones);
    // Sized before the loop so that elements can be assigned by index. Null elements are not
    // skipped: an array of hip, null and knee gives three references with the middle one empty,
    // and knee stays at index 2.
    references.resize_initialized(size_t(count));
    // Only the instance ID is taken from each wrapper; the Transform is not looked up here, unlike
    // in the root bone setter, which converts to a pointer first.
    for (int i = 0; i < count; ++i)
        references[size_t(i)] = PPtr<Transform>(GetInstanceIDFromScriptingWrapper(mono_array_get(bones, MonoObject*, i)));
    renderer->SetBones(references);
}

MonoObject* SkinnedMeshRenderer_get_rootBone(MonoObject* self)
{
    SkinnedMeshRenderer* renderer = Self<SkinnedMeshRenderer>(self);
    return renderer != nullptr ? GetScriptingWrapperForObject(static_cast<Transform*>(renderer->GetRootBone())) : nullptr;
}

void SkinnedMeshRenderer_set_rootBone(MonoObject* self, MonoObject* root)
{
    if (SkinnedMeshRenderer* renderer = Self<SkinnedMeshRenderer>(self))
        renderer->SetRootBone(PPtr<Transform>(ScriptingObjectToObject<Transform>(root)));
}

int SkinnedMeshRenderer_get_quality(MonoObject* self)
{
    SkinnedMeshRenderer* renderer = Self<SkinnedMeshRenderer>(self);
    return renderer != nullptr ? renderer->GetQuality() : 0;
}

void SkinnedMeshRenderer_set_quality(MonoObject* self, int quality)
{
    if (SkinnedMeshRenderer* renderer = Self<SkinnedMeshRenderer>(self))
        renderer->SetQuality(quality);
}

MonoObject* SkinnedMeshRenderer_get_sharedMesh(MonoObject* self)
{
    SkinnedMeshRenderer* renderer = Self<SkinnedMeshRenderer>(self);
    return renderer != nullptr ? GetScriptingWrapperForObject(renderer->GetMesh()) : nullptr;
}

// The mesh goes through ScriptingObjectToObject, not the Ref variant that BakeMesh uses, so this
// call does not insist on a live mesh.
void SkinnedMeshRenderer_set_sharedMesh(MonoObject* self, MonoObject* mesh)
{
    if (SkinnedMeshRenderer* renderer = Self<SkinnedMeshRenderer>(self))
        renderer->SetMesh(ScriptingObjectToObject<Mesh>(mesh));
}

MonoBoolean SkinnedMeshRenderer_get_updateWhenOffscreen(MonoObject* self)
{
    SkinnedMeshRenderer* renderer = Self<SkinnedMeshRenderer>(self);
    return renderer != nullptr && renderer->GetUpdateWhenOffscreen();
}

void SkinnedMeshRenderer_set_updateWhenOffscreen(MonoObject* self, MonoBoolean update)
{
    if (SkinnedMeshRenderer* renderer = Self<SkinnedMeshRenderer>(self))
        renderer->SetUpdateWhenOffscreen(update != 0);
}

// Fills the caller's bounds in place. If self does not convert, *value is left untouched.
void SkinnedMeshRenderer_INTERNAL_get_localBounds(MonoObject* self, AABB* value)
{
    if (SkinnedMeshRenderer* renderer = Self<SkinnedMeshRenderer>(self))
        renderer->GetLocalAABB(*value);
}

void SkinnedMeshRenderer_INTERNAL_set_localBounds(MonoObject* self, const AABB* value)
{
    if (SkinnedMeshRenderer* renderer = Self<SkinnedMeshRenderer>(self))
        renderer->SetLocalAABB(*value);
}

// Needs two live objects, the renderer and the mesh that receives the result. Returning after a
// failed self keeps the second conversion from raising another exception on top of the first, and
// the mesh has to be non-null because it is passed on by reference.
void SkinnedMeshRenderer_BakeMesh(MonoObject* self, MonoObject* mesh)
{
    SkinnedMeshRenderer* renderer = Self<SkinnedMeshRenderer>(self);
    if (renderer == nullptr)
        return;
    if (Mesh* destination = ScriptingObjectToObjectRef<Mesh>(mesh))
        renderer->BakeMesh(*destination);
}

float SkinnedMeshRenderer_GetBlendShapeWeight(MonoObject* self, int index)
{
    SkinnedMeshRenderer* renderer = Self<SkinnedMeshRenderer>(self);
    return renderer != nullptr ? renderer->GetBlendShapeWeight(index) : 0.0f;
}

void SkinnedMeshRenderer_SetBlendShapeWeight(MonoObject* self, int index, float value)
{
    if (SkinnedMeshRenderer* renderer = Self<SkinnedMeshRenderer>(self))
        renderer->SetBlendShapeWeight(index, value);
}

}  // namespace

// Casting to const void* drops the signatures, so the compiler cannot notice a parameter list that
// differs from the managed declaration; changing a function above means changing its managed
// counterpart too. The name strings have to match as well, INTERNAL_ prefix included.
void RegisterSkinnedMeshRendererBindings()
{
    Add("OrvelEngine.SkinnedMeshRenderer::get_bones", reinterpret_cast<const void*>(&SkinnedMeshRenderer_get_bones));
    Add("OrvelEngine.SkinnedMeshRenderer::set_bones", reinterpret_cast<const void*>(&SkinnedMeshRenderer_set_bones));
    Add("OrvelEngine.SkinnedMeshRenderer::get_rootBone", reinterpret_cast<const void*>(&SkinnedMeshRenderer_get_rootBone));
    Add("OrvelEngine.SkinnedMeshRenderer::set_rootBone", reinterpret_cast<const void*>(&SkinnedMeshRenderer_set_rootBone));
    Add("OrvelEngine.SkinnedMeshRenderer::get_quality", reinterpret_cast<const void*>(&SkinnedMeshRenderer_get_quality));
    Add("OrvelEngine.SkinnedMeshRenderer::set_quality", reinterpret_cast<const void*>(&SkinnedMeshRenderer_set_quality));
    Add("OrvelEngine.SkinnedMeshRenderer::get_sharedMesh",
        reinterpret_cast<const void*>(&SkinnedMeshRenderer_get_sharedMesh));
    Add("OrvelEngine.SkinnedMeshRenderer::set_sharedMesh",
        reinterpret_cast<const void*>(&SkinnedMeshRenderer_set_sharedMesh));
    Add("OrvelEngine.SkinnedMeshRenderer::get_updateWhenOffscreen",
        reinterpret_cast<const void*>(&SkinnedMeshRenderer_get_updateWhenOffscreen));
    Add("OrvelEngine.SkinnedMeshRenderer::set_updateWhenOffscreen",
        reinterpret_cast<const void*>(&SkinnedMeshRenderer_set_updateWhenOffscreen));
    Add("OrvelEngine.SkinnedMeshRenderer::INTERNAL_get_localBounds",
        reinterpret_cast<const void*>(&SkinnedMeshRenderer_INTERNAL_get_localBounds));
    Add("OrvelEngine.SkinnedMeshRenderer::INTERNAL_set_localBounds",
        reinterpret_cast<const void*>(&SkinnedMeshRenderer_INTERNAL_set_localBounds));
    Add("OrvelEngine.SkinnedMeshRenderer::BakeMesh", reinterpret_cast<const void*>(&SkinnedMeshRenderer_BakeMesh));
    Add("OrvelEngine.SkinnedMeshRenderer::GetBlendShapeWeight",
        reinterpret_cast<const void*>(&SkinnedMeshRenderer_GetBlendShapeWeight));
    Add("OrvelEngine.SkinnedMeshRenderer::SetBlendShapeWeight",
        reinterpret_cast<const void*>(&SkinnedMeshRenderer_SetBlendShapeWeight));
}
