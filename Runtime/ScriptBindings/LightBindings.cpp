// Light bindings: the light's colour.
#include "Runtime/ScriptBindings/LightBindings.h"

#include "Runtime/Camera/Light.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/ScriptBindings/InternalCalls.h"

namespace {

// Copies a light's colour to and from the caller's ColorRGBA through a pointer, which must not be
// null. Both calls resolve the managed object first; a null or destroyed one raises, and then the
// getter leaves the caller's value untouched and the setter changes nothing.
void Light_INTERNAL_get_color(MonoObject* self, ColorRGBA* value)
{
    if (Light* light = ScriptingObjectToObjectRef<Light>(self))
        *value = light->GetColor();
}

void Light_INTERNAL_set_color(MonoObject* self, const ColorRGBA* value)
{
    if (Light* light = ScriptingObjectToObjectRef<Light>(self))
        light->SetColor(*value);
}

}  // namespace

void RegisterLightBindings()
{
    Add("OrvelEngine.Light::INTERNAL_get_color", reinterpret_cast<const void*>(&Light_INTERNAL_get_color));
    Add("OrvelEngine.Light::INTERNAL_set_color", reinterpret_cast<const void*>(&Light_INTERNAL_set_color));
}
