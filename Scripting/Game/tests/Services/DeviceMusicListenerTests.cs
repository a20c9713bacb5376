// The device music listener through the plugin's two entry points: each playback change of the
// device player reaches the registered object's handler as its state text; seeking does not.
using System.Collections.Generic;
using System.Runtime.InteropServices;
using OrvelTesting;

namespace GameTests
{
    public class DeviceMusicListenerTests
    {
        [DllImport("__Internal")] static extern bool IsIPodMusicPlaying();
        [DllImport("__Internal")] static extern void RegisterOrvelIPodCallbackListener(string gameObject, string method);

        class MusicObject
        {
            public readonly List<string> states = new List<string>();
            public void IPodStateChanged(string state) { states.Add(state); }
        }

        [Test]
        public void EachPlaybackChangeIsPostedToTheRegisteredObjectAndSeekingIsNot()
        {
            ServicesHost.Run(() => {
                MusicObject music = new MusicObject();
                RegisterOrvelIPodCallbackListener("MusicController", "IPodStateChanged");
                int[] states = {1, 4, 2, 5, 3, 0};
                foreach (int state in states)
                    ServicesHost.GameTest_SetMusicState(state);
                Assert.IsFalse(IsIPodMusicPlaying());
                ServicesHost.DeliverPluginMessages(music, "MusicController");
                Assert.AreEqual("Playing,Paused,Interrupted,Stopped", string.Join(",", music.states.ToArray()));
                ServicesHost.GameTest_SetMusicState(1);
                Assert.IsTrue(IsIPodMusicPlaying());
            });
        }
    }
}
