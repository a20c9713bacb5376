// The start of the engine's core services and the physics classes for the physics benchmarks,
// once per process whichever benchmark runs first, with a receiver that counts the collision
// messages of its game object.
#pragma once

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/Meshes/MeshesClassRegistration.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/ObjectsClassRegistration.h"
#include "Runtime/Physics/PhysicsClassRegistration.h"
#include "Runtime/Physics/PhysicsReports.h"

/// A receiver not used by the program: its game object's scripts would handle every collision
/// message; it counts those it receives.
class MessageCounter : public Component {
public:
    enum { kClassID = 97 };
    explicit MessageCounter(MemoryLabel label) : Component(label) {}
    int GetClassID() const override { return kClassID; }
    int CollectSupportedMessages() override { return 3; }
    void Count(Collision*) { ++received; }
    static inline int64_t received = 0;
};

inline void StartPhysicsForBenchmarks()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    if (!InstanceIDMap::Exists())
    {
        InitializeMemoryManager();
        RunRuntimeInitializers();
    }
    RegisterObjectsClasses();
    RegisterMeshesClasses();
    RegisterPhysicsClasses();
    RegisterClass_Component();
    Object::RegisterClass(MessageCounter::kClassID, Component::kClassID, "MessageCounter", sizeof(MessageCounter),
                          CreateObjectOfClass<MessageCounter>, false);
    Object::InitializeAllClasses();
    CreateMessageRegistry();
    CallInitializeClassHooks();
    RegisterMessageHandler<&MessageCounter::Count>(kOnCollisionEnter, kMessageParameterCollision);
    RegisterMessageHandler<&MessageCounter::Count>(kOnCollisionStay, kMessageParameterCollision);
    RegisterMessageHandler<&MessageCounter::Count>(kOnCollisionExit, kMessageParameterCollision);
    BuildMessageHandlerTables();
}
