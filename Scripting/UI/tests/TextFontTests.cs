// Font properties, the replacement chain and symbols.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class TextFontTests
    {
        [Test]
        public void AReplacedFontAnswersFromTheReplacementButKeepsItsOwnKind()
        {
            UITextFont empty = new GameObject("Empty").AddComponent<UITextFont>();
            UITextFont glyphs = HandMadeFont.Create();
            empty.replacementFont = glyphs;
            Assert.AreEqual(HandMadeFont.LineSize, empty.fontSize);
            Assert.IsFalse(empty.hasGlyphs, "from its own fields");
            Assert.IsFalse(empty.isDynamic);
            empty.charSpacing = 3;
            Assert.AreEqual(3, glyphs.charSpacing, "written on the replacement");
            Assert.AreEqual(0, empty.charSpacingValue);
            PrintedQuads quads = new PrintedQuads();
            quads.Print(empty, "he", new Color32(255, 255, 255, 255));
            Assert.AreEqual(8, quads.vertices.count, "printed with the replacement's glyphs");
            Assert.IsTrue(empty.RefersTo(glyphs));
            Assert.IsFalse(glyphs.RefersTo(empty));
            Assert.IsTrue(UITextFont.AreRelated(glyphs, empty));
        }

        [Test]
        public void ReplacementsNeverLeadBackToTheFont()
        {
            UITextFont a = HandMadeFont.Create("A");
            UITextFont b = HandMadeFont.Create("B");
            UITextFont c = HandMadeFont.Create("C");
            a.replacementFont = a;
            Assert.IsNull(a.replacementFont, "itself is taken as none");

            b.replacementFont = a;
            a.replacementFont = b;
            Assert.IsTrue(a.replacementFont == b);
            Assert.IsNull(b.replacementFont, "two fonts never replace each other");

            b.replacementFont = c;
            using (LogRecorder errors = new LogRecorder())
            {
                c.replacementFont = a;
                Assert.AreEqual(1, errors.Count(LogType.Error, "leads back"));
            }
            Assert.IsNull(c.replacementFont, "the three-font loop is refused");
            Assert.AreEqual(HandMadeFont.LineSize, a.fontSize);
            a.NotifyChanged();
        }

        [Test]
        public void ALoopInLoadedDataAnswersFromTheFontItself()
        {
            UITextFont a = HandMadeFont.Create("A");
            UITextFont b = HandMadeFont.Create("B");
            UITextFont c = HandMadeFont.Create("C");
            a.replacementFontValue = b;
            b.replacementFontValue = c;
            c.replacementFontValue = a;
            a.lineSpacingValue = 7;
            using (LogRecorder errors = new LogRecorder())
            {
                Assert.AreEqual(7, a.lineSpacing);
                a.NotifyChanged();
                Assert.IsTrue(errors.Count(LogType.Error, "leads back") > 0);
            }
        }

        [Test]
        public void SizesAreClampedBeforeTheyAreCompared()
        {
            UITextFont font = HandMadeFont.Create();
            // value written -> value stored
            float[,] pixelSizes = { { 10f, 4f }, { 0.1f, 0.25f }, { 2f, 2f } };
            for (int i = 0; i < pixelSizes.GetLength(0); ++i)
            {
                font.pixelSize = pixelSizes[i, 0];
                Assert.AreEqual(pixelSizes[i, 1], font.pixelSize, "pixel size " + pixelSizes[i, 0]);
            }
            int[,] dynamicSizes = { { 200, 128 }, { 1, 4 }, { 24, 24 } };
            for (int i = 0; i < dynamicSizes.GetLength(0); ++i)
            {
                font.dynamicSize = dynamicSizes[i, 0];
                Assert.AreEqual(dynamicSizes[i, 1], font.dynamicSize, "dynamic size " + dynamicSizes[i, 0]);
            }
        }

        [Test]
        public void SymbolsMatchInListOrderAndOnlyOnceResolved()
        {
            UITextFont font = HandMadeFont.Create();
            font.DefineSymbol(":)", "Frame0");
            font.DefineSymbol(":)>", "Frame1");
            font.DefineSymbol(":(", "NoSuchEntry");
            Assert.IsNull(font.SymbolAt("a:)>", 1, 4), "without an atlas no symbol resolves");
            font.imageAtlas = TestAtlas.Create(false);
            Assert.AreEqual(":)", font.SymbolAt("a:)>", 1, 4).matchText, "the earlier definition wins");
            Assert.IsNull(font.SymbolAt("a:)>", 2, 4));
            Assert.IsNull(font.SymbolAt("a:(", 1, 3), "a symbol whose entry the atlas lacks is passed over");
            Assert.IsTrue(font.UsesAtlasEntry("Frame1"));
            Assert.IsTrue(font.UsesAtlasEntry("hand-made"), "the glyph sheet");
            Assert.IsFalse(font.UsesAtlasEntry(""));

            font.ChangeSymbolSequence(":)", "<3");
            Assert.AreEqual(2, font.FindSymbol("<3", false).matchLength);
            font.ChangeSymbolSequence("<3", "<<3");
            Assert.AreEqual(3, font.FindSymbol("<<3", false).matchLength, "a changed sequence is measured again");
            Assert.IsFalse(font.FindSymbol("<<3", false).isResolved, "a change makes symbols resolve again");
            font.DeleteSymbol("<<3");
            Assert.IsNull(font.FindSymbol("<<3", false));
            Assert.AreEqual(2, font.symbols.Count);
        }

        /// The hand-made font on the tests' atlas, its glyph sheet an entry of it, with "<3" drawn
        /// as the padded entry (24 pixels square, margins 3 left, 3 right and 6 on top).
        static UITextFont FontWithHeartSymbol()
        {
            UIImageAtlas atlas = TestAtlas.Create(false);
            UIAtlasEntry sheet = new UIAtlasEntry();
            sheet.entryName = "hand-made";
            sheet.outerRect = new Rect(0f, 0f, TestAtlas.SheetWidth, TestAtlas.SheetHeight);
            atlas.entries.Add(sheet);
            UITextFont font = HandMadeFont.Create();
            font.imageAtlas = atlas;
            font.DefineSymbol("<3", "Padded");
            return font;
        }

        [Test]
        public void SymbolsAreMeasuredAndPrintedWhiteOrTinted()
        {
            UITextFont font = FontWithHeartSymbol();
            Assert.AreNear(3.4, font.MeasureText("h<3", true, UISymbolMode.Untinted).x, 1e-5, "by its pixel width");
            Assert.AreNear(1.0, font.MeasureText("h<3", true, UISymbolMode.Off).x, 1e-5, "not recognised when off: no glyphs for it");
            string result;
            font.BreakIntoLines("<3h", out result, 3.5f, 0f, 1, true, UISymbolMode.Untinted);
            Assert.AreEqual("<3", result, "wrapped by its advance (30), not its width (24)");

            Color32 red = new Color32(255, 0, 0, 127);
            // mode -> colour of the symbol's quad
            object[,] cases = {
                { UISymbolMode.Untinted, new Color32(255, 255, 255, 127) },
                { UISymbolMode.Tinted, red },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                PrintedQuads quads = new PrintedQuads();
                quads.Print(font, "<3", red, true, (UISymbolMode)cases[i, 0]);
                Assert.AreEqual(4, quads.vertices.count);
                Assert.AreEqual(cases[i, 1], quads.colors[0], cases[i, 0].ToString());
                TextLayoutTests.AreNear(new Vector3(0.9375f, 1f, 0f), quads.texCoords[0], "symbol texture corner");
                TextLayoutTests.AreNear(new Vector3(0.3f, -0.6f, 0f), quads.vertices[3], "drawn past its margins");
            }

            font.glyphSheetName = "not on the atlas";
            PrintedQuads unplaced = new PrintedQuads();
            unplaced.Print(font, "<3", red);
            Assert.AreEqual(0, unplaced.vertices.count, "a glyph sheet outside the atlas prints no symbols");
        }

        [Test]
        public void RequestingGlyphsWithoutADynamicFontOrTextChangesNothing()
        {
            UITextFont font = HandMadeFont.Create();
            font.dynamicBaseline = 3f;
            font.RequestGlyphs("");
            font.RequestGlyphs(null);
            font.RequestGlyphs("hello");
            Assert.AreEqual(3f, font.dynamicBaseline);
        }
    }
}
