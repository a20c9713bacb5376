// Clips made by scripts: their argument checks and their two callbacks.
using System;
using OrvelEngine;
using OrvelTesting;

namespace GameEngineTests
{
    public class AudioClipTests
    {
        [Test]
        public void CreateRefusesEmptyLengthsChannelsAndFrequencies()
        {
            int clips = Resources.FindObjectsOfTypeAll(typeof(AudioClip)).Length;
            Assert.Throws<NullReferenceException>(() => AudioClip.Create(null, 10, 1, 44100, false, false));
            ArgumentException length = Assert.Throws<ArgumentException>(() => AudioClip.Create("a", 0, 1, 44100, false, false));
            ArgumentException channels = Assert.Throws<ArgumentException>(() => AudioClip.Create("a", 10, 0, 44100, false, false));
            ArgumentException frequency = Assert.Throws<ArgumentException>(() => AudioClip.Create("a", 10, 1, 0, false, false));
            Assert.IsTrue(length.Message != channels.Message && channels.Message != frequency.Message);
            Assert.AreEqual(clips, Resources.FindObjectsOfTypeAll(typeof(AudioClip)).Length, "no clip was made");
        }

        [Test]
        public void AReaderAddedTwiceIsCalledTwiceAndRemovedOnceOnce()
        {
            int calls = 0;
            AudioClip.PCMReaderCallback reader = data => ++calls;
            AudioClip clip = AudioClip.Create("fed", 100, 1, 8000, false, false, reader);
            Assert.IsNotNull(clip);
            clip.pcmReaderCallback += reader;
            calls = 0; // the engine may already have read samples of the new clip
            InvokeReader(clip);
            Assert.AreEqual(2, calls);
            clip.pcmReaderCallback -= reader;
            InvokeReader(clip);
            Assert.AreEqual(3, calls);
            clip.pcmReaderCallback -= reader;
            InvokeReader(clip);
            Assert.AreEqual(3, calls, "none left");

            AudioClip plain = AudioClip.Create("plain", 100, 2, 8000, false, false);
            InvokeReader(plain);
            Assert.AreEqual(3, calls, "a clip without callbacks ignores the call");
        }

        static void InvokeReader(AudioClip clip)
        {
            typeof(AudioClip).GetMethod("InvokePCMReaderCallback_Internal",
                                        System.Reflection.BindingFlags.Instance | System.Reflection.BindingFlags.NonPublic)
                .Invoke(clip, new object[] {new float[4]});
        }
    }
}
