// Inline colour codes and the colour and hexadecimal conversions under them.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class ColorCodeTests
    {
        static UIArrayList<Color> StackOf(params Color[] colors)
        {
            UIArrayList<Color> stack = new UIArrayList<Color>();
            foreach (Color color in colors)
                stack.Append(color);
            return stack;
        }

        static void AreNear(Color expected, Color actual, string message)
        {
            Assert.AreNear(expected.r, actual.r, 1e-5, message + " r");
            Assert.AreNear(expected.g, actual.g, 1e-5, message + " g");
            Assert.AreNear(expected.b, actual.b, 1e-5, message + " b");
            Assert.AreNear(expected.a, actual.a, 1e-5, message + " a");
        }

        [Test]
        public void ColorCodePushesItsColourKeepingTheAlphaInForce()
        {
            UIArrayList<Color> stack = StackOf(Color.white);
            Assert.AreEqual(8, UIUtility.ReadColorTag("[ff8000]xyz", 0, stack, false));
            Assert.AreEqual(2, stack.count);
            AreNear(new Color(1f, 0.50196f, 0f, 1f), stack[1], "pushed");
            Assert.AreEqual("FF8000", UIUtility.HexColorText(stack[1]));

            UIArrayList<Color> halfAlpha = StackOf(new Color(1f, 1f, 1f, 0.5f));
            Assert.AreEqual(8, UIUtility.ReadColorTag("[FFFFFF]", 0, halfAlpha, true));
            AreNear(new Color(0.5f, 0.5f, 0.5f, 0.25f), halfAlpha[1], "premultiplied");
        }

        [Test]
        public void MalformedCodesReadZeroAndLeaveTheStack()
        {
            string[] malformed = { "[FF80G0]", "[-x", "[12345", "[ab" };
            foreach (string text in malformed)
            {
                UIArrayList<Color> stack = StackOf(Color.white);
                Assert.AreEqual(0, UIUtility.ReadColorTag(text, 0, stack, false), text);
                Assert.AreEqual(1, stack.count, text);
            }
            Assert.AreEqual(8, UIUtility.ReadColorTag("[FF80G0]", 0, null, false), "without a stack any group counts");
        }

        [Test]
        public void PopCodeNeverRemovesTheBaseColour()
        {
            UIArrayList<Color> one = StackOf(Color.red);
            Assert.AreEqual(3, UIUtility.ReadColorTag("[-]", 0, one, false));
            Assert.AreEqual(1, one.count);
            UIArrayList<Color> two = StackOf(Color.red, Color.green);
            Assert.AreEqual(3, UIUtility.ReadColorTag("[-]", 0, two, false));
            Assert.AreEqual(1, two.count);
            Assert.IsTrue(two[0].Equals(Color.red));
        }

        [Test]
        public void RemovingCodesKeepsEverythingElse()
        {
            string[,] cases = {
                { "a[ff0000]b[-]c", "abc" },
                { "[[-]]", "[]" },
                { "[ZZZZZZ]x", "x" },
                { "[ff0000][00ff00]", "" },
                { "plain", "plain" },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
                Assert.AreEqual(cases[i, 1], UIUtility.RemoveColorTags(cases[i, 0]), cases[i, 0]);
            Assert.IsNull(UIUtility.RemoveColorTags(null));
        }

        [Test]
        public void PackingRoundsHalvesToEven()
        {
            Assert.AreEqual(unchecked((int)0xFF8000FF), UIMathUtility.PackColor(new Color(1f, 0.5f, 0f, 1f)));
            AreNear(new Color(0f, 1f, 0f, 0.50196f), UIMathUtility.UnpackColor(0x00FF0080), "unpacked");
            AreNear(new Color(1f, 0f, 0f, 1f), UIMathUtility.UnpackColorUnsigned(0xFF0000FFu), "unsigned");
        }

        [Test]
        public void HexadecimalAndBinaryText()
        {
            Assert.AreEqual(15, UIMathUtility.HexDigitValue('g'));
            Assert.AreEqual(10, UIMathUtility.HexDigitValue('a'));
            Assert.AreEqual(12, UIMathUtility.HexDigitValue('C'));
            Assert.AreEqual('F', UIMathUtility.HexDigitChar(16));
            Assert.AreEqual('B', UIMathUtility.HexDigitChar(11));
            Assert.AreEqual('7', UIMathUtility.HexDigitChar(7));
            Assert.AreEqual("FFFFFF", UIMathUtility.FormatHex24(-1));
            Assert.AreEqual("00FF80", UIMathUtility.FormatHex24(65408));
            Assert.AreEqual("0101", UIMathUtility.FormatBinary(5, 4));
            Assert.AreEqual(" 00000101", UIMathUtility.FormatBinary(5, 8));
        }

        [Test]
        public void PremultiplyLeavesOpaqueColoursAlone()
        {
            Color opaque = new Color(0.2f, 0.4f, 0.6f, 1f);
            Assert.IsTrue(opaque.Equals(UIUtility.PremultiplyRgb(opaque)));
            AreNear(new Color(0.1f, 0.2f, 0.3f, 0.5f), UIUtility.PremultiplyRgb(new Color(0.2f, 0.4f, 0.6f, 0.5f)), "half");
        }
    }
}
