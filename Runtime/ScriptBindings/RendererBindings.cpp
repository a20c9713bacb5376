// Renderer bindings. The material getters without "shared" hand out the renderer's own copy of
// the material, made on first access; the shared forms hand out the asset itself.
#include "Runtime/ScriptBindings/RendererBindings.h"

#include <algorithm>

#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/ScriptBindings/InternalCalls.h"
#include "Runtime/Shaders/Material.h"

namespace {

// Lets scripts switch a renderer on and off and read or replace its materials. Each call first
// converts the managed object to its native renderer and, finding none, returns false or null or
// changes nothing. The shared getters read the material slots as they are, while the others go
// through GetInstantiatedMaterial, so a mere read can change what the renderer uses. The setters
// size the slot list first and then write the slots; array getters share this helper for a
// correctly typed result.
MonoArray* MaterialArray(size_t count)
{
    return mono_array_new(mono_domain_get(), GetScriptingManager().GetClassForClassID(Material::kClassID), count);
}

// Renderer.

MonoBoolean Renderer_get_enabled(MonoObject* self)
{
    Renderer* renderer = Self<Renderer>(self);
    return renderer != nullptr && renderer->GetEnabled();
}

void Renderer_set_enabled(MonoObject* self, MonoBoolean enabled)
{
    if (Renderer* renderer = Self<Renderer>(self))
        renderer->SetEnabled(enabled != 0);
}

MonoObject* Renderer_get_material(MonoObject* self)
{
    Renderer* renderer = Self<Renderer>(self);
    // Only the first slot is handed out; the materials array covers the rest.
    return renderer != nullptr ? GetScriptingWrapperForObject(renderer->GetInstantiatedMaterial(0)) : nullptr;
}

void Renderer_set_sharedMaterial(MonoObject* self, MonoObject* material)
{
    Renderer* renderer = Self<Renderer>(self);
    if (renderer == nullptr)
        return;
    // Makes sure slot 0 exists before it is written: a count of 0 becomes 1, while 3 stays 3 and
    // the later slots keep their materials.
    renderer->SetMaterialCount(std::max(renderer->GetMaterialCount(), 1));
    // The slot stores a reference made from the instance ID, so the material itself is not needed
    // here.
    renderer->SetMaterialRaw(PPtr<Material>(GetInstanceIDFromScriptingWrapper(material)), 0);
}

MonoObject* Renderer_get_sharedMaterial(MonoObject* self)
{
    Renderer* renderer = Self<Renderer>(self);
    // A renderer without slots answers null; reading slot 0 would be out of range.
    if (renderer == nullptr || renderer->GetMaterialCount() == 0)
        return nullptr;
    return GetScriptingWrapperForObject(static_cast<Material*>(renderer->GetMaterialPPtr(0)));
}

MonoArray* Renderer_get_sharedMaterials(MonoObject* self)
{
    Renderer* renderer = Self<Renderer>(self);
    if (renderer == nullptr)
        return nullptr;
    // One element per slot, in slot order, so an index in the array is also the slot's index.
    MonoArray* array = MaterialArray(size_t(renderer->GetMaterialCount()));
    for (int i = 0; i < renderer->GetMaterialCount(); ++i)
        mono_array_setref(array, i, GetScriptingWrapperForObject(static_cast<Material*>(renderer->GetMaterialPPtr(i))));
    return array;
}

void Renderer_set_sharedMaterials(MonoObject* self, MonoArray* materials)
{
    Renderer* renderer = Self<Renderer>(self);
    if (renderer == nullptr)
        return;
    // Checked before anything is changed, so the renderer keeps its materials when the exception
    // is raised. An empty array is valid and sets the count to 0.
    if (materials == nullptr) {
        RaiseNullException("material array is null");
        return;
    }
    const int count = GetScriptingArraySize(materials);
    // The count follows the array, so every index below is an existing slot. Going from four
    // materials to two leaves two slots, and the loop writes 0 and 1.
    renderer->SetMaterialCount(count);
    for (int i = 0; i < count; ++i) {
        Material* material = ScriptingObjectToObject<Material>(mono_array_get(materials, MonoObject*, i));
        renderer->SetMaterialRaw(PPtr<Material>(material), i);
    }
}

// Asks for the renderer's own copy in every slot, so one read may create as many materials as
// there are slots. A script that only looks at them is better served by the shared form.
MonoArray* Renderer_get_materials(MonoObject* self)
{
    Renderer* renderer = Self<Renderer>(self);
    if (renderer == nullptr)
        return nullptr;
    const int count = renderer->GetMaterialCount();
    MonoArray* array = MaterialArray(size_t(count));
    for (int i = 0; i < count; ++i)
        mono_array_setref(array, i, GetScriptingWrapperForObject(renderer->GetInstantiatedMaterial(i)));
    return array;
}

}  // namespace

void RegisterRendererBindings()
{
    Add("OrvelEngine.Renderer::get_enabled", reinterpret_cast<const void*>(&Renderer_get_enabled));
    Add("OrvelEngine.Renderer::set_enabled", reinterpret_cast<const void*>(&Renderer_set_enabled));
    Add("OrvelEngine.Renderer::get_material", reinterpret_cast<const void*>(&Renderer_get_material));
    // Shares its function with set_sharedMaterial: assigning makes no copy, and the renderer gets
    // its own only when get_material or get_materials asks for it.
    Add("OrvelEngine.Renderer::set_material", reinterpret_cast<const void*>(&Renderer_set_sharedMaterial));
    Add("OrvelEngine.Renderer::get_sharedMaterial", reinterpret_cast<const void*>(&Renderer_get_sharedMaterial));
    Add("OrvelEngine.Renderer::set_sharedMaterial", reinterpret_cast<const void*>(&Renderer_set_sharedMaterial));
    Add("OrvelEngine.Renderer::get_sharedMaterials", reinterpret_cast<const void*>(&Renderer_get_sharedMaterials));
    Add("OrvelEngine.Renderer::set_sharedMaterials", reinterpret_cast<const void*>(&Renderer_set_sharedMaterials));
    Add("OrvelEngine.Renderer::get_materials", reinterpret_cast<const void*>(&Renderer_get_materials));
}
