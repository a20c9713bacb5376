// Channel-group calls under the system lock.
#include "Platform/FMOD/ChannelGroup.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/FMOD/System.h"

namespace FMOD {
// Keeps the mixing tree linked in both directions: a group knows its parent and the parent lists
// the group, so addGroup and Detach change both sides together. The DSP chain pairs with each
// DSP's owner pointer in the same way. The public calls first take the system mutex; it is
// recursive, so a thread that already holds it can call in again without deadlock. Arguments are
// checked before anything changes, so a refused call leaves the tree as it was.
#define GROUP_CALL() std::lock_guard<std::recursive_mutex> groupLock(m_System->m_Mutex)

ChannelGroup::ChannelGroup(System* system, const char* name, bool master) : m_System(system), m_Name(name), m_Master(master) {}

// Relies on the caller to hold the system lock. Children and DSPs stay attached, so a subtree
// moves as a whole.
void ChannelGroup::Detach()
{
    if (m_Parent == nullptr)
        return;
    std::vector<ChannelGroup*>& siblings = m_Parent->m_Children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_Parent = nullptr;
}

FMOD_RESULT ChannelGroup::release()
{
    System* system = m_System;
    std::lock_guard<std::recursive_mutex> lock(system->m_Mutex);
    if (m_Master)
        return FMOD_ERR_BADCOMMAND;
    system->DestroyGroup(this);
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::addGroup(ChannelGroup* group)
{
    GROUP_CALL();
    if (group == nullptr || group == this || group->m_Master || group->m_System != m_System)
        return FMOD_ERR_INVALID_PARAM;
    // Walks from this group up to the root. With A above B above C, C.addGroup(A) visits C, B,
    // then A and refuses.
    for (ChannelGroup* ancestor = this; ancestor != nullptr; ancestor = ancestor->m_Parent)
    {
        if (ancestor == group)
            return FMOD_ERR_INVALID_PARAM;  // would make a cycle
    }
    // Must run before m_Parent is overwritten, since Detach finds the old sibling list through it.
    // A group already under this one is taken out and appended again, so it moves to the last
    // index.
    group->Detach();
    group->m_Parent = this;
    m_Children.push_back(group);
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::addDSP(DSP* dsp)
{
    GROUP_CALL();
    if (dsp == nullptr || dsp->m_System != m_System)
        return FMOD_ERR_INVALID_PARAM;
    if (dsp->m_Owner != nullptr)
        return FMOD_ERR_DSP_CONNECTION;
    // A DSP played on a channel has no owner group, so the voices are searched too. Its one set of
    // state cannot serve two users.
    for (Voice& voice : m_System->m_Voices)
    {
        if (voice.inUse && voice.dsp == dsp)
            return FMOD_ERR_DSP_CONNECTION;
    }
    dsp->m_Owner = this;
    m_DSPs.push_back(dsp);
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::setVolume(float volume)
{
    GROUP_CALL();
    if (!std::isfinite(volume))
        return FMOD_ERR_INVALID_PARAM;
    // There is no upper limit: 2.0 stays 2.0, while -0.5 becomes 0.
    m_Volume = std::max(volume, 0.0f);
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getVolume(float* volume)
{
    GROUP_CALL();
    if (volume == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *volume = m_Volume;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::setPaused(bool paused)
{
    GROUP_CALL();
    m_Paused = paused;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getPaused(bool* paused)
{
    GROUP_CALL();
    if (paused == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *paused = m_Paused;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::setMute(bool mute)
{
    GROUP_CALL();
    m_Mute = mute;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getMute(bool* mute)
{
    GROUP_CALL();
    if (mute == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *mute = m_Mute;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getName(char* name, int namelen)
{
    GROUP_CALL();
    if (name == nullptr || namelen <= 0)
        return FMOD_ERR_INVALID_PARAM;
    std::strncpy(name, m_Name.c_str(), size_t(namelen - 1));
    // strncpy writes no terminator when it truncates: "Music" with namelen 4 gives "Mus" and this
    // zero.
    name[namelen - 1] = '\0';
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getNumGroups(int* numgroups)
{
    GROUP_CALL();
    if (numgroups == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *numgroups = int(m_Children.size());
    return FMOD_OK;
}

// Detaching a child shifts the later indices down by one.
FMOD_RESULT ChannelGroup::getGroup(int index, ChannelGroup** group)
{
    GROUP_CALL();
    if (group == nullptr || index < 0 || size_t(index) >= m_Children.size())
        return FMOD_ERR_INVALID_PARAM;
    *group = m_Children[size_t(index)];
    return FMOD_OK;
}

// Succeeds with a null group when there is no parent.
FMOD_RESULT ChannelGroup::getParentGroup(ChannelGroup** group)
{
    GROUP_CALL();
    if (group == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *group = m_Parent;
    return FMOD_OK;
}

FMOD_RESULT ChannelGroup::getNumDSPs(int* numdsps)
{
    GROUP_CALL();
    if (numdsps == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *numdsps = int(m_DSPs.size());
    return FMOD_OK;
}

// Scans the system's voices; channels in child groups are not counted.
FMOD_RESULT ChannelGroup::getNumChannels(int* numchannels)
{
    GROUP_CALL();
    if (numchannels == nullptr)
        return FMOD_ERR_INVALID_PARAM;
    *numchannels = int(std::count_if(m_System->m_Voices.begin(), m_System->m_Voices.end(),
                                     [this](const Voice& voice) { return voice.inUse && voice.group == this; }));
    return FMOD_OK;
}
}  // namespace FMOD
