// Glyph text on the engine: the pool of glyph objects growing and shrinking in steps (without
// recursion, for long texts too), the fitted text, placement by the glyphs' box colliders and the
// three alignments in the object's collider, rebuilds only on a change, re-skinned glyphs, and
// the refresh of the companion and the alignment target.
using System.Collections;
using System.Text;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class GlyphTextChecks : EngineChecks
    {
        // Glyph templates: the blank, "1", "2", "a" and "slash", each a box collider of its width.
        static readonly string[] templateNames = { GlyphText.kBlankGlyph, "1", "2", "a", "slash" };
        static readonly float[] templateWidths = { 1f, 0.5f, 1.5f, 1f, 0.25f };
        const float kTemplateLift = 0.25f;
        const float kFrameWidth = 20f;

        GameObject MakeSource()
        {
            GameObject source = Make("Glyphs");
            source.transform.position = new Vector3(0f, 50f, 0f);
            for (int i = 0; i < templateNames.Length; ++i)
            {
                var template = new GameObject(templateNames[i]);
                template.transform.parent = source.transform;
                template.transform.position = new Vector3(0f, 50f + kTemplateLift, 0f);
                BoxCollider box = template.AddComponent<BoxCollider>();
                box.size = new Vector3(templateWidths[i], 1f, 1f);
            }
            return source;
        }

        // A live glyph text of the pool step in a collider 20 wide around its origin.
        GlyphText MakeText(int poolStep, string text)
        {
            GameObject holder = Make("Text");
            holder.AddComponent<BoxCollider>().size = new Vector3(kFrameWidth, 1f, 1f);
            GlyphText glyphs = holder.AddComponent<GlyphText>();
            glyphs.poolStep = poolStep;
            glyphs.text = text;
            glyphs.SetGlyphSource(MakeSource());
            glyphs.SetLive(true);
            return glyphs;
        }

        static string Repeat(string part, int count)
        {
            var text = new StringBuilder();
            for (int i = 0; i < count; ++i)
                text.Append(part);
            return text.ToString();
        }

        static float Left(GameObject glyph)
        {
            return glyph.GetComponent<Collider>().bounds.min.x;
        }

        static float Right(GameObject glyph)
        {
            return glyph.GetComponent<Collider>().bounds.max.x;
        }

        [EngineCheck]
        public void ThePoolGrowsAndShrinksInStepsUntilItCoversTheText()
        {
            GlyphText glyphs = MakeText(4, "12");
            Assert.AreEqual(4, glyphs.transform.childCount, "one step covers two characters");
            Assert.AreEqual("12" + GlyphText.kBlankGlyph + GlyphText.kBlankGlyph, glyphs.fittedText, "filled up with blanks");
            // Shrinking goes to a step plus the remainder (5 for 9) and grows back from there; from
            // 9 the pool grows 13, 17, 21.
            int[] lengths = { 20, 9, 20, 2 };
            int[] counts = { 20, 9, 21, 6 };
            for (int i = 0; i < lengths.Length; ++i)
            {
                glyphs.SetText(Repeat("a", lengths[i]));
                Assert.AreEqual(counts[i], glyphs.transform.childCount, lengths[i] + " characters");
                for (int g = 0; g < counts[i]; ++g)
                    Assert.IsTrue(glyphs.GetGlyph(g) != null, lengths[i] + " characters: glyph " + g + " by its name");
            }
            foreach (int step in new[] { 0, -3 })
            {
                glyphs.SetPoolStep(5);
                glyphs.SetPoolStep(step);
                Assert.AreEqual(1, glyphs.poolStep, "a step of " + step);
            }
            GlyphText longText = MakeText(1, Repeat("12", 1000));
            Assert.AreEqual(2000, longText.transform.childCount, "2000 glyphs, one step at a time");
            Assert.IsFalse(longText.glyphMissing, "every character has its template");
        }

        [EngineCheck]
        public void GlyphsLineUpByTheirCollidersAndAlignInTheObjects()
        {
            GlyphText glyphs = MakeText(4, "12a");
            glyphs.gameObject.AddComponent<ShapeAligner>();
            GameObject first = glyphs.GetGlyph(0), second = glyphs.GetGlyph(1), third = glyphs.GetGlyph(2);
            Near(-kFrameWidth / 2f, Left(first), 1e-4f, "left: the first glyph at the frame's left edge");
            Near(Right(first) + glyphs.spacing, Left(second), 1e-4f, "the next one the spacing after it");
            Near(Right(second) + glyphs.spacing, Left(third), 1e-4f, "and the next");
            Near(kTemplateLift, first.transform.localPosition.y, 1e-4f, "at the template's height over its source");

            glyphs.SetAlignment(GlyphText.kRight);
            Assert.AreEqual(GlyphText.kBlankGlyph + "12a", glyphs.fittedText, "right: blanks in front");
            GameObject last = glyphs.GetGlyph(glyphs.transform.childCount - 1);
            Near(kFrameWidth / 2f, Right(last), 1e-4f, "the last character at the right edge");
            Assert.AreEqual(ShapeAligner.kRight, glyphs.GetAlignmentTarget().alignment, "the target gets the right code");

            glyphs.SetAlignment(GlyphText.kCentred);
            Near(0f, (Left(glyphs.GetGlyph(0)) + Right(glyphs.GetGlyph(2))) / 2f, 1e-4f, "centred: the text's middle on the frame's");
            Assert.AreEqual(ShapeAligner.kCentre, glyphs.GetAlignmentTarget().alignment, "the target gets the centre code");
        }

        [EngineCheck]
        public void OnlyAChangeRebuildsAndSpacingReplacesWithoutARebuild()
        {
            GlyphText glyphs = MakeText(4, "12");
            GameObject first = glyphs.GetGlyph(0);
            glyphs.SetText("12");
            Assert.IsTrue(glyphs.GetGlyph(0) == first, "the same text builds nothing");
            float gap = Left(glyphs.GetGlyph(1)) - Right(first);
            glyphs.SetSpacing(0.6f);
            Assert.IsTrue(glyphs.GetGlyph(0) == first, "a spacing is no rebuild");
            Near(gap + 0.5f, Left(glyphs.GetGlyph(1)) - Right(glyphs.GetGlyph(0)), 1e-4f, "the glyphs are placed again");
            Near(-kFrameWidth / 2f, Left(glyphs.GetGlyph(0)), 1e-4f, "and aligned again");
            glyphs.SetText("21");
            Assert.IsTrue(glyphs.GetGlyph(0) != first, "a new text replaces the glyphs with the templates' instances");

            glyphs.SetLive(false);
            GameObject kept = glyphs.GetGlyph(0);
            glyphs.SetText("a");
            glyphs.SetAlignment(GlyphText.kRight);
            glyphs.SetPoolStep(2);
            Assert.IsTrue(glyphs.GetGlyph(0) == kept && glyphs.fittedText == "21" + GlyphText.kBlankGlyph + GlyphText.kBlankGlyph,
                          "not live: the values are only stored");
            Assert.AreEqual("a", glyphs.GetText());
            glyphs.SetLive(true);
            Assert.AreEqual(GlyphText.kBlankGlyph + GlyphText.kBlankGlyph + "a", glyphs.fittedText,
                            "turned live, it rebuilds: right-aligned in a pool of 3 in steps of 2");
        }

        [EngineCheck]
        public void ReusedGlyphsTakeTheTemplatesLookAndMissingOnesAreMarked()
        {
            GlyphText glyphs = MakeText(4, "1");
            glyphs.reuseGlyphs = true;
            GameObject first = glyphs.GetGlyph(0);
            glyphs.SetText("2/");
            Assert.IsTrue(glyphs.GetGlyph(0) == first, "a reused glyph keeps its object");
            Near(1.5f, first.GetComponent<BoxCollider>().size.x, 1e-5f, "with the template's collider");
            Near(0.25f, glyphs.GetGlyph(1).GetComponent<BoxCollider>().size.x, 1e-5f, "'/' takes the template 'slash'");
            Assert.IsFalse(glyphs.glyphMissing);
            glyphs.SetText("2?");
            Assert.IsTrue(glyphs.glyphMissing, "a character without a template is marked");
            Near(0.25f, glyphs.GetGlyph(1).GetComponent<BoxCollider>().size.x, 1e-5f, "its glyph is left as it was");
            Near(1.5f, glyphs.GetGlyph(0).GetComponent<BoxCollider>().size.x, 1e-5f, "the others are applied");
        }

        [EngineCheck]
        public IEnumerator ARebuildRefreshesTheCompanionsShapes()
        {
            MakeMainCamera(10f);
            GlyphText glyphs = MakeText(4, "1");
            VectorShape plate = glyphs.gameObject.AddComponent<VectorShape>();
            plate.spline = Square(1f);
            glyphs.gameObject.AddComponent<ShapeCompanion>();
            yield return null;
            int before = plate.MeshBuildCount;
            glyphs.SetText("12");
            Assert.IsTrue(plate.MeshBuildCount > before, "rebuilt after the text's rebuild");
            glyphs.GetCompanion().refreshAfterChange = false;
            before = plate.MeshBuildCount;
            glyphs.SetText("21");
            Assert.AreEqual(before, plate.MeshBuildCount, "not when the companion does not ask");
        }
    }
}
