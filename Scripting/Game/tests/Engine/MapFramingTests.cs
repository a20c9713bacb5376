// The map's framing of a target and its flight: the zoom clamp, the offset at the map's scale,
// the union of rectangles, the flight's slow ends and its arrival, the globe's turn.
using OrvelEngine;
using OrvelTesting;

namespace GameEngineTests
{
    public class MapFramingTests
    {
        static void AreNear(Vector3 expected, Vector3 actual, float tolerance, string message)
        {
            Assert.AreNear(expected.x, actual.x, tolerance, message + " x");
            Assert.AreNear(expected.y, actual.y, tolerance, message + " y");
            Assert.AreNear(expected.z, actual.z, tolerance, message + " z");
        }

        [Test]
        public void TheZoomFollowsTheLargerSideAndASmallTargetIsNeverApproachedCloser()
        {
            // width, height, zoom
            float[,] cases = {{2f, 1f, -7.5f}, {400f, 100f, -16f}, {100f, 400f, -16f}, {187.5f, 10f, -7.5f}, {0f, 0f, -7.5f}};
            for (int i = 0; i < cases.GetLength(0); ++i)
                Assert.AreNear(cases[i, 2], MapFraming.ZoomFor(new Rect(3f, 4f, cases[i, 0], cases[i, 1])), 1e-5,
                               cases[i, 0] + "x" + cases[i, 1]);
        }

        [Test]
        public void TheOffsetCentresTheRectangleAtTheMapsScale()
        {
            Rect r = new Rect(9f, 4.5f, 2f, 1f);
            AreNear(new Vector3(-20f, 10.3f, -7.5f), MapFraming.OffsetForRect(r, 2f), 1e-4f, "centred at (10, 5), scale 2");
            Rect large = new Rect(-200f, -50f, 400f, 100f);
            AreNear(new Vector3(0f, 0f, -16f), MapFraming.OffsetForRect(large, 1f), 1e-4f, "centred at the origin");
        }

        [Test]
        public void TheUnionTakesInBothRectanglesWhateverTheirOrder()
        {
            Rect a = new Rect(0f, 0f, 2f, 2f), b = new Rect(-1f, 1f, 4f, 3f);
            foreach (Rect u in new[] {MapFraming.Union(a, b), MapFraming.Union(b, a)})
            {
                Assert.AreNear(-1f, u.xMin, 1e-6);
                Assert.AreNear(3f, u.xMax, 1e-6);
                Assert.AreNear(0f, u.yMin, 1e-6);
                Assert.AreNear(4f, u.yMax, 1e-6);
            }
            Rect point = MapFraming.PointBounds(new Vector3(5f, 6f, 1f), new Vector3(2f, 4f, 1f));
            Assert.AreEqual(new Rect(4f, 4f, 2f, 4f), point, "a point object's rectangle");
        }

        [Test]
        public void TheFlightIsSlowAtBothEndsFastInTheMiddleAndEndsWithinReach()
        {
            Assert.AreNear(0.1f, MapFraming.FlightSpeed(10f, 10f), 1e-6, "at the start");
            Assert.AreNear(10f, MapFraming.FlightSpeed(5f, 10f), 1e-4, "half-way");
            Assert.AreNear(0.1f, MapFraming.FlightSpeed(0f, 10f), 1e-6, "at the end");

            Vector3 start = new Vector3(0f, 0f, -10f), target = new Vector3(10f, 0f, -20f), position = start;
            float dt = 1f / 60f, fastest = 0f, speed = 0f;
            int frames = 0;
            while (!MapFraming.HasArrived(position, target))
            {
                position = MapFraming.FlightStep(start, target, position, dt, out speed);
                Assert.IsTrue(MapFraming.PullBack(speed) <= MapFraming.LongestPullBack, "the pull-back is bounded");
                Assert.IsTrue(speed >= 0.1f && speed <= 10f, "the speed stays within 0.1 and the flight's length");
                fastest = Mathf.Max(fastest, speed);
                Assert.IsTrue(++frames < 100000, "the flight ends");
            }
            Assert.AreNear(0.1f, speed, 1e-6, "slow on arrival");
            Assert.IsTrue(fastest > 9.9f, "about the flight's length half-way: " + fastest);
            Assert.IsTrue(Vector2.Distance(new Vector2(position.x, position.y), new Vector2(10f, 0f)) < 0.03f);
            Assert.IsTrue(position.z < -10f && position.z >= -20f, "z moves towards the target's");
        }

        [Test]
        public void AFlightWithoutLengthEndsAtOnceAndAHugeSpeedPullsBackAtMostAHundred()
        {
            float speed;
            Vector3 target = new Vector3(4f, 5f, -9f);
            Vector3 next = MapFraming.FlightStep(new Vector3(4f, 5f, -30f), target, new Vector3(4f, 5f, -30f), 0.016f, out speed);
            Assert.AreEqual(target, next);
            Assert.AreEqual(0f, speed);
            Assert.AreEqual(100f, MapFraming.PullBack(5000f));
            Assert.AreEqual(0f, MapFraming.PullBack(float.NaN));
        }

        [Test]
        public void TheOpeningIsOneOfTheSevenPositions()
        {
            for (int i = 0; i < 50; ++i)
                Assert.IsTrue(System.Array.IndexOf(MapFraming.OpeningPositions, MapFraming.RandomOpeningPosition()) >= 0);
            Assert.AreEqual(7, MapFraming.OpeningPositions.Length);
        }

        [Test]
        public void TheTopOfBothGlobeRangesTurnsTheGlobeByAFullTurnEach()
        {
            Quaternion expected = Quaternion.Euler(-180f, 0f, 0f) * Quaternion.Euler(0f, 540f, 0f);
            Quaternion actual = MapFraming.GlobeRotation(new Vector3(41.4f, 32.11f, -8f), new Vector2(0f, 41.4f),
                                                         new Vector2(-11.9f, 32.11f));
            Assert.IsTrue(Quaternion.Angle(expected, actual) < 0.01f, actual.ToString());
        }
    }
}
