// Notifications go through the default notification centre, on the posting (main) thread.
#include "Platform/MediaPlayer/MPMusicPlayerController.h"

#include "Platform/Foundation/NSNotificationCenter.h"

const char* const MPMusicPlayerControllerPlaybackStateDidChangeNotification =
    "MPMusicPlayerControllerPlaybackStateDidChangeNotification";

MPMusicPlayerController& MPMusicPlayerController::iPodMusicPlayer()
{
    // Built on the first call and shared by all callers, so state set by one test stays until
    // Reset().
    static MPMusicPlayerController s_Player;
    return s_Player;
}

void MPMusicPlayerController::endGeneratingPlaybackNotifications()
{
    // Stopping at zero keeps a surplus end from cancelling a later begin.
    if (m_NotificationRequests > 0)
        --m_NotificationRequests;
}

void MPMusicPlayerController::SetPlaybackState(MPMusicPlaybackState state)
{
    if (state == m_State)
        return;
    // Stored before posting, so an observer that asks playbackState() gets the new state.
    m_State = state;
    if (isGeneratingPlaybackNotifications())
        NSNotificationCenter::defaultCenter().postNotification(MPMusicPlayerControllerPlaybackStateDidChangeNotification,
                                                               this);
}

void MPMusicPlayerController::Reset()
{
    // Written directly rather than through SetPlaybackState, so going back to stopped posts
    // nothing.
    m_State = MPMusicPlaybackStateStopped;
    m_NotificationRequests = 0;
}
