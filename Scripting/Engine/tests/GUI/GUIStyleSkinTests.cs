// Styles and skins: the handles on a style's records, indexes outside them, the height that
// depends on the width, the cursor's blink, style lookups by name and the fallback style, and the
// settings of a new skin.
using System;
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineGUITests
{
    public class GUIStyleSkinTests
    {
        static GUISkin TestSkin(string name)
        {
            foreach (OrvelEngine.Object found in Resources.FindObjectsOfTypeAll(typeof(GUISkin)))
                if (found.name == name)
                    return (GUISkin)found;
            Assert.Fail("no skin " + name);
            return null;
        }

        [Test]
        public void AStylesRecordHandlesAreMadeOnceAndWriteIntoIt()
        {
            GUIStyle style = new GUIStyle();
            Assert.IsTrue(ReferenceEquals(style.margin, style.margin));
            Assert.IsTrue(ReferenceEquals(style.padding, style.padding));
            Assert.IsTrue(ReferenceEquals(style.normal, style.normal));
            Assert.IsFalse(ReferenceEquals(style.margin, style.padding));
            style.margin.left = 5;
            style.padding.top = 7;
            GUIStyle copy = new GUIStyle(style);
            Assert.AreEqual(5, copy.margin.left, "the margin handle wrote into the style");
            Assert.AreEqual(7, copy.padding.top);
            copy.margin.left = 9;
            Assert.AreEqual(5, style.margin.left, "the copy has a record of its own");
            Assert.Throws<IndexOutOfRangeException>(() => style.GetStyleStatePtr(8));
            Assert.Throws<IndexOutOfRangeException>(() => style.GetStyleStatePtr(-1));
            Assert.Throws<IndexOutOfRangeException>(() => style.GetRectOffsetPtr(4));
            Assert.IsTrue(style.GetStyleStatePtr(7) != IntPtr.Zero);
            Assert.IsTrue(style.ToString().Contains(style.name ?? ""));
            Assert.AreEqual("RectOffset (l:5 r:0 t:0 b:0)", style.margin.ToString());
        }

        [Test]
        public void TheHeightDependsOnTheWidthForWrappedTextOfFreeHeight()
        {
            GUISkin skin = TestSkin("TestSkin");
            // style, whether its height depends on its width
            object[][] cases =
            {
                new object[] { "wrapped", true },
                new object[] { "wrappedFixed", false },
                new object[] { "wrappedImage", false },
                new object[] { "unwrapped", false },
            };
            foreach (object[] c in cases)
                Assert.AreEqual(c[1], skin.FindStyle((string)c[0]).heightDependsOnWidth, (string)c[0]);
            Assert.IsTrue(GUIUtility.GetDefaultSkin().label.heightDependsOnWidth, "the built-in label wraps");
        }

        [Test]
        public void TheCursorShowsAlwaysAtSpeedZeroAndInTheFirstHalfOfEachPeriodElse()
        {
            GUISkin blinking = TestSkin("TestSkin");
            GUISkin steady = TestSkin("SteadyCursorSkin");
            Assert.AreEqual(1f, blinking.settings.cursorFlashSpeed);
            Assert.AreEqual(0f, steady.settings.cursorFlashSpeed);
            float offset = GUIStyle.Internal_GetCursorFlashOffset();
            // time after the flash offset, shown at speed 1
            object[][] cases =
            {
                new object[] { 0.1, true }, new object[] { 0.45, true }, new object[] { 0.55, false },
                new object[] { 0.9, false }, new object[] { 1.2, true }, new object[] { 1.7, false },
            };
            foreach (object[] c in cases)
            {
                EngineHost.SetRealtime(offset + (double)c[0]);
                blinking.MakeCurrent();
                Assert.AreEqual((bool)c[1] ? 1f : 0f, GUIStyle.CursorColor().a, "speed 1 at " + c[0]);
                steady.MakeCurrent();
                Assert.AreEqual(Color.white, GUIStyle.CursorColor(), "speed 0 at " + c[0]);
            }
        }

        [Test]
        public void StylesAreFoundByNameIgnoringCaseAndAMissingOneGivesTheFallbackWithAWarning()
        {
            GUISkin skin = ScriptableObject.CreateInstance<GUISkin>();
            GUIStyle fancy = new GUIStyle();
            fancy.name = "Fancy";
            skin.customStyles = new[] { fancy, null };
            Assert.IsTrue(ReferenceEquals(fancy, skin.FindStyle("fANCY")));
            Assert.IsTrue(ReferenceEquals(skin.button, skin.FindStyle("BUTTON")));
            Assert.AreEqual("button", skin.button.name);
            Assert.IsNull(skin.FindStyle("missing"));
            using (LogRecorder log = new LogRecorder())
            {
                Assert.IsTrue(ReferenceEquals(GUISkin.fallbackStyle, skin.GetStyle("missing")));
                Assert.IsTrue(ReferenceEquals(GUISkin.fallbackStyle, skin.GetStyle("missing")));
                Assert.AreEqual(2, log.Count(LogType.Warning, "missing"), "one warning per call");
            }
            Assert.IsTrue(GUISkin.fallbackStyle.stretchHeight);
            int styles = 0;
            foreach (GUIStyle unused in skin)
                ++styles;
            Assert.AreEqual(21, styles, "twenty built-in styles and the custom one");

            OrvelEngine.Object.DestroyImmediate(skin);
            using (LogRecorder log = new LogRecorder())
            {
                Assert.IsNull(skin.FindStyle("button"));
                Assert.AreEqual(1, log.errorCount, "a destroyed skin");
            }
        }

        [Test]
        public void ASkinDescribedWithTheOlderNameOfItsCustomStylesHasThem()
        {
            GUISkin skin = TestSkin("OlderNamesSkin");
            Assert.AreEqual(1, skin.customStyles.Length);
            Assert.IsNotNull(skin.FindStyle("describedByItsOlderName"));
        }

        [Test]
        public void ANewSkinBlinksAtTheSystemsPeriod()
        {
            GUISkin skin = ScriptableObject.CreateInstance<GUISkin>();
            Assert.AreEqual(2f, skin.settings.cursorFlashSpeed);
            Assert.AreEqual(Color.white, skin.settings.cursorColor);
            Assert.AreEqual(new Color(0.5f, 0.5f, 1f, 1f), skin.settings.selectionColor);
            Assert.AreEqual(1, skin.customStyles.Length);
            Assert.IsNull(skin.customStyles[0]);
        }
    }
}
