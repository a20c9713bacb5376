// Tweens a text property: the end text appears character by character (a relative value is
// typed after the property's own text; a "from" tween takes the text away the same way).
using System;

namespace OrvelTweening
{
    public sealed class StringPlugin : TweenPlugin<string>
    {
        public StringPlugin(object value, bool relative)
            : base(Expect(value), relative)
        {
        }

        protected override string Add(string a, string b)
        {
            return (a ?? string.Empty) + (b ?? string.Empty);
        }

        protected override string Lerp(string a, string b, float t)
        {
            a = a ?? string.Empty;
            b = b ?? string.Empty;
            if (!(t > 0f))
                return a;
            if (t >= 1f)
                return b;
            // The common start stays; the rest of b is typed over a.
            int common = 0;
            while (common < a.Length && common < b.Length && a[common] == b[common])
                ++common;
            int shown = common + (int)Math.Floor((b.Length - common) * (double)t);
            return b.Substring(0, shown);
        }
    }
}
