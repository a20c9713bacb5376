// Fixture of the navigation module's tests: the object model's classes and message tables beside
// the navigation classes, a host whose delta time the test sets, the project's layers, the
// level's settings naming a navigation mesh asset made from a tile set, and game objects with
// agents and link components made in code.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshLayers.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Navigation/NavigationHost.h"
#include "Runtime/Navigation/NavigationModule.h"
#include "Runtime/Navigation/OffMeshLink.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObjectCreation.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/ObjectsClassRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/TestSupport/LogCapture.h"

/// The frame's delta time the host reports.
inline float& NavigationTestDeltaTime()
{
    static float deltaTime = 1.0f / 30.0f;
    return deltaTime;
}

class NavigationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        NavigationTestDeltaTime() = 1.0f / 30.0f;
        if (!InstanceIDMap::Exists())
            InstanceIDMap::Create();
        ResetClassRegistryForTests();
        NavigationHost host;
        host.deltaTime = [] { return NavigationTestDeltaTime(); };
        host.installLoopHook = [](NavigationLoopCallback callback) { LoopHook() = callback; };
        SetNavigationHost(host);
        RegisterObjectsClasses();
        RegisterNavigationClasses();
        Object::InitializeAllClasses();
        CreateMessageRegistry();
        CallInitializeClassHooks();
        BuildMessageHandlerTables();
    }
    void TearDown() override
    {
        for (auto gameObject = m_GameObjects.rbegin(); gameObject != m_GameObjects.rend(); ++gameObject)
            DestroyObjectImmediateChecked(*gameObject);
        m_GameObjects.clear();
        SetManagerInContext(ManagerContext::kNavMeshSettings, nullptr);
        SetManagerInContext(ManagerContext::kNavMeshLayers, nullptr);
        for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object) {
            Object::PrepareForDelete(*object);
            Object::DestroyAndFree(*object);
        }
        m_Objects.clear();
        CallClassCleanupHooks();
        ResetClassRegistryForTests();
        SetNavigationHost(NavigationHost());
        LoopHook() = nullptr;
    }

    static NavigationLoopCallback& LoopHook()
    {
        static NavigationLoopCallback hook = nullptr;
        return hook;
    }

    template <class T>
    T& Make()
    {
        Object* object = Object::Produce(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
        m_Objects.push_back(object);
        return *static_cast<T*>(object);
    }

    /// An asset over the bytes, woken as loading wakes it.
    NavMesh& MakeNavMesh(const std::vector<uint8_t>& bytes)
    {
        NavMesh& asset = Make<NavMesh>();
        if (!bytes.empty())
            asset.SetMeshData(bytes.data(), bytes.size());
        asset.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
        return asset;
    }

    /// The level's settings naming the asset (null: none), stored in their slot and woken.
    NavMeshSettings& MakeSettings(NavMesh* asset)
    {
        NavMeshSettings& settings = Make<NavMeshSettings>();
        settings.SetNavMesh(asset);
        SetManagerInContext(ManagerContext::kNavMeshSettings, &settings);
        settings.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
        return settings;
    }

    NavMeshLayers& MakeLayers()
    {
        NavMeshLayers& layers = Make<NavMeshLayers>();
        SetManagerInContext(ManagerContext::kNavMeshLayers, &layers);
        return layers;
    }

    GameObject& MakeGameObject(const char* name, const Vector3f& position)
    {
        GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
        m_GameObjects.push_back(gameObject);
        gameObject->QueryTransform()->SetPosition(position);
        return *gameObject;
    }

    /// A game object at the position with an agent, added as a script adds it.
    NavMeshAgent& MakeAgent(const Vector3f& position)
    {
        GameObject& gameObject = MakeGameObject("Agent", position);
        AddComponentsByName(gameObject, "NavMeshAgent", nullptr);
        return *gameObject.QueryComponent<NavMeshAgent>();
    }

    static Transform& TransformOf(Component& component) { return *component.GetGameObject()->QueryTransform(); }

    /// n frames of the navigation step.
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            GetNavMeshManager().Update();
    }

    std::vector<Object*> m_Objects;
    std::vector<GameObject*> m_GameObjects;
};
