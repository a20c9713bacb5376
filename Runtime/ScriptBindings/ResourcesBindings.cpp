// Resources bindings.
#include "Runtime/ScriptBindings/ResourcesBindings.h"

#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Player/AsyncOperationScripting.h"
#include "Runtime/Player/PreloadManager.h"

namespace {

MonoObject* Resources_UnloadUnusedAssets()
{
    return CreateScriptingAsyncOperation(UnloadUnusedAssetsOperation::UnloadUnusedAssets());
}

}  // namespace

void RegisterResourcesBindings()
{
    AddScriptingInternalCall("OrvelEngine.Resources::UnloadUnusedAssets",
                             reinterpret_cast<const void*>(&Resources_UnloadUnusedAssets));
}
