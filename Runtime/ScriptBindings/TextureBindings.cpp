// Texture bindings: the size of a texture's data.
#include "Runtime/ScriptBindings/TextureBindings.h"

#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/ScriptBindings/InternalCalls.h"
#include "Runtime/Textures/Texture.h"

namespace {

// Gives scripts the data width and height of a native texture. Both calls convert to the base type
// Texture, so they are not tied to Texture2D, and both answer 0 when there is no native object,
// which the caller can tell from a real size.
int Texture_Internal_GetWidth(MonoObject* texture)
{
    Texture* object = ScriptingObjectToObjectRef<Texture>(texture);
    return object != nullptr ? object->GetDataWidth() : 0;
}

int Texture_Internal_GetHeight(MonoObject* texture)
{
    Texture* object = ScriptingObjectToObjectRef<Texture>(texture);
    return object != nullptr ? object->GetDataHeight() : 0;
}

}  // namespace

void RegisterTextureBindings()
{
    Add("OrvelEngine.Texture::Internal_GetWidth", reinterpret_cast<const void*>(&Texture_Internal_GetWidth));
    Add("OrvelEngine.Texture::Internal_GetHeight", reinterpret_cast<const void*>(&Texture_Internal_GetHeight));
}
