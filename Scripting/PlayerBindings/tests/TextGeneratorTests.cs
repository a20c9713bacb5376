// TextGenerator from scripts: unchanged requests, which settings count as equal, the settings a
// bitmap font cannot honour, the lists' capacities and lazy copies, the colour conversion, a
// missing font, and calls after Dispose.
using System;
using OrvelEngine;
using OrvelTesting;

namespace PlayerBindingTests
{
    public class TextGeneratorTests
    {
        const string kFace = "DejaVuSans.ttf";

        static Font s_Font;

        static Font DynamicFont
        {
            get
            {
                if (!s_Font)
                    s_Font = NativeHooks.MakeDynamicFont(kFace, 16);
                return s_Font;
            }
        }

        static TextGenerationSettings Settings(Font font)
        {
            TextGenerationSettings settings = new TextGenerationSettings();
            settings.color = new Color(0.5f, 0.5f, 0.5f, 1f);
            settings.extents = new Vector2(200f, 50f);
            settings.pivot = new Vector2(0.5f, 0.5f);
            settings.font = font;
            return settings;
        }

        [Test]
        public void AnUnchangedRequestReportsFalseAndLeavesTheLists()
        {
            TextGenerator generator = new TextGenerator();
            TextGenerationSettings settings = Settings(DynamicFont);
            Assert.IsTrue(generator.Populate("abc", settings));
            ArrayBackedList<UIVertex> verts = generator.verts;
            Assert.AreEqual(Font.VertexCountForText("abc"), verts.Count);
            Assert.AreEqual(4, generator.characters.Count, "three characters and the end of the text");
            Assert.AreEqual(1, generator.lines.Count);
            UIVertex first = verts[0];

            Assert.IsFalse(generator.Populate("abc", settings));
            Assert.IsTrue(ReferenceEquals(verts, generator.verts));
            Assert.AreEqual(Font.VertexCountForText("abc"), generator.verts.Count);
            Assert.AreEqual(first.position, generator.verts[0].position);

            generator.Invalidate();
            Assert.IsTrue(generator.Populate("abc", settings), "an invalidated generator generates again");
        }

        [Test]
        public void SettingsWithinOneColourStepAndApproximateVectorsCountAsEqual()
        {
            Font other = NativeHooks.MakeDynamicFont(kFace, 12);
            // a change of the settings, and whether the next Populate generates again
            Func<TextGenerationSettings, TextGenerationSettings>[] changes =
            {
                s => { s.color = new Color(0.5009f, 0.5f, 0.5f, 1f); return s; },
                s => { s.extents = new Vector2(200.00001f, 50f); return s; },
                s => { s.pivot = new Vector2(0.5000001f, 0.5f); return s; },
                s => { s.color = new Color(0.52f, 0.5f, 0.5f, 1f); return s; },
                s => { s.extents = new Vector2(201f, 50f); return s; },
                s => { s.pivot = new Vector2(0f, 1f); return s; },
                s => { s.fontSize = 20; return s; },
                s => { s.fontStyle = FontStyle.Italic; return s; },
                s => { s.richText = true; return s; },
                s => { s.anchor = 4; return s; },
                s => { s.fitMode = 1; return s; },
                s => { s.font = other; return s; },
            };
            bool[] generates = { false, false, false, true, true, true, true, true, true, true, true, true };
            for (int i = 0; i < changes.Length; ++i)
            {
                TextGenerator generator = new TextGenerator();
                TextGenerationSettings settings = Settings(DynamicFont);
                Assert.IsTrue(generator.Populate("abc", settings));
                Assert.AreEqual(generates[i], generator.Populate("abc", changes[i](settings)), "change " + i);
            }
            TextGenerator text = new TextGenerator();
            Assert.IsTrue(text.Populate("abc", Settings(DynamicFont)));
            Assert.IsTrue(text.Populate("abd", Settings(DynamicFont)), "another text generates");
        }

        [Test]
        public void ABitmapFontIsLaidOutAtItsOwnSizeWithWarnings()
        {
            Font bitmap = new Font("Bitmap");
            TextGenerator generator = new TextGenerator();
            TextGenerationSettings settings = Settings(bitmap);
            settings.fontSize = 12;
            settings.fontStyle = FontStyle.Bold;
            TextGenerationSettings sanitized;
            using (LogRecorder log = new LogRecorder())
            {
                sanitized = generator.SanitizedSettings(settings);
                Assert.AreEqual(1, log.messages.Count, "one warning for size and style");
                settings.fitMode = 3;
                sanitized = generator.SanitizedSettings(settings);
                Assert.AreEqual(3, log.messages.Count, "a second warning for the fit mode");
            }
            Assert.AreEqual(0, sanitized.fontSize);
            Assert.AreEqual(FontStyle.Normal, sanitized.fontStyle);
            Assert.AreEqual(0, sanitized.fitMode);
            Assert.AreEqual(12, settings.fontSize, "the caller's settings are not changed");

            settings.font = DynamicFont;
            sanitized = generator.SanitizedSettings(settings);
            Assert.AreEqual(12, sanitized.fontSize, "a dynamic font honours everything");
            Assert.AreEqual(3, sanitized.fitMode);
        }

        [Test]
        public void ListsStartAtTheirCapacitiesAndCopyOncePerGeneration()
        {
            TextGenerator empty = new TextGenerator(0);
            Assert.AreEqual(0, empty.verts.Count, "nothing generated yet");
            Assert.AreEqual(4, empty.verts.items.Length);
            Assert.AreEqual(1, empty.characters.items.Length);
            Assert.AreEqual(20, empty.lines.items.Length);
            Assert.AreEqual(204, new TextGenerator().verts.items.Length);

            TextGenerator generator = new TextGenerator(-1);
            Assert.AreEqual(0, generator.verts.items.Length);
            Assert.IsTrue(generator.Populate("abc", Settings(DynamicFont)));
            Assert.AreEqual(Font.VertexCountForText("abc"), generator.verts.Count, "an empty list grows");
            Assert.AreEqual(4, generator.characters.Count, "three characters and the end of the text");

            UIVertex marked = generator.verts[0];
            marked.uv0 = new Vector2(-7f, -7f);
            generator.verts[0] = marked;
            Assert.AreEqual(-7f, generator.verts[0].uv0.x, "a second read does not copy again");
            generator.ForcePopulate("abc", Settings(DynamicFont));
            Assert.IsTrue(generator.verts[0].uv0.x != -7f, "a new generation copies again");
        }

        [Test]
        public void VertexColoursAreClampedAndRounded()
        {
            TextGenerator generator = new TextGenerator();
            TextGenerationSettings settings = Settings(DynamicFont);
            settings.color = new Color(1.5f, 0.5f, -1f, 1f);
            Assert.IsTrue(generator.Populate("a", settings));
            Color32 color = generator.verts[0].color;
            Assert.AreEqual("255,128,0,255", color.r + "," + color.g + "," + color.b + "," + color.a);
            Assert.AreEqual(2, generator.GetVerts(new UIVertex[2]), "a short array is filled");
            Assert.AreEqual(new Vector2(200f, 50f), generator.generatedExtents);
            Assert.AreEqual(new Rect(0f, 0f, 200f, 50f), generator.rectExtents);
        }

        [Test]
        public void WithoutAFontNothingIsGenerated()
        {
            TextGenerator generator = new TextGenerator();
            Assert.IsFalse(generator.Populate("abc", Settings(null)));
            Assert.AreEqual(0, generator.vertexCount);
            Assert.AreEqual(0, generator.characterCount);
            Assert.AreEqual(0, generator.lineCount);
            Assert.AreEqual(0, generator.GetVerts(new UIVertex[8]));
            Assert.IsFalse(generator.Populate("abc", Settings(null)), "the failed input is remembered");
        }

        [Test]
        public void CallsAfterDisposeRaiseTheNullReferenceError()
        {
            TextGenerator generator = new TextGenerator();
            Assert.IsTrue(generator.hasNativeGenerator);
            generator.Dispose();
            generator.Dispose();
            Assert.IsFalse(generator.hasNativeGenerator);
            Action[] calls =
            {
                () => { int unused = generator.vertexCount; },
                () => { int unused = generator.lineCount; },
                () => { Rect unused = generator.rectExtents; },
                () => generator.GetCharacters(new UICharInfo[1]),
                () => generator.Populate("abc", Settings(DynamicFont)),
            };
            for (int i = 0; i < calls.Length; ++i)
                Assert.AreEqual("GetRef", Assert.Throws<NullReferenceException>(calls[i]).Message, "call " + i);
        }
    }
}
