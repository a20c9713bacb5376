// The device music listener: watches the device's music player and reports each change of its
// playback state as a plugin message ("Playing", "Paused", "Stopped", "Interrupted") to a game
// object's method; seeking is not reported, and nothing is sent at registration. One listener
// is registered at a time. Main thread only.
#pragma once

#include <string>

class MPMusicPlayerController;

class OrvelIPodCallbackListener {
public:
    OrvelIPodCallbackListener();
    ~OrvelIPodCallbackListener();
    OrvelIPodCallbackListener(const OrvelIPodCallbackListener&) = delete;
    OrvelIPodCallbackListener& operator=(const OrvelIPodCallbackListener&) = delete;

    /// Takes the device music player and starts observing it; false when there is none.
    bool initAll(const std::string& gameObject, const std::string& method);
    void registerForMediaPlayerNotifications();
    void handle_PlaybackStateChanged();
    void sendMessage(const char* text);

    const std::string& gameObject() const { return m_GameObject; }
    void setGameObject(const std::string& gameObject) { m_GameObject = gameObject; }
    const std::string& method() const { return m_Method; }
    void setMethod(const std::string& method) { m_Method = method; }

    /// The registered listener, or null.
    static OrvelIPodCallbackListener* GetRegistered();
    /// Tests: the registered listener stops observing and is released.
    static void ReleaseRegistered();

private:
    std::string m_GameObject;
    std::string m_Method;
    MPMusicPlayerController* m_Player = nullptr;
};
