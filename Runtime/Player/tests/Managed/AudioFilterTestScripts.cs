// Script filters of the player's audio run: the speaker's sound is its script's sine, and the
// listener's script hears every block of the mix on the mixer thread. The listener's script
// prints "trace filters ..." once it has heard the sine and quits.
using System;
using System.Threading;
using OrvelEngine;

namespace PlayerTestScripts
{
    /// A 1 kHz sine of amplitude 0.5 in every channel, played by a source without a clip.
    public class SineSourceScript : MonoBehaviour
    {
        double phase;

        void OnAudioFilterRead(float[] data, int channels)
        {
            double step = 2.0 * Math.PI * 1000.0 / 48000.0;
            for (int i = 0; i < data.Length; i += channels)
            {
                float value = (float)(0.5 * Math.Sin(phase));
                for (int c = 0; c < channels; ++c)
                    data[i + c] = value;
                phase += step;
            }
        }
    }

    /// On the listener: counts the blocks whose peak is the sine's, and halves each block.
    public class FilterProbeScript : MonoBehaviour
    {
        static int calls;
        static int mainThreadCalls;
        static int heardBlocks;
        static int channelCount;
        static int mainThread;
        bool reported;

        void Awake()
        {
            mainThread = Thread.CurrentThread.ManagedThreadId;
        }

        void OnAudioFilterRead(float[] data, int channels)
        {
            Interlocked.Increment(ref calls);
            if (Thread.CurrentThread.ManagedThreadId == mainThread)
                Interlocked.Increment(ref mainThreadCalls);
            Interlocked.Exchange(ref channelCount, channels);
            float peak = 0f;
            for (int i = 0; i < data.Length; ++i)
            {
                peak = Math.Max(peak, Math.Abs(data[i]));
                data[i] *= 0.5f;
            }
            if (peak > 0.45f && peak < 0.55f)
                Interlocked.Increment(ref heardBlocks);
        }

        void Update()
        {
            if (reported)
                return;
            if (Interlocked.CompareExchange(ref heardBlocks, 0, 0) >= 3)
            {
                reported = true;
                Console.WriteLine("trace filters heard the sine, channels " + channelCount + ", on the main thread " +
                                  Interlocked.CompareExchange(ref mainThreadCalls, 0, 0));
                Application.Quit();
                return;
            }
            // The mixer runs in real time; the frames wait for it.
            Thread.Sleep(2);
        }
    }
}
