// A script behaviour with "OnRenderImage" is an image effect of its game object's camera while it
// is added to its managers, and one with "OnRenderObject" is in the render manager's list.
#include "Runtime/ScriptBindings/CameraScriptCallbacks.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptRenderingModule.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Textures/RenderTexture.h"

namespace {

// A plain function, because the filter stores it as a callback. The component arrives as a base
// Object, so its class id is checked before the static_cast; anything else is ignored.
void RenderScriptImageFilter(Object* component, RenderTexture* source, RenderTexture* destination)
{
    if (component != nullptr && component->GetClassID() == kMonoBehaviourClassID)
        static_cast<MonoBehaviour*>(component)->RenderImageFilter(source, destination);
}

void RenderScriptObject(Object& behaviour)
{
    if (behaviour.GetClassID() == kMonoBehaviourClassID)
        static_cast<MonoBehaviour&>(behaviour).CallRenderObject();
}

// Gives null when the behaviour has no game object or that object has no camera; adding and
// removing then do nothing.
Camera* CameraOf(MonoBehaviour& behaviour)
{
    GameObject* gameObject = behaviour.GetGameObject();
    return gameObject != nullptr ? static_cast<Camera*>(gameObject->QueryComponentOfClass(kCameraClassID)) : nullptr;
}

class CameraScriptCallbacks : public IScriptRenderingModule {
public:
    void AddImageFilter(MonoBehaviour& behaviour, bool transformsToLDR, bool opaque) override
    {
        if (Camera* camera = CameraOf(behaviour))
            camera->AddImageFilter(Filter(behaviour, transformsToLDR, opaque));
    }
    // Rebuilds a filter with the same component and callback as the added one, but with both flags
    // false. Matching must not depend on the flags, or an effect added with one of them set would
    // not be found.
    void RemoveImageFilter(MonoBehaviour& behaviour) override
    {
        if (Camera* camera = CameraOf(behaviour))
            camera->RemoveImageFilter(Filter(behaviour, false, false));
    }
    // Without a render manager the request is dropped and not kept for later.
    void AddRenderObject(MonoBehaviour& behaviour) override
    {
        if (RenderManager* manager = GetRenderManagerOrNull())
            manager->AddOnRenderObject(behaviour, &RenderScriptObject);
    }
    void RemoveRenderObject(MonoBehaviour& behaviour) override
    {
        if (RenderManager* manager = GetRenderManagerOrNull())
            manager->RemoveOnRenderObject(behaviour);
    }

private:
    static ImageFilter Filter(MonoBehaviour& behaviour, bool transformsToLDR, bool opaque)
    {
        ImageFilter filter;
        filter.component = &behaviour;
        filter.callback = &RenderScriptImageFilter;
        filter.transformsToLDR = transformsToLDR;
        filter.opaque = opaque;
        return filter;
    }
};

// The module is installed by address, so it needs static lifetime. It holds no data; everything it
// registers is kept by the camera or the render manager.
CameraScriptCallbacks s_CameraScriptCallbacks;

}  // namespace

void InstallCameraScriptCallbacks()
{
    SetScriptRenderingModule(&s_CameraScriptCallbacks);
}
