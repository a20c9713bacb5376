// The Animation component: construction and destruction, its stored form, registration with the
// animation manager, the states built from the clip list, the clip list itself, culling by the
// visibility of the renderers below it, one frame of update, and the class hooks.
#include "Runtime/Animation/Animation.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Animation/AnimationScratch.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TimeManagerInterface.h"
#include "Runtime/Objects/TransferFunctions.h"
#include "Runtime/Objects/TransferUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformWalk.h"
#include "Runtime/Renderers/Renderer.h"
#include "Runtime/Serialization/NameAliases.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {
/// Meta flags of the clip references and of "m_PlayAutomatically".
const uint32_t kAnimationEditorFieldMetaFlags = 0x800;
/// After-load modes that play the default clip automatically: loaded, created from code, activated.
const int kPlayAutomaticallyModes = kDidLoadFromFileAwakeFromLoad | kInstantiateOrCreateFromCodeAwakeFromLoad |
                                    kActivateAwakeFromLoad;
/// Just above the blending threshold: the last pose of a state that faded out is applied once.
const float kFinalSampleWeight = 0.0001001f;

// Values other than 2 and 3 pass through unchanged, so an out-of-range 7 stays 7. AddToManager
// then treats it like any type other than kCullingAlwaysAnimate and asks for visibility.
int NormaliseCullingType(int type)
{
    return type == 2 || type == 3 ? Animation::kCullingBasedOnRenderers : type;
}

void ReportNotLegacy(AnimationClip& clip, Animation& animation)
{
    GameObject* gameObject = animation.GetGameObject();
    ReportLogMessage(FormatString("The AnimationClip '%s' used by the Animation component '%s' must be marked as Legacy.",
                                  clip.GetName(), gameObject != nullptr ? gameObject->GetName() : "")
                         .c_str(),
                     0, "", __LINE__, kLogModeScriptWarning, &clip);
}

// Adds at most one renderer for each transform visited; transforms without a game object or
// renderer are skipped. The caller registers the callbacks.
void CollectCullingRenderers(Transform& root, Animation::CullingRenderers& out)
{
    WalkTransformHierarchy(root, [&out](Transform& transform, int) {
        if (GameObject* gameObject = transform.GetGameObject())
            if (Renderer* renderer = gameObject->QueryComponent<Renderer>())
                out.push_back(renderer);
    });
}
}

Animation::Animation(MemoryLabel label)
    : Behaviour(label), m_AffectedTransforms(kMemAnimation), m_BoundCurves(label), m_ManagerNode(this)
{
}

Animation::~Animation()
{
    // The renderers hold this component as callback data, so they are detached before anything is
    // freed. The queue's entries are plain pointers into the states, which are deleted here once
    // through m_AnimationStates; clearing the queue frees no state.
    ClearCullingRenderers();
    for (AnimationState* state : m_AnimationStates)
        delete state;
    m_AnimationStates.clear();
    ReleaseBoundCurves();
    m_Queue.clear();
    m_ManagerNode.RemoveFromList();
}

template <class TransferFunction>
void Animation::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Animation, "m_Animation", kAnimationEditorFieldMetaFlags);
    transfer.Transfer(m_Animations, "m_Animations", kAnimationEditorFieldMetaFlags);
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically", kAnimationEditorFieldMetaFlags);
    transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
    // The bools before this leave the stream at an arbitrary byte, so the padding is part of the
    // stored layout and has to stay between them and the culling type.
    transfer.Align();
    transfer.Transfer(m_CullingType, "m_CullingType");
    if (transfer.IsReading())
        m_CullingType = NormaliseCullingType(m_CullingType);
}

IMPLEMENT_OBJECT_SERIALIZE(Animation)

void Animation::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // With no states yet, as on a first load, the renderers are not collected here;
    // BuildAnimationStates does it once states exist.
    ClearCullingRenderers();
    if (m_CullingType == kCullingBasedOnRenderers && !m_AnimationStates.empty())
        RebuildCullingRenderers();
    GameObject* gameObject = GetGameObject();
    if (m_PlayAutomatically && (mode & kPlayAutomaticallyModes) != 0 && gameObject != nullptr && gameObject->IsActive() &&
        IsPlayMode())
        PlayDefaultAnimation(kStopAll);
}

void Animation::Deactivate(int mode)
{
    if (mode != 1)
    {
        for (AnimationState* state : m_AnimationStates)
            state->Stop();
        // Queued clones are also in m_AnimationStates, so this forgets their turn without deleting
        // them.
        m_Queue.clear();
        if (!m_BoundCurves.empty())
            ReleaseBoundCurves();
    }
    Super::Deactivate(mode);
}

void Animation::AddToManager()
{
    // Leaving the list first makes each early return below mean "not registered".
    // SetVisible(false) relies on this to take a culled component out of the manager.
    m_ManagerNode.RemoveFromList();
    AnimationManager* manager = GetAnimationManager();
    if (manager == nullptr)
        return;
    GameObject* gameObject = GetGameObject();
    const bool active = gameObject != nullptr && gameObject->IsActive();
    if (IsPlayMode())
    {
        // For example, with culling type 1 and no visible renderer the component stays out, while
        // with type 0 the visibility flag is ignored. An empty state list also keeps it out, so
        // BuildAnimationStates calls here again after filling it.
        if (!GetEnabled() || (!m_Visible && m_CullingType != kCullingAlwaysAnimate) || !active ||
            m_AnimationStates.empty())
            return;
        manager->Register(*this, m_AnimatePhysics ? kFixedUpdateList : kFrameUpdateList);
    }
    else if (active)
    {
        // Outside play mode an active game object is enough: enabled state, visibility and states
        // are not asked for, and m_AnimatePhysics does not choose the list.
        manager->Register(*this, kFrameUpdateList);
    }
}

void Animation::RemoveFromManager()
{
    m_ManagerNode.RemoveFromList();
}

void Animation::SetAnimatePhysics(bool animatePhysics)
{
    m_AnimatePhysics = animatePhysics;
    if (m_ManagerNode.IsInList())
        if (AnimationManager* manager = GetAnimationManager())
            manager->Register(*this, animatePhysics ? kFixedUpdateList : kFrameUpdateList);
}

AnimationState* Animation::NewClipState(AnimationClip& clip, const EngineString& name, double time)
{
    AnimationState* state = new AnimationState();
    // The clip's own wrap mode wins; the component's mode applies only when the clip's is
    // kWrapDefault.
    state->Init(name, &clip, time, clip.GetWrapMode() != kWrapDefault ? clip.GetWrapMode() : m_WrapMode, false);
    return state;
}

void Animation::BuildAnimationStates()
{
    // Existing states make this a no-op, so a clip added later needs its own state, as AddClip
    // provides. If every entry is null or not legacy the list stays empty, and the next call goes
    // through the clips and reports them again.
    if (!m_AnimationStates.empty() || m_Animations.empty())
        return;
    m_AnimationStates.reserve(m_Animations.size());
    const double now = GetObjectModelTime();
    for (const PPtr<AnimationClip>& reference : m_Animations)
    {
        AnimationClip* clip = reference;
        if (clip == nullptr)
            continue;
        if (clip->GetAnimationType() != AnimationClip::kLegacy)
        {
            ReportNotLegacy(*clip, *this);
            continue;
        }
        AppendState(NewClipState(*clip, EngineString(clip->GetName()), now));
    }
    if (m_CullingType == kCullingBasedOnRenderers)
        RebuildCullingRenderers();
    m_DirtyMask |= AnimationState::kDirtyBoundCurves;
    AddToManager();
}

AnimationState* Animation::GetState(const char* name)
{
    BuildAnimationStates();
    // A state marked for deletion is gone for every caller; the update only frees it later.
    for (AnimationState* state : m_AnimationStates)
        if (!state->HasFlag(AnimationState::kMarkedForDeletion) && state->GetName() == name)
            return state;
    return nullptr;
}

int Animation::GetStateCount()
{
    // The count includes states marked for deletion, which GetState skips, so the two can disagree
    // while an update runs.
    BuildAnimationStates();
    return int(m_AnimationStates.size());
}

AnimationState* Animation::GetStateAtIndex(int index)
{
    // The index is not checked: the caller must keep it from 0 to GetStateCount() - 1. Sorting or
    // deletion can put another state at the same index.
    BuildAnimationStates();
    return m_AnimationStates[size_t(index)];
}

int Animation::FindState(const AnimationState* state) const
{
    // Compares addresses without reading through the pointer, so it can also answer for a state
    // that may already have been deleted.
    auto found = std::find(m_AnimationStates.begin(), m_AnimationStates.end(), state);
    return found != m_AnimationStates.end() ? int(found - m_AnimationStates.begin()) : -1;
}

void Animation::AppendState(AnimationState* state)
{
    m_AnimationStates.push_back(state);
    // The state's dirty bits move to the component and are cleared on the state, so the same
    // change is not counted again by the next update.
    m_DirtyMask |= AnimationState::kDirtyStateOrder | state->GetDirtyMask();
    state->SetDirtyMask(0);
}

void Animation::DropQueueEntriesOf(const AnimationState* state)
{
    m_Queue.erase(std::remove_if(m_Queue.begin(), m_Queue.end(),
                                 [state](const QueuedAnimation& entry) { return entry.state == state; }),
                  m_Queue.end());
}

void Animation::DeleteStateAtIndex(int index)
{
    AnimationState* state = m_AnimationStates[size_t(index)];
    // The queue goes first on both paths. A handler may mark a state the walk has already passed;
    // that state lives until a later update, and a remaining entry could let the queue start it
    // meanwhile.
    DropQueueEntriesOf(state);
    if (m_UpdateDepth > 0)
    {
        // The update walks the states and may be inside this one's handlers: it deletes it.
        state->SetEnabled(false);
        state->SetFlag(AnimationState::kMarkedForDeletion, true);
        return;
    }
    EraseState(index);
}

void Animation::EraseState(int index)
{
    AnimationState* state = m_AnimationStates[size_t(index)];
    DropQueueEntriesOf(state);
    m_AnimationStates.erase(m_AnimationStates.begin() + index);
    // Queued clones borrow their source's curve array until the next rebuild.
    if (state->GetCurves() != nullptr && state->HasFlag(AnimationState::kOwnsCurves))
        for (AnimationState* other : m_AnimationStates)
            if (other->GetCurves() == state->GetCurves())
            {
                // If the owner of the array goes, a clone pointing at the same array would be left
                // with freed memory. Releasing it here and marking the bound curves dirty makes
                // the next blend rebuild it.
                other->ReleaseCurves();
                m_DirtyMask |= AnimationState::kDirtyBoundCurves;
            }
    delete state;
    m_DirtyMask |= AnimationState::kDirtyStateOrder;
    // m_ActiveStates holds plain pointers and may include the deleted state, so the selection is
    // emptied until the next blend fills it again.
    m_ActiveStateCount = 0;
}

void Animation::AddClip(AnimationClip& source, const char* newName, int firstFrame, int lastFrame, bool addLoopFrame)
{
    if (source.GetAnimationType() != AnimationClip::kLegacy)
    {
        ReportNotLegacy(source, *this);
        return;
    }
    AnimationClip* clip = &source;
    // INT_MIN and INT_MAX together stand for the whole clip. Only a whole clip added under its own
    // name is listed directly; a new name, a frame range or a loop frame makes a copy, leaving the
    // source untouched.
    const bool wholeClip = firstFrame == INT_MIN && lastFrame == INT_MAX && !addLoopFrame;
    if (!wholeClip || std::strcmp(newName, source.GetName()) != 0)
    {
        clip = static_cast<AnimationClip*>(
            Object::Produce(AnimationClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        CopySerialized(source, *clip);
        clip->SetName(newName);
        if (!wholeClip)
        {
            // CopySerialized brought over all the curves, so they are cleared before the chosen
            // range is copied in; the other settings of the source remain.
            clip->ClearCurves();
            const float rate = source.GetSampleRate();
            // Frames become seconds by dividing by the sample rate: at 60 frames a second, frames
            // 30 to 90 give 0.5 to 1.5.
            AnimationClip::CopyCurvesInRange(source, *clip, float(firstFrame) / rate, float(lastFrame) / rate, addLoopFrame);
            clip->NotifyModified(true);
        }
    }
    // Null references are skipped, and only the first entry of that name is replaced.
    auto named = std::find_if(m_Animations.begin(), m_Animations.end(), [&](const PPtr<AnimationClip>& entry) {
        AnimationClip* existing = entry;
        return existing != nullptr && std::strcmp(existing->GetName(), newName) == 0;
    });
    if (named != m_Animations.end())
        *named = PPtr<AnimationClip>(clip);
    else
        m_Animations.push_back(PPtr<AnimationClip>(clip));
    // The new clip is already in the list, so building the states covers it; going on to append
    // one as well would give it two.
    if (m_AnimationStates.empty())
    {
        BuildAnimationStates();
        return;
    }
    m_DirtyMask |= AnimationState::kDirtyBoundCurves;
    // A marked state is passed over because it is already on its way out. During an update the old
    // state is only marked, so it and its replacement share the list for a while, and GetState
    // returns the new one.
    for (size_t i = 0; i < m_AnimationStates.size(); ++i)
        if (!m_AnimationStates[i]->HasFlag(AnimationState::kMarkedForDeletion) && m_AnimationStates[i]->GetName() == newName)
        {
            DeleteStateAtIndex(int(i));
            break;
        }
    AppendState(NewClipState(*clip, EngineString(newName), GetObjectModelTime()));
}

void Animation::RemoveClip(AnimationClip& clip)
{
    bool removed = false;
    // Walking backwards keeps the indices still to be visited valid after an erase. Instance IDs
    // are compared, so the references need not be resolved.
    for (size_t i = m_Animations.size(); i-- > 0;)
        if (m_Animations[i].GetInstanceID() == clip.GetInstanceID())
        {
            m_Animations.erase(m_Animations.begin() + std::ptrdiff_t(i));
            removed = true;
        }
    if (!removed)
        return;
    // States are matched by clip, not name, so queued clones playing the clip go too. A clip
    // missing from the list returned above, leaving its states alone.
    for (size_t i = m_AnimationStates.size(); i-- > 0;)
        if (m_AnimationStates[i]->GetClip() == &clip)
            DeleteStateAtIndex(int(i));
    m_DirtyMask |= AnimationState::kDirtyBoundCurves;
}

void Animation::RemoveClip(const char* name)
{
    bool removed = false;
    for (size_t i = m_Animations.size(); i-- > 0;)
    {
        AnimationClip* clip = m_Animations[i];
        if (clip != nullptr && std::strcmp(clip->GetName(), name) == 0)
        {
            m_Animations.erase(m_Animations.begin() + std::ptrdiff_t(i));
            removed = true;
        }
    }
    if (!removed)
        return;
    // Here the state's own name decides, whatever clip it plays. A state of that name survives
    // when no listed clip has the name, because of the return above.
    for (size_t i = m_AnimationStates.size(); i-- > 0;)
        if (m_AnimationStates[i]->GetName() == name)
            DeleteStateAtIndex(int(i));
    m_DirtyMask |= AnimationState::kDirtyBoundCurves;
}

void Animation::SetWrapMode(int mode)
{
    m_WrapMode = mode;
    // This overrides even a mode taken from the clip itself, whereas states created afterwards
    // prefer the clip's mode again, through NewClipState.
    for (AnimationState* state : m_AnimationStates)
        state->SetWrapMode(mode);
}

bool Animation::AnyCullingRendererVisible() const
{
    // An empty list gives false, so a component that follows its renderers but has none below it
    // counts as not visible.
    for (const Renderer* renderer : m_CullingRenderers)
        if (renderer->IsVisible())
            return true;
    return false;
}

void Animation::ClearCullingRenderers()
{
    // Removal needs the same function and user data pair that RebuildCullingRenderers registered.
    // m_Visible keeps its last value.
    for (Renderer* renderer : m_CullingRenderers)
        renderer->RemoveEventCallback(CullingRendererEvent, this);
    m_CullingRenderers.clear();
}

void Animation::RebuildCullingRenderers()
{
    // Old callbacks are removed first so that a renderer found again is not registered twice.
    ClearCullingRenderers();
    GameObject* gameObject = GetGameObject();
    if (Transform* root = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr)
        CollectCullingRenderers(*root, m_CullingRenderers);
    for (Renderer* renderer : m_CullingRenderers)
        renderer->AddEventCallback(CullingRendererEvent, this);
    // Events tell only of later changes, so the present visibility is read once here. In play mode
    // this can register the component and run an update straight away.
    SetVisible(AnyCullingRendererVisible());
}

void Animation::CullingRendererEvent(void* userData, Object* object, int eventCode)
{
    Animation& animation = *static_cast<Animation*>(userData);
    switch (eventCode)
    {
    case kRendererEventBecameVisible: animation.SetVisible(true); break;
    // One visible renderer is enough to become visible, but one leaving proves nothing about the
    // others: with two in view, the remaining one keeps the component animating. So the whole list
    // is asked.
    case kRendererEventLeftScene: animation.SetVisible(animation.AnyCullingRendererVisible()); break;
    case kObjectWillBeDeletedEvent:
    {
        Animation::CullingRenderers& renderers = animation.m_CullingRenderers;
        // The dying renderer must leave the list before the visibility check below reads through
        // the pointers. The last entry takes its place, as the order of the list does not matter.
        auto found = std::find(renderers.begin(), renderers.end(), object);
        if (found != renderers.end())
        {
            *found = renderers.back();
            renderers.pop_back();
        }
        animation.SetVisible(animation.AnyCullingRendererVisible());
        break;
    }
    default: break;
    }
}

void Animation::SetVisible(bool visible)
{
    m_Visible = visible;
    if (!IsPlayMode())
        return;
    // Read before AddToManager, which unlinks and links again. Only a change from unregistered to
    // registered triggers the immediate update, so repeated visible events do not advance the
    // animation an extra time.
    const bool wasRegistered = m_ManagerNode.IsInList();
    AddToManager();
    if (m_ManagerNode.IsInList() && !wasRegistered)
        UpdateAnimation(GetObjectModelTime());
}

void Animation::SetCullingType(int type)
{
    // The old type's arrangement is undone first: registration for type 0, callbacks for type 1.
    // Going from 0 to 1 therefore leaves the manager until RebuildCullingRenderers finds a visible
    // renderer.
    if (m_CullingType == kCullingAlwaysAnimate)
        RemoveFromManager();
    else if (m_CullingType == kCullingBasedOnRenderers)
        ClearCullingRenderers();
    m_CullingType = NormaliseCullingType(type);
    if (m_CullingType != kCullingAlwaysAnimate)
    {
        // This tests the raw argument; 1 to 3 are exactly the values that normalise to 1. Without
        // states the renderers are collected later, by BuildAnimationStates.
        if (type >= 1 && type <= 3 && !m_AnimationStates.empty())
            RebuildCullingRenderers();
    }
    else if (!m_ManagerNode.IsInList())
    {
        AddToManager();
    }
}

void Animation::UpdateAnimation(double time)
{
    for (int layer : m_SyncedLayers)
        SyncLayerStates(layer);
    // Handlers may add states while the walk runs; only the states of its start can be remembered.
    const size_t capacity = m_AnimationStates.size();
    AnimationScratch<AnimationState*> stopped{capacity};
    size_t stoppedCount = 0;
    bool needsSampling = false;
    ++m_UpdateDepth;
    // An index is used and the size read again on each pass because handlers may append states and
    // move the array. States added that way are advanced in this same walk.
    for (size_t i = 0; i < m_AnimationStates.size();)
    {
        AnimationState* state = m_AnimationStates[i];
        // The order of the tests matters: AdvanceClock runs handlers, so the deletion mark is read
        // after it. The capacity test comes last, so states beyond the remembered number still
        // have their clocks advanced.
        if (state->IsEnabled() && state->AdvanceClock(time, *this) &&
            !state->HasFlag(AnimationState::kMarkedForDeletion) && stoppedCount < capacity)
            stopped[stoppedCount++] = state;
        if (state->GetClip() != nullptr && state->IsEnabled() && state->GetWeight() > kMinimumBlendWeight)
            needsSampling = true;
        m_DirtyMask |= state->GetDirtyMask();
        state->SetDirtyMask(0);
        // A walk inside another one (an update from a handler) leaves the deletions to the outer one.
        if (state->HasFlag(AnimationState::kMarkedForDeletion) && m_UpdateDepth == 1)
        {
            EraseState(int(i));
            continue;
        }
        ++i;
    }
    --m_UpdateDepth;
    // The queue runs after the walk, with the depth lowered again, and whether or not sampling is
    // already needed; a clone it starts must be blended in this frame.
    needsSampling |= ProcessQueue();
    if (stoppedCount == 0)
    {
        if (needsSampling)
            SampleAndBlend();
        return;
    }
    // The last pose of each state that faded out, once, at the time it stopped.
    for (size_t k = 0; k < stoppedCount; ++k)
    {
        // The stopped state is briefly enabled at its stop time with a weight just large enough to
        // be blended. A state at weight 0.5 has 0.5 saved, is sampled at 0.0001001 and gets 0.5
        // back below.
        AnimationState& state = *stopped[k];
        state.SwapWrappedTimeAndTimeAtStop();
        state.SetWeightAtStop(state.GetWeight());
        state.SetWeightImmediate(kFinalSampleWeight, false);
        state.SetFlag(AnimationState::kEnabled, true);
    }
    SampleAndBlend();
    // Undoes the temporary time, weight and enabled flag in full; a state left enabled here would
    // be advanced again by the next update.
    for (size_t k = 0; k < stoppedCount; ++k)
    {
        AnimationState& state = *stopped[k];
        state.SwapWrappedTimeAndTimeAtStop();
        state.SetWeightImmediate(state.GetWeightAtStop(), false);
        state.SetFlag(AnimationState::kEnabled, false);
    }
}

void RegisterClass_Animation()
{
    // The base class has to be known before a class naming it as parent is registered, and it may
    // already have been registered through another class.
    if (!Object::IsClassIDRegistered(Behaviour::kClassID))
        RegisterClass_Behaviour();
    Object::RegisterClass(Animation::kClassID, Behaviour::kClassID, "Animation", sizeof(Animation),
                          CreateObjectOfClass<Animation>, false);
}

namespace {
void InitializeClass_Animation()
{
    SetAnimationClipChangedCallback(OnAnimationClipChanged);
    CreateAnimationManager();
    // Data that stores the setting as "m_PlayFixedFrameRate" is matched to the "m_AnimatePhysics"
    // field that Transfer reads.
    RegisterFieldNameAlias("Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics");
    RegisterFieldNameAlias("Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible");
}

void CleanupClass_Animation()
{
    // The callback is removed before the manager is destroyed, so no clip change is reported
    // through it once the manager is gone.
    SetAnimationClipChangedCallback(nullptr);
    DestroyAnimationManager();
}
}

void AddClassHook_Animation()
{
    AddClassRegistrationHook(Animation::kClassID, RegisterClass_Animation, InitializeClass_Animation, nullptr,
                             CleanupClass_Animation);
}
