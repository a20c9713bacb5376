// The device's own music player as applications see it: its playback state and the
// notification posted when the state changes, while the application asked for playback
// notifications. The state is the system's side: a test (or the device profile's user) sets
// it. Main thread only.
#pragma once

extern const char* const MPMusicPlayerControllerPlaybackStateDidChangeNotification;

enum MPMusicPlaybackState {
    MPMusicPlaybackStateStopped = 0,
    MPMusicPlaybackStatePlaying = 1,
    MPMusicPlaybackStatePaused = 2,
    MPMusicPlaybackStateInterrupted = 3,
    MPMusicPlaybackStateSeekingForward = 4,
    MPMusicPlaybackStateSeekingBackward = 5,
};

class MPMusicPlayerController {
public:
    /// The device's music player (the one of the music library).
    static MPMusicPlayerController& iPodMusicPlayer();

    MPMusicPlaybackState playbackState() const { return m_State; }
    void beginGeneratingPlaybackNotifications() { ++m_NotificationRequests; }
    void endGeneratingPlaybackNotifications();
    bool isGeneratingPlaybackNotifications() const { return m_NotificationRequests > 0; }

    /// The system's side: the player is now in `state`. A change posts the notification (with
    /// the player as its object) while notifications are generated; the same state again posts
    /// nothing.
    void SetPlaybackState(MPMusicPlaybackState state);
    /// Tests: stopped, no notifications requested.
    void Reset();

private:
    MPMusicPlaybackState m_State = MPMusicPlaybackStateStopped;
    int m_NotificationRequests = 0;
};
