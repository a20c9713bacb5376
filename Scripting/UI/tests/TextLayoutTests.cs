// Measuring, wrapping, tails and printing with the hand-made bitmap font (line size 10, so one
// unit is ten font pixels).
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class TextLayoutTests
    {
        static readonly Color32 White = new Color32(255, 255, 255, 255);

        public static void AreNear(Vector3 expected, Vector3 actual, string message)
        {
            Assert.AreNear(expected.x, actual.x, 1e-5, message + " x");
            Assert.AreNear(expected.y, actual.y, 1e-5, message + " y");
            Assert.AreNear(expected.z, actual.z, 1e-5, message + " z");
        }

        [Test]
        public void WrapTable()
        {
            UITextFont font = HandMadeFont.Create();
            // text, width, height, maxLines, markup, expected, fitted ("hello w" is 65 pixels)
            object[,] cases = {
                { "hello world", 6.5f, 0f, 1, false, "hello w", true },
                { "hello world", 6.5f, 0f, 2, false, "hello\nworld", true },
                { "hello world", 6.5f, 0f, 0, false, "hello\nworld", true },
                { "hello world hello", 6.5f, 0f, 2, false, "hello\nworld h", false },
                { "hello world\nhello", 0f, 0f, 0, false, "hello world\nhello", true },
                { "helloworld", 3f, 0f, 0, false, "hel\nlow\norl\nd", true },
                { "hello world", 6.5f, 1.5f, 0, false, "hello w", false },
                { "[FF0000]hello[-] world", 6.5f, 0f, 1, true, "[FF0000]hello[-] w", true },
                { "[GG0000]hello", 6.5f, 0f, 1, true, "[GG0000]h", true },
                { "hello", 0.05f, 0f, 0, false, "", false },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                string text = (string)cases[i, 0];
                string result;
                bool fitted = font.BreakIntoLines(text, out result, (float)cases[i, 1], (float)cases[i, 2],
                                                  (int)cases[i, 3], (bool)cases[i, 4]);
                string row = "case " + i + " '" + text + "'";
                Assert.AreEqual((string)cases[i, 5], result, row);
                Assert.AreEqual((bool)cases[i, 6], fitted, row + " fitted");
            }
        }

        [Test]
        public void ColourCodesTakeNoWidthButBrokenOnesAreMeasured()
        {
            UITextFont font = HandMadeFont.Create();
            AreNear(new Vector2(5f, 1f), font.MeasureText("hello", false, UISymbolMode.Off), "plain");
            AreNear(new Vector2(5f, 1f), font.MeasureText("[FF0000]hello[-]", true, UISymbolMode.Off), "codes");
            // '[' 4 + 'G' 8 twice + '0' 6 four times + ']' 4 = 48 pixels.
            AreNear(new Vector2(4.8f, 1f), font.MeasureText("[GG0000]", false, UISymbolMode.Off), "without markup");
            AreNear(new Vector2(3f, 2f), font.MeasureText("he\nllo", false, UISymbolMode.Off), "two lines");
            AreNear(Vector2.zero, font.MeasureText("", false, UISymbolMode.Off), "empty");
            font.lineSpacing = 2;
            AreNear(new Vector2(3f, 2.4f), font.MeasureText("he\nllo", false, UISymbolMode.Off), "line spacing");
        }

        [Test]
        public void TailThatFitsDropsTheCharacterThatOverflows()
        {
            UITextFont font = HandMadeFont.Create();
            Assert.AreEqual("world", font.TailThatFits("world", 0.04f, false, UISymbolMode.Off), "below one pixel");
            Assert.AreEqual("rld", font.TailThatFits("world", 3f, false, UISymbolMode.Off));
            Assert.AreEqual("rld", font.TailThatFits("world", 3.5f, false, UISymbolMode.Off));
            Assert.AreEqual("world", font.TailThatFits("world", 50f, false, UISymbolMode.Off));
        }

        [Test]
        public void KerningWithThePreviousCharacterCountsInWidths()
        {
            UITextFont font = HandMadeFont.Create();
            font.glyphSet.FindGlyph('e').SetKerningAfter('h', -3);
            AreNear(new Vector2(1.7f, 1f), font.MeasureText("he", false, UISymbolMode.Off), "kerned");
            AreNear(new Vector2(2f, 1f), font.MeasureText("eh", false, UISymbolMode.Off), "not kerned");
            string result;
            Assert.IsTrue(font.BreakIntoLines("hee", out result, 2.7f, 0f, 1));
            Assert.AreEqual("hee", result);
        }

        [Test]
        public void PrintingMakesOneQuadPerDrawnGlyphAndSkipsSpaces()
        {
            UITextFont font = HandMadeFont.Create();
            PrintedQuads quads = new PrintedQuads();
            quads.Print(font, "hello world", White);
            Assert.AreEqual(40, quads.vertices.count);
            Assert.AreEqual(40, quads.texCoords.count);
            Assert.AreEqual(40, quads.colors.count);
            // 'h': cell (0, 0) 8 × 10, drawn one pixel right of the pen.
            AreNear(new Vector3(0.9f, 0f, 0f), quads.vertices[0], "top right");
            AreNear(new Vector3(0.9f, -1f, 0f), quads.vertices[1], "bottom right");
            AreNear(new Vector3(0.1f, -1f, 0f), quads.vertices[2], "bottom left");
            AreNear(new Vector3(0.1f, 0f, 0f), quads.vertices[3], "top left");
            AreNear(new Vector3(0.08f, 1f, 0f), quads.texCoords[0], "texture top right");
            AreNear(new Vector3(0f, 0.9f, 0f), quads.texCoords[2], "texture bottom left");
            // 'w' follows "hello " at 55 pixels.
            Assert.AreNear(5.6, quads.vertices[23].x, 1e-5);
        }

        [Test]
        public void ColourCodesAndChannelsSetTheQuadColours()
        {
            UITextFont font = HandMadeFont.Create();
            font.glyphSet.FindGlyph('o').colourChannel = 4;
            PrintedQuads quads = new PrintedQuads();
            quads.Print(font, "h[00FF00]e[-]o", White);
            Assert.AreEqual(12, quads.vertices.count);
            Assert.AreEqual(White, quads.colors[0]);
            Assert.AreEqual(new Color32(0, 255, 0, 255), quads.colors[4]);
            Color channel = quads.colors[8];
            Assert.AreNear(1.0, channel.r, 0.005);
            Assert.AreNear(0.49, channel.g, 0.005);
            Assert.AreNear(0.49, channel.b, 0.005);
            Assert.AreNear(0.49, channel.a, 0.005);

            PrintedQuads plain = new PrintedQuads();
            plain.Print(font, "h[00FF00]e", White, false);
            Assert.AreEqual(4 * 8, plain.vertices.count, "without markup the code's drawable glyphs print");
        }

        [Test]
        public void AlignmentShiftsEachLine()
        {
            UITextFont font = HandMadeFont.Create();
            UIArrayList<Vector3> line = new UIArrayList<Vector3>();
            line.Append(Vector3.zero);
            font.AlignLine(line, 0, UITextAlignment.Centre, 50, 101);
            Assert.AreNear((26 + 0.5) / 10, line[0].x, 1e-6, "25.5 rounds to 26, half a pixel more for the odd width");
            font.AlignLine(line, 0, UITextAlignment.Right, 50, 40);
            Assert.AreNear(2.65, line[0].x, 1e-6, "a line wider than the width stays");

            PrintedQuads quads = new PrintedQuads();
            quads.Print(font, "he\nh", White, true, UISymbolMode.Off, UITextAlignment.Right, 30);
            Assert.AreNear(1.1, quads.vertices[3].x, 1e-5, "first line moves by 10 pixels");
            Assert.AreNear(2.1, quads.vertices[11].x, 1e-5, "second line moves by 20 pixels");
        }

        [Test]
        public void ShadowAndOutlineMultiplyTheQuadsWithTheEffectFirst()
        {
            UITextFont font = HandMadeFont.Create();
            Color32 black = new Color32(0, 0, 0, 255);
            // effect, vertices
            object[,] cases = { { UITextEffect.Plain, 40 }, { UITextEffect.Shadowed, 80 }, { UITextEffect.Outlined, 200 } };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                PrintedQuads quads = new PrintedQuads();
                quads.Print(font, "helloworld", White);
                Vector3 first = quads.vertices[0];
                UITextEffects.Add((UITextEffect)cases[i, 0], quads.vertices, quads.texCoords, quads.colors, 0, 0.1f, 0.1f, black);
                string row = cases[i, 0].ToString();
                Assert.AreEqual(cases[i, 1], quads.vertices.count, row);
                Assert.AreEqual(cases[i, 1], quads.colors.count, row);
                Assert.AreEqual(cases[i, 1], quads.texCoords.count, row);
                int last = quads.vertices.count - 40;
                Assert.AreEqual(first, quads.vertices[last], row + ": the text comes last, unmoved");
                Assert.AreEqual(White, quads.colors[last], row);
                if (i == 0)
                    continue;
                Assert.AreEqual(black, quads.colors[0], row + ": the effect comes first");
                Assert.AreNear(first.x + 0.1, quads.vertices[0].x, 1e-6, row);
                Assert.AreNear(first.y - 0.1, quads.vertices[0].y, 1e-6, row);
            }
        }

        [Test]
        public void AFontWithoutGlyphsLogsOnEveryPrintAndPrintsNothing()
        {
            UITextFont font = new GameObject("Empty").AddComponent<UITextFont>();
            PrintedQuads quads = new PrintedQuads();
            using (LogRecorder errors = new LogRecorder())
            {
                quads.Print(font, "hello", White);
                quads.Print(font, "hello", White);
                Assert.AreEqual(2, errors.Count(LogType.Error, UITextFont.MissingGlyphsMessage));
            }
            Assert.AreEqual(0, quads.vertices.count);
            Assert.AreEqual(Vector2.zero, font.MeasureText("hello", false, UISymbolMode.Off));
        }
    }
}
