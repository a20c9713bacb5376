// The game clock: values of the pass being run, read from the engine's time manager.
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public sealed class Time
    {
        /// Game seconds at the start of this frame (of this fixed step while fixed updates run).
        public static extern float time
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        /// Game seconds of the last frame (the fixed step while fixed updates run).
        public static extern float deltaTime
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        public static extern float fixedDeltaTime
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }

        /// The game clock's speed; 0 stops it. Negative values are refused.
        public static extern float timeScale
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        /// Clock seconds since start-up, neither scaled nor paused.
        public static extern float realtimeSinceStartup
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
        }
    }
}
