// The even-odd point test, which needs no engine.
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class PointInPolygonTests
    {
        [Test]
        public void TheUnitSquareHoldsItsCentreOnly()
        {
            var square = new[] { new Vector2(0f, 0f), new Vector2(1f, 0f), new Vector2(1f, 1f), new Vector2(0f, 1f) };
            float[] cases = { 0.5f, 0.5f, 1f, -0.5f, 0.5f, 0f, 1.5f, 0.5f, 0f, 0.5f, 1.5f, 0f };
            for (int i = 0; i < cases.Length; i += 3)
                Assert.AreEqual(cases[i + 2] == 1f, SceneUtility.IsPointInPolygon(square, cases[i], cases[i + 1]),
                                "(" + cases[i] + ", " + cases[i + 1] + ")");
        }
    }
}
