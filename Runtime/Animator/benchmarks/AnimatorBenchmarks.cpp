// The animator manager's frame cost for 100 generic animators, each on a hierarchy of 30 bones,
// playing a controller of two layers: a 1D blend tree of three clips and an overriding clip at
// half weight; and for 100 humanoids on the tests' humanoid hierarchy walking by their root motion
// with their feet on goals the IK reaches. Run with 0 to 8 workers; the frame benchmarks also count
// the engine's live allocations and used bytes their steady frames added, and the CPU time of all
// the process's threads per frame (process_cpu_us: what the work cost, wherever it ran).
#include <benchmark/benchmark.h>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animator/AnimationModule.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/ClipTime.h"
#include "Runtime/Animator/MuscleClipPose.h"
#include "Runtime/Animator/tests/EvaluationTestSupport.h"
#include "Runtime/Animator/tests/HumanoidAvatarTestSupport.h"
#include "Runtime/Animator/tests/HumanoidClipTestSupport.h"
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
#include "Runtime/TestSupport/ProcessCpuTime.h"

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

void InitializeEngine()
{
    static bool initialized = false;
    if (initialized)
        return;
    initialized = true;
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
}

/// The animated roots of each benchmark; only the running benchmark's are active.
std::vector<GameObject*> s_GenericRoots;
std::vector<GameObject*> s_HumanoidRoots;

void ActivateOnly(const std::vector<GameObject*>& roots)
{
    for (const std::vector<GameObject*>* set : {&s_GenericRoots, &s_HumanoidRoots})
        for (GameObject* root : *set)
            root->SetActive(set == &roots);
}

Animator& AddAnimator(GameObject& root, AnimatorController& controller, Avatar* avatar)
{
    Animator* animator =
        static_cast<Animator*>(Object::Produce(Animator::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    animator->SetController(PPtr<RuntimeAnimatorController>(controller.GetInstanceID()));
    animator->SetAvatar(PPtr<Avatar>(avatar != nullptr ? avatar->GetInstanceID() : 0));
    root.AddComponentInternal(animator);
    animator->AwakeAfterLoad(kDefaultAwakeFromLoad);
    return *animator;
}

void CreateGenericWorld()
{
    InitializeEngine();
    if (!s_GenericRoots.empty())
        return;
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
        AddAnimator(*root, *controller, nullptr);
        s_GenericRoots.push_back(root);
    }
}

/// A looping humanoid walk of a second: the body a metre up moving 1 forward, the feet's goals
/// stepping past each other, and the legs' and arms' muscles swinging.
AnimationClip* WalkClip()
{
    AnimationClip* clip =
        static_cast<AnimationClip*>(Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    std::vector<SlotCurve> curves = TransformCurves(kMotionTransformSlot, xform(), Translation(0, 0, 1));
    const std::vector<SlotCurve> root = TransformCurves(kRootTransformSlot, Translation(0, 1, 0), Translation(0, 1, 0.2f));
    curves.insert(curves.end(), root.begin(), root.end());
    for (uint32_t goal = 0; goal < 2; ++goal)
    {
        const float side = goal == 0 ? -0.1f : 0.1f;
        const float from = goal == 0 ? -0.2f : 0.2f;
        const std::vector<SlotCurve> feet = TransformCurves(kFirstGoalTransformSlot + kTransformSlotCount * goal,
                                                            Translation(side, 0.1f, from), Translation(side, 0.1f, -from));
        curves.insert(curves.end(), feet.begin(), feet.end());
    }
    // Upper and lower legs front-back and stretch, arms down-up and front-back.
    for (uint32_t muscle : {18u, 21u, 26u, 29u, 36u, 37u, 45u, 46u})
        curves.push_back({kFirstBodyMuscleSlot + muscle, -0.5f, 0.5f});
    ConstantBuilder build(clip->GetClipAllocator());
    ClipMuscleConstant* muscle = BuildHumanoidClip(build, 1.0f, curves);
    muscle->m_LoopTime = true;
    // The motion at the stop, which the loop's wrap carries on from.
    muscle->m_MotionStopX = Translation(0, 0, 1);
    clip->SetMuscleClip(muscle, 4096);
    clip->SetAnimationType(AnimationClip::kHumanoid);
    return clip;
}

/// One full-body layer playing clip 0, with IK on the feet and the layer's IK pass.
AnimatorController* WalkController(AnimationClip& clip)
{
    AnimatorController* controller = static_cast<AnimatorController*>(
        Object::Produce(AnimatorController::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ConstantBuilder build(controller->GetAllocator());
    ControllerConstant* constant = LayeredController(build, {build.Machine({ClipState(build, 0)})});
    InitFullHumanPoseMask(constant->m_LayerArray[0]->m_BodyMask);
    controller->SetAsset(constant, 4096);
    controller->SetAnimationClips({&clip});
    controller->AwakeAfterLoad(kDefaultAwakeFromLoad);
    return controller;
}

void CreateHumanoidWorld()
{
    InitializeEngine();
    if (!s_HumanoidRoots.empty())
        return;
    // The fixture's constant stays the fixture's for the program's life: the avatar only points at it.
    static HumanoidAvatarFixture* humanoid = new HumanoidAvatarFixture(HumanoidAvatarFixture::kPathHashedNodes);
    Avatar* avatar = static_cast<Avatar*>(Object::Produce(Avatar::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    avatar->SetAsset(humanoid->avatar, 4096);
    avatar->AwakeAfterLoad(kDefaultAwakeFromLoad);
    AnimatorController* controller = WalkController(*WalkClip());
    for (int a = 0; a < kAnimators; ++a)
    {
        GameObject* root = CreateGameObjectWithHideFlags(("Human" + std::to_string(a)).c_str(), 1, 0, "Transform", nullptr);
        humanoid->MakeHierarchy(*root->QueryComponent<Transform>());
        AddAnimator(*root, *controller, avatar).SetApplyRootMotion(true);
        s_HumanoidRoots.push_back(root);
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

/// Frames of the active animators on the benchmark's number of workers.
void RunFrames(benchmark::State& state)
{
    std::unique_ptr<JobScheduler> scheduler(new JobScheduler(int(state.range(0)), 4, 0));
    SetAnimatorJobScheduler(scheduler.get());
    for (int i = 0; i < 60; ++i)
        Frame();
    const MemoryTotals before = ReadMemoryTotals();
    const ProcessCpuClock cpu;
    for (auto _ : state)
        Frame();
    const double cpuMicroseconds = cpu.Microseconds();
    const MemoryTotals after = ReadMemoryTotals();
    SetAnimatorJobScheduler(nullptr);
    // Items are animator frames; the time per iteration is the time of a frame of all of them.
    state.SetItemsProcessed(int64_t(state.iterations()) * kAnimators);
    state.counters["live_allocations_added"] = double(after.allocations) - double(before.allocations);
    state.counters["used_bytes_added"] = double(after.usedBytes) - double(before.usedBytes);
    state.counters["process_cpu_us"] = benchmark::Counter(cpuMicroseconds, benchmark::Counter::kAvgIterations);
}

void GenericAnimatorFrame(benchmark::State& state)
{
    CreateGenericWorld();
    ActivateOnly(s_GenericRoots);
    RunFrames(state);
}
BENCHMARK(GenericAnimatorFrame)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond)->UseRealTime();

void HumanoidAnimatorFrame(benchmark::State& state)
{
    CreateHumanoidWorld();
    ActivateOnly(s_HumanoidRoots);
    Transform& walker = *s_HumanoidRoots[0]->QueryComponent<Transform>();
    const float start = walker.GetPosition().z;
    RunFrames(state);
    // The frames measured are those of humanoids that walk.
    if (!(walker.GetPosition().z > start) || !s_HumanoidRoots[0]->QueryComponent<Animator>()->IsHuman())
        state.SkipWithError(("the humanoids do not walk: " + std::to_string(start) + " -> " + std::to_string(walker.GetPosition().z)).c_str());
}
BENCHMARK(HumanoidAnimatorFrame)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace
