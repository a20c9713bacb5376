// A font drawing through the engine's built-in dynamic font: structural checks only, since the
// glyph metrics are the face's.
using OrvelEngine;
using OrvelTesting;
using Object = OrvelEngine.Object;

namespace OrvelUITests
{
    public class DynamicTextFontTests
    {
        internal static Font BuiltInDynamicFont()
        {
            foreach (Object found in Resources.FindObjectsOfTypeAll(typeof(Font)))
            {
                Font font = (Font)found;
                if (font.dynamic)
                    return font;
            }
            Assert.Fail("no dynamic font among the loaded fonts");
            return null;
        }

        static UITextFont DynamicTextFont()
        {
            UITextFont font = new GameObject("Dynamic").AddComponent<UITextFont>();
            font.dynamicFont = BuiltInDynamicFont();
            font.dynamicSize = 20;
            return font;
        }

        [Test]
        public void EveryKnownCharacterPrintsAQuadSpacesIncluded()
        {
            UITextFont font = DynamicTextFont();
            Assert.IsTrue(font.isDynamic);
            Assert.AreEqual(20, font.fontSize);
            font.dynamicBaseline = -1f;
            font.RequestGlyphs("a b");
            Assert.IsTrue(font.dynamicBaseline != -1f, "measured on 'j': " + font.dynamicBaseline);
            PrintedQuads quads = new PrintedQuads();
            quads.Print(font, "a b", new Color32(255, 255, 255, 255));
            Assert.AreEqual(12, quads.vertices.count);
            Assert.IsTrue(quads.vertices[8].x > quads.vertices[0].x, "the pen moves right");
            Vector2 size = font.MeasureText("a b", false, UISymbolMode.Off);
            Assert.IsTrue(size.x > 0f);
            Assert.AreEqual(1f, size.y);
            string result;
            Assert.IsTrue(font.BreakIntoLines("ab ab", out result, size.x, 0f, 2));
            Assert.AreEqual("ab\nab", result);
        }

        [Test]
        public void FontsOfOneFamilyAreRelated()
        {
            UITextFont first = DynamicTextFont();
            UITextFont second = DynamicTextFont();
            Assert.IsTrue(UITextFont.AreRelated(first, second));
            Assert.IsFalse(UITextFont.AreRelated(first, HandMadeFont.Create()));
            Assert.IsFalse(UITextFont.AreRelated(first, null));
        }
    }
}
