// The music and sound players on the engine's audio sources: the device's music pauses the
// game's and its end plays the current track again, volumes are clamped and faded, sounds play
// now or later on the caller's source or the sound holder's, and bad indexes raise.
using System;
using System.Runtime.InteropServices;
using OrvelEngine;
using OrvelTesting;

namespace GameEngineTests
{
    public class AudioPlayerTests
    {
        [DllImport("__Internal")] static extern void GameEngineTest_SetMusicState(int state);
        const int DevicePlaying = 1, DevicePaused = 2;

        static MusicPlayer MakeMusicPlayer(params AudioClip[] clips)
        {
            GameEngineHost.UseTestSettings();
            GameObject go = new GameObject(MusicPlayer.MusicObjectName);
            go.SetActive(false);
            go.AddComponent<AudioSource>();
            MusicPlayer music = go.AddComponent<MusicPlayer>();
            music.clips = clips;
            go.SetActive(true);
            return music;
        }

        static SoundPlayer MakeSoundPlayer(params AudioClip[] clips)
        {
            GameEngineHost.UseTestSettings();
            GameObject go = new GameObject("Sounds");
            go.SetActive(false);
            SoundPlayer sound = go.AddComponent<SoundPlayer>();
            sound.clips = clips;
            go.SetActive(true);
            return sound;
        }

        [Test]
        public void DeviceMusicPausesTheGamesMusicAndItsEndReplaysTheCurrentTrack()
        {
            AudioClip calm = GameEngineHost.SilentClip("calm"), quick = GameEngineHost.SilentClip("quick");
            MusicPlayer music = MakeMusicPlayer(calm, quick);
            AudioSource source = music.GetComponent<AudioSource>();
            Assert.AreEqual(MusicPlayer.Instance, music);
            Assert.AreEqual(0.8f, music.GetVolume(), "the stored volume's default");

            music.PlayTrack(0);
            Assert.AreEqual(0, music.currentTrack);
            Assert.IsTrue(source.isPlaying && source.clip == calm && source.loop);

            music.IPodStateChanged("Playing");
            Assert.IsTrue(music.deviceMusicPlaying);
            Assert.IsFalse(source.isPlaying, "paused");
            music.PlayTrack(1);
            Assert.AreEqual(0, music.currentTrack, "no track starts while the device plays");
            Assert.IsFalse(source.isPlaying);

            music.IPodStateChanged("Paused");
            Assert.IsFalse(music.deviceMusicPlaying);
            Assert.IsTrue(source.isPlaying && source.clip == calm, "the current track plays again");

            music.IPodStateChanged("playing");
            Assert.IsFalse(music.deviceMusicPlaying, "the state text is exact");
            music.PlayTrack(7);
            Assert.AreEqual(0, music.currentTrack, "an index above the last track is ignored");
            music.PlayTrack(1);
            Assert.IsTrue(source.clip == quick && source.isPlaying);
        }

        [Test]
        public void TheDevicesPlaybackChangesReachTheMusicPlayerInALaterFrame()
        {
            AudioClip calm = GameEngineHost.SilentClip("calm");
            MusicPlayer music = MakeMusicPlayer(calm);
            AudioSource source = music.GetComponent<AudioSource>();
            Assert.AreEqual(RuntimePlatform.IPhonePlayer, Application.platform);
            music.PlayTrack(0);
            Assert.IsTrue(source.isPlaying);

            GameEngineTest_SetMusicState(DevicePlaying);
            Assert.IsTrue(IPodHandler.IsDeviceMusicPlaying());
            EngineHost.StepFrames(2);
            Assert.IsTrue(music.deviceMusicPlaying);
            Assert.IsFalse(source.isPlaying, "the game's music pauses");

            GameEngineTest_SetMusicState(DevicePaused);
            EngineHost.StepFrames(2);
            Assert.IsFalse(music.deviceMusicPlaying);
            Assert.IsTrue(source.isPlaying && source.clip == calm, "and plays again when the device's music stops");
        }

        [Test]
        public void AVolumeAboveOneIsStoredAsOneAndTheSourceFadesToItOverFrames()
        {
            MusicPlayer music = MakeMusicPlayer(GameEngineHost.SilentClip("calm"));
            AudioSource source = music.GetComponent<AudioSource>();
            music.SetVolume(-2f);
            Assert.AreEqual(0f, music.GetVolume());
            music.PlayTrack(0);
            Assert.AreEqual(0f, source.volume);

            music.SetVolume(1.5f);
            Assert.AreEqual(1f, music.GetVolume());
            float previous = source.volume;
            for (int frame = 0; frame < 4; ++frame)
            {
                EngineHost.StepFrames(1);
                Assert.IsTrue(source.volume > previous && source.volume < 1f, "fading: " + source.volume);
                previous = source.volume;
            }
            EngineHost.StepFrames(120);
            Assert.AreNear(1.0, source.volume, 1e-3);
        }

        [Test]
        public void ASoundWithoutDelayPlaysInTheFrameItsCoroutineStartsAndADelayedOneLater()
        {
            AudioClip click = GameEngineHost.SilentClip("click"), chime = GameEngineHost.SilentClip("chime");
            SoundPlayer sound = MakeSoundPlayer(click, chime);
            GameObject holder = new GameObject(SoundPlayer.SoundHolderName);
            AudioSource held = holder.AddComponent<AudioSource>();
            AudioSource own = new GameObject("button").AddComponent<AudioSource>();

            sound.StartCoroutine(sound.PlaySoundDelayed(0f, 1, null, 1.5f, 0.5f));
            Assert.IsTrue(held.isPlaying && held.clip == chime, "at once, on the sound holder");
            Assert.AreEqual(1.5f, held.pitch);
            Assert.AreNear(0.4, held.volume, 1e-6);
            Assert.IsTrue(sound.IsSoundPlaying(1, null));
            Assert.IsFalse(sound.IsSoundPlaying(0, null));

            sound.StartCoroutine(sound.PlaySoundDelayed(0.1f, 0, own, 1f, 1f));
            Assert.IsFalse(own.isPlaying);
            EngineHost.StepFrames(10);
            Assert.IsTrue(own.isPlaying && own.clip == click, "after the delay");

            sound.StopSound(1, own);
            Assert.IsTrue(own.isPlaying, "it plays another clip");
            sound.StopSound(0, own);
            Assert.IsFalse(own.isPlaying);
        }

        [Test]
        public void AClipIndexOutsideTheListRaisesAndNoSourceAtAllIsANullReference()
        {
            SoundPlayer sound = MakeSoundPlayer(GameEngineHost.SilentClip("click"));
            AudioSource own = new GameObject("button").AddComponent<AudioSource>();
            Assert.Throws<NullReferenceException>(() => sound.PlaySound(0, null, 1f, 1f));
            Assert.IsFalse(sound.IsSoundPlaying(0, null), "no source");
            foreach (int index in new[] {1, -1})
            {
                Assert.Throws<IndexOutOfRangeException>(() => sound.PlaySound(index, own, 1f, 1f));
                Assert.Throws<IndexOutOfRangeException>(() => sound.IsSoundPlaying(index, own));
                Assert.Throws<IndexOutOfRangeException>(() => sound.StopSound(index, own));
            }
            sound.SetVolume(3f);
            Assert.AreEqual(1f, sound.GetVolume());
        }

        [Test]
        public void SavingStoresTheLivePlayersVolumes()
        {
            MusicPlayer music = MakeMusicPlayer(GameEngineHost.SilentClip("calm"));
            SoundPlayer sound = MakeSoundPlayer();
            music.SetVolume(0.25f);
            sound.SetVolume(0.5f);
            ProgressStore.Save();
            Assert.AreEqual(0.25f, ProgressStore.GetMusicVolume());
            Assert.AreEqual(0.5f, ProgressStore.GetSoundVolume());
            ProgressStore.BestScores = null;
            ProgressStore.ResetProgress();
            Assert.AreEqual(0.8f, music.GetVolume(), "a reset sets the players back");
            Assert.AreEqual(0.8f, ProgressStore.GetSoundVolume());
        }
    }
}
