// The transform of a component's game object, as the physics components reach it.
#pragma once

#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"

/// The transform of the component's game object; null without a game object or transform.
inline Transform* TransformOf(const Component& component)
{
    GameObject* gameObject = component.GetGameObject();
    return gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
}
