// Lays text out into vertices, characters and lines for the UI; its native generator arrives
// with the text bindings.
using System;

namespace OrvelEngine
{
    public sealed class TextGenerator
    {
#pragma warning disable 649
        // The native generator; zero when there is none.
        IntPtr m_Ptr;
#pragma warning restore 649

        /// Whether a native generator stands behind the object.
        public bool hasNativeGenerator
        {
            get { return m_Ptr != IntPtr.Zero; }
        }
    }
}
