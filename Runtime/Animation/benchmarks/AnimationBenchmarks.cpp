// The legacy animation's frame cost for 200 widget-style components: each plays a one-second
// looping clip of 3 to 10 transform curves on the children of its widget. Beside it, a plain loop
// that evaluates the same curves at the same times, and the cost of the first play's rebinding of
// every component. The frame benchmark also counts the engine's live allocations and used bytes
// across its steady frames, which must not change.
#include <benchmark/benchmark.h>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectCreation.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/ObjectsClassRegistration.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Objects/Transform.h"

#include <climits>
#include <cmath>
#include <string>
#include <vector>

namespace {
/// A key whose two slopes are `slope`.
Keyframe SlopedKey(float time, float value, float slope)
{
    Keyframe key(time, value);
    key.inSlope = key.outSlope = slope;
    return key;
}

const int kWidgets = 200;

// Time moves only when a benchmark adds to `now`, so the animated poses depend on the frames run
// and not on wall time.
class BenchmarkClock : public TimeManagerInterface {
public:
    double GetCurTime() const override { return now; }
    int GetFrameCount() const override { return 0; }
    double now = 0.0;
};

struct Widget {
    Animation* animation = nullptr;
    AnimationClip* clip = nullptr;
    std::vector<Transform*> parts;
};

struct World {
    BenchmarkClock clock;
    std::vector<Widget> widgets;
};

// Builds the world on the first call and returns the same one afterwards. The benchmarks therefore
// share the clock and the playing states, and whichever runs first triggers the set-up, before its
// timed loop starts.
World& GetWorld()
{
    static World* world = nullptr;
    if (world != nullptr)
        return *world;
    InitializeMemoryManager();
    RunRuntimeInitializers();
    RegisterObjectsClasses();
    AddClassRegistrationHook(Motion::kClassID, RegisterClass_Motion, nullptr, nullptr, nullptr);
    AddClassRegistrationHook(AnimationClip::kClassID, RegisterClass_AnimationClip, nullptr, nullptr, nullptr);
    AddClassHook_Animation();
    Object::InitializeAllClasses();
    CreateMessageRegistry();
    InitializeManagerContext();
    CallInitializeClassHooks();
    CallPostInitializeClassHooks();
    BuildMessageHandlerTables();
    world = new World();
    SetTimeManagerInterface(&world->clock);
    for (int w = 0; w < kWidgets; ++w)
    {
        Widget widget;
        GameObject* root = CreateGameObjectWithHideFlags(("Widget" + std::to_string(w)).c_str(), 1, 0, "Transform", nullptr);
        widget.clip =
            static_cast<AnimationClip*>(Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        widget.clip->SetName("show");
        widget.clip->SetWrapMode(kWrapLoop);
        // Widgets 0 to 7 get 3 to 10 curves and widget 8 starts over at 3; 25 such rounds make
        // 1300 curves, 6.5 per component on average.
        const int curves = 3 + w % 8;
        for (int c = 0; c < curves; ++c)
        {
            // The child's name is also the curve's path, so the curve finds its part directly
            // below the widget's root.
            const std::string name = "Part" + std::to_string(c);
            GameObject* part = CreateGameObjectWithHideFlags(name.c_str(), 1, 0, "Transform", nullptr);
            Transform* transform = part->QueryComponent<Transform>();
            transform->SetParent(root->QueryComponent<Transform>(), 0);
            widget.parts.push_back(transform);
            AnimationCurve curve;
            curve.AddKey(SlopedKey(0.0f, 0.0f, 2.0f));
            // The peak differs per part: part 0 rises to 1 and part 9 to 10 before both return to
            // 0 at one second.
            curve.AddKey(Keyframe(0.5f, 1.0f + float(c)));
            curve.AddKey(SlopedKey(1.0f, 0.0f, -2.0f));
            // Widgets slide and fade in: positions, with a rotation on every third part.
            widget.clip->SetCurve(name.c_str(), 4, 0, c % 3 == 2 ? "localRotation.z" : "localPosition.y", &curve);
        }
        widget.animation = static_cast<Animation*>(AddComponent(*root, Animation::kClassID, nullptr, nullptr));
        widget.animation->AddClip(*widget.clip, "show", INT_MIN, INT_MAX, false);
        widget.animation->Play("show", 0);
        world->widgets.push_back(widget);
    }
    return *world;
}

// Moves the clock before the update, so that the manager works with the new time. Sixty calls play
// the clip once.
void Frame(World& world)
{
    world.clock.now += 1.0 / 60.0;
    GetAnimationManager()->Update();
}

// Sums over the registered allocators. The peak is a sum of separate high marks, which need not
// have been reached at the same moment.
struct MemoryTotals {
    size_t allocations = 0;
    size_t usedBytes = 0;
    size_t peakBytes = 0;
};

MemoryTotals ReadMemoryTotals()
{
    MemoryTotals totals;
    MemoryManager& manager = GetMemoryManager();
    for (int i = 0; i < manager.GetAllocatorCount(); ++i)
    {
        BaseAllocator* allocator = manager.GetRegisteredAllocator(i);
        totals.allocations += allocator->GetNumberOfAllocations();
        totals.usedBytes += allocator->GetUsedBytes();
        totals.peakBytes += allocator->GetPeakUsedBytes();
    }
    return totals;
}

void LegacyAnimationFrame(benchmark::State& state)
{
    World& world = GetWorld();
    // Warm-up: the first binding of the curves and the growth of buffers should fall outside both
    // the timing and the memory comparison.
    for (int i = 0; i < 10; ++i)
        Frame(world);
    const MemoryTotals before = ReadMemoryTotals();
    for (auto _ : state)
        Frame(world);
    const MemoryTotals after = ReadMemoryTotals();
    // Items are component frames: the inverse of their rate is the time per component and frame.
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidgets);
    // Converted before subtracting: size_t would wrap to a huge number when memory shrank, while a
    // double shows a negative change.
    state.counters["live_allocations_added"] = double(after.allocations) - double(before.allocations);
    state.counters["used_bytes_added"] = double(after.usedBytes) - double(before.usedBytes);
    state.counters["peak_bytes_added"] = double(after.peakBytes) - double(before.peakBytes);
    // The peak also reveals a frame that takes memory and gives it back, provided it passes an
    // earlier high mark; the other two totals would look unchanged.
    if (after.allocations != before.allocations || after.usedBytes != before.usedBytes || after.peakBytes != before.peakBytes)
        state.SkipWithError("steady frames changed the engine's allocations");
}
BENCHMARK(LegacyAnimationFrame)->Unit(benchmark::kMicrosecond);

// The baseline for the frame benchmark: the same curves are evaluated, but nothing is bound,
// blended or written to a transform.
void PlainCurveLoop(benchmark::State& state)
{
    World& world = GetWorld();
    float sum = 0.0f;
    for (auto _ : state)
    {
        world.clock.now += 1.0 / 60.0;
        // The fractional part stands in for the clip's loop: 12.25 seconds gives 0.25. Subtracting
        // in double, before narrowing, keeps the fraction precise once the clock has grown large.
        const float time = float(world.clock.now - std::floor(world.clock.now));
        for (Widget& widget : world.widgets)
        {
            for (const Vector3Curve& curve : widget.clip->GetPositionCurves())
                sum += curve.curve.Evaluate(time).y;
            for (const QuaternionCurve& curve : widget.clip->GetRotationCurves())
                sum += curve.curve.Evaluate(time).z;
        }
        // Without a use of the sum the compiler could drop the evaluations.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidgets);
}
BENCHMARK(PlainCurveLoop)->Unit(benchmark::kMicrosecond);

// Each iteration times the notifications, the rebinding they cause and one ordinary frame, so the
// rebinding alone is roughly this result less that of the frame benchmark.
void FirstPlayRebind(benchmark::State& state)
{
    World& world = GetWorld();
    for (auto _ : state)
    {
        // A change of every clip makes every component bind its curves again at its next blend.
        for (Widget& widget : world.widgets)
            widget.clip->NotifyModified(false);
        Frame(world);
    }
}
BENCHMARK(FirstPlayRebind)->Unit(benchmark::kMicrosecond);
}
