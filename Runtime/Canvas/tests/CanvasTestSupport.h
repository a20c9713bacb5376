// Fixture of the canvas tests: the object model with the mesh, shader and canvas classes started
// the way the engine starts them, and game objects with a Transform and optional rectangle.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Canvas/CanvasClassRegistration.h"
#include "Runtime/Canvas/RectTransform.h"
#include "Runtime/Meshes/MeshesClassRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/ObjectsClassRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Shaders/ShadersClassRegistration.h"
#include "Runtime/Textures/TexturesClassRegistration.h"

/// A component that counts the rectangle messages its game object receives.
class RectMessageCounter : public Component {
public:
    typedef Component Super;
    // GetClassID returns this same constant, and Object::RegisterClass and CanvasTest::Add take it
    // too, so the number must not clash with another class registered for a test.
    enum { kClassID = 10 };
    explicit RectMessageCounter(MemoryLabel label) : Component(label) {}
    int GetClassID() const override { return kClassID; }
    void OnDimensionsChange() { ++dimensionChanges; }
    int dimensionChanges = 0;
};

// Takes CreateObjectOfClass as the factory, which is what lets Add<RectMessageCounter> produce the
// component by its class ID like an engine class.
inline void RegisterRectMessageCounter()
{
    Object::RegisterClass(RectMessageCounter::kClassID, Component::kClassID, "RectMessageCounter",
                          sizeof(RectMessageCounter), CreateObjectOfClass<RectMessageCounter>, false);
}

class CanvasTest : public ::testing::Test {
protected:
    // The order matters: the registry is emptied first so that a test does not inherit classes
    // from the one before, a suite's own classes join before InitializeAllClasses, and the
    // counter's handler is registered before BuildMessageHandlerTables, which runs last.
    void SetUp() override
    {
        ResetClassRegistryForTests();
        RegisterObjectsClasses();
        RegisterMeshesClasses();
        RegisterTexturesClasses(nullptr);
        RegisterShadersClasses();
        RegisterCanvasModuleClasses();
        RegisterTestClasses();
        Object::InitializeAllClasses();
        RegisterRectMessageCounter();
        CreateMessageRegistry();
        CallInitializeClassHooks();
        RegisterMessageHandler<&RectMessageCounter::OnDimensionsChange>(kOnRectTransformDimensionsChange);
        CallPostInitializeClassHooks();
        BuildMessageHandlerTables();
    }
    /// Classes of one test suite, registered before the class table is finished.
    virtual void RegisterTestClasses() {}

    void TearDown() override
    {
        // Game objects go first, so the components are gone before the shaders and materials they
        // may refer to. Looking each ID up through PPtr skips whatever a test has already
        // destroyed itself.
        for (int32_t id : m_GameObjects)
            if (GameObject* gameObject = PPtr<GameObject>(id))
                DestroyWithComponents(*gameObject);
        for (int32_t id : m_Objects)
            if (Object* live = PPtr<Object>(id))
                DestroySingleObject(live);
        // Runs after the object loops, while the classes are still registered; the registry is
        // emptied last.
        CallClassCleanupHooks();
        ResetClassRegistryForTests();
    }

    static void DestroyWithComponents(GameObject& gameObject)
    {
        // Each pass detaches the component at index 0 before destroying it, so the game object
        // never lists a dead component, and the count falls by one until the loop ends.
        while (gameObject.GetComponentCount() > 0)
        {
            Component* component = gameObject.GetComponentPtrAtIndex(0);
            gameObject.RemoveComponentAtIndex(0);
            DestroySingleObject(component);
        }
        DestroySingleObject(&gameObject);
    }

    /// An active game object with a reset Transform, a child of `parent` when one is given.
    GameObject& NewObject(Transform* parent = nullptr)
    {
        GameObject* gameObject =
            static_cast<GameObject*>(Object::Produce(GameObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_GameObjects.push_back(gameObject->GetInstanceID());
        Transform* transform =
            static_cast<Transform*>(Object::Produce(Transform::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        transform->Reset();
        gameObject->AddComponentInternal(transform);
        if (parent != nullptr)
            transform->SetParent(parent, 0);
        // Activated once the Transform is attached and parented, so the object is already in its
        // place in the hierarchy.
        gameObject->Activate();
        return *gameObject;
    }

    template <class T>
    T& Add(GameObject& gameObject)
    {
        // AwakeAfterLoad is not called here; a component that needs it must be awakened by the
        // caller.
        T* component = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        component->Reset();
        gameObject.AddComponentInternal(component);
        return *component;
    }

    /// A game object with a rectangle, laid out once.
    RectTransform& NewRect(Transform* parent = nullptr)
    {
        GameObject& gameObject = NewObject(parent);
        RectTransform& rect = Add<RectTransform>(gameObject);
        rect.UpdateRectAndNotify();
        return rect;
    }

    static Transform& TransformOf(Component& component) { return *component.GetGameObject()->QueryTransform(); }

    // For objects that sit on no game object, such as shaders and materials, which
    // DestroyWithComponents would not reach. Returns its argument so that it can wrap the creating
    // call.
    template <class T>
    T* Track(T* object)
    {
        m_Objects.push_back(object->GetInstanceID());
        return object;
    }

    // Instance IDs rather than pointers, so an object destroyed during a test leaves no dangling
    // entry for TearDown.
    std::vector<int32_t> m_GameObjects;
    std::vector<int32_t> m_Objects;
};

// Compares field by field with float tolerance, so a failure shows which of the four values is
// off.
inline void ExpectRect(const Rectf& actual, const Rectf& expected)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}
