// Material bindings. Colour and texture properties are addressed by shader property ID; the
// texture offset and scale setters take the property's name.
#include "Runtime/ScriptBindings/MaterialBindings.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Objects/HideFlags.h"
#include "Runtime/ScriptBindings/InternalCalls.h"
#include "Runtime/ScriptBindings/ShaderBindings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Textures/Texture.h"

namespace {

// Material.

MonoObject* Material_get_shader(MonoObject* self)
{
    // Self has already raised when it gives null, so the null returned below is just a filler for
    // the pending exception. The other getters here follow the same pattern with their own
    // fillers.
    Material* material = Self<Material>(self);
    return material != nullptr ? GetScriptingWrapperForObject(material->GetShader()) : nullptr;
}

void Material_set_shader(MonoObject* self, MonoObject* shader)
{
    // The receiver goes through Self, which raises, while the shader uses the plain conversion and
    // its result is handed to SetShader untested.
    if (Material* material = Self<Material>(self))
        material->SetShader(ScriptingObjectToObject<Shader>(shader));
}

void Material_INTERNAL_CALL_SetColor(MonoObject* self, int nameID, const ColorRGBA* color)
{
    // The ID is wrapped as it is, with no name lookup, so it must be a shader property ID obtained
    // beforehand. The colour pointer is read without a test.
    if (Material* material = Self<Material>(self))
        material->SetColor(FastPropertyName(nameID), *color);
}

ColorRGBA Material_GetColor(MonoObject* self, int nameID)
{
    Material* material = Self<Material>(self);
    // Without a material the result is transparent black, all four channels zero.
    return material != nullptr ? material->GetColor(FastPropertyName(nameID)) : ColorRGBA(0, 0, 0, 0);
}

void Material_SetTexture(MonoObject* self, int nameID, MonoObject* texture)
{
    if (Material* material = Self<Material>(self))
        material->SetTexture(FastPropertyName(nameID), ScriptingObjectToObject<Texture>(texture));
}

MonoObject* Material_GetTexture(MonoObject* self, int nameID)
{
    Material* material = Self<Material>(self);
    // The script receives the texture's wrapper, not the native object.
    return material != nullptr ? GetScriptingWrapperForObject(material->GetTexture(FastPropertyName(nameID))) : nullptr;
}

void Material_INTERNAL_CALL_SetTextureOffset(MonoObject* self, MonoString* propertyName, const Vector2f* offset)
{
    // The name is turned into a property on every call, but only once the material is known to be
    // live; on a dead material the exception is raised and the name is not looked up.
    if (Material* material = Self<Material>(self))
        material->SetTextureOffset(ShaderPropertyOfName(propertyName), *offset);
}

void Material_INTERNAL_CALL_SetTextureScale(MonoObject* self, MonoString* propertyName, const Vector2f* scale)
{
    if (Material* material = Self<Material>(self))
        material->SetTextureScale(ShaderPropertyOfName(propertyName), *scale);
}

MonoBoolean Material_HasProperty(MonoObject* self, int nameID)
{
    Material* material = Self<Material>(self);
    return material != nullptr && material->HasProperty(FastPropertyName(nameID));
}

int Material_get_renderQueue(MonoObject* self)
{
    Material* material = Self<Material>(self);
    // Reports the queue in effect, which need not be the custom value that the setter stores.
    return material != nullptr ? material->GetActualRenderQueue() : 0;
}

void Material_set_renderQueue(MonoObject* self, int queue)
{
    Material* material = Self<Material>(self);
    // Compares with the custom queue, not the actual one the getter reports. With a custom queue
    // of 5 and an actual queue of 7, writing 7 is still stored, while writing 5 again is skipped.
    if (material != nullptr && material->GetCustomRenderQueue() != queue)
        material->SetCustomRenderQueue(queue);
}

void Material_Internal_CreateWithShader(MonoObject* mono, MonoObject* shader)
{
    // Raises for a null or destroyed shader, and the managed material is then left with no native
    // one attached.
    Shader* source = ScriptingObjectToObjectRef<Shader>(shader);
    if (source == nullptr)
        return;
    // Attaching ties the new native material to the managed object under construction; until then
    // Self cannot find a material behind it. If creation gives null, nothing is attached.
    if (Material* material = Material::CreateMaterial(source, kHideFlagsNone))
        AttachScriptingWrapper(mono, material);
}

void Material_Internal_CreateWithMaterial(MonoObject* mono, MonoObject* source)
{
    // The copy takes its source by reference, so the null test below has to come before the
    // dereference.
    Material* original = ScriptingObjectToObjectRef<Material>(source);
    if (original == nullptr)
        return;
    // The copy is made with kHideFlagsNone, whatever flags the original carries.
    if (Material* material = Material::CreateMaterialCopy(*original, kHideFlagsNone))
        AttachScriptingWrapper(mono, material);
}

void Material_CopyPropertiesFromMaterial(MonoObject* self, MonoObject* other)
{
    // The source uses the plain conversion so that a missing one is logged here instead of
    // raising. It is also checked before the receiver: if both are missing, only the log line
    // appears and no exception is raised.
    Material* source = ScriptingObjectToObject<Material>(other);
    if (source == nullptr) {
        ErrorString("Trying to copy properties from null material.");
        return;
    }
    if (Material* material = Self<Material>(self))
        material->CopyPropertiesFromMaterial(source);
}

}  // namespace

void RegisterMaterialBindings()
{
    // Each string must match the managed class and method exactly, including prefixes such as
    // INTERNAL_CALL_ and Internal_, because it is how the runtime finds the function.
    Add("OrvelEngine.Material::get_shader", reinterpret_cast<const void*>(&Material_get_shader));
    Add("OrvelEngine.Material::set_shader", reinterpret_cast<const void*>(&Material_set_shader));
    Add("OrvelEngine.Material::INTERNAL_CALL_SetColor", reinterpret_cast<const void*>(&Material_INTERNAL_CALL_SetColor));
    Add("OrvelEngine.Material::GetColor", reinterpret_cast<const void*>(&Material_GetColor));
    Add("OrvelEngine.Material::SetTexture", reinterpret_cast<const void*>(&Material_SetTexture));
    Add("OrvelEngine.Material::GetTexture", reinterpret_cast<const void*>(&Material_GetTexture));
    Add("OrvelEngine.Material::INTERNAL_CALL_SetTextureOffset",
        reinterpret_cast<const void*>(&Material_INTERNAL_CALL_SetTextureOffset));
    Add("OrvelEngine.Material::INTERNAL_CALL_SetTextureScale",
        reinterpret_cast<const void*>(&Material_INTERNAL_CALL_SetTextureScale));
    Add("OrvelEngine.Material::HasProperty", reinterpret_cast<const void*>(&Material_HasProperty));
    Add("OrvelEngine.Material::get_renderQueue", reinterpret_cast<const void*>(&Material_get_renderQueue));
    Add("OrvelEngine.Material::set_renderQueue", reinterpret_cast<const void*>(&Material_set_renderQueue));
    Add("OrvelEngine.Material::Internal_CreateWithShader",
        reinterpret_cast<const void*>(&Material_Internal_CreateWithShader));
    Add("OrvelEngine.Material::Internal_CreateWithMaterial",
        reinterpret_cast<const void*>(&Material_Internal_CreateWithMaterial));
    Add("OrvelEngine.Material::CopyPropertiesFromMaterial",
        reinterpret_cast<const void*>(&Material_CopyPropertiesFromMaterial));
}
