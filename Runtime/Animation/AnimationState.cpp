// The state record: construction and destruction, queued clones, the bound-curve array, the link
// to the clip and the script wrapper.
#include "Runtime/Animation/AnimationState.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/NativeBackedClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingUtility.h"
#include "Runtime/Mono/ScriptingWrapper.h"
#include "Runtime/Objects/TimeManagerInterface.h"

AnimationState::AnimationState() : m_ClipNode(this)
{
}

AnimationState::~AnimationState()
{
    m_Clip = nullptr;
    // Ownership goes by kOwnsCurves, so an array borrowed from another state is left to that
    // state.
    ReleaseCurves();
    // The node is a member of the record, so it has to leave the clip's list first; otherwise
    // OnAnimationClipChanged would walk into a dead record.
    m_ClipNode.RemoveFromList();
    if (m_ScriptingHandle != 0)
    {
        // The wrapper may outlive the record: it then finds no native state.
        if (ScriptingObjectPtr wrapper = ScriptingGCHandleGetTarget(m_ScriptingHandle))
            SetNativeRecordOfScriptingObject(wrapper, nullptr);
        ScriptingGCHandleFree(m_ScriptingHandle);
        m_ScriptingHandle = 0;
    }
}

AnimationState* AnimationState::CreateQueuedClone(const AnimationState& source)
{
    AnimationState* clone = new AnimationState();
    // Init resets the layer and leaves the parent name and the curves alone, so those three are
    // filled in after it.
    clone->Init(source.m_Name + " - Queued Clone", source.m_Clip, GetObjectModelTime(), source.m_WrapMode, true);
    clone->m_ParentName = source.m_Name;
    clone->m_Layer = source.m_Layer;
    // Only the bare pointer is shared: the source's array has to stay alive for as long as the
    // clone reads it.
    clone->CopyCurvesFrom(source);
    // It animates the source's curves as they are bound now; nothing of its own to rebuild.
    clone->m_DirtyMask = 0;
    return clone;
}

void AnimationState::OnClipChanged(AnimationClip* clip)
{
    if (clip != nullptr)
    {
        m_ClipRange = clip->GetRange();
        SetFlag(kClipHasEvents, clip->HasEvents());
    }
    else
    {
        // The range copied earlier stays, so times still fold without a clip.
        m_Clip = nullptr;
        SetFlag(kClipHasEvents, false);
    }
    m_DirtyMask |= kDirtyBoundCurves;
}

void OnAnimationClipChanged(AnimationClip* clip, List<AnimationState>& states)
{
    // The states are visited before the list is emptied; clearing first would leave them pointing
    // at the dying clip.
    for (AnimationState* state : states)
        state->OnClipChanged(clip);
    if (clip == nullptr)
        states.Clear();
}

void AnimationState::AllocateCurves(int count)
{
    ReleaseCurves();
    m_Flags |= kOwnsCurves;
    // The trailing parentheses null the entries. A negative count gives an empty array, which is
    // owned and freed like a longer one.
    m_Curves = new const void*[size_t(count > 0 ? count : 0)]();
}

void AnimationState::ReleaseCurves()
{
    if (m_Flags & kOwnsCurves)
        delete[] m_Curves;
    m_Flags &= uint16_t(~kOwnsCurves);
    m_Curves = nullptr;
}

void AnimationState::CopyCurvesFrom(const AnimationState& source)
{
    // Comes first because it frees an owned array and clears kOwnsCurves, so the pointer taken
    // next is not deleted by this state.
    ReleaseCurves();
    m_Curves = source.m_Curves;
}

ScriptingObjectPtr AnimationState::GetScriptingWrapper()
{
    ScriptingManager* manager = FindScriptingManager();
    ScriptingClassPtr klass = manager != nullptr ? manager->GetCommonClasses().animationState : nullptr;
    if (klass == nullptr)
        return nullptr;
    return GetOrCreateHandleWrapper(m_ScriptingHandle, this, klass);
}
