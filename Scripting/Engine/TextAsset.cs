// A text or byte asset read from a data file.
using System.Runtime.CompilerServices;

namespace OrvelEngine
{
    public class TextAsset : Object
    {
        /// The text up to its first zero byte; empty when it is not UTF-8.
        public extern string text
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        /// Every byte of the asset.
        public extern byte[] bytes
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public override string ToString()
        {
            return text;
        }
    }
}
