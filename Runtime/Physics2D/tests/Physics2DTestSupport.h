// Fixture of the 2D physics tests: the object model's classes, the message tables and the 2D
// classes started through their registration hooks with a host whose clocks the test sets, the
// settings in their slot, and game objects with rigidbodies and colliders made in code.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObjectCreation.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/ObjectsClassRegistration.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/ContactFilter2D.h"
#include "Runtime/Physics2D/Physics2DClassRegistration.h"
#include "Runtime/Physics2D/Physics2DHost.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DModule.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/TestSupport/LogCapture.h"

/// The clocks and the published slot the 2D module sees.
struct TestClock2D {
    static float& FixedStep()
    {
        static float step = 0.02f;
        return step;
    }
    /// The guarded inverse frame time; 0 is a frame without time.
    static float& InverseDeltaTime()
    {
        static float perSecond = 0.0f;
        return perSecond;
    }
    static double& FrameTime()
    {
        static double time = 0.0;
        return time;
    }
    static double& LastFixedTime()
    {
        static double time = 0.0;
        return time;
    }
    static IPhysics2D*& Published()
    {
        static IPhysics2D* module = nullptr;
        return module;
    }
    static Physics2DLoopHooks& Hooks()
    {
        static Physics2DLoopHooks hooks;
        return hooks;
    }
    static Physics2DHost Make()
    {
        FixedStep() = 0.02f;
        InverseDeltaTime() = 0.0f;
        FrameTime() = 0.0;
        LastFixedTime() = 0.0;
        Physics2DHost host;
        host.publishPhysics2D = [](IPhysics2D* module) { Published() = module; };
        host.installLoopHooks = [](const Physics2DLoopHooks& hooks) { Hooks() = hooks; };
        host.fixedDeltaTime = [] { return FixedStep(); };
        host.inverseDeltaTime = [] { return InverseDeltaTime(); };
        host.frameTime = [] { return FrameTime(); };
        host.lastFixedStepTime = [] { return LastFixedTime(); };
        return host;
    }
};

inline constexpr float kTolerance2D = 1e-4f;

class Physics2DTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetClassRegistryForTests();
        SetPhysics2DHost(TestClock2D::Make());
        RegisterObjectsClasses();
        RegisterPhysics2DClasses();
        RegisterMoreClasses();
        Object::InitializeAllClasses();
        CreateMessageRegistry();
        CallInitializeClassHooks();
        BuildMessageHandlerTables();
        m_Settings = &MakeSettings();
    }
    void TearDown() override
    {
        // By instance ID: a root made by the test may have been destroyed by it, or have become
        // another's child and gone with its parent.
        for (auto root = m_RootIDs.rbegin(); root != m_RootIDs.rend(); ++root)
            DestroyObjectImmediateChecked(InstanceIDMap::Lookup(*root));
        m_RootIDs.clear();
        m_GameObjects.clear();
        SetManagerInContext(ManagerContext::kPhysics2DSettings, nullptr);
        for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
        {
            Object::PrepareForDelete(*object);
            Object::DestroyAndFree(*object);
        }
        m_Objects.clear();
        CallClassCleanupHooks();
        ResetClassRegistryForTests();
        SetPhysics2DHost(Physics2DHost());
    }

    /// Fixtures that need the classes of other modules register them here.
    virtual void RegisterMoreClasses() {}

    template <class T>
    T& Make()
    {
        Object* object = Object::Produce(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
        m_Objects.push_back(object);
        return *static_cast<T*>(object);
    }

    /// Settings as the first data file gives them: made, stored in slot 16 and awoken.
    Physics2DSettings& MakeSettings()
    {
        Physics2DSettings& settings = Make<Physics2DSettings>();
        SetManagerInContext(ManagerContext::kPhysics2DSettings, &settings);
        settings.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
        return settings;
    }

    /// A game object at the position (a root unless a parent is given) with the components.
    GameObject& MakeObject(const char* name, const Vector3f& position, const char* components = nullptr,
                           Transform* parent = nullptr)
    {
        GameObject* gameObject = CreateGameObject(name, "Transform", nullptr);
        if (parent == nullptr) {
            m_GameObjects.push_back(gameObject);
            m_RootIDs.push_back(gameObject->GetInstanceID());
        }
        Transform* transform = gameObject->QueryTransform();
        if (parent != nullptr)
            transform->SetParent(parent, 0);
        transform->SetPosition(position);
        if (components != nullptr)
            AddComponentsByName(*gameObject, components, nullptr);
        return *gameObject;
    }

    /// A root with a rigidbody (and optionally a circle collider of the radius).
    Rigidbody2D& MakeBody(const char* name, const Vector3f& position, float radius = 0.0f, Transform* parent = nullptr)
    {
        GameObject& gameObject = MakeObject(name, position, "Rigidbody2D", parent);
        if (radius > 0.0f)
            AddCircle(gameObject, radius);
        return *gameObject.QueryComponent<Rigidbody2D>();
    }

    static CircleCollider2D& AddCircle(GameObject& gameObject, float radius, bool trigger = false)
    {
        AddComponentsByName(gameObject, "CircleCollider2D", nullptr);
        CircleCollider2D* circle = nullptr;
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            if (gameObject.GetComponentClassIDAtIndex(i) == CircleCollider2D::kClassID)
                circle = static_cast<CircleCollider2D*>(gameObject.GetComponentPtrAtIndex(i));
        circle->SetRadius(radius);
        circle->SetIsTrigger(trigger);
        circle->Recreate(false);
        return *circle;
    }

    static Transform& TransformOf(Component& component) { return *component.GetGameObject()->QueryTransform(); }

    /// Advances the clocks by one fixed step and runs the manager's fixed step.
    void Step(int count = 1)
    {
        for (int i = 0; i < count; ++i)
        {
            TestClock2D::LastFixedTime() += TestClock2D::FixedStep();
            TestClock2D::FrameTime() = TestClock2D::LastFixedTime();
            GetPhysics2DManager()->FixedUpdate();
        }
    }

    static b2World& World() { return *GetPhysics2DWorld(); }

    Physics2DSettings* m_Settings = nullptr;
    std::vector<Object*> m_Objects;
    std::vector<GameObject*> m_GameObjects;
    /// The roots' instance IDs, which the tear-down destroys those still alive by.
    std::vector<int32_t> m_RootIDs;
};
