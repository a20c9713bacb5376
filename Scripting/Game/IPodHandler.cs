// The game's side of the device music player: whether the device plays its own music, and the
// registration of the music player's object as the receiver of the device's playback changes
// (plugin messages "Playing", "Paused", "Stopped", "Interrupted"). Only the device player build
// has a device music player; elsewhere there is no device music.
using System.Runtime.InteropServices;
using OrvelEngine;

public static class IPodHandler
{
    const int DevicePlayerPlatform = 8;

    [DllImport("__Internal")] static extern bool IsIPodMusicPlaying();
    [DllImport("__Internal")] static extern void RegisterOrvelIPodCallbackListener(string gameObject, string method);

    static bool OnDevicePlayer()
    {
        return (int)Application.platform == DevicePlayerPlatform;
    }

    public static bool IsDeviceMusicPlaying()
    {
        return OnDevicePlayer() && IsIPodMusicPlaying();
    }

    /// Sends the device's playback changes to the music player's handler.
    public static void RegisterDeviceMusicListener()
    {
        if (OnDevicePlayer())
            RegisterOrvelIPodCallbackListener(MusicPlayer.MusicObjectName, MusicPlayer.StateHandlerName);
    }
}
