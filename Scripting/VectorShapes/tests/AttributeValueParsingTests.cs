// Colours, numbers, references, padding, directions and transform lists of drawing attributes.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Threading;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class AttributeValueParsingTests
    {
        static void SameColor(Color expected, Color actual, string what)
        {
            if (Math.Abs(expected.r - actual.r) > 1e-6f || Math.Abs(expected.g - actual.g) > 1e-6f ||
                Math.Abs(expected.b - actual.b) > 1e-6f || expected.a != actual.a)
                Assert.Fail(what + ": expected " + expected + " but was " + actual);
        }

        [Test]
        public void HexColours()
        {
            SameColor(ColorParser.ParseHexColor("aabbcc"), ColorParser.ParseHexColor("abc"), "three digits double");
            SameColor(new Color(0f, 0f, 0f, 1f), ColorParser.ParseHexColor(""), "empty is black");
            SameColor(new Color(1f, 0f, 0f, 1f), ColorParser.ParseHexColor("FF0000"), "upper case");
            SameColor(new Color(1f, 0f, 0f, 1f), ColorParser.ParseHexColor("ff0000"), "lower case");
            SameColor(new Color(0f, 0f, 0f, 1f), ColorParser.ParseHexColor("zz0000"), "non-digits count as 0");
            SameColor(new Color(0x12 / 255f, 0x34 / 255f, 0x56 / 255f, 1f), ColorParser.ParseHexColor("12345678"), "digits past six are ignored");
            Assert.AreEqual(15, ColorParser.HexDigitValue('F'));
            Assert.AreEqual(0, ColorParser.HexDigitValue('g'));
        }

        [Test]
        public void HexColoursOfOtherLengthsRaiseManagedErrors()
        {
            foreach (string text in new[] { "f", "ff", "ffff", "fffff" })
                Assert.Throws<IndexOutOfRangeException>(() => ColorParser.ParseHexColor(text));
            Assert.Throws<ArgumentNullException>(() => ColorParser.ParseHexColor(null));
        }

        [Test]
        public void ColourKeywords()
        {
            Dictionary<string, string> table = ColorParser.BuildColorTable();
            Assert.AreEqual(147, table.Count);
            Assert.AreEqual(138, new HashSet<string>(table.Values).Count, "distinct values");
            Assert.AreEqual(ColorParser.GetNamedColorHex("darkslategray"), ColorParser.GetNamedColorHex("darkslategrey"));
            Assert.AreEqual("ff0000", ColorParser.GetNamedColorHex("red"));
            Assert.AreEqual("9acd32", ColorParser.GetNamedColorHex("yellowgreen"));
            Assert.Throws<KeyNotFoundException>(() => ColorParser.GetNamedColorHex("Red"));
        }

        [Test]
        public void CommandLetters()
        {
            Assert.IsTrue(ColorParser.IsCommandLetter('M'));
            Assert.IsTrue(ColorParser.IsCommandLetter('z'));
            Assert.IsFalse(ColorParser.IsCommandLetter('e'));
            Assert.IsFalse(ColorParser.IsCommandLetter('E'));
            Assert.IsFalse(ColorParser.IsCommandLetter('-'));
        }

        static readonly object[,] kNumbers = {
            { "12.5px", 12.5f }, { "75%", 75f }, { "abc", 0f }, { "", 0f }, { " 3 ", 3f }, { "-1.5e2", -150f },
            { "1e5", 100000f }, { "1.5", 1.5f }, { "1,5", 0f }, { "1,000", 0f }, { "2em", 2f },
        };

        static void CheckNumbers(string culture)
        {
            for (int i = 0; i < kNumbers.GetLength(0); ++i)
                Assert.AreEqual(kNumbers[i, 1], ValueParser.ParseNumber((string)kNumbers[i, 0]), "\"" + kNumbers[i, 0] + "\" under " + culture);
        }

        [Test]
        public void NumbersReadTheSameInEveryCulture()
        {
            CultureInfo saved = Thread.CurrentThread.CurrentCulture;
            try
            {
                CheckNumbers("the current culture");
                var comma = (CultureInfo)CultureInfo.InvariantCulture.Clone();
                comma.NumberFormat.NumberDecimalSeparator = ",";
                comma.NumberFormat.NumberGroupSeparator = ".";
                Thread.CurrentThread.CurrentCulture = comma;
                CheckNumbers("a ','-decimal culture");
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = saved;
            }
            Assert.AreEqual(0f, ValueParser.ParseNumber(null));
        }

        [Test]
        public void UnitSuffixesAreTrailingOnly()
        {
            Assert.AreEqual("12", ValueParser.StripUnitSuffix("12px"));
            Assert.AreEqual("50", ValueParser.StripUnitSuffix("50%"));
            Assert.AreEqual("1e5", ValueParser.StripUnitSuffix("1e5"));
            Assert.AreEqual("", ValueParser.StripUnitSuffix("px"));
        }

        [Test]
        public void ReferencesAndTokens()
        {
            Assert.AreEqual("grad1", ValueParser.GetReferenceId("#grad1"));
            Assert.AreEqual("grad1", ValueParser.GetReferenceId("url(#grad1)"));
            Assert.AreEqual("", ValueParser.GetReferenceId("none"));
            Assert.AreEqual("a", ValueParser.GetReferenceId("x#a"));
            Assert.AreEqual("file.xml", ValueParser.GetLastPathSegment("folder/sub%2Ffile.xml"));
            Assert.AreEqual("plain", ValueParser.GetLastPathSegment("plain"));
            string[] kept = ValueParser.RemoveEmptyTokens(new[] { "a", "", null, "b" });
            Assert.AreEqual(2, kept.Length);
            Assert.AreEqual("b", kept[1]);
            Assert.AreEqual("<g id=\"a\"/>", ValueParser.StripPattern("<g XMLNS=\"x\" id=\"a\" xmlns:ink=\"y\"/>"));
        }

        [Test]
        public void Padding()
        {
            Assert.AreEqual("  ab", ValueParser.PadLeft(" ab ", 4));
            Assert.AreEqual(" ab ", ValueParser.PadLeft(" ab ", 2), "wide enough: unchanged, spaces included");
            Assert.AreEqual("ab  ", ValueParser.PadRight(" ab ", 4));
            Assert.AreEqual("  ab", ValueParser.PadText("ab", 1, 4));
            Assert.AreEqual("ab  ", ValueParser.PadText("ab", 2, 4));
            Assert.AreEqual("ab", ValueParser.PadText("ab", 3, 4));
        }

        [Test]
        public void DirectionAngles()
        {
            float[,] cases = { { 0, 0, 0, 5, 0 }, { 0, 0, 5, 0, 90 }, { 0, 0, 0, -5, 180 }, { 0, 0, -5, 0, 270 }, { 0, 0, 5, 5, 45 } };
            for (int i = 0; i < cases.GetLength(0); ++i)
                Splines.Near(cases[i, 4], ValueParser.GetDirectionAngle(cases[i, 0], cases[i, 1], cases[i, 2], cases[i, 3]), 1e-4f, "case " + i);
        }

        [Test]
        public void TransformLists()
        {
            var record = new TransformRecord { x = 0f, y = 0f, width = 4f, height = 2f, transformText = "rotate(30) scale(2)" };
            record.Resolve();
            Assert.AreEqual(-30f, record.rotation);
            Assert.AreEqual(0.25f, record.scale, "Resolve overwrites the scale with 1 / width");
            Assert.AreEqual(-2f, record.height);

            var moved = new TransformRecord { x = 1f, y = 2f, width = 4f, height = 2f };
            moved.ParseTransform("translate(3, 4)");
            Assert.IsTrue(moved.position.Equals(new Vector2(4f, 6f)));
            Assert.AreEqual(8f, moved.right);
            Assert.AreEqual(8f, moved.bottom);

            var centred = new TransformRecord { x = 2f, y = 2f, width = 4f, height = 2f };
            centred.Resolve();
            Assert.IsTrue(centred.position.Equals(new Vector2(4f, -3f)), "centre, then y negated: " + centred.position);

            Assert.Throws<IndexOutOfRangeException>(() => new TransformRecord().ParseTransform("translate(3)"));
        }

        [Test]
        public void MatrixReadsTheNumbersAfterItsKeyword()
        {
            var record = new TransformRecord { width = 2f, height = 2f };
            record.ParseTransform("translate(10,20) matrix(1 0 0 1 5 6)");
            // The matrix moves (0, 0) by (5, 6) and centres the 2 x 2 rectangle there; the
            // translation before it is added afterwards.
            Assert.IsTrue(record.position.Equals(new Vector2(16f, 27f)), "position " + record.position);
            Assert.AreEqual(0f, record.rotation);
            Assert.AreEqual(1f, record.scale);

            var turned = new TransformRecord();
            turned.ApplyMatrix(new[] { "matrix", "0", "1", "-1", "0", "0", "0" });
            Splines.Near(-90f, turned.rotation, 1e-4f, "sign(0) * sign(0) * atan2(-1, 0)");
            Assert.Throws<IndexOutOfRangeException>(() => new TransformRecord().ParseTransform("matrix(1 0 0)"));
        }
    }
}
