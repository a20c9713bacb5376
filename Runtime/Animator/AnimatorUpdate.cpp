// The batch update of animators: the first pass advances every bound animator's state machines
// and layers in one job each, then fires its clips' events and applies its root motion on the
// main thread (the built-in motion in the job itself where no script and no other component hears
// it); the second pass retargets, solves and writes each humanoid in one job (again for
// each layer's IK pass, in the same job unless a script hears the IK layers), writes every other
// visible animator's pose in one output job each, then
// notifies the written transforms and writes the properties on the main thread. The main thread
// begins each job group and waits for it before it touches those animators again; scripts run
// only between the groups, with immediate destruction deferred, and every animator is checked to
// be still bound before each later step.
#include "Runtime/Animator/Animator.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEvents.h"
#include "Runtime/Animator/AnimationSetBindings.h"
#include "Runtime/Animator/AnimatorManager.h"
#include "Runtime/Animator/AnimatorWriteBack.h"
#include "Runtime/Animator/AvatarConstant.h"
#include "Runtime/Animator/AvatarPasses.h"
#include "Runtime/Animator/ControllerConstant.h"
#include "Runtime/Animator/LayerPass.h"
#include "Runtime/Animator/RuntimeAnimatorController.h"
#include "Runtime/Animator/StateMachinePass.h"
#include "Runtime/AnimatorCore/PoseConversions.h"
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Objects/AnimatorMove.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/MessageRegistry.h"
#include "Runtime/Objects/Transform.h"

#include <algorithm>

typedef dynamic_array<Animator*> AnimatorList;

/// The update's view of an animator: its records and results. Jobs reach their animator only
/// through it.
struct AnimatorUpdateAccess {
    static AnimatorEvaluationSet& Set(Animator& animator) { return animator.m_EvaluationSet; }

    static bool RootMotionPresent(const AvatarConstant& avatar)
    {
        return AvatarConstantIsHuman(avatar) || avatar.m_RootMotionBoneIndex != -1;
    }

    /// The first-pass job: state machines, layers, then the root motion of this step.
    static int UpdateStateAndRootMotion(void* userData)
    {
        using namespace float4math;
        Animator& animator = *static_cast<Animator*>(userData);
        AnimatorEvaluationSet& set = animator.m_EvaluationSet;
        animator.m_DeltaPosition = Vector3f(0.0f, 0.0f, 0.0f);
        animator.m_DeltaRotation = Quaternionf::identity;
        const AvatarConstant& avatar = *set.m_AvatarConstant;
        EvaluateStateMachinePass(avatar, *set.m_AvatarInput, *set.m_AvatarOutput, *set.m_AvatarMemory,
                                 *set.m_AvatarWorkspace, set.m_ControllerConstant,
                                 *set.m_AnimationSetBindings->animationSet);
        EvaluateLayerPass(*set.m_GenericBindings->bindingSet, *set.m_AvatarInput, *set.m_AvatarOutput,
                          *set.m_AvatarMemory, *set.m_AvatarWorkspace, *set.m_ClipMemory);

        MotionRecord* motion = set.m_AvatarOutput->motion;
        if (motion == nullptr || !RootMotionPresent(avatar))
            return 0;
        const xform& avatarX = set.m_AvatarMemory->m_AvatarX;
        const __m128 q = Normalize(Load(avatarX.q));
        __m128 step = _mm_mul_ps(Load(motion->m_DX.t), Load(avatarX.s));
        if (AvatarConstantIsHuman(avatar))
        {
            const float scale = avatar.m_Human->m_Scale;
            Store(motion->m_TargetX.t, _mm_mul_ps(Load(motion->m_TargetX.t), Splat(scale)));
            step = _mm_mul_ps(step, Splat(scale));
        }
        Float4 delta;
        Store(delta, Rotate(q, step));
        Float4 rotation;
        Store(rotation, Normalize(Load(motion->m_DX.q)));
        animator.m_DeltaPosition = Vector3f(delta.x, delta.y, delta.z);
        animator.m_DeltaRotation = Quaternionf(rotation.x, rotation.y, rotation.z, rotation.w);
        IntegrateAvatarX(avatar, *set.m_AvatarInput, *set.m_AvatarOutput, *set.m_AvatarMemory, *set.m_AvatarWorkspace);
        return 0;
    }

    /// The retarget job of a humanoid.
    static int Retarget(void* userData)
    {
        AnimatorEvaluationSet& set = static_cast<Animator*>(userData)->m_EvaluationSet;
        EvaluateRetargetPass(*set.m_AvatarConstant, *set.m_AvatarInput, *set.m_AvatarOutput, *set.m_AvatarMemory,
                             *set.m_AvatarWorkspace, set.m_ControllerConstant);
        return 0;
    }

    /// Whether the animator's IK pass is requested: the IK job has work.
    static bool IKPassRequested(Animator& animator)
    {
        return animator.m_EvaluationSet.GetControllerWorkspace()->ikPassRequested;
    }

    /// Whether what is pending of the pose is still to be written: the output job has work.
    static bool SkeletonOutputPending(Animator& animator)
    {
        return animator.m_EvaluationSet.GetControllerWorkspace()->skeletonOutputPending;
    }

    /// The IK job of a humanoid, when its IK pass is requested.
    static int SolveIK(void* userData)
    {
        Animator& animator = *static_cast<Animator*>(userData);
        AnimatorEvaluationSet& set = animator.m_EvaluationSet;
        if (!IKPassRequested(animator))
            return 0;
        EvaluateIKPass(*set.m_AvatarConstant, *set.m_AvatarInput, *set.m_AvatarOutput, *set.m_AvatarMemory,
                       *set.m_AvatarWorkspace, set.m_ControllerConstant);
        WriteSkeletonPose(*set.m_AvatarConstant, *set.m_AvatarInput, *set.m_AvatarOutput, *set.m_AvatarMemory,
                          *set.m_AvatarWorkspace, set.m_ControllerConstant);
        return 0;
    }

    /// The output job: what is still pending of the pose goes into the transforms or, for an
    /// optimised hierarchy, into the output skeleton pose.
    static int WriteEvaluationOutput(void* userData)
    {
        Animator& animator = *static_cast<Animator*>(userData);
        AnimatorEvaluationSet& set = animator.m_EvaluationSet;
        ControllerEvalWorkspace& workspace = *set.GetControllerWorkspace();
        if (!SkeletonOutputPending(animator))
            return 0;
        workspace.skeletonOutputPending = false;
        const AvatarConstant& avatar = *set.m_AvatarConstant;
        const bool humanoid = AvatarConstantIsHuman(avatar);
        const AvatarEvalOutput& output = *set.m_AvatarOutput;
        if (!animator.m_HasTransformHierarchy)
        {
            const Skeleton* skeleton = avatar.m_AvatarSkeleton.Get();
            const SkeletonPose* defaults = avatar.m_AvatarSkeletonPose.Get();
            const AnimatorBindingSet& bindingSet = *set.m_GenericBindings->bindingSet;
            SkeletonPose* pose = output.skeletonPose;
            if (skeleton == nullptr || skeleton->m_NodeCount == 0 || defaults == nullptr || pose == nullptr ||
                bindingSet.skeletonValueMap == nullptr)
                return 0;
            const bool mapsHumanNodes = humanoid && avatar.m_HumanSkeletonReverseIndexArray.count >= skeleton->m_NodeCount;
            FillSkeletonPoseFromValues(*skeleton, *defaults, *output.values, *bindingSet.skeletonValueMap, *pose,
                                       mapsHumanNodes ? avatar.m_HumanSkeletonReverseIndexArray.begin() : nullptr, 0);
            if (!humanoid && pose->m_Count > 0)
                pose->m_X.Get()[0] = set.m_AvatarMemory->m_AvatarX;
            LocalToGlobalPose(*skeleton, *pose, *pose);
            set.m_AvatarMemory->m_SkeletonPoseOutputReady = true;
            return 0;
        }
        if (humanoid && output.skeletonPose != nullptr)
            WriteSkeletonPoseToTransforms(*set.m_TransformBindings, *output.skeletonPose);
        GameObject* gameObject = animator.GetGameObject();
        Transform* root = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
        WriteTransformValues(*set.m_GenericBindings, *output.values, root);
        // The transforms are invalidated here, while this thread has them in its cache; the main
        // thread walks them only for what only it may do.
        if (root != nullptr &&
            !InvalidateGenericTransformsOffMainThread(*root, *set.m_GenericBindings, *set.m_TransformBindings))
            workspace.transformsInvalidated = false;
        return 0;
    }

    /// A humanoid's second pass up to its pose: the retarget, the IK when requested and the
    /// output, one job: they follow one another with nothing on the main thread between, and
    /// one job per step would cost a job group each.
    static int RetargetSolveAndWrite(void* userData)
    {
        Retarget(userData);
        SolveIK(userData);
        WriteEvaluationOutput(userData);
        return 0;
    }

    /// A layer's IK pass of a humanoid and the output after it, one job for the same reason.
    static int SolveAndWrite(void* userData)
    {
        SolveIK(userData);
        WriteEvaluationOutput(userData);
        return 0;
    }

    /// Whether layer `layer` of the controller has an IK pass (none past its last layer).
    static bool LayerHasIKPass(const ControllerConstant& controller, uint32_t layer)
    {
        const LayerConstant* constant = layer < controller.m_LayerArray.count ? controller.m_LayerArray[layer].Get() : nullptr;
        return constant != nullptr && constant->m_IKPass;
    }

    /// Whether a script of the animator's game object hears one of its IK layers: the main thread
    /// then runs it between the animator's IK steps.
    static bool HearsAnimatorIK(Animator& animator)
    {
        GameObject* gameObject = animator.GetGameObject();
        if (gameObject == nullptr || !gameObject->WillHandleMessage(kOnAnimatorIK))
            return false;
        const ControllerConstant& controller = *animator.m_EvaluationSet.m_ControllerConstant;
        for (uint32_t layer = 0; layer < controller.m_LayerArray.count; ++layer)
            if (LayerHasIKPass(controller, layer))
                return true;
        return false;
    }

    /// A humanoid's whole second pass up to its pose, every layer's IK pass and output included,
    /// one job: when no script hears an IK layer nothing runs on the main thread between the
    /// steps, and a job group per IK layer would cost a group's wake-ups and tail for nothing.
    static int RetargetSolveAndWriteEveryLayer(void* userData)
    {
        RetargetSolveAndWrite(userData);
        AnimatorEvaluationSet& set = static_cast<Animator*>(userData)->m_EvaluationSet;
        const ControllerConstant& controller = *set.m_ControllerConstant;
        ControllerEvalWorkspace& workspace = *set.GetControllerWorkspace();
        for (uint32_t layer = 0; layer < controller.m_LayerArray.count; ++layer)
        {
            const bool marked = LayerHasIKPass(controller, layer);
            workspace.ikPassRequested = marked;
            workspace.skeletonOutputPending = marked;
            SolveAndWrite(userData);
        }
        return 0;
    }

    static bool IKPassOrOutputPending(Animator& animator)
    {
        return IKPassRequested(animator) || SkeletonOutputPending(animator);
    }

    static void FireClipEvents(Animator& animator)
    {
        // Entries of clips without events fire nothing: a set bound to clips none of which has
        // events looks none of them up.
        if (!animator.m_EvaluationSet.m_ClipsHaveEvents)
            return;
        RuntimeAnimatorController* controller = animator.m_Controller;
        if (controller == nullptr)
            return;
        // A handler may unbind the animator (deactivate it, change its controller): the set is
        // looked at again before every entry.
        for (uint32_t i = 0; animator.IsBound(); ++i)
        {
            const ControllerEvalWorkspace* workspace = animator.m_EvaluationSet.GetControllerWorkspace();
            if (workspace == nullptr || i >= workspace->playbackCount)
                break;
            const ClipPlaybackEntry entry = workspace->playbackEntries[i];
            if (entry.clip < 0)
                continue;
            AnimationClip* clip = controller->GetAnimationClip(uint32_t(entry.clip));
            if (clip == nullptr || !clip->HasEvents())
                continue;
            const float from = entry.reverse ? entry.clipTime : entry.previousClipTime;
            const float to = entry.reverse ? entry.previousClipTime : entry.clipTime;
            FireAnimationEventsBetween(*clip, from, to, animator);
        }
    }

    /// Where the built-in root motion puts the transform, in `position` and the record.
    static void BuiltinRootMotionTarget(Animator& animator, Vector3f& position, AnimatorMoveRecord& record)
    {
        using namespace float4math;
        AnimatorEvaluationSet& set = animator.m_EvaluationSet;
        Float4 rotation{0.0f, 0.0f, 0.0f, 1.0f};
        Float4 target;
        if (set.m_AvatarMemory != nullptr)
        {
            Store(rotation, Normalize(Load(set.m_AvatarMemory->m_AvatarX.q)));
            target = set.m_AvatarMemory->m_AvatarX.t;
        }
        position = Vector3f(target.x, target.y, target.z);
        record.deltaPosition = animator.m_DeltaPosition;
        record.newRotation = Quaternionf(rotation.x, rotation.y, rotation.z, rotation.w);
        record.gravityWeight =
            set.m_AvatarOutput != nullptr && set.m_AvatarOutput->motion != nullptr ? set.m_AvatarOutput->motion->m_GravityWeight : 0.0f;
        record.handled = 0;
    }

    static void ApplyBuiltinRootMotion(Animator& animator, Transform& transform)
    {
        Vector3f position;
        AnimatorMoveRecord record;
        BuiltinRootMotionTarget(animator, position, record);
        MessageData data(kMessageParameterNativeAnimatorMove, &record);
        animator.SendEngineMessage(kOnAnimatorMoveBuiltin, data);
        if (record.handled == 0)
            transform.SetPositionAndRotation(position, record.newRotation);
    }

    /// The avatar follows wherever the transform ended up.
    static void FollowTransform(AvatarEvalMemory& memory, const Transform& transform)
    {
        Vector3f position;
        Quaternionf rotation;
        transform.GetPositionAndRotation(position, rotation);
        memory.m_AvatarX.t = Float4{position.x, position.y, position.z, 0.0f};
        memory.m_AvatarX.q = Float4{rotation.x, rotation.y, rotation.z, rotation.w};
    }

    /// Whether the first-pass job may apply the animator's root motion, in a frame whose first
    /// pass FinishesBesideOtherJobs: the built-in motion moves its transform, and of that game
    /// object's components only the animator hears the move, whose handler sets the avatar to
    /// the transform as the motion's end does anyway. The descendants are checked by the job.
    static bool MovesInItsJob(Animator& animator)
    {
        if (!MovesItsTransform(animator))
            return false;
        GameObject& gameObject = *animator.GetGameObject();
        const MessageRegistry* registry = GetMessageRegistry();
        const int messageID = kOnTransformChanged.GetMessageID();
        for (int i = 0; registry != nullptr && i < gameObject.GetComponentCount(); ++i)
        {
            const int classID = gameObject.GetComponentClassIDAtIndex(i);
            if (classID != Animator::GetClassIDStatic() && registry->IsSupported(classID, messageID))
                return false;
        }
        return true;
    }

    /// The first-pass job, followed by the built-in root motion where the main thread asked for
    /// it (rootMotionInJob) and nothing below the transform needs the main thread; the flag is
    /// cleared where it does.
    static int UpdateStateAndMoveRoot(void* userData)
    {
        UpdateStateAndRootMotion(userData);
        Animator& animator = *static_cast<Animator*>(userData);
        AnimatorEvaluationSet& set = animator.m_EvaluationSet;
        ControllerEvalWorkspace& workspace = *set.GetControllerWorkspace();
        if (workspace.followInJob)
        {
            FollowTransform(*set.m_AvatarMemory, *animator.GetGameObjectIfResolved()->QueryTransform());
            return 0;
        }
        if (!workspace.rootMotionInJob)
            return 0;
        Transform& transform = *animator.GetGameObjectIfResolved()->QueryTransform();
        Vector3f position;
        AnimatorMoveRecord record;
        BuiltinRootMotionTarget(animator, position, record);
        if (transform.SetPositionAndRotationOffMainThread(position, record.newRotation, Animator::GetClassIDStatic()))
            FollowTransform(*set.m_AvatarMemory, transform);
        else
            workspace.rootMotionInJob = false;
        return 0;
    }

    /// Whether the animator's root motion walks the transforms below its own: the built-in motion
    /// moves its transform.
    static bool MovesItsTransform(Animator& animator)
    {
        return animator.m_ApplyRootMotion && RootMotionPresent(*animator.m_EvaluationSet.m_AvatarConstant);
    }

    /// Whether the animator's clip events and root motion may run while other animators' first-pass
    /// jobs still do: they run no script (no clip with events, no script that hears the motion,
    /// no body that takes the built-in motion over), and its transform hangs below no other
    /// animator's, whose motion would notify this animator while its job runs. The jobs touch
    /// their own animators only and no transform.
    static bool FinishesBesideOtherJobs(Animator& animator)
    {
        GameObject* gameObject = animator.GetGameObject();
        Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
        if (transform == nullptr || gameObject->WillHandleMessage(kOnAnimatorMove) ||
            gameObject->WillHandleMessage(kOnAnimatorMoveBuiltin))
            return false;
        for (Transform* parent = transform->GetParent(); parent != nullptr; parent = parent->GetParent())
        {
            GameObject* above = parent->GetGameObject();
            if (above == nullptr || above->QueryComponent<Animator>() != nullptr)
                return false;
        }
        return !animator.m_EvaluationSet.m_ClipsHaveEvents;
    }

    /// Whether the main thread's root-motion step would only set the avatar to where the
    /// transform stands: no root motion to apply and no binding of the animator's own transform
    /// (no script hears the move, which FinishesBesideOtherJobs asks of every animator).
    static bool OnlyFollowsItsTransform(Animator& animator)
    {
        return !MovesItsTransform(animator) && !HasRootTransformBindings(*animator.m_EvaluationSet.m_GenericBindings);
    }

    static void ApplyRootMotion(Animator& animator)
    {
        GameObject* gameObject = animator.GetGameObject();
        Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
        if (transform == nullptr)
            return;
        AnimatorEvaluationSet& set = animator.m_EvaluationSet;
        if (gameObject->WillHandleMessage(kOnAnimatorMove))
            animator.SendEngineMessage(kOnAnimatorMove);
        else if (RootMotionPresent(*set.m_AvatarConstant) && animator.m_ApplyRootMotion)
            ApplyBuiltinRootMotion(animator, *transform);
        else if (HasRootTransformBindings(*set.m_GenericBindings))
            WriteRootTransformValues(*set.m_GenericBindings, *set.m_AvatarOutput->values, *transform);
        // A script may have unbound the animator meanwhile.
        if (set.m_AvatarMemory != nullptr)
            FollowTransform(*set.m_AvatarMemory, *transform);
    }

    /// Main thread, after the output jobs: notifications, exposed transforms and properties.
    static void FinishSecondPass(Animator& animator, float deltaTime)
    {
        GameObject* gameObject = animator.GetGameObject();
        Transform* transform = gameObject != nullptr ? gameObject->QueryTransform() : nullptr;
        AnimatorEvaluationSet& set = animator.m_EvaluationSet;
        if (transform == nullptr || !gameObject->IsActive())
            return;
        if (animator.m_HasTransformHierarchy)
        {
            if (!set.GetControllerWorkspace()->transformsInvalidated)
                SendGenericTransformChanged(*transform, *set.m_GenericBindings, *set.m_TransformBindings, true);
        }
        else if (set.m_AvatarConstant != nullptr && set.m_AvatarMemory->m_SkeletonPoseOutputReady &&
                 set.m_AvatarOutput->skeletonPose != nullptr)
            WriteGlobalPoseToExposedTransforms(*set.m_TransformBindings, *set.m_AvatarOutput->skeletonPose);
        // A property write may switch a game object and with it run scripts.
        if (!animator.IsBound())
            return;
        ApplyFloatValues(*set.m_GenericBindings, *set.m_AvatarOutput->values);
        if (!animator.IsBound())
            return;
        ApplyObjectReferenceValues(*set.m_GenericBindings, *set.m_AvatarOutput->values);
        if (animator.IsBound() && deltaTime != 0.0f)
            set.m_AvatarMemory->m_FirstEval = false;
    }

    static float AnimatorDeltaTime(const Animator& animator, float deltaTime, float unscaledDeltaTime)
    {
        return animator.m_UpdateMode == Animator::kUpdateUnscaledTime ? unscaledDeltaTime : deltaTime;
    }
};

namespace {
typedef bool (*AnimatorHasWork)(Animator& animator);

/// Runs of consecutive animators a job takes, so that a pass submits a few jobs per thread
/// rather than one per animator: submitting each job is the submitting thread's own work.
struct AnimatorJobBatch {
    Animator* const* animators;
    uint32_t count;
};
/// Jobs a pass makes per thread that runs them: enough for the threads to even out animators of
/// different cost.
const size_t kAnimatorJobsPerThread = 4;

/// The job of a batch: `job` for each of its animators, in order. One function per job kind, so
/// that the scheduler measures each kind's cost apart.
template <JobFunc job>
int RunAnimatorBatch(void* userData)
{
    const AnimatorJobBatch& batch = *static_cast<const AnimatorJobBatch*>(userData);
    for (uint32_t i = 0; i < batch.count; ++i)
        job(batch.animators[i]);
    return 0;
}

/// The jobs of one pass over a list of animators: those still bound that have work for it
/// (every one without `hasWork`), a run of them per job, submitted to one group. The jobs of
/// animators without work would do nothing: left out, they cost no group of their own (the IK
/// passes of layers without IK, the humanoids' last output pass) and do not make their function
/// measure cheaper than it is. Without a scheduler or a free group the jobs run on this thread.
class AnimatorJobGroup {
public:
    template <JobFunc job>
    void Start(Animator* const* animators, size_t count, AnimatorHasWork hasWork = nullptr)
    {
        m_Working.reserve(count);
        for (size_t i = 0; i < count; ++i)
            if (animators[i]->IsBound() && (hasWork == nullptr || hasWork(*animators[i])))
                m_Working.push_back(animators[i]);
        if (m_Working.empty())
            return;
        JobScheduler* scheduler = GetAnimatorJobScheduler();
        const size_t jobs =
            scheduler != nullptr ? std::min(m_Working.size(), size_t(scheduler->GetWorkerCount() + 1) * kAnimatorJobsPerThread)
                                 : 0;
        m_Group = jobs > 0 ? scheduler->BeginGroup(int(jobs)) : -1;
        if (m_Group < 0)
        {
            for (Animator* animator : m_Working)
                job(animator);
            return;
        }
        // The animators spread over the jobs as evenly as they divide.
        m_Batches.resize_uninitialized(jobs);
        for (size_t j = 0, first = 0; j < jobs; ++j)
        {
            const size_t next = (m_Working.size() * (j + 1)) / jobs;
            m_Batches[j] = AnimatorJobBatch{m_Working.data() + first, uint32_t(next - first)};
            first = next;
        }
        for (AnimatorJobBatch& batch : m_Batches)
            scheduler->SubmitJob(m_Group, RunAnimatorBatch<job>, &batch, nullptr);
    }
    /// For a group waited for after other work: the workers get every job now.
    void Publish()
    {
        if (m_Group >= 0)
            GetAnimatorJobScheduler()->PublishGroup(m_Group);
    }
    void Wait()
    {
        if (m_Group >= 0)
            GetAnimatorJobScheduler()->WaitForGroup(m_Group);
        m_Group = -1;
    }

private:
    AnimatorList m_Working{kMemTempAlloc};
    dynamic_array<AnimatorJobBatch> m_Batches{kMemTempAlloc};
    int m_Group = -1;
};

/// One pass's jobs, waited for.
template <JobFunc job>
void RunJobGroup(const AnimatorList& animators, AnimatorHasWork hasWork = nullptr)
{
    AnimatorJobGroup group;
    group.Start<job>(animators.data(), animators.size(), hasWork);
    group.Wait();
}

/// Scripts called from here may not destroy objects at once; the previous setting comes back.
class DeferImmediateDestruction {
public:
    DeferImmediateDestruction() : m_Previous(GetDisableImmediateDestruction()) { SetDisableImmediateDestruction(true); }
    ~DeferImmediateDestruction() { SetDisableImmediateDestruction(m_Previous); }

private:
    bool m_Previous;
};

void FirstPass(Animator* const* animators, uint32_t count, float deltaTime, float unscaledDeltaTime)
{
    AnimatorList list(kMemTempAlloc);
    list.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        if (animators[i]->EnsureBound())
            list.push_back(animators[i]);
    for (Animator* animator : list)
        AnimatorUpdateAccess::Set(*animator).m_AvatarInput->deltaTime =
            AnimatorUpdateAccess::AnimatorDeltaTime(*animator, deltaTime, unscaledDeltaTime) * animator->GetSpeed();
    // The built-in motion walks every moved transform's hierarchy on this thread. Where no
    // script runs and no animator hangs below another, this thread moves the first quarter's
    // transforms while the workers run the other jobs; the order of the events and the motions,
    // and what each reads, stay as they are.
    // There each job moves its own transform where only its animator hears the move and nothing
    // below needs this thread; then the jobs are one group, and this thread moves the others, in
    // order, after it: what hears those moves runs while no job moves a transform.
    // Where nothing of the kind runs, an animator without root motion to apply also sets its
    // avatar to its transform in its job: the main thread's step would only read the transform,
    // which nothing between the jobs and that step moves.
    bool quiet = true;
    for (size_t i = 0; i < list.size() && quiet; ++i)
        quiet = AnimatorUpdateAccess::FinishesBesideOtherJobs(*list[i]);
    const bool overlap =
        quiet && std::any_of(list.begin(), list.end(),
                             [](Animator* animator) { return AnimatorUpdateAccess::MovesItsTransform(*animator); });
    bool anyMoveInJob = false;
    for (Animator* animator : list)
    {
        const bool inJob = overlap && AnimatorUpdateAccess::MovesInItsJob(*animator);
        ControllerEvalWorkspace& workspace = *AnimatorUpdateAccess::Set(*animator).GetControllerWorkspace();
        workspace.rootMotionInJob = inJob;
        workspace.followInJob = quiet && AnimatorUpdateAccess::OnlyFollowsItsTransform(*animator);
        anyMoveInJob = anyMoveInJob || inJob;
    }
    const size_t parts[] = {overlap && !anyMoveInJob ? list.size() / 4 : list.size(), list.size()};
    AnimatorJobGroup groups[2];
    for (size_t part = 0, begin = 0; part < 2; begin = parts[part++])
        groups[part].Start<AnimatorUpdateAccess::UpdateStateAndMoveRoot>(list.data() + begin, parts[part] - begin);
    groups[1].Publish();
    DeferImmediateDestruction deferred;
    for (size_t part = 0, begin = 0; part < 2; begin = parts[part++])
    {
        groups[part].Wait();
        for (size_t i = begin; i < parts[part]; ++i)
            if (list[i]->IsBound())
                AnimatorUpdateAccess::FireClipEvents(*list[i]);
        for (size_t i = begin; i < parts[part]; ++i)
        {
            if (!list[i]->IsBound())
                continue;
            const ControllerEvalWorkspace& workspace = *AnimatorUpdateAccess::Set(*list[i]).GetControllerWorkspace();
            if (!workspace.rootMotionInJob && !workspace.followInJob)
                AnimatorUpdateAccess::ApplyRootMotion(*list[i]);
        }
    }
}

void SecondPass(Animator* const* animators, uint32_t count, float deltaTime, float unscaledDeltaTime)
{
    AnimatorList evaluated(kMemTempAlloc);
    AnimatorList humanoids(kMemTempAlloc);
    evaluated.reserve(count);
    humanoids.reserve(count);
    uint32_t layers = 0;
    bool ikHeard = false;
    for (uint32_t i = 0; i < count; ++i)
    {
        Animator& animator = *animators[i];
        if (!animator.EnsureBound() || !animator.IsVisible())
            continue;
        evaluated.push_back(&animator);
        AnimatorEvaluationSet& set = AnimatorUpdateAccess::Set(animator);
        ControllerEvalWorkspace& workspace = *set.GetControllerWorkspace();
        workspace.skeletonOutputPending = true;
        workspace.transformsInvalidated = animator.GetHasTransformHierarchy();
        if (animator.IsHuman())
        {
            humanoids.push_back(&animator);
            workspace.ikPassRequested = true;
            ikHeard = ikHeard || AnimatorUpdateAccess::HearsAnimatorIK(animator);
        }
        layers = std::max(layers, set.m_ControllerConstant->m_LayerArray.count);
    }
    // A script that hears an IK layer may read or move any humanoid between the steps: then every
    // step is a group of its own, waited for before the scripts of the next layer run.
    if (ikHeard)
        RunJobGroup<AnimatorUpdateAccess::RetargetSolveAndWrite>(humanoids);
    else
        RunJobGroup<AnimatorUpdateAccess::RetargetSolveAndWriteEveryLayer>(humanoids);
    for (uint32_t layer = 0; layer < layers && ikHeard; ++layer)
    {
        {
            DeferImmediateDestruction deferred;
            for (Animator* animator : humanoids)
            {
                if (!animator->IsBound())
                    continue;
                AnimatorEvaluationSet& set = AnimatorUpdateAccess::Set(*animator);
                const bool marked = AnimatorUpdateAccess::LayerHasIKPass(*set.m_ControllerConstant, layer);
                if (marked && animator->GetGameObject()->WillHandleMessage(kOnAnimatorIK))
                {
                    MessageData data(kMessageParameterInt, int(layer));
                    animator->SendEngineMessage(kOnAnimatorIK, data);
                }
                // The script may have unbound the animator.
                if (ControllerEvalWorkspace* workspace = set.GetControllerWorkspace())
                {
                    workspace->ikPassRequested = marked;
                    workspace->skeletonOutputPending = marked;
                }
            }
        }
        RunJobGroup<AnimatorUpdateAccess::SolveAndWrite>(humanoids, AnimatorUpdateAccess::IKPassOrOutputPending);
    }
    RunJobGroup<AnimatorUpdateAccess::WriteEvaluationOutput>(evaluated, AnimatorUpdateAccess::SkeletonOutputPending);
    for (Animator* animator : evaluated)
        if (animator->IsBound())
            AnimatorUpdateAccess::FinishSecondPass(
                *animator, AnimatorUpdateAccess::AnimatorDeltaTime(*animator, deltaTime, unscaledDeltaTime));
}
} // namespace

void Animator::UpdateAnimators(Animator* const* animators, uint32_t count, float deltaTime, bool firstPass,
                               bool secondPass, float unscaledDeltaTime)
{
    if (firstPass)
        FirstPass(animators, count, deltaTime, unscaledDeltaTime);
    if (secondPass)
        SecondPass(animators, count, deltaTime, unscaledDeltaTime);
}
