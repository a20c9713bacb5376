// The device music listener: every change of the playback state reaches the registered object
// as its message, seeking and registration send nothing, and a new registration replaces the
// old listener.
#include "Platform/MediaPlayer/MPMusicPlayerController.h"
#include "Plugins/OrvelIPodCallbackListener.h"
#include "Plugins/ServicesPlugin.h"
#include "Plugins/tests/PluginTestSupport.h"

namespace {
// Changes the state of the shared music player and reads what the registered listener puts into
// the plugin message queue. Registration names the receiving object and method, and a later change
// arrives there with the state's name as its text. Player and registration outlive a test, so the
// base fixture releases the listener and resets the player before each one.
class OrvelIPodCallbackListenerTest : public PluginTest {
protected:
    MPMusicPlayerController& player = MPMusicPlayerController::iPodMusicPlayer();
};

TEST_F(OrvelIPodCallbackListenerTest, EachPlaybackChangeIsPostedAndSeekingIsNot)
{
    // Set before the registration, so the listener never sees this change, yet IsIPodMusicPlaying
    // must answer 1.
    player.SetPlaybackState(MPMusicPlaybackStatePlaying);
    RegisterOrvelIPodCallbackListener("MusicController", "IPodStateChanged");
    EXPECT_TRUE(TakeQueuedMessages().empty()) << "nothing at registration";
    EXPECT_EQ(1, IsIPodMusicPlaying());

    // Six changes must give four messages. The seeking states stand between the others, so one
    // sent by mistake would break the exact comparison.
    const MPMusicPlaybackState states[] = {MPMusicPlaybackStatePaused, MPMusicPlaybackStateSeekingForward,
                                           MPMusicPlaybackStatePlaying, MPMusicPlaybackStateSeekingBackward,
                                           MPMusicPlaybackStateInterrupted, MPMusicPlaybackStateStopped};
    for (MPMusicPlaybackState state : states)
        player.SetPlaybackState(state);
    const std::vector<PluginMessage> expected = {{"MusicController", "IPodStateChanged", "Paused"},
                                                 {"MusicController", "IPodStateChanged", "Playing"},
                                                 {"MusicController", "IPodStateChanged", "Interrupted"},
                                                 {"MusicController", "IPodStateChanged", "Stopped"}};
    EXPECT_EQ(expected, TakeQueuedMessages());
    EXPECT_EQ(0, IsIPodMusicPlaying());
}

TEST_F(OrvelIPodCallbackListenerTest, ANewRegistrationReplacesTheListener)
{
    RegisterOrvelIPodCallbackListener("First", "OnState");
    RegisterOrvelIPodCallbackListener("Second", "OnMusic");
    player.SetPlaybackState(MPMusicPlaybackStatePlaying);
    // A single message shows that the first listener no longer hears the player.
    const std::vector<PluginMessage> expected = {{"Second", "OnMusic", "Playing"}};
    EXPECT_EQ(expected, TakeQueuedMessages());

    OrvelIPodCallbackListener::ReleaseRegistered();
    // Releasing the listener must also switch off the player's notifications.
    EXPECT_FALSE(player.isGeneratingPlaybackNotifications());
    player.SetPlaybackState(MPMusicPlaybackStatePaused);
    EXPECT_TRUE(TakeQueuedMessages().empty());
}
}
