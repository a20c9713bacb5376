// The Animation component's construction, destruction, state ownership and class registration.
#include "Runtime/Animation/Animation.h"

#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Objects/ClassRegistry.h"

Animation::Animation(MemoryLabel label)
    : Behaviour(label), m_AffectedTransforms(kMemAnimation), m_BoundCurves(label)
{
}

Animation::~Animation()
{
    for (AnimationState* state : m_AnimationStates)
        delete state;
    m_AnimationStates.clear();
    ReleaseBoundCurves();
}

void Animation::AppendState(AnimationState* state)
{
    m_AnimationStates.push_back(state);
    m_DirtyMask |= AnimationState::kDirtyStateOrder | state->GetDirtyMask();
    state->SetDirtyMask(0);
}

void Animation::DeleteStateAtIndex(int index)
{
    AnimationState* state = m_AnimationStates[size_t(index)];
    m_AnimationStates.erase(m_AnimationStates.begin() + index);
    // Queued clones borrow their source's curve array until the next rebuild.
    if (state->GetCurves() != nullptr && state->HasFlag(AnimationState::kOwnsCurves))
        for (AnimationState* other : m_AnimationStates)
            if (other->GetCurves() == state->GetCurves())
            {
                other->ReleaseCurves();
                m_DirtyMask |= AnimationState::kDirtyBoundCurves;
            }
    delete state;
    m_DirtyMask |= AnimationState::kDirtyStateOrder;
    m_ActiveStateCount = 0;
}

void RegisterClass_Animation()
{
    if (!Object::IsClassIDRegistered(Behaviour::kClassID))
        RegisterClass_Behaviour();
    Object::RegisterClass(Animation::kClassID, Behaviour::kClassID, "Animation", sizeof(Animation),
                          CreateObjectOfClass<Animation>, false);
}
