// A component that plays audio clips at the position of its game object.
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public sealed class AudioSource : Behaviour
    {
        /// 0 to 1.
        public extern float volume
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        /// Frequency multiplier; NaN and infinities are ignored with a warning.
        public extern float pitch
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern AudioClip clip
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern bool loop
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern bool isPlaying
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        /// Within this distance the volume is full.
        public extern float minDistance
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        /// Where the attenuation ends.
        public extern float maxDistance
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public AudioRolloffMode rolloffMode
        {
            get { return (AudioRolloffMode)INTERNAL_get_rolloffMode(); }
            set { INTERNAL_set_rolloffMode((int)value); }
        }

        public void Play()
        {
            Play(0UL);
        }

        /// The delay counts samples at 44100 Hz (deprecated: it warns).
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Play(ulong delay);

        /// Stops the clip and every one-shot.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void Stop();

        public void Pause()
        {
            INTERNAL_CALL_Pause(this);
        }

        public void PlayOneShot(AudioClip clip)
        {
            PlayOneShot(clip, 1.0f);
        }

        /// A null clip plays nothing.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void PlayOneShot(AudioClip clip, float volumeScale);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Pause(AudioSource self);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern int INTERNAL_get_rolloffMode();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_rolloffMode(int value);
    }
}
