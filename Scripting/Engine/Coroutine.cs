// A running coroutine as scripts see it: made by the engine around its native record, whose
// address is the first field. Yielding it waits for the coroutine to end.
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public sealed class Coroutine : YieldInstruction
    {
#pragma warning disable 649
        internal IntPtr m_CoroutineRecord;
#pragma warning restore 649

        private Coroutine()
        {
        }

        ~Coroutine()
        {
            ReleaseCoroutine();
        }

        /// Lets the engine free the native record once the coroutine has ended.
        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void ReleaseCoroutine();
    }
}
