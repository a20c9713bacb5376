// The animator manager: the animators to update, those that animate with physics in the fixed-step
// list and the others in the frame list, and the four passes the player loop calls, each handing
// its whole list to the animators' batch update. The module reaches the player through its host:
// the loop's four animator slots and the time manager's times. Main thread only.
#pragma once

#include "Runtime/Core/Containers/dynamic_array.h"

class Animator;
class JobScheduler;

/// The manager's four passes, for the loop's animator slots.
struct AnimatorLoopHooks {
    void (*fixedUpdateFirstPass)() = nullptr;
    void (*fixedUpdateSecondPass)() = nullptr;
    void (*updateFirstPass)() = nullptr;
    void (*updateSecondPass)() = nullptr;
};

/// What the animator module needs of the player; empty members answer 0 or do nothing.
struct AnimatorHost {
    /// Puts the passes into the loop's slots (all null takes them out).
    void (*installLoopHooks)(const AnimatorLoopHooks& hooks) = nullptr;
    float (*fixedDeltaTime)() = nullptr;
    float (*deltaTime)() = nullptr;
    /// The real time elapsed since the previous frame.
    double (*realDeltaTime)() = nullptr;
    float (*timeScale)() = nullptr;
};
void SetAnimatorHost(const AnimatorHost& host);
const AnimatorHost& GetAnimatorHost();

/// The scheduler the animators' jobs run on: the one set here (tests choose their worker count),
/// else the process-wide one; null runs every job on the main thread.
void SetAnimatorJobScheduler(JobScheduler* scheduler);
JobScheduler* GetAnimatorJobScheduler();

class AnimatorManager {
public:
    AnimatorManager();
    virtual ~AnimatorManager();
    AnimatorManager(const AnimatorManager&) = delete;
    AnimatorManager& operator=(const AnimatorManager&) = delete;

    /// The fixed-step list with the fixed delta time, when both are there.
    virtual void FixedUpdateFirstPass();
    virtual void FixedUpdateSecondPass();
    /// The frame list while time advances: a positive delta time, or a zero time scale with a
    /// running real clock (animators on unscaled time keep running while the game is paused).
    virtual void UpdateFirstPass();
    virtual void UpdateSecondPass();

    /// Lists an enabled animator with a controller on an active game object: in the fixed-step
    /// list for update mode 1, else in the frame list.
    void AddAnimator(Animator& animator);
    /// Takes the animator out of every list it is in; the last of a list moves into its place.
    void RemoveAnimator(Animator& animator);

    const dynamic_array<Animator*>& GetAnimators() const { return m_Animators; }
    const dynamic_array<Animator*>& GetFixedAnimators() const { return m_FixedAnimators; }

private:
    bool FrameTimeAdvances(float deltaTime, double realDelta) const;

    dynamic_array<Animator*> m_Animators;
    dynamic_array<Animator*> m_FixedAnimators;
};

/// Creates the instance and installs its passes in the loop.
void CreateAnimatorManager();
/// Takes the passes out of the loop, frees the lists and the instance.
void DestroyAnimatorManager();
/// Null before creation and after destruction.
AnimatorManager* GetAnimatorManager();
