// The byte encoders of request bodies: URL encoding of form fields and the Q encoding of header
// words. Each escapes its own escape character, so a decoder gets the input back exactly.
using System.IO;
using System.Text;

namespace OrvelEngine
{
    public static class WebTranscoder
    {
        static readonly byte[] ucHexChars = Encoding.ASCII.GetBytes("0123456789ABCDEF");
        static readonly byte[] lcHexChars = Encoding.ASCII.GetBytes("0123456789abcdef");
        const byte urlEscapeChar = (byte)'%';
        const byte urlSpace = (byte)'+';
        // Characters with a meaning of their own in a URL or a form body, the escape and the space
        // character among them (25).
        static readonly byte[] urlForbidden = Encoding.ASCII.GetBytes("@&;:<>=?\"'/\\!#%+$,{}|^[]`");
        const byte qpEscapeChar = (byte)'=';
        const byte qpSpace = (byte)'_';
        // The escape and the space character, the end of an encoded word ("?") and what would end
        // or split a quoted header value.
        static readonly byte[] qpForbidden = Encoding.ASCII.GetBytes("&;:<>=?\"'/\\!#%+$,{}|^[]`_()@.");

        public static byte[] ByteToHex(byte b, byte[] hexChars)
        {
            return new byte[] { hexChars[b >> 4], hexChars[b & 15] };
        }

        public static byte[] EncodeUrlBytes(byte[] toEncode)
        {
            return EncodeBytes(toEncode, urlEscapeChar, urlSpace, urlForbidden, false);
        }

        public static string EncodeHeaderWord(string input, Encoding encoding)
        {
            byte[] encoded = EncodeBytes(encoding.GetBytes(input), qpEscapeChar, qpSpace, qpForbidden, true);
            return Encoding.ASCII.GetString(encoded);
        }

        public static byte[] EncodeBytes(byte[] input, byte escapeChar, byte space, byte[] forbidden, bool uppercase)
        {
            using (MemoryStream output = new MemoryStream(input.Length * 2))
            {
                byte[] hexChars = uppercase ? ucHexChars : lcHexChars;
                foreach (byte b in input)
                {
                    if (b == 32)
                    {
                        output.WriteByte(space);
                    }
                    else if (b < 32 || b > 126 || ContainsByte(forbidden, b))
                    {
                        output.WriteByte(escapeChar);
                        output.Write(ByteToHex(b, hexChars), 0, 2);
                    }
                    else
                    {
                        output.WriteByte(b);
                    }
                }
                return output.ToArray();
            }
        }

        public static bool ContainsByte(byte[] array, byte b)
        {
            foreach (byte entry in array)
                if (entry == b)
                    return true;
            return false;
        }

        public static bool IsSevenBitClean(string s, Encoding encoding)
        {
            return IsSevenBitClean(encoding.GetBytes(s));
        }

        public static bool IsSevenBitClean(byte[] input)
        {
            foreach (byte b in input)
                if (b < 32 || b > 126)
                    return false;
            return true;
        }
    }
}
