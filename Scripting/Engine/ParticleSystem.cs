// A particle-system component. Playing or stopping with children reaches the systems below it
// down every chain of children that have one; a child without a system ends its chain.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public sealed class ParticleSystem : Component
    {
        public extern bool isPlaying
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public void Play()
        {
            Play(true);
        }

        public void Play(bool withChildren)
        {
            if (withChildren)
            {
                foreach (ParticleSystem system in GetParticleSystems(this))
                    Internal_Play(system);
            }
            else
            {
                Internal_Play(this);
            }
        }

        public void Stop()
        {
            Stop(true);
        }

        public void Stop(bool withChildren)
        {
            if (withChildren)
            {
                foreach (ParticleSystem system in GetParticleSystems(this))
                    Internal_Stop(system);
            }
            else
            {
                Internal_Stop(this);
            }
        }

        /// The root first, then the systems found below it; null for a null or destroyed root.
        public static ParticleSystem[] GetParticleSystems(ParticleSystem root)
        {
            if (!root)
                return null;
            List<ParticleSystem> systems = new List<ParticleSystem>();
            systems.Add(root);
            GetDirectParticleSystemChildrenRecursive(root.transform, systems);
            return systems.ToArray();
        }

        /// Depth first, the children that have a system, and theirs; a child without one is
        /// passed over with its subtree.
        public static void GetDirectParticleSystemChildrenRecursive(Transform transform, List<ParticleSystem> systems)
        {
            // One enumerator of children per level on the stack: no call per level.
            Stack<IEnumerator> walk = new Stack<IEnumerator>();
            walk.Push(transform.GetEnumerator());
            while (walk.Count > 0)
            {
                IEnumerator children = walk.Peek();
                if (!children.MoveNext())
                {
                    walk.Pop();
                    continue;
                }
                Transform child = (Transform)children.Current;
                ParticleSystem system = child.gameObject.GetComponent<ParticleSystem>();
                if (system != null)
                {
                    systems.Add(system);
                    walk.Push(child.GetEnumerator());
                }
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_Play(ParticleSystem self);

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_Stop(ParticleSystem self);
    }
}
