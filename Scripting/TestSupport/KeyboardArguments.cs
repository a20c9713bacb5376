// The options the on-screen keyboard was shown with, as the test host read them back.
namespace OrvelTesting
{
    public sealed class KeyboardArguments
    {
        public readonly string text;
        public readonly int keyboardType;
        public readonly bool autocorrection;
        public readonly bool multiline;
        public readonly bool secure;

        public KeyboardArguments(string text, int keyboardType, bool autocorrection, bool multiline, bool secure)
        {
            this.text = text;
            this.keyboardType = keyboardType;
            this.autocorrection = autocorrection;
            this.multiline = multiline;
            this.secure = secure;
        }

        public override string ToString()
        {
            return "'" + text + "' type " + keyboardType + (autocorrection ? " autocorrected" : "") +
                   (multiline ? " multi-line" : " single-line") + (secure ? " secure" : "");
        }
    }
}
