// Fixtures of the camera tests: the object model with the camera and mesh classes started the way
// the engine starts them, cameras on game objects, and a renderer that records what it is told.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraClassRegistration.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Meshes/MeshesClassRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/ObjectsClassRegistration.h"
#include "Runtime/Objects/Transform.h"

/// A scene renderer with a box of its own that records its notifications and handle changes.
class RecordingRenderer : public BaseRenderer {
public:
    explicit RecordingRenderer(const AABB& box = AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)), int layer = 0)
        : BaseRenderer(kRendererMesh), box(box), layer(layer)
    {
    }
    void Render(int, const VertexChannelBindings&) override {}
    // Copies the box as it is now, so no transform is needed, and a changed box counts from the
    // next update.
    void UpdateTransformInfo() override { m_TransformInfo.worldAABB = box; }
    void RendererBecameVisible() override
    {
        // The base handles the event first and the count is raised before the hook runs, so
        // onVisible sees this call included.
        BaseRenderer::RendererBecameVisible();
        ++becameVisible;
        // Calling an empty std::function would throw, and the hook is optional.
        if (onVisible)
            onVisible(*this);
    }
    void RendererBecameInvisible() override
    {
        BaseRenderer::RendererBecameInvisible();
        ++becameInvisible;
    }
    int GetLayer() const override { return layer; }
    int GetMaterialCount() const override { return 0; }
    PPtr<Object> GetMaterial(int) const override { return PPtr<Object>(); }
    // Kept here and not passed on to the base; it starts as kInvalidSceneHandle, so a test can
    // tell whether a handle was ever given.
    void SetSceneHandle(SceneHandle newHandle) override { handle = newHandle; }

    AABB box;
    int layer;
    SceneHandle handle = kInvalidSceneHandle;
    int becameVisible = 0;
    int becameInvisible = 0;
    std::function<void(RecordingRenderer&)> onVisible;
};

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Starts from an empty registry, then goes in stages: classes are registered before
        // InitializeAllClasses works on them, and the render manager comes after the object model
        // has been set up.
        ResetClassRegistryForTests();
        RegisterObjectsClasses();
        RegisterMeshesClasses();
        RegisterCameraClasses();
        Object::InitializeAllClasses();
        CreateMessageRegistry();
        CallInitializeClassHooks();
        CallPostInitializeClassHooks();
        BuildMessageHandlerTables();
        InitializeRenderManager();
        // The tests' pixel numbers depend on this size: the screen centre is (512, 384) and the
        // aspect 4/3.
        GetRenderManager().SetWindowRect(Rectf(0, 0, 1024, 768));
        Rendered().clear();
        SetCameraRenderFunction(RecordRender);
    }
    void TearDown() override
    {
        SetCameraRenderFunction(nullptr);
        SetMeshSubsetDrawFunction(nullptr);
        GetRendererScene().ClearIntermediate();
        // IDs are kept, not pointers, so an object the test has already destroyed is looked up as
        // null and skipped.
        for (int32_t id : m_GameObjects)
            if (GameObject* gameObject = PPtr<GameObject>(id))
                DestroyWithComponents(*gameObject);
        for (int32_t id : m_Objects)
            if (Object* live = PPtr<Object>(id))
                DestroySingleObject(live);
        m_GameObjects.clear();
        m_Objects.clear();
        // The fixture's cameras are gone by now, and the class registry is reset last, after the
        // clean-up hooks.
        CleanupRenderManager();
        CallClassCleanupHooks();
        ResetClassRegistryForTests();
    }

    /// An active game object with a reset transform and an enabled, reset camera.
    Camera& NewCamera(const char* name = "Camera", float depth = 0.0f)
    {
        GameObject* gameObject =
            static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject->SetName(name);
        m_GameObjects.push_back(gameObject->GetInstanceID());
        Transform* transform =
            static_cast<Transform*>(Object::Produce(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        transform->Reset();
        gameObject->AddComponentInternal(transform);
        Camera* camera = static_cast<Camera*>(Object::Produce(Camera::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        camera->Reset();
        camera->SetDepth(depth);
        gameObject->AddComponentInternal(camera);
        // Activation waits until the transform and the camera with its depth are attached, so the
        // game object does not become active half built.
        gameObject->Activate();
        return *camera;
    }

    /// Culls and renders every camera as the frame render does, between the loop's scene passes.
    static void RunFrame()
    {
        GetRendererScene().EndFrameVisibility();
        GetRenderManager().RenderOffscreenCameras();
        GetRenderManager().RenderCameras();
        // Intermediate nodes stay through both the offscreen and the on-screen cameras and are
        // dropped after them, so the next frame starts without them.
        GetRendererScene().ClearIntermediate();
    }

    // Counts are copied out, because the cull results belong to the caller and need not outlive
    // the render call.
    struct RenderRecord {
        std::string camera;
        size_t sceneIntermediate;
        size_t cameraIntermediate;
    };
    static std::vector<RenderRecord>& Rendered()
    {
        // RecordRender is installed as a plain function without a fixture to write to, so its
        // records are static.
        static std::vector<RenderRecord> records;
        return records;
    }
    static std::vector<std::string> RenderedNames()
    {
        std::vector<std::string> names;
        for (const RenderRecord& record : Rendered())
            names.push_back(record.camera);
        return names;
    }
    static std::function<void(Camera&)>& OnRender()
    {
        // Runs after the record is added. It is static as well, so it stays in force until a test
        // assigns an empty function.
        static std::function<void(Camera&)> hook;
        return hook;
    }
    static void RecordRender(Camera& camera, const CullResults& results, int)
    {
        Rendered().push_back({camera.GetGameObject()->GetName(),
                              results.visible.visible[kSceneIntermediateNodeSet].size(),
                              results.visible.visible[kCameraIntermediateNodeSet].size()});
        if (OnRender())
            OnRender()(camera);
    }

    static void DestroyWithComponents(GameObject& gameObject)
    {
        while (gameObject.GetComponentCount() > 0)
        {
            // Detached before it is destroyed, so the game object never holds a destroyed
            // component. The count is read again on each turn, and the game object goes last.
            Component* component = gameObject.GetComponentPtrAtIndex(0);
            gameObject.RemoveComponentAtIndex(0);
            DestroySingleObject(component);
        }
        DestroySingleObject(&gameObject);
    }

    std::vector<int32_t> m_GameObjects;
    std::vector<int32_t> m_Objects;
};
