// Fixture of the physics tests: the class table with the physics classes, the kit started through
// the registration hooks with a recording host, and objects made in code.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Platform/PhysX/NxMaterial.h"
#include "Platform/PhysX/NxPhysicsSDK.h"
#include "Platform/PhysX/NxScene.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Physics/IPhysics.h"
#include "Runtime/Physics/IRaycast.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsClassRegistration.h"
#include "Runtime/Physics/PhysicsHost.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/TestSupport/LogCapture.h"

// Stands in for the engine around the physics module and remembers what the module hands out. The
// callbacks built by Make write into function-local statics, which tests then read through the
// accessors. That storage is shared by every test in the program and is not reset by Make, so it
// goes back to null only when shut-down publishes nulls.
struct RecordingHost {
    static IPhysics*& Published()
    {
        static IPhysics* module = nullptr;
        return module;
    }
    static IRaycast*& PublishedRaycast()
    {
        static IRaycast* module = nullptr;
        return module;
    }
    static PhysicsLoopHooks& Hooks()
    {
        static PhysicsLoopHooks hooks;
        return hooks;
    }
    // Callbacks not assigned here keep the defaults of PhysicsHost. A test that needs another one
    // starts from this host and adds it, so that recording goes on.
    static PhysicsHost Make()
    {
        PhysicsHost host;
        host.publishPhysics = [](IPhysics* module) { Published() = module; };
        host.publishRaycast = [](IRaycast* module) { PublishedRaycast() = module; };
        host.installLoopHooks = [](const PhysicsLoopHooks& hooks) { Hooks() = hooks; };
        return host;
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { Start(); }
    void TearDown() override { Stop(); }

    // The host goes in before the initialize hooks run, so that what they publish reaches the
    // recorder. The registry is emptied first because the classes are registered afresh at each
    // start.
    void Start()
    {
        ResetClassRegistryForTests();
        SetPhysicsHost(RecordingHost::Make());
        RegisterPhysicsClasses();
        Object::InitializeAllClasses();
        CallInitializeClassHooks();
    }
    // The context slot is cleared before the manager in it is destroyed, and objects go in reverse
    // order of creation while the SDK still exists. The host is replaced only after the cleanup
    // hooks have used it. Test overrides are reset last, so a test must set them after calling
    // Stop.
    void Stop()
    {
        SetManagerInContext(ManagerContext::kPhysicsManager, nullptr);
        for (auto object = m_Objects.rbegin(); object != m_Objects.rend(); ++object)
        {
            Object::PrepareForDelete(*object);
            Object::DestroyAndFree(*object);
        }
        m_Objects.clear();
        CallClassCleanupHooks();
        ResetClassRegistryForTests();
        SetPhysicsHost(PhysicsHost());
        ForcePhysicsSDKFailureForTests(false);
        SetPhysicsProcessorCountForTests(0);
    }

    // The fixture owns the result and frees it in Stop, so tests must not delete it. The object is
    // neither reset nor awoken here.
    template <class T>
    T& Make()
    {
        Object* object = Object::Produce(T::GetClassIDStatic(), 0, kMemBaseObject, kCreateObjectDefault);
        m_Objects.push_back(object);
        return *static_cast<T*>(object);
    }

    /// A manager as the first data file gives it: made, stored in slot 9 and awoken.
    PhysicsManager& MakeManager()
    {
        PhysicsManager& manager = Make<PhysicsManager>();
        SetManagerInContext(ManagerContext::kPhysicsManager, &manager);
        manager.AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);
        return manager;
    }

    // The material is left unawoken; a test that needs its kit material has to awake it first.
    PhysicMaterial& MakeMaterial(const char* name)
    {
        PhysicMaterial& material = Make<PhysicMaterial>();
        material.Reset();
        material.SetName(name);
        return material;
    }

    // Needs a material that already has its kit counterpart, since the pointer is used unchecked.
    static NxMaterialDesc KitDescription(const PhysicMaterial& material)
    {
        NxMaterialDesc desc;
        material.GetKitMaterial()->saveToDesc(desc);
        return desc;
    }

    std::vector<Object*> m_Objects;
};
