// A colour or depth buffer of a render target, shared with native code.
using System;
using System.Runtime.InteropServices;

namespace OrvelEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public struct RenderBuffer
    {
#pragma warning disable 649
        internal int m_RenderTextureInstanceID;
        internal IntPtr m_NativeBuffer;
#pragma warning restore 649
    }
}
