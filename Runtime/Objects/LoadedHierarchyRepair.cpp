// The repairs of a loaded batch's hierarchy, one kind of link at a time over the whole batch.
#include "Runtime/Objects/LoadedHierarchyRepair.h"

#include <unordered_set>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/Transform.h"

namespace {
template <class T>
T* LookupLive(int32_t instanceID)
{
    Object* object = InstanceIDMap::Lookup(instanceID);
    return object != nullptr && object->IsDerivedFrom(T::kClassID) ? static_cast<T*>(object) : nullptr;
}
}

void LoadedHierarchyRepair::RepairLinks(const std::vector<int32_t>& batch)
{
    // Game objects, then transforms, then everything else, in batch order within each kind.
    std::vector<int32_t> gameObjects;
    std::vector<int32_t> transforms;
    std::vector<int32_t> components;
    for (int32_t instanceID : batch)
    {
        Object* object = InstanceIDMap::Lookup(instanceID);
        if (object == nullptr)
            continue;
        if (object->IsDerivedFrom(GameObject::kClassID))
            gameObjects.push_back(instanceID);
        else if (object->IsDerivedFrom(Component::kClassID))
        {
            components.push_back(instanceID);
            if (object->IsDerivedFrom(Transform::kClassID))
                transforms.push_back(instanceID);
        }
    }

    for (int32_t instanceID : gameObjects)
        if (GameObject* gameObject = LookupLive<GameObject>(instanceID))
            gameObject->RepairLoadedComponentList();
    for (int32_t instanceID : transforms)
        if (Transform* transform = LookupLive<Transform>(instanceID))
            transform->RepairLoadedLinks();

    // A component that names a game object which does not list it joins that list; the game
    // object's Transforms are then counted with it. A game object outside the batch that gains
    // one is repaired as one of the batch.
    std::unordered_set<int32_t> inBatch(gameObjects.begin(), gameObjects.end());
    std::vector<int32_t> touched = gameObjects;
    for (int32_t instanceID : components)
    {
        Component* component = LookupLive<Component>(instanceID);
        GameObject* gameObject = component != nullptr ? component->RepairLoadedGameObjectLink() : nullptr;
        if (gameObject == nullptr)
            continue;
        m_Reattached.push_back(Reattached{instanceID, gameObject->GetInstanceID()});
        if (inBatch.insert(gameObject->GetInstanceID()).second)
            touched.push_back(gameObject->GetInstanceID());
    }

    // The links agree and form a forest now: moving a surplus Transform, adding a missing one and
    // attaching a transform to a new game object walk and wake safely.
    for (int32_t instanceID : touched)
        if (GameObject* gameObject = LookupLive<GameObject>(instanceID))
            gameObject->RepairLoadedTransforms();
    for (int32_t instanceID : transforms)
    {
        Transform* transform = LookupLive<Transform>(instanceID);
        if (transform == nullptr || transform->IsPersistent() || transform->GetGameObject() != nullptr)
            continue;
        ErrorStringObject("CheckConsistency: Transform is on no game object. Created dummy GameObject and added "
                          "transform to it!",
                          transform);
        MoveTransformToOrphanGameObject(*transform);
    }
}

void LoadedHierarchyRepair::WakeReattachedComponents()
{
    for (const Reattached& entry : m_Reattached)
    {
        Component* component = LookupLive<Component>(entry.component);
        GameObject* gameObject = LookupLive<GameObject>(entry.gameObject);
        // A surplus Transform moved to a game object of its own was woken there.
        if (component != nullptr && gameObject != nullptr && component->GetGameObject() == gameObject &&
            gameObject->GetComponentIndex(component) >= 0)
            gameObject->AwakeAttachedComponent(component);
    }
    m_Reattached.clear();
}
