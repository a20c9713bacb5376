// The per-frame walks: one update-list walk over 10,000 behaviours under a few
// execution-order keys, and delayed-call passes over 10,000 entries, either all
// due (repeating, so each is put back) or none due, which costs only the look
// at the first entry.
#include <benchmark/benchmark.h>

#include <vector>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/BehaviourManager.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/InstanceIDMap.h"
#include "Runtime/Objects/TimeManagerInterface.h"

namespace {
const int kCount = 10000;

void StartUp()
{
    // The library may enter a benchmark function several times in one process, so the flag lets
    // the start-up body run only once.
    static bool started = false;
    if (started)
        return;
    started = true;
    // The benchmarks of this program share one start-up.
    if (!InstanceIDMap::Exists())
    {
        InitializeMemoryManager();
        RunRuntimeInitializers();
    }
}

class CountingBehaviour : public Behaviour {
public:
    explicit CountingBehaviour(MemoryLabel label)
        : Behaviour(label),
          node(this)
    {
    }
    void Update() override { ++updates; }
    // The node is a member, so each behaviour carries its own list link and must stay allocated
    // for as long as a manager has it linked.
    BehaviourListNode node;
    int updates = 0;
};

void BM_UpdateListWalk(benchmark::State& state)
{
    StartUp();
    InitializeBehaviourManagers();
    std::vector<CountingBehaviour*> behaviours;
    for (int i = 0; i < kCount; ++i)
    {
        behaviours.push_back(ORVEL_NEW(CountingBehaviour, kMemBaseObject)(kMemBaseObject));
        // Spreads the behaviours over four keys: i = 0, 1, 2, 3 gives -1, 1, 2, 0. Over the full
        // count each key receives 2,500, so the walk crosses several long lists.
        GetBehaviourManager().AddBehaviour(behaviours.back()->node, i % 4 == 0 ? -1 : i % 3);
    }
    for (auto _ : state)
        GetBehaviourManager().Update();
    state.SetItemsProcessed(state.iterations() * kCount);
    // Cleanup unlinks the nodes, so it comes before the behaviours that contain them are deleted.
    CleanupBehaviourManagers();
    for (CountingBehaviour* behaviour : behaviours)
        ORVEL_DELETE(behaviour, kMemBaseObject);
}
BENCHMARK(BM_UpdateListWalk);

class Clock : public TimeManagerInterface {
public:
    double GetCurTime() const override { return time; }
    int GetFrameCount() const override { return 1; }
    // Nothing advances this value. At a constant 0 a delay of 1000 is never reached, however many
    // passes the library asks for.
    double time = 0;
};

class Target : public Behaviour {
public:
    explicit Target(MemoryLabel label)
        : Behaviour(label)
    {
    }
};

// The user data is the address of the counter in RunDelayedCallPasses, which outlives the manager
// that holds the calls.
void CountCall(Object*, void* userData)
{
    ++*static_cast<int*>(userData);
}

void RunDelayedCallPasses(benchmark::State& state, float delay)
{
    StartUp();
    Clock clock;
    SetTimeManagerInterface(&clock);
    Target* target = ORVEL_NEW(Target, kMemBaseObject)(kMemBaseObject);
    // Queued calls name their target by instance ID, so the ID must exist before the loop below.
    Object::AssignNewInstanceID(target);
    DelayedCallManager* manager = ORVEL_NEW(DelayedCallManager, kMemManager)(kMemManager);
    int calls = 0;
    for (int i = 0; i < kCount; ++i)
        manager->CallDelayed(CountCall, target->GetInstanceID(), delay, &calls, -1.0f, nullptr, kRunInFrame);
    for (auto _ : state)
        manager->Update(kRunInFrame);
    state.SetItemsProcessed(state.iterations() * kCount);
    // The manager goes first, while the target and clock still exist. The interface pointer is
    // reset last because the clock is a local of this function.
    ORVEL_DELETE(manager, kMemManager);
    DestroySingleObject(target);
    SetTimeManagerInterface(nullptr);
}

void BM_DelayedCallPassAllDue(benchmark::State& state)
{
    RunDelayedCallPasses(state, -1.0f);
}
BENCHMARK(BM_DelayedCallPassAllDue);

void BM_DelayedCallPassNoneDue(benchmark::State& state)
{
    RunDelayedCallPasses(state, 1000.0f);
}
BENCHMARK(BM_DelayedCallPassNoneDue);
}  // namespace
