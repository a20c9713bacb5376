// The animator manager's frame cost for 100 generic animators, each on a hierarchy of 30 bones,
// playing a controller of two layers: a 1D blend tree of three clips and an overriding clip at
// half weight. Run with 1 to 8 workers; the frame benchmark also counts the engine's live
// allocations and used bytes its steady frames added.
#include <benchmark/benchmark.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/AnimationModule.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/tests/EvaluationTestSupport.h"
#include "Runtime/AnimatorCore/NameId.h"
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Startup/RuntimeInitialize.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectCreation.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/ObjectsClassRegistration.h"
#include "Runtime/Objects/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace {
const int kAnimators = 100;
const int kBones = 30;
const uint32_t kBlendParameter = 7;
const float kFrameTime = 1.0f / 60.0f;

float s_DeltaTime = kFrameTime;

AnimatorHost BenchmarkHost()
{
    AnimatorHost host;
    host.deltaTime = [] { return s_DeltaTime; };
    host.realDeltaTime = [] { return double(s_DeltaTime); };
    host.fixedDeltaTime = [] { return 0.02f; };
    host.timeScale = [] { return 1.0f; };
    return host;
}

/// Bone i hangs below bone (i - 1) / 2; paths are "B0", "B0/B1", ...
std::vector<std::string> BonePaths()
{
    std::vector<std::string> paths;
    for (int i = 0; i < kBones; ++i)
    {
        const std::string name = "B" + std::to_string(i);
        paths.push_back(i == 0 ? name : paths[size_t((i - 1) / 2)] + "/" + name);
    }
    return paths;
}

/// Every bone's position goes linearly from (0, 0, 0) to (variant, i, 0) in a second, looping.
AnimationClip* BoneClip(const std::vector<std::string>& paths, float variant)
{
    AnimationClip* clip =
        static_cast<AnimationClip*>(Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    std::vector<float> from;
    std::vector<float> to;
    for (int i = 0; i < kBones; ++i)
    {
        from.insert(from.end(), {0.0f, 0.0f, 0.0f});
        to.insert(to.end(), {variant, float(i), 0.0f});
    }
    ConstantBuilder build(clip->GetClipAllocator());
    ClipMuscleConstant* muscle = BuildMuscleClip(build, LinearCurves(1.0f, from, to));
    muscle->m_StopTime = 1.0f;
    muscle->m_LoopTime = true;
    clip->SetMuscleClip(muscle, 4096);
    clip->SetAnimationType(AnimationClip::kGeneric);
    for (const std::string& path : paths)
        clip->GetClipBindingConstant().genericBindings.push_back(
            TransformBinding(ComputeNameId(path.c_str()), kBindPosition));
    return clip;
}

/// Layer 0 blends clips 1 to 3 by the parameter (0.3 by default); layer 1 plays clip 0 over it at
/// half weight.
AnimatorController* BlendController(const AnimationClipList& clips)
{
    AnimatorController* controller = static_cast<AnimatorController*>(
        Object::Produce(AnimatorController::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ConstantBuilder build(controller->GetAllocator());
    ValueArrayConstant* parameters = build.Parameters({kFloatValueType}, {kBlendParameter});
    ValueArray* defaults = CreateValueArray(*parameters, build.GetAllocator());
    defaults->m_FloatValues.Get()[0] = 0.3f;
    StateMachineConstant* blend = build.Machine({build.State({build.Blend1d(kBlendParameter, {0.0f, 0.5f, 1.0f})})});
    StateMachineConstant* overlay = build.Machine({ClipState(build, 0)});
    ControllerConstant* constant = LayeredController(build, {blend, overlay}, parameters, defaults);
    constant->m_LayerArray[1].Get()->m_DefaultWeight = 0.5f;
    controller->SetAsset(constant, 4096);
    controller->SetAnimationClips(clips);
    controller->AwakeAfterLoad(kDefaultAwakeFromLoad);
    return controller;
}

void CreateGenericWorld()
{
    static bool created = false;
    if (created)
        return;
    created = true;
    InitializeMemoryManager();
    RunRuntimeInitializers();
    RegisterObjectsClasses();
    RegisterAnimationClasses();
    SetAnimatorHost(BenchmarkHost());
    Object::InitializeAllClasses();
    CreateMessageRegistry();
    InitializeManagerContext();
    CallInitializeClassHooks();
    CallPostInitializeClassHooks();
    BuildMessageHandlerTables();

    const std::vector<std::string> paths = BonePaths();
    AnimationClipList clips;
    for (int c = 0; c < 4; ++c)
        clips.push_back(BoneClip(paths, float(c)));
    AnimatorController* controller = BlendController(clips);
    for (int a = 0; a < kAnimators; ++a)
    {
        GameObject* root = CreateGameObjectWithHideFlags(("Rig" + std::to_string(a)).c_str(), 1, 0, "Transform", nullptr);
        std::vector<Transform*> bones;
        for (int i = 0; i < kBones; ++i)
        {
            GameObject* bone =
                CreateGameObjectWithHideFlags(("B" + std::to_string(i)).c_str(), 1, 0, "Transform", nullptr);
            Transform* parent = i == 0 ? root->QueryComponent<Transform>() : bones[size_t((i - 1) / 2)];
            bones.push_back(bone->QueryComponent<Transform>());
            bones.back()->SetParent(parent, 0);
        }
        Animator* animator =
            static_cast<Animator*>(Object::Produce(Animator::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        animator->SetController(PPtr<RuntimeAnimatorController>(controller->GetInstanceID()));
        root->AddComponentInternal(animator);
        animator->AwakeAfterLoad(kDefaultAwakeFromLoad);
    }
}

void Frame()
{
    AnimatorManager& manager = *GetAnimatorManager();
    manager.UpdateFirstPass();
    manager.UpdateSecondPass();
}

struct MemoryTotals {
    size_t allocations = 0;
    size_t usedBytes = 0;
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
    }
    return totals;
}

void GenericAnimatorFrame(benchmark::State& state)
{
    CreateGenericWorld();
    std::unique_ptr<JobScheduler> scheduler(new JobScheduler(int(state.range(0)), 4, 0));
    SetAnimatorJobScheduler(scheduler.get());
    for (int i = 0; i < 60; ++i)
        Frame();
    const MemoryTotals before = ReadMemoryTotals();
    for (auto _ : state)
        Frame();
    const MemoryTotals after = ReadMemoryTotals();
    SetAnimatorJobScheduler(nullptr);
    // Items are animator frames; the time per iteration is the time of a frame of all of them.
    state.SetItemsProcessed(int64_t(state.iterations()) * kAnimators);
    state.counters["live_allocations_added"] = double(after.allocations) - double(before.allocations);
    state.counters["used_bytes_added"] = double(after.usedBytes) - double(before.usedBytes);
}
// Humanoids with IK join once the humanoid retargeting and IK passes run in the update.
BENCHMARK(GenericAnimatorFrame)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace
