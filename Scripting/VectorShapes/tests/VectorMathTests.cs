// Sums, scales, clamps and the fixed-tolerance comparison of the vector helpers.
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class VectorMathTests
    {
        [Test]
        public void SumsAndScales()
        {
            Vector3 a = new Vector3(1f, 2f, 3f);
            Assert.IsTrue(VectorMath.Add(a, a).Equals(new Vector3(2f, 4f, 6f)));
            Assert.IsTrue(VectorMath.Add(a, a, a, a, a, a).Equals(new Vector3(6f, 12f, 18f)));
            Assert.IsTrue(VectorMath.Multiply(a, new Vector3(2f, 0f, -1f)).Equals(new Vector3(2f, 0f, -3f)));
            Assert.IsTrue(VectorMath.Scale(a, 2f).Equals(VectorMath.Scale(2f, a)));
            Assert.IsTrue(VectorMath.Scale(ref a, 2f, 3f).Equals(new Vector3(6f, 12f, 18f)));
        }

        [Test]
        public void Clamps()
        {
            Assert.AreEqual(1f, VectorMath.Clamp01(1.5f));
            Assert.AreEqual(0f, VectorMath.Clamp01(-0.5f));
            Assert.AreEqual(0.25f, VectorMath.Clamp01(0.25f));
            Assert.IsTrue(float.IsNaN(VectorMath.Clamp01(float.NaN)), "NaN passes through");
            Assert.AreEqual(1, VectorMath.ClampInt01(7));
            Assert.AreEqual(0, VectorMath.ClampInt01(-3));
            Assert.AreEqual(1, VectorMath.ClampInt01(1));
        }

        [Test]
        public void NearlyEqualUsesAnAbsoluteTolerance()
        {
            object[,] cases = {
                { 1f, 1f + 5.96e-8f, true },
                { 0f, 5.96e-8f, true },
                { 0f, -5.96e-8f, true },
                { 0f, 1e-7f, false },
                { 1e-3f, 1e-3f + 1e-7f, false },
                { float.NaN, 0f, false },
                { 0f, float.NaN, false },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
                Assert.AreEqual(cases[i, 2], VectorMath.NearlyEqual((float)cases[i, 0], (float)cases[i, 1]), "case " + i);
        }
    }
}
