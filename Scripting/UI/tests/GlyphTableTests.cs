// Bitmap glyph tables: the lazy lookup, kerning pairs, clipping to a padded sheet entry, and a
// code stored twice in the data.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class GlyphTableTests
    {
        static BMGlyphSet LoadedWith(params int[] codes)
        {
            BMGlyphSet set = new BMGlyphSet();
            foreach (int code in codes)
            {
                BMGlyph glyph = new BMGlyph();
                glyph.code = code;
                set.glyphList.Add(glyph);
            }
            return set;
        }

        [Test]
        public void LookupIsBuiltFromTheListAndCreatesOnlyWhenAsked()
        {
            BMGlyphSet set = LoadedWith(65, 66);
            Assert.AreEqual(65, set.FindGlyph(65).code);
            Assert.IsNull(set.FindGlyph(67));
            Assert.AreEqual(2, set.GlyphCount, "a plain lookup adds nothing");
            BMGlyph created = set.FindGlyph(67, true);
            Assert.AreEqual(67, created.code);
            Assert.AreEqual(3, set.GlyphCount);
            Assert.IsTrue(ReferenceEquals(created, set.FindGlyph(67)));

            set.RemoveAllGlyphs();
            Assert.IsFalse(set.HasGlyphs);
            Assert.AreEqual(0, set.GlyphCount);
            Assert.IsNull(set.FindGlyph(65));
        }

        [Test]
        public void ACodeStoredTwiceKeepsTheFirstGlyphAndWarnsOnce()
        {
            BMGlyphSet set = LoadedWith(65, 65, 66);
            set.glyphList[0].advanceX = 7;
            using (LogRecorder warnings = new LogRecorder())
            {
                Assert.AreEqual(7, set.FindGlyph(65).advanceX);
                set.RemoveAllGlyphs();
                set.glyphList.AddRange(LoadedWith(65, 65).glyphList);
                Assert.IsNotNull(set.FindGlyph(65));
                Assert.AreEqual(1, warnings.Count(LogType.Warning, "more than once"));
            }
        }

        [Test]
        public void KerningPairsAreKeptOncePerPredecessor()
        {
            BMGlyph glyph = new BMGlyph();
            Assert.AreEqual(0, glyph.KerningAfter(86), "no list yet");
            glyph.SetKerningAfter(86, -2);
            glyph.SetKerningAfter(86, -3);
            glyph.SetKerningAfter(70, 1);
            Assert.AreEqual(4, glyph.kerningPairs.Count);
            Assert.AreEqual(-3, glyph.KerningAfter(86));
            Assert.AreEqual(1, glyph.KerningAfter(70));
            Assert.AreEqual(0, glyph.KerningAfter(87));
        }

        [Test]
        public void ClippingCutsEdgesAndMovesTheDrawOffsetWithThem()
        {
            // cellX, cellY, w, h, bounds (xMin, yMin, xMax, yMax) -> cellX, cellY, w, h, offX, offY
            int[,] cases = {
                { 10, 0, 20, 10, 15, 0, 25, 100, 15, 0, 10, 10, 5, 0 },
                { 0, 10, 10, 20, 0, 12, 100, 25, 0, 12, 10, 13, 0, 2 },
                { 5, 5, 10, 10, 0, 0, 100, 100, 5, 5, 10, 10, 0, 0 },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                BMGlyph glyph = new BMGlyph();
                glyph.cellX = cases[i, 0];
                glyph.cellY = cases[i, 1];
                glyph.cellWidth = cases[i, 2];
                glyph.cellHeight = cases[i, 3];
                BMGlyphSet set = new BMGlyphSet();
                set.glyphList.Add(glyph);
                set.ClipGlyphs(cases[i, 4], cases[i, 5], cases[i, 6], cases[i, 7]);
                string row = "case " + i;
                Assert.AreEqual(cases[i, 8], glyph.cellX, row + " x");
                Assert.AreEqual(cases[i, 9], glyph.cellY, row + " y");
                Assert.AreEqual(cases[i, 10], glyph.cellWidth, row + " width");
                Assert.AreEqual(cases[i, 11], glyph.cellHeight, row + " height");
                Assert.AreEqual(cases[i, 12], glyph.drawOffsetX, row + " offset x");
                Assert.AreEqual(cases[i, 13], glyph.drawOffsetY, row + " offset y");
            }
        }
    }
}
