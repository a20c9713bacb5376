// The scripts' access to the engine's one random generator, which lives in native code.
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public static class Random
    {
        // Restarts the generator from the seed.
        public static extern int seed
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        // A float from min to max, both ends included.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern float Range(float min, float max);

        // An int from min included to max excluded (from max + 1 to min when min > max).
        public static int Range(int min, int max)
        {
            return RandomRangeInt(min, max);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int RandomRangeInt(int min, int max);
    }
}
