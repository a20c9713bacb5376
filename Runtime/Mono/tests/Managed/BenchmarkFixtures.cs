// Scripts the scripting benchmarks drive: a behaviour whose Update does nothing, and loops that
// call an internal call or a managed method of the same shape many times from managed code.
using System.Runtime.CompilerServices;
using OrvelEngine;

namespace MonoTestFixtures
{
    public class EmptyUpdateScript : MonoBehaviour
    {
        void Update() { }
    }

    public static class NativeCallLoop
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern int Add(int value, int step);

        [MethodImpl(MethodImplOptions.NoInlining)]
        static int ManagedAdd(int value, int step)
        {
            return value + step;
        }

        public static int CallNative(int count)
        {
            int value = 0;
            for (int i = 0; i < count; ++i)
                value = Add(value, 1);
            return value;
        }

        public static int CallManaged(int count)
        {
            int value = 0;
            for (int i = 0; i < count; ++i)
                value = ManagedAdd(value, 1);
            return value;
        }
    }
}
