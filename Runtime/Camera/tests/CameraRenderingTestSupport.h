// Fixture of the camera rendering tests: the camera, texture and object classes on a recording
// device with render textures, a script-like behaviour that logs the engine messages it hears,
// and a renderer component on a game object.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraClassRegistration.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/Meshes/MeshesClassRegistration.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/ObjectsClassRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/RenderTexturePool.h"
#include "Runtime/Textures/TexturesClassRegistration.h"

/// Class IDs no engine class uses.
enum { kMessageLogClassID = 15, kRendererComponentClassID = 17 };

// The log is one function-local static, shared by everything in the test program, so entries
// outlive a test until SetUp clears them.
inline std::vector<std::string>& MessageLog()
{
    static std::vector<std::string> log;
    return log;
}

/// Logs "<game object>:<message>" for each engine message it hears.
class MessageLogBehaviour : public Behaviour {
public:
    enum { kClassID = kMessageLogClassID };
    explicit MessageLogBehaviour(MemoryLabel label) : Behaviour(label) {}
    int GetClassID() const override { return kClassID; }
    // Runs as a plain handler function, so the receiver arrives as an Object. The downcast holds
    // because SetUp registers this handler for kMessageLogClassID alone. A message outside the
    // four compared here would be logged as "?".
    static void Log(Object* receiver, int messageID, MessageData&)
    {
        const char* name = "?";
        if (messageID == kOnPreCull.GetMessageID())
            name = "OnPreCull";
        else if (messageID == kOnWillRenderObject.GetMessageID())
            name = "OnWillRenderObject";
        else if (messageID == kOnPreRender.GetMessageID())
            name = "OnPreRender";
        else if (messageID == kOnPostRender.GetMessageID())
            name = "OnPostRender";
        MessageLogBehaviour& self = *static_cast<MessageLogBehaviour*>(receiver);
        MessageLog().push_back(std::string(self.GetGameObject()->GetName()) + ":" + name);
        // The entry is already in the log when the callback runs, so whatever a callback triggers
        // is logged after the message that caused it.
        if (self.onMessage)
            self.onMessage(name);
    }
    // Optional hook for a test to act in the middle of a cull or render; it gets the bare message
    // name, without the game object.
    std::function<void(const std::string&)> onMessage;
};

/// A renderer component: culled through the renderer scene, draws nothing itself.
class RendererComponent : public Behaviour, public BaseRenderer {
public:
    enum { kClassID = kRendererComponentClassID };
    explicit RendererComponent(MemoryLabel label) : Behaviour(label), BaseRenderer(kRendererMesh) {}
    int GetClassID() const override { return kClassID; }
    void Render(int, const VertexChannelBindings&) override {}
    // Derives everything from the Transform's position; rotation and scale are ignored. A renderer
    // at (0, 0, 49) gets a box from 48.5 to 49.5 along z. Without a Transform the box sits at the
    // origin.
    void UpdateTransformInfo() override
    {
        Transform* transform = GetGameObject()->QueryComponent<Transform>();
        const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
        m_TransformInfo.worldAABB = AABB(position, Vector3f(0.5f, 0.5f, 0.5f));
        m_TransformInfo.worldMatrix.SetIdentity();
        m_TransformInfo.worldMatrix.Get(0, 3) = position.x;
        m_TransformInfo.worldMatrix.Get(1, 3) = position.y;
        m_TransformInfo.worldMatrix.Get(2, 3) = position.z;
        m_TransformInfo.invScale = invScale;
    }
    int GetLayer() const override { return 0; }
    // With no materials there is nothing to draw, so tests see this renderer through culling
    // results and messages.
    int GetMaterialCount() const override { return 0; }
    PPtr<Object> GetMaterial(int) const override { return PPtr<Object>(); }
    void SetSceneHandle(SceneHandle newHandle) override { handle = newHandle; }
    // Copied into the transform information at each update, so a test can set an inverse scale
    // without scaling the Transform.
    float invScale = 1.0f;
    // The renderer's place in the scene, needed again to remove it; the scene can replace it
    // through SetSceneHandle.
    SceneHandle handle = kInvalidSceneHandle;
};

class CameraRenderingTest : public ::testing::Test {
protected:
    // The order matters: classes are registered before InitializeAllClasses, message handlers are
    // added before their tables are built, and the capabilities and device are in place before the
    // class hooks and the render manager start.
    void SetUp() override
    {
        ResetClassRegistryForTests();
        RegisterObjectsClasses();
        RegisterMeshesClasses();
        RegisterTexturesClasses(nullptr);
        RegisterCameraClasses();
        Object::RegisterClass(kMessageLogClassID, Behaviour::kClassID, "MessageLogBehaviour",
                              sizeof(MessageLogBehaviour), CreateObjectOfClass<MessageLogBehaviour>, false);
        Object::RegisterClass(kRendererComponentClassID, Behaviour::kClassID, "RendererComponent",
                              sizeof(RendererComponent), CreateObjectOfClass<RendererComponent>, false);
        // Derived fixtures add their classes here, while registration is still open.
        RegisterExtraClasses();
        Object::InitializeAllClasses();
        CreateMessageRegistry();
        for (const MessageIdentifier* message : {&kOnPreCull, &kOnWillRenderObject, &kOnPreRender, &kOnPostRender})
            GetMessageRegistry()->RegisterHandler(kMessageLogClassID, *message, MessageLogBehaviour::Log, 0);
        m_Caps.reset(new ScopedGraphicsCapsOverride());
        Caps().hasRenderToTexture = true;
        Caps().npotRT = 1;
        Caps().maxRenderTextureSize = 4096;
        Caps().supportsRenderTextureFormat[kRTFormatARGB32] = true;
        Caps().supportsRenderTextureFormat[kRTFormatARGBHalf] = true;
        // Being called from SetUp and not from a constructor, this reaches a derived fixture's
        // override.
        m_Device = MakeDevice();
        SetGfxDevice(m_Device);
        CallInitializeClassHooks();
        CallPostInitializeClassHooks();
        BuildMessageHandlerTables();
        InitializeRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 640, 480));
        // Comes last, so that a test starts with an empty log whatever the set-up or an earlier
        // test has left in it.
        MessageLog().clear();
    }
    // Undoes SetUp roughly in reverse: objects go while the render manager, device and class
    // registry still exist, then the render textures, the manager, the class hooks and the device.
    void TearDown() override
    {
        GetRendererScene().ClearIntermediate();
        // Objects are looked up by instance ID and not by pointer, so one that a test has already
        // destroyed resolves to null and is skipped.
        for (int32_t id : m_GameObjects)
            if (GameObject* gameObject = PPtr<GameObject>(id))
                DestroyWithComponents(*gameObject);
        m_GameObjects.clear();
        // No pooled texture may still be the active target when the pool lets its textures go.
        RenderTexture::SetActive(nullptr);
        GetRenderTexturePool().ReleaseAll();
        CleanupRenderManager();
        CallClassCleanupHooks();
        SetGfxDevice(nullptr);
        m_Device = nullptr;
        m_Caps.reset();
        ResetClassRegistryForTests();
    }

    GraphicsCaps& Caps() { return m_Caps->Caps(); }
    virtual void RegisterExtraClasses() {}
    virtual RecordingGfxDevice* MakeDevice() { return new RecordingGfxDevice(); }

    // Creates an object that holds just a Transform, which therefore has component index 0. It is
    // left inactive, so that callers can add components before they activate it. Its ID is
    // recorded for TearDown.
    GameObject& NewGameObject(const char* name, const Vector3f& position = Vector3f(0, 0, 0))
    {
        GameObject* gameObject =
            static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject->SetName(name);
        m_GameObjects.push_back(gameObject->GetInstanceID());
        Transform* transform =
            static_cast<Transform*>(Object::Produce(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        transform->Reset();
        transform->SetPosition(position);
        gameObject->AddComponentInternal(transform);
        return *gameObject;
    }
    template <class T>
    T& Add(GameObject& gameObject)
    {
        T* component = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // Reset gives the new component its default values before the game object gets to see it.
        component->Reset();
        gameObject.AddComponentInternal(component);
        return *component;
    }
    // The camera becomes component 1, after the Transform, so the first script a test adds has
    // index 2.
    Camera& NewCamera(const char* name = "Camera")
    {
        GameObject& gameObject = NewGameObject(name);
        Camera& camera = Add<Camera>(gameObject);
        gameObject.Activate();
        return camera;
    }
    /// A renderer in front of a camera at the origin (which looks down -z... along +z in world).
    RendererComponent& NewRenderer(const char* name, const Vector3f& position, bool willRender = true)
    {
        GameObject& gameObject = NewGameObject(name, position);
        RendererComponent& renderer = Add<RendererComponent>(gameObject);
        gameObject.Activate();
        // Test renderers enter the scene by hand. The handle must be stored before the next line,
        // which uses it to reach the scene node.
        renderer.handle = GetRendererScene().AddRenderer(renderer);
        // Decides whether culling sends OnWillRenderObject for this renderer.
        GetRendererScene().GetNode(renderer.handle).needsWillRender = willRender ? 1 : 0;
        m_Renderers.push_back(&renderer);
        return renderer;
    }
    // Must run before the game objects are destroyed, because the list holds raw pointers to their
    // components. Clearing the list makes a second call harmless.
    void RemoveRenderers()
    {
        for (RendererComponent* renderer : m_Renderers)
            GetRendererScene().RemoveRenderer(renderer->handle);
        m_Renderers.clear();
    }

    // Takes the first component off until none is left, so the indices shifting down after a
    // removal do no harm. Each component is detached before it is destroyed, and the game object
    // goes last.
    static void DestroyWithComponents(GameObject& gameObject)
    {
        while (gameObject.GetComponentCount() > 0)
        {
            Component* component = gameObject.GetComponentPtrAtIndex(0);
            gameObject.RemoveComponentAtIndex(0);
            DestroySingleObject(component);
        }
        DestroySingleObject(&gameObject);
    }

    std::unique_ptr<ScopedGraphicsCapsOverride> m_Caps;
    /// Owned by the device slot.
    RecordingGfxDevice* m_Device = nullptr;
    // Instance IDs of the objects made by NewGameObject, including those behind cameras and
    // renderers.
    std::vector<int32_t> m_GameObjects;
    std::vector<RendererComponent*> m_Renderers;
};
