// The fixed step of a scene of bodies: 200 unit boxes in 10 stacks of 20 on a ground box, every
// box's game object listening to the three collision messages. Reports milliseconds and
// collision messages delivered per fixed step once the stacks have settled for a second.
#include <vector>

#include <benchmark/benchmark.h>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObjectCreation.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsReports.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/benchmarks/PhysicsBenchmarkSupport.h"

namespace {

GameObject& MakeBox(const Vector3f& position, const Vector3f& size, bool body)
{
    GameObject* gameObject = CreateGameObject("Box", "Transform", nullptr);
    gameObject->QueryTransform()->SetPosition(position);
    AddComponentsByName(*gameObject, "BoxCollider", nullptr);
    gameObject->QueryComponent<BoxCollider>()->SetSize(size);
    if (body)
        AddComponentsByName(*gameObject, "Rigidbody", nullptr);
    AddComponentsByName(*gameObject, "MessageCounter", nullptr);
    gameObject->RefreshSupportedMessages();
    return *gameObject;
}

void FixedStepOf200BoxesIn10Stacks(benchmark::State& state)
{
    StartPhysicsForBenchmarks();
    PhysicsManager* manager =
        static_cast<PhysicsManager*>(Object::Produce(PhysicsManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    SetManagerInContext(ManagerContext::kPhysicsManager, manager);
    manager->AwakeAfterLoad(kDidLoadFromFileAwakeFromLoad);

    std::vector<GameObject*> objects;
    objects.push_back(&MakeBox(Vector3f(0, -0.5f, 0), Vector3f(60, 1, 10), false));
    for (int stack = 0; stack < 10; ++stack)
        for (int level = 0; level < 20; ++level)
            objects.push_back(&MakeBox(Vector3f(-27.0f + 6.0f * stack, 0.5f + 1.0f * level, 0), Vector3f(1, 1, 1), true));
    for (int step = 0; step < 50; ++step)
        manager->FixedUpdate();

    MessageCounter::received = 0;
    int64_t steps = 0;
    for (auto _ : state)
    {
        manager->FixedUpdate();
        ++steps;
    }
    state.counters["messages per step"] = steps > 0 ? double(MessageCounter::received) / double(steps) : 0.0;

    for (GameObject* object : objects)
        DestroyObjectImmediateChecked(object);
    SetManagerInContext(ManagerContext::kPhysicsManager, nullptr);
    Object::PrepareForDelete(manager);
    Object::DestroyAndFree(manager);
}
BENCHMARK(FixedStepOf200BoxesIn10Stacks)->Unit(benchmark::kMillisecond);

}  // namespace
