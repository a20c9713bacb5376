// Fixture of the terrain tests: the renderer tests' worlds (object model with the mesh, texture,
// shader, camera and renderer classes; shaders and materials from texts) with the terrain classes
// beside them, a recording device, and a host whose physics slot records when it is asked (and
// answers with the module a fixture put there, none by default).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Renderers/tests/RendererTestSupport.h"
#include "Runtime/Terrain/ITerrainManager.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainHost.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Terrain/TerrainModule.h"
#include "Runtime/TestSupport/LogCapture.h"

/// What the host and the listening components saw, in order: "physics" when the terrain asked for
/// the physics module, "<game object name> <flags>" per "OnTerrainChanged".
inline std::vector<std::string>& TerrainEvents()
{
    static std::vector<std::string> events;
    return events;
}

/// The manager the host published last (null after clean-up).
inline ITerrainManager*& PublishedTerrainManager()
{
    static ITerrainManager* manager = nullptr;
    return manager;
}

/// The physics module the host answers with.
inline IPhysics*& TerrainTestPhysics()
{
    static IPhysics* physics = nullptr;
    return physics;
}

/// The frame delta time the host answers with.
inline float& TerrainTestDeltaTime()
{
    static float deltaTime = 0.0f;
    return deltaTime;
}

/// A component (a class ID no engine class uses) that records "OnTerrainChanged".
class TerrainListener : public Component {
public:
    enum { kClassID = 10 };
    explicit TerrainListener(MemoryLabel label) : Component(label) {}
    int GetClassID() const override { return kClassID; }
    static int GetClassIDStatic() { return kClassID; }
    void OnTerrainChanged(int flags)
    {
        GameObject* gameObject = GetGameObject();
        TerrainEvents().push_back(std::string(gameObject != nullptr ? gameObject->GetName() : "?") + " " +
                                  std::to_string(flags));
    }
};

class TerrainTest : public ::testing::Test, public RendererWorld, public ShaderWorld {
protected:
    void SetUp() override
    {
        TerrainEvents().clear();
        if (!InstanceIDMap::Exists())
            InstanceIDMap::Create();
        TerrainHost host;
        host.publishManager = [](ITerrainManager* manager) { PublishedTerrainManager() = manager; };
        host.physics = []() -> IPhysics* {
            TerrainEvents().push_back("physics");
            return TerrainTestPhysics();
        };
        TerrainTestDeltaTime() = 0.0f;
        host.deltaTime = []() { return TerrainTestDeltaTime(); };
        SetTerrainHost(host);
        ResetClassRegistryForTests();
        RegisterObjectsClasses();
        RegisterMeshesClasses();
        RegisterTexturesClasses(nullptr);
        RegisterShadersClasses();
        RegisterCameraClasses();
        RegisterRenderersClasses();
        RegisterTerrainClasses();
        RegisterMoreClasses();
        AddClassRegistrationHook(TerrainListener::kClassID, RegisterListener, InitializeListener, nullptr, nullptr);
        Object::InitializeAllClasses();
        CreateMessageRegistry();
        CallInitializeClassHooks();
        CallPostInitializeClassHooks();
        BuildMessageHandlerTables();
        InitializeRenderManager();
        m_Device = new BatchRecordingDevice();
        SetGfxDevice(m_Device);
    }
    void TearDown() override
    {
        if (m_ShadersStarted)
            StopShaders();
        Stop();
        SetGfxDevice(nullptr);
        SetTerrainHost(TerrainHost());
    }

    /// Hooks of further classes a fixture needs, before the classes initialise.
    virtual void RegisterMoreClasses() {}

    static void RegisterListener()
    {
        Object::RegisterClass(TerrainListener::kClassID, Component::kClassID, "TerrainListener",
                              sizeof(TerrainListener), CreateObjectOfClass<TerrainListener>, false);
    }
    static void InitializeListener() { RegisterMessageHandler<&TerrainListener::OnTerrainChanged>(kOnTerrainChanged); }

    void StartShadersOnce()
    {
        if (!m_ShadersStarted)
            StartShaders();
        m_ShadersStarted = true;
    }

    template <class T>
    T& Make()
    {
        Object* object = Object::Produce(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
        m_Objects.push_back(object->GetInstanceID());
        return *static_cast<T*>(object);
    }

    /// An active game object with a transform and a listener, named.
    GameObject& NewListener(const char* name)
    {
        GameObject& gameObject = NewObject();
        gameObject.SetName(name);
        Add<TerrainListener>(gameObject);
        return gameObject;
    }

    BatchRecordingDevice* m_Device = nullptr;
    bool m_ShadersStarted = false;
};
