// A text drawn in the scene as a mesh of its font's glyphs.
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public sealed class TextMesh : Component
    {
        public TextMesh()
        {
        }

        public extern string text
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }
    }
}
