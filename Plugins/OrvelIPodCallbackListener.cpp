// The listener observes the playback-state notification of the device player through the
// default notification centre, keyed by its own address.
#include "Plugins/OrvelIPodCallbackListener.h"

#include "Classes/Orvel/PluginMessageQueue.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/MediaPlayer/MPMusicPlayerController.h"
#include "Plugins/PluginText.h"
#include "Plugins/ServicesPlugin.h"
#include "Runtime/Core/Log/LogAssert.h"

#include <memory>

namespace {
// Owns the one registered listener; resetting or replacing it runs the destructor, which stops the
// observing.
std::unique_ptr<OrvelIPodCallbackListener> s_Registered;

// Null stands for a state that is not reported; the caller then sends nothing.
const char* StateMessage(MPMusicPlaybackState state)
{
    switch (state) {
    case MPMusicPlaybackStateStopped: return "Stopped";
    case MPMusicPlaybackStatePlaying: return "Playing";
    case MPMusicPlaybackStatePaused: return "Paused";
    case MPMusicPlaybackStateInterrupted: return "Interrupted";
    default: return nullptr;
    }
}
}

OrvelIPodCallbackListener::OrvelIPodCallbackListener() = default;

OrvelIPodCallbackListener::~OrvelIPodCallbackListener()
{
    // The player is null until initAll has run, and then there is nothing to undo. The observer
    // must go before the object does, because its callback captures `this`.
    if (m_Player != nullptr) {
        NSNotificationCenter::defaultCenter().removeObserver(this);
        m_Player->endGeneratingPlaybackNotifications();
    }
}

bool OrvelIPodCallbackListener::initAll(const std::string& gameObject, const std::string& method)
{
    // The target and the player are stored before registering, since registration uses m_Player
    // and a notification may then read all three.
    m_GameObject = gameObject;
    m_Method = method;
    m_Player = &MPMusicPlayerController::iPodMusicPlayer();
    registerForMediaPlayerNotifications();
    return true;
}

void OrvelIPodCallbackListener::registerForMediaPlayerNotifications()
{
    // The player is passed as the sender to observe. Each begin call here is matched by one end
    // call in the destructor, so this should run once per listener.
    NSNotificationCenter::defaultCenter().addObserver(
        this, [this](const NSNotification&) { handle_PlaybackStateChanged(); },
        MPMusicPlayerControllerPlaybackStateDidChangeNotification, m_Player);
    m_Player->beginGeneratingPlaybackNotifications();
}

void OrvelIPodCallbackListener::handle_PlaybackStateChanged()
{
    // The state is read from the player when the notification is handled, not taken from the
    // notification itself.
    if (const char* text = StateMessage(m_Player->playbackState()))
        sendMessage(text);
}

void OrvelIPodCallbackListener::sendMessage(const char* text)
{
    QueueSendMessage(m_GameObject.c_str(), m_Method.c_str(), text);
}

OrvelIPodCallbackListener* OrvelIPodCallbackListener::GetRegistered()
{
    return s_Registered.get();
}

void OrvelIPodCallbackListener::ReleaseRegistered()
{
    s_Registered.reset();
}

// Asks the device player directly, so it answers with no listener registered.
int32_t IsIPodMusicPlaying()
{
    return MPMusicPlayerController::iPodMusicPlayer().playbackState() == MPMusicPlaybackStatePlaying ? 1 : 0;
}

void RegisterOrvelIPodCallbackListener(const char* gameObject, const char* method)
{
    // The new listener starts observing before the old one is destroyed by the assignment below.
    // Each is keyed by its own address, so removing the old observer leaves the new one in place.
    std::unique_ptr<OrvelIPodCallbackListener> listener(new OrvelIPodCallbackListener());
    if (!listener->initAll(TextOrEmpty(gameObject), TextOrEmpty(method))) {
        PrintToConsole("Error: Unable to initialize!\n");
        return;
    }
    s_Registered = std::move(listener);
}
