// The operation of an asynchronous resource load.
using System;
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public sealed class ResourceRequest : AsyncOperation
    {
#pragma warning disable 649
        internal string m_Path;
        internal Type m_Type;
#pragma warning restore 649

        internal ResourceRequest()
        {
        }
    }
}
