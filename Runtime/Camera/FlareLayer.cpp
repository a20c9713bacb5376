/*
 * Ties a camera's place in the flare manager to this component: adding creates or resets the
 * camera's brightness array, removing erases it. Both find the camera through the game object and
 * do nothing without one.
 */
#include "Runtime/Camera/FlareLayer.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"

Camera* FlareLayer::GetCamera() const
{
    GameObject* gameObject = GetGameObject();
    return gameObject != nullptr ? static_cast<Camera*>(gameObject->QueryComponentOfClass(kCameraClassID)) : nullptr;
}

void FlareLayer::AddToManager()
{
    if (Camera* camera = GetCamera())
        GetFlareManager().AddCamera(*camera);
}

void FlareLayer::RemoveFromManager()
{
    Camera* camera = GetCamera();
    // Asks for an existing manager only, so that removing a layer never creates one.
    FlareManager* flares = GetFlareManagerIfExists();
    if (camera != nullptr && flares != nullptr)
        flares->RemoveCamera(*camera);
}

void RegisterClass_FlareLayer()
{
    if (!Object::IsClassIDRegistered(Behaviour::kClassID))
        RegisterClass_Behaviour();
    Object::RegisterClass(FlareLayer::kClassID, Behaviour::kClassID, "FlareLayer", sizeof(FlareLayer),
                          CreateObjectOfClass<FlareLayer>, false);
}
