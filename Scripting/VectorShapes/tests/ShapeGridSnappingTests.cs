// Grid snapping, which needs no engine.
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class ShapeGridSnappingTests
    {
        [Test]
        public void ValuesSnapToTheNearestLineAndHalfwayGoesUp()
        {
            float[] cases = { 7.5f, 5f, 10f, 7.4f, 5f, 5f, -2.5f, 5f, 0f, -2.6f, 5f, -5f, 0f, 5f, 0f, 12.5f, 2.5f, 12.5f };
            for (int i = 0; i < cases.Length; i += 3)
                Assert.AreEqual(cases[i + 2], VectorShape.SnapToGrid(cases[i], cases[i + 1]),
                                "SnapToGrid(" + cases[i] + ", " + cases[i + 1] + ")");
        }

        [Test]
        public void APointSnapsInXAndYAndLosesItsDepth()
        {
            Vector3 snapped = VectorShape.SnapPointToGrid(new Vector3(7.6f, -2.6f, 3f), 5f);
            Assert.AreEqual(new Vector3(10f, -5f, 0f), snapped, "snapped point");
        }
    }
}
