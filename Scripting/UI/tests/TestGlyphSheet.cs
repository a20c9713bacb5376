// The tests' DejaVu glyph sheet: the glyph table of Atlas/GlyphSheet.txt over the 128 × 64 sheet
// of Atlas/GlyphSheet.png (Atlas/render_glyph_sheet.cpp renders both), as the one entry of an
// atlas that a bitmap font draws from.
using System.Globalization;
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    static class TestGlyphSheet
    {
        public const string EntryName = "DejaVu";

        static int[] Numbers(string[] words)
        {
            int[] n = new int[words.Length - 1];
            for (int i = 1; i < words.Length; ++i)
                n[i - 1] = int.Parse(words[i], CultureInfo.InvariantCulture);
            return n;
        }

        /// The table's lines: "sheet width height lineSize baseline", then "glyph code cellX cellY
        /// cellWidth cellHeight drawOffsetX drawOffsetY advanceX".
        public static BMGlyphSet ReadGlyphs(string table)
        {
            BMGlyphSet set = new BMGlyphSet();
            set.sheetSpriteName = EntryName;
            foreach (string line in table.Split('\n'))
            {
                string[] words = line.Split(new[] { ' ', '\t', '\r' }, System.StringSplitOptions.RemoveEmptyEntries);
                if (words.Length == 0 || words[0].StartsWith("#"))
                    continue;
                int[] n = Numbers(words);
                if (words[0] == "sheet")
                {
                    Assert.AreEqual(4, n.Length, "numbers of the line " + line);
                    set.sheetWidth = n[0];
                    set.sheetHeight = n[1];
                    set.lineSize = n[2];
                    set.baseline = n[3];
                    continue;
                }
                Assert.AreEqual("glyph", words[0], "the line " + line);
                Assert.AreEqual(8, n.Length, "numbers of the line " + line);
                BMGlyph glyph = set.FindGlyph(n[0], true);
                glyph.cellX = n[1];
                glyph.cellY = n[2];
                glyph.cellWidth = n[3];
                glyph.cellHeight = n[4];
                glyph.drawOffsetX = n[5];
                glyph.drawOffsetY = n[6];
                glyph.advanceX = n[7];
            }
            return set;
        }

        /// A font drawing from an atlas whose one entry is the whole rendered sheet.
        public static UITextFont CreateFont()
        {
            BMGlyphSet glyphs = ReadGlyphs(TestAtlas.Asset("GlyphSheetTable").text);
            Texture2D sheet = new Texture2D(glyphs.sheetWidth, glyphs.sheetHeight, TextureFormat.ARGB32, false);
            Assert.IsTrue(sheet.LoadImage(TestAtlas.Asset("GlyphSheetImage").bytes), "the glyph sheet's PNG loads");
            Material material = UIScene.NewMaterial("glyph sheet");
            material.mainTexture = sheet;
            UIImageAtlas atlas = new GameObject("glyph atlas").AddComponent<UIImageAtlas>();
            atlas.atlasMaterial = material;
            UIAtlasEntry entry = new UIAtlasEntry();
            entry.entryName = EntryName;
            entry.outerRect = new Rect(0f, 0f, glyphs.sheetWidth, glyphs.sheetHeight);
            atlas.entries.Add(entry);
            UITextFont font = new GameObject("DejaVu bitmap").AddComponent<UITextFont>();
            font.glyphSetValue = glyphs;
            font.imageAtlas = atlas;
            return font;
        }
    }
}
