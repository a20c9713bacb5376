// Fixtures of the light tests: the object model with the texture, camera and light classes, a
// recording device, the level's render settings and halo manager in their slots, lights and
// cameras on game objects, and square, oblong and cube textures to use as cookies.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraClassRegistration.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Meshes/MeshesClassRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/ObjectsClassRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/TextureDimension.h"
#include "Runtime/Textures/TexturesClassRegistration.h"

/// A texture of a chosen dimension and size.
class TestCookie : public Texture {
public:
    // Takes the class ID of the 2D texture, so producing that ID makes a TestCookie, also when the
    // chosen dimension is a cube.
    enum { kClassID = kTexture2DClassID };
    explicit TestCookie(MemoryLabel label) : Texture(label) {}
    int GetClassID() const override { return kClassID; }
    int GetDimension() const override { return dimension; }
    // There is no pixel data and the device calls below do nothing, so the cookie serves for its
    // identity, shape and instance ID.
    bool ExtractImage(PixelImage&, int) const override { return false; }
    int GetDataWidth() const override { return width; }
    int GetDataHeight() const override { return height; }
    bool HasMipMap() const override { return false; }
    int CountDataMipmaps() const override { return 1; }
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}
    // Plain fields that NewCookie overwrites after creation, since a produced object takes no
    // constructor arguments beyond its memory label.
    int dimension = kTexDim2D;
    int width = 16;
    int height = 16;
};

// The colour space the texture code sees in tests. It is a static inside an inline function, so
// every file including this header shares one value, and the returned reference lets a test assign
// it.
inline int& TestColorSpace()
{
    static int colorSpace = 0;
    return colorSpace;
}

// Wraps the value as a function because class registration takes a callback. A test can thus
// switch the colour space after set-up.
inline int QueryTestColorSpace()
{
    return TestColorSpace();
}

inline void RegisterTestCookieClass()
{
    Object::RegisterClass(TestCookie::kClassID, Texture::kClassID, "TestCookie", sizeof(TestCookie),
                          CreateObjectOfClass<TestCookie>, false);
}

// Builds the whole object model for each test and takes it down again. Created objects are tracked
// by instance ID in two lists, one for game objects with their components and one for standalone
// objects such as cookies and managers.
class LightTest : public ::testing::Test {
protected:
    // The order matters: classes are registered before they are initialised, the manager context
    // exists before anything is put into its slots, and the device and render manager are in place
    // before a test makes cameras or lights.
    void SetUp() override
    {
        ResetClassRegistryForTests();
        RegisterObjectsClasses();
        RegisterMeshesClasses();
        RegisterTexturesClasses(QueryTestColorSpace);
        // Added after the texture classes because it reuses the ID of one of them.
        AddClassRegistrationHook(TestCookie::kClassID, RegisterTestCookieClass, nullptr, nullptr, nullptr);
        RegisterCameraClasses();
        Object::InitializeAllClasses();
        InitializeManagerContext();
        CreateMessageRegistry();
        CallInitializeClassHooks();
        CallPostInitializeClassHooks();
        BuildMessageHandlerTables();
        InitializeRenderManager();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 1024, 768));
        m_Device = new RecordingGfxDevice();
        SetGfxDevice(m_Device);
        // The active keywords are global, so those left by an earlier test are cleared.
        ActiveShaderKeywords().Reset();
        m_Settings = static_cast<RenderSettings*>(NewObject(RenderSettings::kClassID));
        SetManagerInContext(ManagerContext::kRenderSettings, m_Settings);
        m_Halos = static_cast<HaloManager*>(NewObject(HaloManager::kClassID));
        SetManagerInContext(ManagerContext::kHaloManager, m_Halos);
    }
    // Game objects go first, so lights and their halos can sign off while the halo manager still
    // exists. Looking objects up by ID skips those a test has already destroyed.
    void TearDown() override
    {
        for (int32_t id : m_GameObjects)
            if (GameObject* gameObject = PPtr<GameObject>(id))
                DestroyWithComponents(*gameObject);
        // Newest first, so a test's cookies go before the settings and halo manager made in SetUp.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            if (Object* live = PPtr<Object>(*it))
                DestroySingleObject(live);
        m_GameObjects.clear();
        m_Objects.clear();
        SetManagerInContext(ManagerContext::kRenderSettings, nullptr);
        SetManagerInContext(ManagerContext::kHaloManager, nullptr);
        SetGfxDevice(nullptr);
        // The static outlives the fixture, so a test that chose linear would otherwise affect the
        // next one.
        TestColorSpace() = 0;
        CleanupRenderManager();
        CallClassCleanupHooks();
        ResetClassRegistryForTests();
    }

    // Produces an object, gives it its defaults and records it for TearDown, so the caller must
    // not keep using it after the test.
    Object* NewObject(int classID)
    {
        Object* object = Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault);
        object->Reset();
        m_Objects.push_back(object->GetInstanceID());
        return object;
    }

    // The transform is attached first and so has component index 0; whatever a caller adds next
    // gets index 1. The object is not activated here, which lets callers finish their component
    // beforehand.
    GameObject& NewGameObject(const char* name, const Vector3f& position, int layer = 0)
    {
        GameObject* gameObject =
            static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        gameObject->SetName(name);
        gameObject->SetLayer(layer);
        m_GameObjects.push_back(gameObject->GetInstanceID());
        Transform* transform =
            static_cast<Transform*>(Object::Produce(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        transform->Reset();
        transform->SetPosition(position);
        gameObject->AddComponentInternal(transform);
        return *gameObject;
    }

    /// An enabled, reset light of the type on an active game object at the position.
    Light& NewLight(int type, const Vector3f& position = Vector3f(0, 0, 0), int layer = 0)
    {
        GameObject& gameObject = NewGameObject("Light", position, layer);
        Light* light = static_cast<Light*>(Object::Produce(Light::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        light->Reset();
        // Set before the light is attached and activated, so it already has its final type when it
        // becomes active.
        light->SetType(type);
        gameObject.AddComponentInternal(light);
        gameObject.Activate();
        light->AwakeAfterLoad(kDefaultAwakeFromLoad);
        return *light;
    }

    /// A reset camera at the origin looking down +z.
    Camera& NewCamera()
    {
        // Attached after Reset and then activated like a light, but without the explicit awake
        // call that NewLight makes.
        GameObject& gameObject = NewGameObject("Camera", Vector3f(0, 0, 0));
        Camera* camera = static_cast<Camera*>(Object::Produce(Camera::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        camera->Reset();
        gameObject.AddComponentInternal(camera);
        gameObject.Activate();
        return *camera;
    }

    // The cookie belongs to the fixture through NewObject; its shape is set afterwards, before any
    // light sees it.
    TestCookie& NewCookie(int dimension, int width, int height)
    {
        TestCookie& cookie = *static_cast<TestCookie*>(NewObject(TestCookie::kClassID));
        cookie.dimension = dimension;
        cookie.width = width;
        cookie.height = height;
        return cookie;
    }

    // Removes index 0 until none is left, since the remaining components move down. Each is
    // detached before it is destroyed, so the game object never holds a dead component.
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

    // Returns the one enabled light keyword, -1 when there is none and -2 when there are several,
    // so a test comparing with a keyword also proves the others are off. Relies on the light
    // keywords having consecutive values from spot to point cookie.
    static int EnabledLightKeyword()
    {
        int found = -1;
        for (int i = kKeywordSpot; i <= kKeywordPointCookie; ++i)
            if (ActiveShaderKeywords().IsEnabled(i))
            {
                if (found != -1)
                    return -2;
                found = i;
            }
        return found;
    }

    RecordingGfxDevice* m_Device = nullptr;
    RenderSettings* m_Settings = nullptr;
    HaloManager* m_Halos = nullptr;
    std::vector<int32_t> m_GameObjects;
    std::vector<int32_t> m_Objects;
};
