// Container rectangles, fitted scales and anchored points of the fit and anchor components.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class ContainerMathTests
    {
        const double Tolerance = 1e-2;

        static void IsNear(Vector3 expected, Vector3 actual, string label)
        {
            Assert.AreNear(expected.x, actual.x, Tolerance, label + " x");
            Assert.AreNear(expected.y, actual.y, Tolerance, label + " y");
            Assert.AreNear(expected.z, actual.z, Tolerance, label + " z");
        }

        [Test]
        public void FittedScalesFollowTheMode()
        {
            Vector3 start = new Vector3(7f, 9f, 3f);
            var cases = new[]
            {
                new { mode = UIFitMode.FitOff, w = 1000f, h = 500f, expected = new Vector3(7f, 9f, 3f) },
                new { mode = UIFitMode.FitWidth, w = 1000f, h = 500f, expected = new Vector3(500f, 9f, 3f) },
                new { mode = UIFitMode.FitHeight, w = 1000f, h = 500f, expected = new Vector3(7f, 1000f, 3f) },
                new { mode = UIFitMode.FitBoth, w = 1000f, h = 500f, expected = new Vector3(500f, 1000f, 3f) },
                new { mode = UIFitMode.FitByHeight, w = 1000f, h = 500f, expected = new Vector3(250f, 1000f, 3f) },
                new { mode = UIFitMode.FitCover, w = 1000f, h = 500f, expected = new Vector3(1000f, 750f, 3f) },
                new { mode = UIFitMode.FitInside, w = 1000f, h = 500f, expected = new Vector3(666.67f, 500f, 3f) },
                new { mode = UIFitMode.FitCover, w = 500f, h = 1000f, expected = new Vector3(1333.33f, 1000f, 3f) },
                new { mode = UIFitMode.FitInside, w = 500f, h = 1000f, expected = new Vector3(500f, 375f, 3f) },
            };
            foreach (var c in cases)
                IsNear(c.expected, UIContainerMath.FittedScale(c.mode, c.w, c.h, new Vector2(0.5f, 2f), new Vector2(4f, 3f),
                                                               start), c.mode.ToString());
            IsNear(new Vector3(1024f, 768f, 3f),
                   UIContainerMath.FittedScale(UIFitMode.FitBoth, 1024f, 768f, Vector2.one, Vector2.one, start), "screen");
        }

        [Test]
        public void ContainersOfScreensClipsAndWidgets()
        {
            Assert.IsTrue(UIContainerMath.ScreenContainer(1024f, 768f, 0.5f) == new Rect(-512f, -384f, 1024f, 768f));
            Assert.IsTrue(UIContainerMath.ClipContainer(new Vector4(10f, 20f, 100f, 50f)) == new Rect(-40f, -5f, 100f, 50f));
            // A bottom-left pivot (shift (0, 1)) at (5, 6), extent 2 × 3 scaled by 10 × 20.
            Assert.IsTrue(UIContainerMath.WidgetContainer(new Vector3(5f, 6f, 0f), new Vector3(10f, 20f, 1f),
                                                          new Vector2(2f, 3f), new Vector2(0f, 1f)) ==
                          new Rect(5f, 6f, 20f, 60f));
            Assert.IsTrue(UIContainerMath.WidgetContainer(Vector3.zero, Vector3.one, new Vector2(2f, 2f),
                                                          new Vector2(-0.5f, 0.5f)) == new Rect(-1f, -1f, 2f, 2f));
            Vector2 inRoot = UIContainerMath.SizeInRootUnits(new Vector2(2048f, 1536f), 768f);
            Assert.AreNear(1024f, inRoot.x, Tolerance);
            Assert.AreNear(768f, inRoot.y, Tolerance);
            Assert.IsTrue(UIContainerMath.SizeInRootUnits(new Vector2(3f, 1f), 768f).Equals(new Vector2(3f, 1f)));
        }

        [Test]
        public void AnchoredPointsSitOnTheNamedSide()
        {
            Rect screen = UIContainerMath.ScreenContainer(1024f, 768f, 0.5f);
            var cases = new[]
            {
                new { side = UIAnchorSide.UpperRight, expected = new Vector3(512f, 384f, 0f) },
                new { side = UIAnchorSide.LowerLeft, expected = new Vector3(-512f, -384f, 0f) },
                new { side = UIAnchorSide.MiddleLeft, expected = new Vector3(-512f, 0f, 0f) },
                new { side = UIAnchorSide.UpperCentre, expected = new Vector3(0f, 384f, 0f) },
                new { side = UIAnchorSide.LowerCentre, expected = new Vector3(0f, -384f, 0f) },
                new { side = UIAnchorSide.MiddleRight, expected = new Vector3(512f, 0f, 0f) },
                new { side = UIAnchorSide.Centre, expected = new Vector3(0f, 0f, 0f) },
            };
            foreach (var c in cases)
                IsNear(c.expected, UIContainerMath.AnchorPoint(screen, c.side, Vector2.zero), c.side.ToString());

            // A root 768 high on a 2048 × 1536 screen halves the screen again.
            Rect rooted = UIContainerMath.ScreenContainer(2048f, 1536f, 768f / 1536f * 0.5f);
            IsNear(new Vector3(512f, 384f, 0f), UIContainerMath.AnchorPoint(rooted, UIAnchorSide.UpperRight, Vector2.zero),
                   "rooted");
            Rect wide = new Rect(0f, 0f, 1000f, 200f);
            IsNear(new Vector3(900f, 100f, 0f),
                   UIContainerMath.AnchorPoint(wide, UIAnchorSide.MiddleRight, new Vector2(-0.1f, 0f)), "shifted");
            IsNear(new Vector3(2f, -1f, 0f),
                   UIContainerMath.RoundedWithShift(new Vector3(2.5f, 0.6f, 0f), new Vector2(0f, -2f)), "rounded");
        }
    }
}
