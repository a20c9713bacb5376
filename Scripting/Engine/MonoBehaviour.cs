// The base class of script components: the engine calls its messages (Awake, Start, Update ...)
// by name, found once per class, and steps the coroutines it starts.
using System.Collections;
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    // No constructor of its own (no internal call): the engine creates script components and
    // attaches their wrappers itself, so a constructor would have nothing to do.
    public class MonoBehaviour : Behaviour
    {
        /// Runs the enumerator as a coroutine of this behaviour; null when it ended at once.
        public Coroutine StartCoroutine(IEnumerator routine)
        {
            return StartCoroutine_Auto(routine);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Coroutine StartCoroutine_Auto(IEnumerator routine);

        /// Calls the named method with the value and runs what it returns as a coroutine.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Coroutine StartCoroutine(string methodName, object value);

        public Coroutine StartCoroutine(string methodName)
        {
            return StartCoroutine(methodName, null);
        }

        /// Stops the coroutines started by name from the named method.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void StopCoroutine(string methodName);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void StopAllCoroutines();
    }
}
