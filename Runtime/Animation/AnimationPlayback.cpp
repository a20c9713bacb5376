// Playback control of an Animation: play and cross-fade with a play mode that decides which other
// states fade out, blending towards a weight, the queue of clones that start when the states
// before them end, stop, rewind, sampling without advancing time, the is-playing queries and the
// synced layers.
#include "Runtime/Animation/Animation.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/FormatString.h"

#include <algorithm>
#include <limits>

namespace {
/// Fades this short or shorter switch the weights at once.
const float kShortestPlaybackFade = 0.001f;
}

void Animation::ReportNotAttached(const AnimationState& state)
{
    ReportLogMessage(FormatString("The animation state %s could not be played because it is not attached to the animation "
                                  "component!\nYou have to provide an animation state that is attached to the same "
                                  "animation component.",
                                  state.GetName().c_str())
                         .c_str(),
                     0, "", __LINE__, kLogModeError, this);
}

// Looks a state up by name and logs an error when there is none. Callers must still check for
// null, since nothing is thrown.
AnimationState* Animation::FindStateForPlay(const char* name)
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
        ReportLogMessage(FormatString("The animation state %s could not be played because it couldn't be found!\nPlease "
                                      "attach an animation clip with the name '%s' or call this function only for "
                                      "existing animations.",
                                      name, name)
                             .c_str(),
                         0, "", __LINE__, kLogModeError, this);
    return state;
}

// The shared core of playing and cross-fading. One walk over the states raises the played one to
// weight 1 and takes the others in scope to 0. The scope is every layer with kStopAll, otherwise
// the played state's layer: playing a state of layer 2 then leaves layer 0 alone. No time is set
// here, so a caller that wants the clip from its start must rewind it.
void Animation::CrossFadeState(AnimationState& played, float fadeLength, int playMode, bool clearQueue)
{
    const bool allLayers = (playMode & kStopAll) != 0;
    const int layer = played.GetLayer();
    bool attached = false;
    for (AnimationState* state : m_AnimationStates)
    {
        if (!allLayers && state->GetLayer() != layer)
            continue;
        if (state == &played)
        {
            // Stays false when the walk does not meet the played state. That state is then neither
            // enabled nor given a weight, and is reported at the end.
            attached = true;
            state->SetEnabled(true);
            // The comparison is strict, so a fade of exactly 0.001 switches at once, as does the 0
            // that Play passes.
            if (fadeLength > kShortestPlaybackFade)
                state->FadeTo(1.0f, fadeLength, false);
            else
                state->SetWeightImmediate(1.0f, false);
            state->SetFadeOutLength(fadeLength);
        }
        else if (fadeLength > kShortestPlaybackFade)
        {
            state->FadeTo(0.0f, fadeLength, true);
        }
        else
        {
            state->Stop();
            state->SetWeightImmediate(0.0f, false);
        }
    }
    // A direct play also cancels the waiting clones of its scope, which would otherwise start
    // later and fade it out. ProcessQueue passes false, because the entries behind the one it
    // starts must go on waiting.
    if (clearQueue)
    {
        for (size_t i = 0; i < m_Queue.size();)
        {
            AnimationState* clone = m_Queue[i].state;
            if (!allLayers && clone->GetLayer() != layer)
            {
                ++i;
                continue;
            }
            // The entry leaves the queue before its clone is marked, so the queue holds no clone
            // due for deletion. The clone is only flagged here and stays in m_AnimationStates. The
            // index is not advanced, since the next entry has moved into this place.
            m_Queue.erase(m_Queue.begin() + std::ptrdiff_t(i));
            clone->Stop();
            clone->SetFlag(AnimationState::kMarkedForDeletion | AnimationState::kAutoCleanup, true);
        }
    }
    if (!attached)
        ReportNotAttached(played);
}

void Animation::CrossFade(const char* name, float fadeLength, int playMode)
{
    if (AnimationState* state = FindStateForPlay(name))
        CrossFadeState(*state, fadeLength, playMode, true);
}

// A name that matches no state answers false (with the not-found message): a play that started
// nothing is not reported as one that did.
bool Animation::Play(const char* name, int playMode)
{
    // kPlayQueued is handled before any other mode: it queues a clone that waits for its own
    // layer, and the answer says whether a clone was made, not whether it has started.
    if (playMode == kPlayQueued)
        return CrossFadeQueued(name, 0.0f, kCompleteOthers, kStopSameLayer) != nullptr;
    AnimationState* state = FindStateForPlay(name);
    if (state == nullptr)
        return false;
    CrossFadeState(*state, 0.0f, playMode, true);
    return true;
}

void Animation::PlayState(AnimationState& state, int playMode)
{
    if (playMode == kPlayQueued)
        QueueCrossFadeState(state, 0.0f, kCompleteOthers, kStopSameLayer);
    else
        CrossFadeState(state, 0.0f, playMode, true);
}

// Finds the state by its clip rather than by name, so a default clip attached under another name
// is still found. False means that no default clip is set or that no usable state has it.
bool Animation::PlayDefaultAnimation(int playMode)
{
    AnimationClip* clip = m_Animation;
    if (clip == nullptr)
        return false;
    BuildAnimationStates();
    for (AnimationState* state : m_AnimationStates)
        if (state->GetClip() == clip && !state->HasFlag(AnimationState::kMarkedForDeletion))
        {
            // The walk must end here: in queued mode PlayState appends a clone to the very list
            // being iterated.
            PlayState(*state, playMode);
            return true;
        }
    ReportLogMessage("Default clip could not be found in attached animations list.", 0, "", __LINE__, kLogModeLog, this);
    return false;
}

// Unlike CrossFadeState, this leaves the other states and the queue as they are, so several states
// can be blended side by side. The target may be any weight, and the state is enabled even when it
// is 0.
void Animation::BlendState(AnimationState& state, float targetWeight, float fadeLength)
{
    if (FindState(&state) < 0)
    {
        ReportNotAttached(state);
        return;
    }
    state.SetEnabled(true);
    state.FadeTo(targetWeight, fadeLength, false);
    state.SetFadeOutLength(fadeLength);
}

void Animation::Blend(const char* name, float targetWeight, float fadeLength)
{
    if (AnimationState* state = FindStateForPlay(name))
        BlendState(*state, targetWeight, fadeLength);
}

// Plays a clone rather than the state itself, so the same clip can be queued while the original is
// still playing. Returns the clone, or null when the state does not belong to this component.
AnimationState* Animation::QueueCrossFadeState(AnimationState& state, float fadeLength, int queueMode, int playMode)
{
    BuildAnimationStates();
    if (FindState(&state) < 0)
    {
        ReportNotAttached(state);
        return nullptr;
    }
    AnimationState* clone = AnimationState::CreateQueuedClone(state);
    // The clone must be in the state list before CrossFadeState runs, which looks for the played
    // state there and would otherwise report it as not attached.
    AppendState(clone);
    clone->SetFlag(AnimationState::kAutoCleanup, true);
    if (queueMode != kCompleteOthers)
    {
        // This clone was never put in m_Queue, so clearing the queue drops earlier waiting clones
        // of the scope but not this one.
        CrossFadeState(*clone, fadeLength, playMode, true);
    }
    else
    {
        QueuedAnimation entry;
        entry.playMode = playMode;
        entry.fadeLength = fadeLength;
        entry.state = clone;
        m_Queue.push_back(entry);
    }
    return clone;
}

AnimationState* Animation::CrossFadeQueued(const char* name, float fadeLength, int queueMode, int playMode)
{
    AnimationState* state = FindStateForPlay(name);
    return state != nullptr ? QueueCrossFadeState(*state, fadeLength, queueMode, playMode) : nullptr;
}

AnimationState* Animation::PlayQueued(const char* name, int queueMode, int playMode)
{
    return CrossFadeQueued(name, 0.0f, queueMode, playMode);
}

// Starts each queued clone once the enabled states of its scope have no more than its fade length
// left, so that the fade overlaps their end. With a fade of 0.3, a state at 1.8 of a range ending
// at 2 has 0.2 left and the clone starts; at 1.5 it has 0.5 left and the clone waits. True when at
// least one clone started.
bool Animation::ProcessQueue()
{
    // How long the enabled states of a scope still play: +infinity when one of them never ends.
    auto remainingTime = [this](bool allLayers, int layer) {
        // Starting from 0 keeps the result from going negative, and a scope with nothing enabled
        // gives 0, which lets even an entry with a fade of 0 start at once.
        float remaining = 0.0f;
        for (const AnimationState* state : m_AnimationStates)
        {
            if (!state->IsEnabled() || (!allLayers && state->GetLayer() != layer))
                continue;
            // Infinity exceeds any finite fade length, so an entry behind a looping state waits
            // until that state is stopped or disabled.
            if (!WrapModeEndsByItself(state->GetWrapMode()))
                return std::numeric_limits<float>::infinity();
            remaining = std::max(remaining, state->GetClipRange().second - state->GetTime());
        }
        return remaining;
    };
    // A negative value means not computed yet, which is unambiguous because remainingTime returns
    // 0 or more. The layer value is also recomputed when an entry belongs to another layer than
    // the last one.
    float allRemaining = -1.0f;
    float layerRemaining = -1.0f;
    int computedLayer = 0;
    bool started = false;
    for (size_t i = 0; i < m_Queue.size();)
    {
        const QueuedAnimation entry = m_Queue[i];
        float remaining;
        if (entry.playMode == kStopAll)
        {
            if (allRemaining < 0.0f)
                allRemaining = remainingTime(true, 0);
            remaining = allRemaining;
        }
        else
        {
            const int layer = entry.state->GetLayer();
            if (layerRemaining < 0.0f || layer != computedLayer)
            {
                layerRemaining = remainingTime(false, layer);
                computedLayer = layer;
            }
            remaining = layerRemaining;
        }
        if (remaining <= entry.fadeLength)
        {
            CrossFadeState(*entry.state, entry.fadeLength, entry.playMode, false);
            m_Queue.erase(m_Queue.begin() + std::ptrdiff_t(i));
            started = true;
            // The clone just started is now enabled and counts itself, so both cached values are
            // stale. Of two entries with a fade of 0.3, the second must see the first clone's 2
            // seconds left and wait, instead of starting in the same pass.
            allRemaining = -1.0f;
            layerRemaining = -1.0f;
            continue;
        }
        ++i;
    }
    return started;
}

void Animation::Stop()
{
    for (AnimationState* state : m_AnimationStates)
        state->Stop();
    // Clones that never started would otherwise stay for good: they are deleted.
    Queue queue;
    // Swapping empties m_Queue before any clone is deleted, so the member never refers to a
    // deleted state.
    queue.swap(m_Queue);
    for (const QueuedAnimation& entry : queue)
    {
        const int index = FindState(entry.state);
        if (index >= 0)
            DeleteStateAtIndex(index);
    }
}

// Stops the state of this name and also the queued clones made from it, which are matched by their
// parent's name.
void Animation::Stop(const char* name)
{
    for (AnimationState* state : m_AnimationStates)
        if (state->GetName() == name || (state->HasFlag(AnimationState::kQueuedClone) && state->GetParentName() == name))
            state->Stop();
    // As in Stop(): the clones taken off the queue would never start, so they are deleted rather
    // than left among the states for good.
    std::vector<AnimationState*> unstarted;
    for (size_t i = 0; i < m_Queue.size();)
    {
        if (m_Queue[i].state->GetParentName() == name)
        {
            unstarted.push_back(m_Queue[i].state);
            m_Queue.erase(m_Queue.begin() + std::ptrdiff_t(i));
            continue;
        }
        ++i;
    }
    // Deletion comes after both walks because it changes the state list, and each index is looked
    // up afresh because earlier deletions shift the positions.
    for (AnimationState* clone : unstarted)
    {
        const int index = FindState(clone);
        if (index >= 0)
            DeleteStateAtIndex(index);
    }
}

void Animation::Rewind()
{
    for (AnimationState* state : m_AnimationStates)
        state->SetTime(0.0f);
}

// Rewinds the first match only, and passes over a state marked for deletion so that it cannot
// stand in for a live one of the same name.
void Animation::Rewind(const char* name)
{
    for (AnimationState* state : m_AnimationStates)
        if (!state->HasFlag(AnimationState::kMarkedForDeletion) && state->GetName() == name)
        {
            state->SetTime(0.0f);
            return;
        }
}

void Animation::Sample()
{
    bool needsSampling = false;
    for (AnimationState* state : m_AnimationStates)
    {
        // The states' dirty bits are collected and cleared even when nothing is sampled. They stay
        // in m_DirtyMask, so the rebuild or sort they ask for still happens at the next real
        // sampling.
        m_DirtyMask |= state->GetDirtyMask();
        state->SetDirtyMask(0);
        needsSampling |= state->GetClip() != nullptr && state->IsEnabled() && state->GetWeight() > kMinimumBlendWeight;
    }
    if (needsSampling)
        SampleAndBlend();
}

// Enabled is all that counts: a state at weight 0, or one still fading out, is playing too.
bool Animation::IsPlaying() const
{
    for (const AnimationState* state : m_AnimationStates)
        if (state->IsEnabled())
            return true;
    return false;
}

bool Animation::IsPlaying(const char* name)
{
    AnimationState* named = GetState(name);
    if (named != nullptr && named->IsEnabled())
        return true;
    // The original may have ended, or be gone, while a clone made from it plays on, so the enabled
    // clones are asked under their parent's name.
    for (const AnimationState* state : m_AnimationStates)
        if (state->HasFlag(AnimationState::kQueuedClone) && state->IsEnabled() && state->GetParentName() == name)
            return true;
    return false;
}

// Only records the layer; the states are brought into step by SyncLayerStates.
void Animation::SyncLayer(int layer)
{
    m_SyncedLayers.insert(layer);
}

// Brings the layer's enabled states to one common phase, the weighted mean of their normalised
// times and speeds. Take lengths 1 and 2, both at time 0.5 and speed 1, with weights 0.75 and
// 0.25. The mean time is 0.75 * 0.5 + 0.25 * 0.25 = 0.4375, giving times 0.4375 and 0.875. The
// mean speed is 0.75 * 1 + 0.25 * 0.5 = 0.875, giving speeds 0.875 and 1.75.
void Animation::SyncLayerStates(int layer)
{
    double weights = 0.0;
    double normalisedTime = 0.0;
    double normalisedSpeed = 0.0;
    // A clip without length has no normalised time; such states are left alone.
    auto takesPart = [layer](const AnimationState& state) {
        return state.IsEnabled() && state.GetLayer() == layer && state.GetLength() > 0.0f;
    };
    for (const AnimationState* state : m_AnimationStates)
    {
        if (!takesPart(*state))
            continue;
        const double weight = std::max(0.0f, state->GetWeight());
        const double length = state->GetLength();
        weights += weight;
        normalisedTime += weight * (state->GetPreciseTime() / length);
        normalisedSpeed += weight * (state->GetSpeed() / length);
    }
    // Guards the divisions below: with next to no weight in the layer there is no meaningful mean,
    // and the states keep their own times.
    if (!(weights > kMinimumBlendWeight))
        return;
    normalisedTime /= weights;
    normalisedSpeed /= weights;
    // Writing waits for a second pass, so that the means are taken from times not yet changed.
    for (AnimationState* state : m_AnimationStates)
        if (takesPart(*state))
        {
            const float length = state->GetLength();
            state->SetSyncedSpeed(float(length * normalisedSpeed));
            state->SetTime(float(length * normalisedTime));
        }
}
