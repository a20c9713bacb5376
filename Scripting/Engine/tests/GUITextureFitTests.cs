// Where DrawTexture puts an image: the screen and source rectangles of the three scale modes for
// images wider and narrower than the rectangle, and an unknown mode.
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineTests
{
    public class GUITextureFitTests
    {
        [Test]
        public void EachScaleModeGivesItsScreenAndSourceRectangles()
        {
            Rect position = new Rect(10f, 20f, 100f, 100f);
            // scale mode, image aspect, screen rectangle, source rectangle
            object[][] cases =
            {
                new object[] { ScaleMode.ScaleToFit, 2f, new Rect(10f, 45f, 100f, 50f), new Rect(0f, 0f, 1f, 1f) },
                new object[] { ScaleMode.ScaleToFit, 0.5f, new Rect(35f, 20f, 50f, 100f), new Rect(0f, 0f, 1f, 1f) },
                new object[] { ScaleMode.ScaleAndCrop, 2f, position, new Rect(0.25f, 0f, 0.5f, 1f) },
                new object[] { ScaleMode.ScaleAndCrop, 0.5f, position, new Rect(0f, 0.25f, 1f, 0.5f) },
                new object[] { ScaleMode.StretchToFill, 2f, position, new Rect(0f, 0f, 1f, 1f) },
                new object[] { ScaleMode.ScaleToFit, 1f, position, new Rect(0f, 0f, 1f, 1f) },
            };
            foreach (object[] c in cases)
            {
                Rect screen, source;
                string label = c[0] + " " + c[1];
                Assert.IsTrue(GUI.FitTextureRects(position, (ScaleMode)c[0], (float)c[1], out screen, out source), label);
                Assert.AreEqual(c[2], screen, label + " screen");
                Assert.AreEqual(c[3], source, label + " source");
            }
            Rect unusedScreen, unusedSource;
            Assert.IsFalse(GUI.FitTextureRects(position, (ScaleMode)3, 2f, out unusedScreen, out unusedSource));
        }
    }
}
