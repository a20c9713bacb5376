/*
 * Keeps the animators to update in two lists and runs each list through Animator::UpdateAnimators
 * in a first and a second pass. The player loop calls plain functions, which forward to the single
 * manager instance; times come from the host's callbacks. Each animator stores its own index in
 * its list, so removal needs no search, and every change to a list has to keep those indices
 * right. The host must be set before the manager is created, because creation installs the loop
 * hooks through it.
 */
#include "Runtime/Animator/AnimatorManager.h"

#include "Runtime/Animator/Animator.h"
#include "Runtime/Core/Jobs/JobScheduler.h"
#include "Runtime/Core/Memory/MemoryMacros.h"

#include <cmath>

namespace {
AnimatorHost s_Host;
AnimatorManager* s_Manager = nullptr;
JobScheduler* s_JobScheduler = nullptr;
/// A time scale this close to 0 pauses the game.
const float kZeroTimeScale = 1e-6f;

float FixedDeltaTime()
{
    return s_Host.fixedDeltaTime != nullptr ? s_Host.fixedDeltaTime() : 0.0f;
}

float DeltaTime()
{
    return s_Host.deltaTime != nullptr ? s_Host.deltaTime() : 0.0f;
}

double RealDeltaTime()
{
    return s_Host.realDeltaTime != nullptr ? s_Host.realDeltaTime() : 0.0;
}

// The loop's slots take plain function pointers, so these four wrappers find the manager through
// the file's pointer and do nothing while there is none.
void RunFixedFirstPass()
{
    if (s_Manager != nullptr)
        s_Manager->FixedUpdateFirstPass();
}

void RunFixedSecondPass()
{
    if (s_Manager != nullptr)
        s_Manager->FixedUpdateSecondPass();
}

void RunFirstPass()
{
    if (s_Manager != nullptr)
        s_Manager->UpdateFirstPass();
}

void RunSecondPass()
{
    if (s_Manager != nullptr)
        s_Manager->UpdateSecondPass();
}

// Fills the gap with the last entry, so list order is not kept. Removing B from [A, B, C, D] moves
// D to slot 1, sets D's index to 1 and leaves [A, D, C].
void RemoveFromList(dynamic_array<Animator*>& list, Animator& animator, int32_t index, bool physicsList)
{
    // An index of -1 means not listed. Comparing the slot's content as well keeps a stale index
    // from removing another animator.
    if (index < 0 || size_t(index) >= list.size() || list[size_t(index)] != &animator)
        return;
    Animator* last = list.back();
    list[size_t(index)] = last;
    if (physicsList)
        last->SetPhysicsListIndex(index);
    else
        last->SetUpdateListIndex(index);
    list.pop_back();
}
} // namespace

void SetAnimatorHost(const AnimatorHost& host)
{
    s_Host = host;
}

const AnimatorHost& GetAnimatorHost()
{
    return s_Host;
}

void SetAnimatorJobScheduler(JobScheduler* scheduler)
{
    s_JobScheduler = scheduler;
}

JobScheduler* GetAnimatorJobScheduler()
{
    return s_JobScheduler != nullptr ? s_JobScheduler : GetJobScheduler();
}

AnimatorManager::AnimatorManager() : m_Animators(kMemDynamicArray), m_FixedAnimators(kMemDynamicArray)
{
}

AnimatorManager::~AnimatorManager()
{
    // The animators are not owned here; they only lose their indices into lists that are going
    // away.
    for (Animator* animator : m_Animators)
        animator->SetUpdateListIndex(-1);
    for (Animator* animator : m_FixedAnimators)
        animator->SetPhysicsListIndex(-1);
}

void AnimatorManager::FixedUpdateFirstPass()
{
    const float step = FixedDeltaTime();
    // Without a host callback the step is 0, so the fixed passes then do nothing.
    if (m_FixedAnimators.empty() || step == 0.0f)
        return;
    Animator::UpdateAnimators(m_FixedAnimators.data(), uint32_t(m_FixedAnimators.size()), step, true, false, 0.0f);
}

void AnimatorManager::FixedUpdateSecondPass()
{
    const float step = FixedDeltaTime();
    if (m_FixedAnimators.empty() || step == 0.0f)
        return;
    Animator::UpdateAnimators(m_FixedAnimators.data(), uint32_t(m_FixedAnimators.size()), step, false, true, 0.0f);
}

bool AnimatorManager::FrameTimeAdvances(float deltaTime, double realDelta) const
{
    // A missing callback counts as scale 1, never as paused. With delta 0 and real delta 0.016,
    // scale 0 lets the frame update run, while scale 1 skips it.
    const float timeScale = s_Host.timeScale != nullptr ? s_Host.timeScale() : 1.0f;
    return deltaTime > 0.0f || (std::fabs(timeScale) < kZeroTimeScale && realDelta > 0.0);
}

void AnimatorManager::UpdateFirstPass()
{
    const float deltaTime = DeltaTime();
    const double realDelta = RealDeltaTime();
    if (m_Animators.empty() || !FrameTimeAdvances(deltaTime, realDelta))
        return;
    Animator::UpdateAnimators(m_Animators.data(), uint32_t(m_Animators.size()), deltaTime, true, false,
                              float(realDelta));
}

void AnimatorManager::UpdateSecondPass()
{
    const float deltaTime = DeltaTime();
    const double realDelta = RealDeltaTime();
    if (m_Animators.empty() || !FrameTimeAdvances(deltaTime, realDelta))
        return;
    Animator::UpdateAnimators(m_Animators.data(), uint32_t(m_Animators.size()), deltaTime, false, true,
                              float(realDelta));
}

void AnimatorManager::AddAnimator(Animator& animator)
{
    GameObject* gameObject = animator.GetGameObject();
    if (!animator.GetEnabled() || gameObject == nullptr || !gameObject->IsActive() || !animator.HasController())
        return;
    // An animator is in one list at a time.
    RemoveAnimator(animator);
    if (animator.GetUpdateMode() == Animator::kUpdateAnimatePhysics)
    {
        // The size before the push is the slot the animator is about to take.
        animator.SetPhysicsListIndex(int32_t(m_FixedAnimators.size()));
        m_FixedAnimators.push_back(&animator);
    }
    else
    {
        animator.SetUpdateListIndex(int32_t(m_Animators.size()));
        m_Animators.push_back(&animator);
    }
}

void AnimatorManager::RemoveAnimator(Animator& animator)
{
    RemoveFromList(m_Animators, animator, animator.GetUpdateListIndex(), false);
    RemoveFromList(m_FixedAnimators, animator, animator.GetPhysicsListIndex(), true);
    // Needed after the swap above: when the animator was itself the last entry, it has just been
    // given its old index again.
    animator.SetUpdateListIndex(-1);
    animator.SetPhysicsListIndex(-1);
}

void CreateAnimatorManager()
{
    if (s_Manager != nullptr)
        return;
    s_Manager = ORVEL_NEW(AnimatorManager, kMemAnimation)();
    if (s_Host.installLoopHooks != nullptr)
    {
        AnimatorLoopHooks hooks;
        hooks.fixedUpdateFirstPass = RunFixedFirstPass;
        hooks.fixedUpdateSecondPass = RunFixedSecondPass;
        hooks.updateFirstPass = RunFirstPass;
        hooks.updateSecondPass = RunSecondPass;
        s_Host.installLoopHooks(hooks);
    }
}

void DestroyAnimatorManager()
{
    if (s_Manager == nullptr)
        return;
    // The hooks leave the loop while the manager still exists, so no slot is left calling into
    // this module.
    if (s_Host.installLoopHooks != nullptr)
        s_Host.installLoopHooks(AnimatorLoopHooks());
    ORVEL_DELETE(s_Manager, kMemAnimation);
    s_Manager = nullptr;
}

AnimatorManager* GetAnimatorManager()
{
    return s_Manager;
}
