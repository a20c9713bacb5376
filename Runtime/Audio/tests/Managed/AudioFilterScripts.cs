// Script filters of the audio filter tests. They note what the mixer handed them in FilterRecord,
// which the tests read from their own thread.
using System;
using System.Threading;
using OrvelEngine;

namespace AudioTestFixtures
{
    public static class FilterRecord
    {
        static int calls;
        static int maxLength;
        static int channels;
        static int mainThreadCalls;
        static int mainThreadId = Thread.CurrentThread.ManagedThreadId;

        public static void Note(float[] data, int channelCount)
        {
            Interlocked.Increment(ref calls);
            if (Thread.CurrentThread.ManagedThreadId == mainThreadId)
                Interlocked.Increment(ref mainThreadCalls);
            int length = data.Length;
            int seen;
            while ((seen = Interlocked.CompareExchange(ref maxLength, 0, 0)) < length &&
                   Interlocked.CompareExchange(ref maxLength, length, seen) != seen)
            {
            }
            Interlocked.Exchange(ref channels, channelCount);
        }

        /// Called on the thread the tests run on, which is taken as the main thread.
        public static void Clear()
        {
            mainThreadId = Thread.CurrentThread.ManagedThreadId;
            Interlocked.Exchange(ref calls, 0);
            Interlocked.Exchange(ref maxLength, 0);
            Interlocked.Exchange(ref channels, 0);
            Interlocked.Exchange(ref mainThreadCalls, 0);
        }

        public static int Calls() { return Interlocked.CompareExchange(ref calls, 0, 0); }
        public static int MaxLength() { return Interlocked.CompareExchange(ref maxLength, 0, 0); }
        public static int Channels() { return Interlocked.CompareExchange(ref channels, 0, 0); }
        public static int MainThreadCalls() { return Interlocked.CompareExchange(ref mainThreadCalls, 0, 0); }

        public static void Collect()
        {
            GC.Collect();
            GC.WaitForPendingFinalizers();
        }

        public static int Collections() { return GC.CollectionCount(0); }
    }

    public class HalvingFilter : MonoBehaviour
    {
        void OnAudioFilterRead(float[] data, int channels)
        {
            FilterRecord.Note(data, channels);
            for (int i = 0; i < data.Length; ++i)
                data[i] *= 0.5f;
        }
    }

    public class DoublingFilter : MonoBehaviour
    {
        void OnAudioFilterRead(float[] data, int channels)
        {
            FilterRecord.Note(data, channels);
            for (int i = 0; i < data.Length; ++i)
                data[i] *= 2.0f;
        }
    }

    /// Writes into the block, then throws: none of it may reach the output.
    public class ThrowingFilter : MonoBehaviour
    {
        void OnAudioFilterRead(float[] data, int channels)
        {
            FilterRecord.Note(data, channels);
            data[0] = 0.99f;
            throw new InvalidOperationException("filter failed");
        }
    }

    /// Writes past the end of the block it was given.
    public class OutOfRangeFilter : MonoBehaviour
    {
        void OnAudioFilterRead(float[] data, int channels)
        {
            FilterRecord.Note(data, channels);
            for (int i = 0; i <= data.Length; ++i)
                data[i] = 0.99f;
        }
    }

    /// A method of that name with parameters the engine does not call.
    public class WrongSignatureFilter : MonoBehaviour
    {
        void OnAudioFilterRead(int[] data, int channels)
        {
            FilterRecord.Note(new float[0], channels);
        }
    }

    /// A 1 kHz sine of amplitude 0.5 in every channel, whatever came in.
    public class SineFilter : MonoBehaviour
    {
        public static int sampleRate = 48000;
        double phase;

        public static void SetSampleRate(int rate) { sampleRate = rate; }

        void OnAudioFilterRead(float[] data, int channels)
        {
            FilterRecord.Note(data, channels);
            double step = 2.0 * Math.PI * 1000.0 / sampleRate;
            for (int i = 0; i < data.Length; i += channels)
            {
                float value = (float)(0.5 * Math.Sin(phase));
                for (int c = 0; c < channels; ++c)
                    data[i + c] = value;
                phase += step;
            }
        }
    }

    /// Halves the block and leaves garbage behind for the collector on every call.
    public class GarbageFilter : MonoBehaviour
    {
        public object kept;

        void OnAudioFilterRead(float[] data, int channels)
        {
            FilterRecord.Note(data, channels);
            kept = new float[64];
            for (int i = 0; i < data.Length; ++i)
                data[i] *= 0.5f;
        }
    }
}
