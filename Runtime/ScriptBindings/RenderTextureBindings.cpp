// RenderTexture bindings: the size of a render texture.
#include "Runtime/ScriptBindings/RenderTextureBindings.h"

#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/ScriptBindings/InternalCalls.h"
#include "Runtime/Textures/RenderTexture.h"

namespace {

// Reports a render texture's width and height to scripts. Each call converts the managed object to
// the native one and reads the size from it; when that fails, the answer is 0.
int RenderTexture_Internal_GetWidth(MonoObject* texture)
{
    RenderTexture* object = ScriptingObjectToObjectRef<RenderTexture>(texture);
    return object != nullptr ? object->GetWidth() : 0;
}

int RenderTexture_Internal_GetHeight(MonoObject* texture)
{
    RenderTexture* object = ScriptingObjectToObjectRef<RenderTexture>(texture);
    // The 0 only fills the return value for a null or destroyed texture, since the conversion has
    // already raised the exception.
    return object != nullptr ? object->GetHeight() : 0;
}

}  // namespace

void RegisterRenderTextureBindings()
{
    Add("OrvelEngine.RenderTexture::Internal_GetWidth", reinterpret_cast<const void*>(&RenderTexture_Internal_GetWidth));
    Add("OrvelEngine.RenderTexture::Internal_GetHeight",
        reinterpret_cast<const void*>(&RenderTexture_Internal_GetHeight));
}
