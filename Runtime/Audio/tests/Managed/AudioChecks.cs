// Scripts of the audio component tests: they build clips and drive sources through the engine's
// managed audio classes. Each check answers "" or what went wrong.
using System;
using OrvelEngine;

namespace AudioTestFixtures
{
    public static class AudioChecks
    {
        /// A looping 3D clip holding one value, played by the source with these settings.
        public static string PlayConstant(AudioSource source, int frequency, int frames, float value, float volume,
                                          float pitch, int rolloffMode, float minDistance, float maxDistance, bool loop)
        {
            AudioClip clip = AudioClip.Create("constant", frames, 1, frequency, true, false);
            if (clip.samples != frames || clip.channels != 1 || clip.frequency != frequency)
                return "clip format " + clip.samples + " " + clip.channels + " " + clip.frequency;
            float[] data = new float[frames];
            for (int i = 0; i < frames; ++i)
                data[i] = value;
            clip.SetData(data, 0);
            source.clip = clip;
            if (source.clip != clip)
                return "clip not stored";
            source.volume = volume;
            source.pitch = pitch;
            source.rolloffMode = (AudioRolloffMode)rolloffMode;
            source.minDistance = minDistance;
            source.maxDistance = maxDistance;
            source.loop = loop;
            source.Play();
            if (!source.isPlaying)
                return "not playing";
            return "";
        }

        public static string ClearClip(AudioSource source)
        {
            source.clip = null;
            if (source.clip != null)
                return "clip still set";
            if (source.isPlaying)
                return "still playing";
            return "";
        }

        public static string PlayOneShotWithNullClip(AudioSource source)
        {
            source.PlayOneShot(null);
            return "";
        }

        static string Expect(string name, float[] expected, float[] actual)
        {
            for (int i = 0; i < expected.Length; ++i)
                if (expected[i] != actual[i])
                    return name + "[" + i + "] = " + actual[i] + ", expected " + expected[i];
            return "";
        }

        static string ExpectArgumentException(Action action, string message)
        {
            try
            {
                action();
            }
            catch (ArgumentException e)
            {
                return e.Message == message ? "" : "message: " + e.Message;
            }
            return "no ArgumentException for " + message;
        }

        /// A stereo float clip keeps every value it is given, the extremes included.
        public static string RoundTripExtremes()
        {
            AudioClip clip = AudioClip.Create("extremes", 8, 2, 44100, false, false);
            float[] written = { 1.0f, -1.0f, 0.5f, -0.25f, 0.0f, 0.999f, -0.999f, 1.0f };
            clip.SetData(written, 0);
            float[] read = new float[8];
            clip.GetData(read, 0);
            string result = Expect("all", written, read);
            if (result != "")
                return result;
            // Frames from an offset: two frames written at frame 3, read back from frame 2.
            clip.SetData(new float[] { -1.0f, 1.0f, 0.75f, -0.75f }, 2);
            float[] tail = new float[4];
            clip.GetData(tail, 2);
            return Expect("tail", new float[] { -1.0f, 1.0f, 0.75f, -0.75f }, tail);
        }

        public static string SetDataArgumentChecks()
        {
            AudioClip clip = AudioClip.Create("checks", 4, 1, 44100, false, false);
            string result = ExpectArgumentException(() => clip.SetData(new float[1], -1),
                                                    "AudioClip.SetData failed; invalid offsetSamples");
            if (result == "")
                result = ExpectArgumentException(() => clip.SetData(new float[1], 4),
                                                 "AudioClip.SetData failed; invalid offsetSamples");
            if (result == "")
                result = ExpectArgumentException(() => clip.SetData(null, 0), "AudioClip.SetData failed; invalid data");
            if (result == "")
                result = ExpectArgumentException(() => clip.SetData(new float[0], 0), "AudioClip.SetData failed; invalid data");
            if (result == "")
            {
                AudioClip gone = AudioClip.Create("gone", 4, 1, 44100, false, false);
                OrvelEngine.Object.DestroyImmediate(gone);
                result = ExpectArgumentException(() => gone.SetData(new float[1], -1),
                                                 "AudioClip.SetData failed; invalid offsetSamples");
            }
            return result;
        }

        /// A clip that could not make a sound has no channels: reading it changes nothing. (Create
        /// refuses a clip without channels, so the clip is only constructed, never set up.)
        public static string GetDataWithoutSound()
        {
            AudioClip clip = (AudioClip)typeof(AudioClip)
                                 .GetMethod("Construct_Internal", System.Reflection.BindingFlags.Static |
                                                                      System.Reflection.BindingFlags.NonPublic)
                                 .Invoke(null, null);
            if (clip.channels != 0 || clip.samples != 0)
                return "format " + clip.channels + " " + clip.samples;
            float[] data = { 0.5f, 0.5f };
            clip.GetData(data, 0);
            return data[0] == 0.5f && data[1] == 0.5f ? "" : "data changed";
        }

        /// Samples come from the reader callback while the clip is created.
        public static string ReaderCallbackFillsTheClip()
        {
            int calls = 0;
            AudioClip clip = AudioClip.Create("ramp", 6000, 1, 44100, false, false, delegate(float[] data) {
                for (int i = 0; i < data.Length; ++i)
                    data[i] = 0.25f;
                ++calls;
            });
            float[] read = new float[6000];
            clip.GetData(read, 0);
            for (int i = 0; i < read.Length; ++i)
                if (read[i] != 0.25f)
                    return "sample " + i + " = " + read[i];
            return calls > 0 ? "" : "reader not called";
        }

        /// A 2D stream fed by the reader callback while it plays.
        public static string PlayStreamFromCallback(AudioSource source, int frequency, float value)
        {
            AudioClip clip = AudioClip.Create("fed", frequency, 1, frequency, false, true, delegate(float[] data) {
                for (int i = 0; i < data.Length; ++i)
                    data[i] = value;
            });
            source.clip = clip;
            source.loop = true;
            source.Play();
            return source.isPlaying ? "" : "not playing";
        }
    
        /// The deprecated delay argument (44100 samples) and refused pitches, from script.
        public static string DelayedPlayAndRefusedPitch(AudioSource source)
        {
            source.pitch = 1.25f;
            source.pitch = float.NaN;
            source.pitch = float.PositiveInfinity;
            if (source.pitch != 1.25f)
                return "pitch " + source.pitch;
            source.Play(44100UL);
            return source.isPlaying ? "" : "not playing";
        }
    }
}
