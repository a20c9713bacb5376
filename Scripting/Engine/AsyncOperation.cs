// A background operation (a level load, an unload of unused assets ...) as scripts see it:
// made by the engine around the native operation, whose pointer it holds with one reference.
// Yielding it from a coroutine waits for the operation to finish.
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public class AsyncOperation : YieldInstruction
    {
#pragma warning disable 649
        internal IntPtr m_OperationHandle;
#pragma warning restore 649

        internal AsyncOperation()
        {
        }

        ~AsyncOperation()
        {
            if (m_OperationHandle != IntPtr.Zero)
                InternalDestroy();
        }

        /// Releases the reference on the native operation.
        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void InternalDestroy();
    }
}
