// The animation manager: the registered Animation components in two lists, one advanced in the
// frame update and one in the fixed step, by the one update the player loop calls in both. The
// player reaches the module through its host: the loop slot, the fixed-step flag and the network
// provider's module slot. Main thread only.
#pragma once

#include "Runtime/Core/Containers/LinkedList.h"

class Animation;
class IAnimationStateNetworkProvider;

/// What the animation module needs of the player; empty members do nothing.
struct AnimationHost {
    /// Puts the update into the loop's animation slot (null takes it out).
    void (*installUpdate)(void (*update)()) = nullptr;
    /// Whether the time manager runs a fixed step now.
    bool (*inFixedStep)() = nullptr;
    /// Publishes the network state provider (null withdraws it).
    void (*publishNetworkProvider)(IAnimationStateNetworkProvider* provider) = nullptr;
};
void SetAnimationHost(const AnimationHost& host);
const AnimationHost& GetAnimationHost();

class AnimationManager {
public:
    AnimationManager() = default;
    /// Unlinks every node.
    ~AnimationManager();
    AnimationManager(const AnimationManager&) = delete;
    AnimationManager& operator=(const AnimationManager&) = delete;

    /// Appends the component to the list (0 frame, 1 fixed step).
    void Register(Animation& animation, int list);
    /// Advances every component of the list the time manager's step selects, at its current
    /// time. The list is set aside first, so components may register, unregister or be destroyed
    /// while it runs; those registered meanwhile wait for the next update.
    void Update();
    const List<Animation>& GetList(int list) const { return m_Lists[list]; }

private:
    List<Animation> m_Lists[2];
};

/// The process-wide manager, null outside the class's initialisation and clean-up.
AnimationManager* GetAnimationManager();
/// Creates the manager, installs its update in the loop and publishes the network provider.
void CreateAnimationManager();
/// Withdraws the provider and the loop hook, empties the lists and frees the manager.
void DestroyAnimationManager();
