// Script component of the player's particle test: plays and stops the particle system of its game
// object at chosen frames and prints "trace particles <frame> <isPlaying>" every frame. A stopped
// system plays on while it has particles, so the trace shows whether Play made it emit.
using System;
using OrvelEngine;

namespace PlayerTestScripts
{
    public class ParticlePlayStopScript : MonoBehaviour
    {
        /// Play on this frame, stop this many frames later.
        public int playFrame;
        public int stopAfter;
        int m_Frame;

        void Update()
        {
            ++m_Frame;
            ParticleSystem system = gameObject.particleSystem;
            if (m_Frame == playFrame)
                system.Play();
            if (m_Frame == playFrame + stopAfter)
                system.Stop();
            Console.WriteLine("trace particles " + name + " " + m_Frame + " " + system.isPlaying);
        }
    }
}
