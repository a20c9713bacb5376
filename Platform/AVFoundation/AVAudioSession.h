// The application's audio session: whether it is active, and the notification posted when
// the audio route changes (headphones plugged in or out); a test posts it. Main thread.
#pragma once

extern const char* const AVAudioSessionRouteChangeNotification;

class AVAudioSession {
public:
    static AVAudioSession& sharedInstance();
    bool setActive(bool active);
    bool isActive() const { return m_Active; }
    /// The system's side: posts the route-change notification with the session as its object.
    void SimulateRouteChange();

private:
    bool m_Active = false;
};
