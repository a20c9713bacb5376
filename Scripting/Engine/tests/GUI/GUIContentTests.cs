// GUI contents: the control-ID hint of their text and the shared temporary contents.
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineGUITests
{
    public class GUIContentTests
    {
        [Test]
        public void TheHashIsZeroWithoutTextAndEqualForEqualTexts()
        {
            Assert.AreEqual(0, new GUIContent("").hash);
            Assert.AreEqual(0, new GUIContent((string)null).hash);
            Assert.AreEqual(0, new GUIContent().hash);
            Assert.AreEqual(new GUIContent("Play").hash, new GUIContent("Pla" + "y").hash);
            Assert.IsFalse(new GUIContent("Play").hash == new GUIContent("Stop").hash);
        }

        [Test]
        public void TheSharedContentsAreReusedAndEmptiedAtTheEndOfACall()
        {
            GUIContent text = GUIContent.Scratch("one");
            Assert.IsTrue(ReferenceEquals(text, GUIContent.Scratch("two")));
            Assert.AreEqual("two", text.text);
            Texture image = new Texture2D(1, 1);
            GUIContent both = GUIContent.Scratch("three", image);
            Assert.IsFalse(ReferenceEquals(both, text));
            Assert.IsFalse(ReferenceEquals(GUIContent.Scratch(image), both));

            GUIContent.ResetLayoutCaches();
            Assert.IsNull(text.text);
            Assert.IsNull(both.text);
            Assert.IsNull(both.image);
            Assert.IsNull(GUIContent.Scratch((Texture)null).image);
            Assert.IsTrue(ReferenceEquals(text, GUIContent.Scratch("again")), "the same object after a reset");
            Assert.AreEqual("again", text.text);

            Assert.AreEqual(0, GUIContent.Scratch(new string[0]).Length);
            GUIContent[] many = GUIContent.Scratch(new[] { "a", "b" });
            Assert.AreEqual("b", many[1].text);
            Assert.IsFalse(ReferenceEquals(many[0], many[1]));
        }
    }
}
