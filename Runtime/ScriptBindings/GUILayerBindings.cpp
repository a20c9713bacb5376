// GUILayer.HitTest: the topmost GUI element the layer's camera draws at a screen point.
#include "Runtime/ScriptBindings/GUILayerBindings.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Mono/MonoAdaptation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Objects/GameObject.h"

namespace {

// Only the position's x and y count; a layer without a camera beside it finds nothing.
MonoObject* GUILayer_INTERNAL_CALL_HitTest(MonoObject* self, const Vector3f* screenPosition)
{
    GUILayer* layer = ScriptingObjectToObjectRef<GUILayer>(self);
    if (layer == nullptr || screenPosition == nullptr)
        return nullptr;
    GameObject* gameObject = layer->GetGameObject();
    Camera* camera = gameObject != nullptr ? gameObject->QueryComponent<Camera>() : nullptr;
    if (camera == nullptr)
        return nullptr;
    return GetScriptingWrapperForObject(layer->HitTest(*camera, screenPosition->x, screenPosition->y));
}

}  // namespace

void RegisterGUILayerBindings()
{
    AddScriptingInternalCall("OrvelEngine.GUILayer::INTERNAL_CALL_HitTest",
                             reinterpret_cast<const void*>(&GUILayer_INTERNAL_CALL_HitTest));
}
