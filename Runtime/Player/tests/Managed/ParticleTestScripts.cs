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

namespace PlayerTestScripts
{
    /// Moves its game object out of the camera's view and back, stops its particle system at a
    /// chosen frame, and prints "trace cull <name> <frame> <isPlaying>" every frame and a line for
    /// each visibility message of its renderer.
    public class ParticleCullingScript : MonoBehaviour
    {
        public int awayFrame;
        public int backFrame;
        public int stopFrame;
        int m_Frame;
        Vector3 m_Home;

        void Trace(string message) { Console.WriteLine("trace cull " + name + " " + m_Frame + " " + message); }

        void Start() { m_Home = transform.position; }

        void Update()
        {
            ++m_Frame;
            if (m_Frame == awayFrame)
                transform.position = m_Home + new Vector3(1000f, 0f, 0f);
            if (m_Frame == backFrame)
                transform.position = m_Home;
            if (m_Frame == stopFrame)
                gameObject.particleSystem.Stop();
            Trace(gameObject.particleSystem.isPlaying.ToString());
        }

        void OnBecameVisible() { Trace("visible"); }
        void OnBecameInvisible() { Trace("invisible"); }
    }
}

namespace PlayerTestScripts
{
    /// Counts the particle collision messages of its game object: prints
    /// "trace pcoll <name> <frame> <other>" for each. With `acts` set, its first message destroys
    /// the particle system of "Doomed" and deactivates "Victim", in the middle of the frame's
    /// messages.
    public class ParticleCollisionCounter : MonoBehaviour
    {
        public int acts;
        int m_Frame;
        bool m_Acted;

        void Update() { ++m_Frame; }

        void OnParticleCollision(GameObject other)
        {
            Console.WriteLine("trace pcoll " + name + " " + m_Frame + " " + other.name);
            if (acts == 0 || m_Acted)
                return;
            m_Acted = true;
            GameObject doomed = GameObject.Find("Doomed");
            if (doomed != null)
                DestroyImmediate(doomed.particleSystem);
            GameObject victim = GameObject.Find("Victim");
            if (victim != null)
                victim.SetActive(false);
            Console.WriteLine("trace pcoll " + name + " " + m_Frame + " acted");
        }
    }
}
