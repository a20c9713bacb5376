// The text writer that routes the class library's console output into the engine's console.
using System.IO;
using System.Runtime.CompilerServices;
using System.Text;

namespace OrvelEngine
{
    public sealed class OrvelLogWriter : TextWriter
    {
        public static void Init()
        {
            System.Console.SetOut(new OrvelLogWriter());
        }

        public override Encoding Encoding
        {
            get { return Encoding.UTF8; }
        }

        public override void Write(char value)
        {
            WriteStringToOrvelLog(value.ToString());
        }

        public override void Write(string s)
        {
            WriteStringToOrvelLog(s);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void WriteStringToOrvelLog(string s);
    }
}
