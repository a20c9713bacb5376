// Scalar, angle and spring math, and rectangles between pixels and texture coordinates.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class MathUtilityTests
    {
        [Test]
        public void AnglesIndexesAndFractions()
        {
            float[,] degrees = { { 540f, 180f }, { -540f, -180f }, { 190f, -170f }, { 180f, 180f }, { -180f, -180f } };
            for (int i = 0; i < degrees.GetLength(0); ++i)
                Assert.AreEqual(degrees[i, 1], UIMathUtility.NormalizeDegrees(degrees[i, 0]), "normalize " + degrees[i, 0]);
            Assert.AreEqual(355f, UIMathUtility.StepAngleToward(350f, 10f, 5f));
            Assert.AreEqual(10f, UIMathUtility.StepAngleToward(350f, 10f, 90f) - 360f);

            int[,] wraps = { { -1, 4, 3 }, { 9, 4, 1 }, { 2, 0, 0 }, { -9, 4, 3 } };
            for (int i = 0; i < wraps.GetLength(0); ++i)
                Assert.AreEqual(wraps[i, 2], UIMathUtility.WrapIndex(wraps[i, 0], wraps[i, 1]), "wrap " + wraps[i, 0]);
            Assert.AreEqual(4, UIMathUtility.LimitIndex(7, 5));
            Assert.AreEqual(0, UIMathUtility.LimitIndex(-3, 5));
            Assert.AreEqual(2, UIMathUtility.LimitIndex(2, 5));
            Assert.AreEqual(0.75f, UIMathUtility.FractionalPart(-0.25f));
            Assert.AreEqual(1.5f, UIMathUtility.BlendUnclamped(0f, 1f, 1.5f));
        }

        [Test]
        public void SpringsSimulateWholeMillisecondsUpToOneSecond()
        {
            Assert.AreNear(1.0 - System.Math.Pow(0.992, 16), UIMathUtility.SpringFactor(8f, 0.016f), 1e-5);
            Assert.AreNear(0.1206, UIMathUtility.SpringFactor(8f, 0.016f), 1e-4);
            Assert.AreEqual(0f, UIMathUtility.SpringFactor(8f, 0f));
            Assert.AreEqual(UIMathUtility.SpringFactor(8f, 1f), UIMathUtility.SpringFactor(8f, 2f));
            Assert.AreEqual(0f, UIMathUtility.SpringFactor(8f, -0.5f), "a negative step takes no steps");
            Assert.AreNear(10f * UIMathUtility.SpringFactor(8f, 0.016f), UIMathUtility.SpringApproach(0f, 10f, 8f, 0.016f), 1e-4);
            Vector3 moved = UIMathUtility.SpringApproach(Vector3.zero, new Vector3(10f, 0f, 0f), 8f, 0.016f);
            Assert.AreNear(10f * UIMathUtility.SpringFactor(8f, 0.016f), moved.x, 1e-4);
        }

        [Test]
        public void DecayedVelocityMovesByItsIntegral()
        {
            Vector3 still = new Vector3(5f, 0f, 0f);
            Vector3 distance = UIMathUtility.DecayVelocity(ref still, 9f, 0f);
            Assert.AreEqual(5f, still.x, "no time, no decay");
            Assert.AreEqual(0f, distance.x);

            Vector2 velocity = new Vector2(10f, 0f);
            Vector2 moved = UIMathUtility.DecayVelocity(ref velocity, 9f, 0.016f);
            double total = System.Math.Pow(0.991, 16);
            Assert.AreNear(10.0 * total, velocity.x, 1e-4);
            Assert.AreNear(10.0 * (total - 1.0) / System.Math.Log(0.991) * 0.06, moved.x, 1e-4);
        }

        static void AreNear(Rect expected, Rect actual, string message)
        {
            Assert.AreNear(expected.x, actual.x, 1e-6, message + " x");
            Assert.AreNear(expected.y, actual.y, 1e-6, message + " y");
            Assert.AreNear(expected.width, actual.width, 1e-6, message + " width");
            Assert.AreNear(expected.height, actual.height, 1e-6, message + " height");
        }

        [Test]
        public void PixelRectanglesAndTextureCoordinatesConvertBothWays()
        {
            Rect uv = UIMathUtility.PixelRectToUV(new Rect(16f, 32f, 64f, 32f), 256, 128);
            AreNear(new Rect(0.0625f, 0.5f, 0.25f, 0.25f), uv, "to uv");
            AreNear(new Rect(16f, 32f, 64f, 32f), UIMathUtility.UVRectToPixels(uv, 256, 128, false), "back");
            AreNear(new Rect(16f, 32f, 64f, 32f), UIMathUtility.UVRectToPixels(uv, 256, 128, true), "back rounded");
            AreNear(new Rect(1f, 2f, 3f, 4f), UIMathUtility.PixelRectToUV(new Rect(1f, 2f, 3f, 4f), 0, 128), "zero width");
            AreNear(new Rect(0f, 1f, 11f, 10f), UIMathUtility.RoundRectEdges(new Rect(0.4f, 0.6f, 10.2f, 10.2f)), "rounded");
            Rect offTexel = new Rect(16.4f / 256f, 0.5f, 0.25f, 0.25f);
            AreNear(uv, UIMathUtility.SnapUVRectToPixels(offTexel, 256, 128), "snapped");
        }

        [Test]
        public void ContainmentOffsetsAndThisDevicesPixelCentres()
        {
            Vector2 offset = UIMathUtility.ContainmentOffset(new Vector2(-10f, 0f), new Vector2(10f, 5f), Vector2.zero,
                                                             new Vector2(100f, 100f));
            Assert.AreEqual(10f, offset.x);
            Assert.AreEqual(0f, offset.y);
            Vector2 wide = UIMathUtility.ContainmentOffset(new Vector2(-50f, 0f), new Vector2(150f, 10f), Vector2.zero,
                                                           new Vector2(100f, 100f));
            Assert.AreEqual(0f, wide.x);
            Vector3 position = new Vector3(1.25f, 2.5f, 3f);
            Assert.IsTrue(position.Equals(UIMathUtility.HalfTexelShift(position)));
            Assert.IsTrue(position.Equals(UIMathUtility.HalfTexelShiftForScale(position, new Vector3(2f, 2f, 1f))));
        }
    }
}
