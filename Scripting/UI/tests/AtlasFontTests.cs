// Bitmap fonts whose glyph sheet is an entry of the tests' atlas: the texture rectangle, material
// and pixel size taken from the atlas, a padded sheet's glyph clipping, the entry lookup by name,
// symbols resolved from atlas entries, and atlas changes reaching fonts and their labels.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class AtlasFontTests
    {
        static UITextFont FontOnSheet(UIImageAtlas atlas, string entryName, string fontName = "HandMade")
        {
            UITextFont font = HandMadeFont.Create(fontName);
            font.glyphSheetName = entryName;
            font.imageAtlas = atlas;
            return font;
        }

        static void AreNear(Rect expected, Rect actual, string message)
        {
            Assert.IsTrue(Mathf.Abs(expected.x - actual.x) < 1e-5f && Mathf.Abs(expected.y - actual.y) < 1e-5f &&
                          Mathf.Abs(expected.width - actual.width) < 1e-5f &&
                          Mathf.Abs(expected.height - actual.height) < 1e-5f,
                          message + ": expected " + expected + " but was " + actual);
        }

        [Test]
        public void TheSheetEntryGivesTheTextureRectangleMaterialAndPixelSize()
        {
            UIImageAtlas atlas = TestAtlas.Create(false);
            UITextFont font = FontOnSheet(atlas, "Bar");
            Rect bar = new Rect(0.25f, 0.75f, 0.5f, 0.25f);
            Assert.AreEqual(atlas.LookupEntry("Bar"), font.atlasEntry);
            AreNear(bar, font.uvRect, "the entry's rectangle in texture coordinates");
            font.uvRect = new Rect(0f, 0f, 1f, 1f);
            AreNear(bar, font.uvRect, "a write is ignored while the sheet is an entry");
            Assert.AreEqual(atlas.atlasMaterial, font.material);
            Assert.AreEqual(atlas.atlasTexture, font.texture);
            Assert.IsFalse(font.premultipliedAlpha);
            font.pixelSize = 10f;
            Assert.AreEqual(UIImageAtlas.MaxPixelScale, atlas.pixelScale, "the atlas's scale changes, clamped");
            Assert.AreEqual(UIImageAtlas.MaxPixelScale, font.pixelSize);
            Assert.AreEqual(1f, font.pixelSizeValue, "the font's own size is untouched");

            Material atlasMaterial = atlas.atlasMaterial;
            font.imageAtlas = null;
            Assert.AreEqual(atlasMaterial, font.material, "the atlas's material is kept");
            AreNear(bar, font.uvRect, "and the same part of its texture");
            Assert.IsNull(font.atlasEntry);
            font.uvRect = new Rect(0f, 0f, 1f, 1f);
            AreNear(new Rect(0f, 0f, 1f, 1f), font.uvRect, "without an atlas the rectangle is the font's own");
        }

        [Test]
        public void APaddedSheetGrowsByItsMarginsAndClipsTheGlyphsOnce()
        {
            // Padded: 24 x 24 at (96, 0) with margins of 3, 3, 6 and 3 pixels (left, right, top,
            // bottom), so the whole sheet is 30 x 33 pixels from (93, -6).
            UITextFont font = FontOnSheet(TestAtlas.Create(false), "Padded");
            Rect grown = new Rect(93f / 128f, 1f - 27f / 64f, 30f / 128f, 33f / 64f);
            for (int pass = 0; pass < 2; ++pass)
            {
                AreNear(grown, font.uvRect, "grown by the margins, pass " + pass);
                BMGlyph h = font.glyphSet.FindGlyph('h');
                // h: cell (0, 0, 8, 10), one pixel right of the pen; the visible part starts at (3, 6).
                int[] expected = { 3, 6, 5, 4, 4, 6 };
                int[] actual = { h.cellX, h.cellY, h.cellWidth, h.cellHeight, h.drawOffsetX, h.drawOffsetY };
                for (int i = 0; i < expected.Length; ++i)
                    Assert.AreEqual(expected[i], actual[i], "pass " + pass + ", value " + i + " of h's cell and offset");
                BMGlyph e = font.glyphSet.FindGlyph('e');
                Assert.AreEqual(10, e.cellX, "inside the visible part across");
                Assert.AreEqual(4, e.cellHeight);
                font.charSpacing = pass + 1;
            }
        }

        [Test]
        public void TheSheetIsLookedUpByItsNameThenTheFontsAndElseDropped()
        {
            UIImageAtlas atlas = TestAtlas.Create(false);
            Assert.AreEqual(atlas.LookupEntry("Frame0"), FontOnSheet(atlas, "Frame0").atlasEntry);
            Assert.AreEqual(atlas.LookupEntry("Bar"), FontOnSheet(atlas, "absent", "Bar").atlasEntry, "the font's name");
            UITextFont lost = FontOnSheet(atlas, "absent");
            Rect before = lost.uvRect;
            Assert.IsNull(lost.atlasEntry);
            Assert.IsNull(lost.glyphSheetName, "a name the atlas lacks is dropped");
            Assert.AreEqual(before, lost.uvRect, "the rectangle stays");
        }

        [Test]
        public void SymbolsResolveFromTheAtlasRetryAndRecomputeWhenMarked()
        {
            UIImageAtlas atlas = TestAtlas.Create(false);
            UITextSymbol symbol = new UITextSymbol();
            symbol.matchText = ":)";
            Assert.IsFalse(symbol.Resolve(null));
            Assert.IsFalse(symbol.Resolve(atlas), "no entry name");
            symbol.symbolSpriteName = "Smile";
            Assert.IsFalse(symbol.Resolve(atlas), "an entry the atlas lacks");
            UIAtlasEntry smile = new UIAtlasEntry();
            smile.entryName = "Smile";
            smile.outerRect = new Rect(16f, 32f, 20f, 16f);
            atlas.entries.Add(smile);
            Assert.IsTrue(symbol.Resolve(atlas), "tried again once the entry is there");
            // entry -> pixel width, height, advance, offset x, offset y
            int[] sizes = { symbol.pixelWidth, symbol.pixelHeight, symbol.advanceX, symbol.drawOffsetX, symbol.drawOffsetY };
            int[] expected = { 20, 16, 20, 0, 0 };
            for (int i = 0; i < sizes.Length; ++i)
                Assert.AreEqual(expected[i], sizes[i], "size " + i);
            AreNear(new Rect(0.125f, 0.25f, 0.15625f, 0.25f), symbol.uvRect, "texture coordinates");

            smile.outerRect = new Rect(0f, 0f, 32f, 32f);
            smile.padLeft = 0.25f;
            symbol.Resolve(atlas);
            Assert.AreEqual(20, symbol.pixelWidth, "kept until marked");
            symbol.MarkUnresolved();
            Assert.IsTrue(symbol.Resolve(atlas));
            Assert.AreEqual(32, symbol.pixelWidth);
            Assert.AreEqual(8, symbol.drawOffsetX);
            Assert.AreEqual(40, symbol.advanceX);

            atlas.entryUnits = UIAtlasUnits.UVUnits;
            symbol.MarkUnresolved();
            Assert.IsTrue(symbol.Resolve(atlas));
            Assert.AreEqual(32, symbol.pixelWidth, "pixels from an atlas in texture coordinates");
            AreNear(new Rect(0f, 0.5f, 0.25f, 0.5f), symbol.uvRect, "the entry's own rectangle");

            atlas.atlasMaterial.mainTexture = null;
            symbol.MarkUnresolved();
            Assert.IsFalse(symbol.Resolve(atlas), "an atlas without a texture");
        }

        [Test]
        public void AnAtlasChangeRebindsItsFontsEvenOutOfTheSceneAndRebuildsTheirLabels()
        {
            UIImageAtlas atlas = TestAtlas.Create(false);
            UITextFont font = FontOnSheet(atlas, "Bar");
            font.gameObject.SetActive(false);
            UITextWidget mine = new GameObject("Label").AddComponent<UITextWidget>();
            mine.font = font;
            mine.text = "hello";
            UITextWidget theirs = new GameObject("Other label").AddComponent<UITextWidget>();
            theirs.font = HandMadeFont.Create("Other");
            theirs.text = "hello";
            Rect bar = font.uvRect;
            TextWidgetTests.Settle(mine);
            TextWidgetTests.Settle(theirs);

            atlas.LookupEntry("Bar").outerRect = new Rect(0f, 32f, 16f, 16f);
            Assert.AreEqual(bar, font.uvRect, "the rectangle is taken once per resolution");
            atlas.pixelScale = 2f;
            AreNear(new Rect(0f, 0.25f, 0.125f, 0.25f), font.uvRect, "the font looked its entry up again");
            Assert.AreEqual(atlas, font.imageAtlas);
            Assert.IsTrue(mine.textChanged, "a label of the font rebuilds");
            Assert.IsFalse(theirs.textChanged, "a label of another font does not");
        }
    }
}
