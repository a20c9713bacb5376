// A sound asset: its length and format, its raw samples, and clips whose samples a script makes.
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public sealed class AudioClip : Object
    {
        /// Fills the array with the next samples of a script-fed clip (interleaved channels).
        public delegate void PCMReaderCallback(float[] data);
        /// Told the new position (in samples) when a script-fed clip seeks.
        public delegate void PCMSetPositionCallback(int position);

        PCMReaderCallback m_PCMReaderCallback;
        PCMSetPositionCallback m_PCMSetPositionCallback;

        /// Seconds.
        public extern float length
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        /// Samples per channel.
        public extern int samples
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern int channels
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        /// Hz.
        public extern int frequency
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern bool isReadyToPlay
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        /// Reads interleaved samples from the sample offset (per channel) on.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void GetData(float[] data, int offsetSamples);

        /// Writes interleaved samples (clamped to [-1, 1] for integer formats) from the offset on.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SetData(float[] data, int offsetSamples);

        public static AudioClip Create(string name, int lengthSamples, int channels, int frequency, bool _3D, bool stream)
        {
            return Create(name, lengthSamples, channels, frequency, _3D, stream, null, null);
        }

        public static AudioClip Create(string name, int lengthSamples, int channels, int frequency, bool _3D, bool stream,
                                       PCMReaderCallback pcmreadercallback)
        {
            return Create(name, lengthSamples, channels, frequency, _3D, stream, pcmreadercallback, null);
        }

        public static AudioClip Create(string name, int lengthSamples, int channels, int frequency, bool _3D, bool stream,
                                       PCMReaderCallback pcmreadercallback, PCMSetPositionCallback pcmsetpositioncallback)
        {
            if (name == null)
                throw new System.NullReferenceException();
            if (lengthSamples < 1)
                throw new System.ArgumentException("The length of a created clip must be at least one sample");
            if (channels < 1)
                throw new System.ArgumentException("A created clip needs at least one channel");
            if (frequency < 1)
                throw new System.ArgumentException("The frequency of a created clip must be at least 1 Hz");
            AudioClip clip = Construct_Internal();
            if (pcmreadercallback != null)
                clip.m_PCMReaderCallback = (PCMReaderCallback)System.Delegate.Combine(clip.m_PCMReaderCallback, pcmreadercallback);
            if (pcmsetpositioncallback != null)
                clip.m_PCMSetPositionCallback =
                    (PCMSetPositionCallback)System.Delegate.Combine(clip.m_PCMSetPositionCallback, pcmsetpositioncallback);
            clip.Init_Internal(name, lengthSamples, channels, frequency, _3D, stream);
            return clip;
        }

        /// The reader callback of a script-fed clip; adding and removing hold the clip's monitor.
        public event PCMReaderCallback pcmReaderCallback
        {
            add
            {
                lock (this)
                    m_PCMReaderCallback = (PCMReaderCallback)System.Delegate.Combine(m_PCMReaderCallback, value);
            }
            remove
            {
                lock (this)
                    m_PCMReaderCallback = (PCMReaderCallback)System.Delegate.Remove(m_PCMReaderCallback, value);
            }
        }

        /// The set-position callback of a script-fed clip; adding and removing hold the clip's monitor.
        public event PCMSetPositionCallback pcmSetPositionCallback
        {
            add
            {
                lock (this)
                    m_PCMSetPositionCallback =
                        (PCMSetPositionCallback)System.Delegate.Combine(m_PCMSetPositionCallback, value);
            }
            remove
            {
                lock (this)
                    m_PCMSetPositionCallback =
                        (PCMSetPositionCallback)System.Delegate.Remove(m_PCMSetPositionCallback, value);
            }
        }

        void InvokePCMReaderCallback_Internal(float[] data)
        {
            if (m_PCMReaderCallback != null)
                m_PCMReaderCallback(data);
        }

        void InvokePCMSetPositionCallback_Internal(int position)
        {
            if (m_PCMSetPositionCallback != null)
                m_PCMSetPositionCallback(position);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern AudioClip Construct_Internal();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Init_Internal(string name, int lengthSamples, int channels, int frequency, bool _3D, bool stream);
    }
}
