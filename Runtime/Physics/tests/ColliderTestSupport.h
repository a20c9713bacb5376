// Fixture of the collider tests: the object model's and the mesh's classes and the message tables
// beside the physics classes, a physics manager, and game objects with colliders made in code.
#pragma once

#include <cmath>
#include <vector>

#include "Runtime/Meshes/MeshesClassRegistration.h"
#include "Runtime/Objects/GameObjectCreation.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/ObjectsClassRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/RaycastHit.h"
#include "Runtime/Physics/tests/PhysicsTestSupport.h"

inline constexpr uint32_t kEveryLayer = 0xFFFFFFFFu;
inline constexpr float kTolerance = 1e-5f;

class ColliderTest : public PhysicsTest {
protected:
    void SetUp() override
    {
        ResetClassRegistryForTests();
        SetPhysicsHost(RecordingHost::Make());
        RegisterObjectsClasses();
        RegisterMeshesClasses();
        RegisterPhysicsClasses();
        RegisterMoreClasses();
        Object::InitializeAllClasses();
        CreateMessageRegistry();
        CallInitializeClassHooks();
        RegisterMoreHandlers();
        BuildMessageHandlerTables();
        m_Manager = &MakeManager();
    }
    void TearDown() override
    {
        for (GameObject* gameObject : m_GameObjects)
            DestroyObjectImmediateChecked(gameObject);
        m_GameObjects.clear();
        Stop();
    }

    /// Hooks of further classes a fixture needs (script components), before the classes initialise.
    virtual void RegisterMoreClasses() {}
    /// Message handlers of those classes, before the handler tables are built.
    virtual void RegisterMoreHandlers() {}

    /// A game object at the position (a root unless a parent is given) with a collider of the
    /// class, added as a script adds it (reset, then reset to the renderer's bounds).
    template <class T>
    T& MakeCollider(const char* name, const Vector3f& position, Transform* parent = nullptr)
    {
        GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
        if (parent == nullptr)
            m_GameObjects.push_back(gameObject);
        Transform* transform = gameObject->QueryTransform();
        if (parent != nullptr)
            transform->SetParent(parent, 0);
        transform->SetPosition(position);
        AddComponentsByName(*gameObject, Object::ClassIDToString(T::kClassID).c_str(), nullptr);
        return *gameObject->QueryComponent<T>();
    }

    /// A root with a box collider (reset: size 1) at the position.
    BoxCollider& MakeBox(const char* name, const Vector3f& position, Transform* parent = nullptr)
    {
        return MakeCollider<BoxCollider>(name, position, parent);
    }

    static Transform& TransformOf(Collider& collider) { return *collider.GetGameObject()->QueryTransform(); }

    static NxRay AlongZ(float x = 0.0f, float y = 0.0f) { return NxRay(Vector3f(x, y, -10.0f), Vector3f(0, 0, 1)); }

    bool Cast(const NxRay& ray, RaycastHit& hit, uint32_t mask = kEveryLayer)
    {
        return m_Manager->Raycast(ray, INFINITY, hit, mask);
    }

    PhysicsManager* m_Manager = nullptr;
    std::vector<GameObject*> m_GameObjects;
};
