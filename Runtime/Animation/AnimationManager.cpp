// The animation manager, its host and the network state provider.
#include "Runtime/Animation/AnimationManager.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/IAnimationStateNetworkProvider.h"
#include "Runtime/Core/Memory/MemoryMacros.h"
#include "Runtime/Objects/TimeManagerInterface.h"

namespace {
AnimationHost s_Host;
AnimationManager* s_Manager = nullptr;

class AnimationStateNetworkProvider : public IAnimationStateNetworkProvider {
public:
    int GetStateCount(Animation& animation) override { return animation.GetStateCount(); }
    // Records pair with states by list position alone: record i belongs to state i after
    // BuildAnimationStates. The caller must keep count within GetStateCount, and both ends need
    // the same state order.
    void GetStates(Animation& animation, AnimationStateNetworkRecord* records, int count) override
    {
        animation.BuildAnimationStates();
        for (int i = 0; i < count; ++i)
        {
            const AnimationState& state = *animation.GetStates()[size_t(i)];
            records[i].enabled = state.IsEnabled() ? 1 : 0;
            records[i].weight = state.GetWeight();
            records[i].time = state.GetTime();
        }
    }
    void SetStates(Animation& animation, const AnimationStateNetworkRecord* records, int count) override
    {
        animation.BuildAnimationStates();
        for (int i = 0; i < count; ++i)
        {
            AnimationState& state = *animation.GetStates()[size_t(i)];
            state.SetEnabled(records[i].enabled != 0);
            // A record carries no stop-when-faded setting, so the state's own kStopWhenFaded flag
            // is passed back in with the new weight.
            state.SetWeightImmediate(records[i].weight, state.HasFlag(AnimationState::kStopWhenFaded));
            state.SetTime(records[i].time);
        }
    }
};
AnimationStateNetworkProvider* s_NetworkProvider = nullptr;

void UpdateAnimations()
{
    if (s_Manager != nullptr)
        s_Manager->Update();
}
}

// Copies the struct, so the caller's instance may go away. Set it before CreateAnimationManager,
// which reads the two install hooks just once; a host set later does not get the update installed.
void SetAnimationHost(const AnimationHost& host)
{
    s_Host = host;
}

const AnimationHost& GetAnimationHost()
{
    return s_Host;
}

AnimationManager::~AnimationManager()
{
    for (List<Animation>& list : m_Lists)
        list.Clear();
}

void AnimationManager::Register(Animation& animation, int list)
{
    m_Lists[list].PushBack(animation.GetManagerNode());
}

void AnimationManager::Update()
{
    const double time = GetObjectModelTime();
    // Without an inFixedStep hook each update counts as a frame update, and the fixed-step list is
    // not advanced.
    const bool fixedStep = s_Host.inFixedStep != nullptr && s_Host.inFixedStep();
    List<Animation>& list = m_Lists[fixedStep ? Animation::kFixedUpdateList : Animation::kFrameUpdateList];
    List<Animation> pending;
    pending.SpliceBack(list);
    while (ListNode<Animation>* node = pending.First())
    {
        // The node goes back to its list before its component runs, because UpdateAnimation may
        // unlink or destroy the component. Neither the node nor its owner is touched after the
        // call, and the loop fetches the first pending node afresh.
        list.PushBack(*node);
        node->GetOwner()->UpdateAnimation(time);
    }
}

AnimationManager* GetAnimationManager()
{
    return s_Manager;
}

void CreateAnimationManager()
{
    // A second call keeps the existing manager and installs nothing again.
    if (s_Manager != nullptr)
        return;
    s_Manager = ORVEL_NEW(AnimationManager, kMemAnimation)();
    s_NetworkProvider = ORVEL_NEW(AnimationStateNetworkProvider, kMemAnimation)();
    if (s_Host.installUpdate != nullptr)
        s_Host.installUpdate(UpdateAnimations);
    if (s_Host.publishNetworkProvider != nullptr)
        s_Host.publishNetworkProvider(s_NetworkProvider);
}

void DestroyAnimationManager()
{
    // The host's pointers are withdrawn before the objects are freed, so the loop slot and the
    // provider slot are not left pointing at deleted memory.
    if (s_Host.publishNetworkProvider != nullptr)
        s_Host.publishNetworkProvider(nullptr);
    if (s_Host.installUpdate != nullptr)
        s_Host.installUpdate(nullptr);
    ORVEL_DELETE(s_NetworkProvider, kMemAnimation);
    s_NetworkProvider = nullptr;
    ORVEL_DELETE(s_Manager, kMemAnimation);
    s_Manager = nullptr;
}
