// Mathf's edge values (half-to-even rounding, saturating int conversions, NaN fall-through) and
// the script random generator's sequences for fixed seeds.
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineTests
{
    public class MathfRandomTests
    {
        [Test]
        public void RoundingAndIntConversions()
        {
            Assert.AreEqual(2f, Mathf.Round(2.5f));
            Assert.AreEqual(4f, Mathf.Round(3.5f));
            Assert.AreEqual(-2f, Mathf.Round(-2.5f));
            Assert.AreEqual(0, Mathf.RoundToInt(0.5f));
            Assert.AreEqual(0, Mathf.CeilToInt(-0.5f));
            Assert.AreEqual(-1, Mathf.FloorToInt(-0.5f));
            Assert.AreEqual(int.MaxValue, Mathf.FloorToInt(3e9f));
            Assert.AreEqual(int.MinValue, Mathf.CeilToInt(-3e9f));
            Assert.AreEqual(0, Mathf.RoundToInt(float.NaN));
        }

        [Test]
        public void ComparisonsLetNaNFallThrough()
        {
            Assert.AreEqual(1f, Mathf.Min(float.NaN, 1f));
            Assert.IsTrue(float.IsNaN(Mathf.Min(1f, float.NaN)));
            Assert.IsTrue(float.IsNaN(Mathf.Clamp01(float.NaN)));
            Assert.AreEqual(10f, Mathf.Clamp(5f, 10f, 0f));
            Assert.AreEqual(1f, Mathf.Sign(-0f));
            Assert.AreEqual(-1f, Mathf.Sign(float.NaN));
            Assert.AreEqual(0f, Mathf.Min(new float[0]));
            Assert.AreEqual(3f, Mathf.Max(1f, 3f, 2f));
            Assert.Throws<System.OverflowException>(() => Mathf.Abs(int.MinValue));
        }

        [Test]
        public void InterpolationAndApproximateComparison()
        {
            Assert.AreEqual(10f, Mathf.Lerp(0f, 10f, 1.5f));
            Assert.AreEqual(0f, Mathf.Lerp(0f, 10f, -1f));
            Assert.AreEqual(0.75f, Mathf.InverseLerp(10f, 0f, 2.5f));
            Assert.AreEqual(0f, Mathf.InverseLerp(5f, 5f, 5f));
            Assert.AreEqual(1f, Mathf.InverseLerp(0f, 10f, 12f));
            Assert.IsTrue(Mathf.Approximately(1f, 1.0000001f));
            Assert.IsFalse(Mathf.Approximately(0f, 1e-37f));
            Assert.IsTrue(Mathf.Approximately(0f, 1e-38f));
        }

        [Test]
        public void SeededSequencesAreFixed()
        {
            Random.seed = 42;
            Assert.AreEqual(83, Random.Range(0, 100));
            Assert.AreEqual(62, Random.Range(0, 100));
            Assert.AreEqual(95, Random.Range(0, 100));
            Random.seed = 42;
            Assert.AreEqual(0.99914229f, Random.Range(0f, 1f));
            Assert.AreEqual(0.58224553f, Random.Range(0f, 1f));
        }

        [Test]
        public void EqualBoundsDoNotStepTheGenerator()
        {
            Random.seed = 42;
            Assert.AreEqual(5, Random.Range(5, 5));
            Assert.AreEqual(83, Random.Range(0, 100));
            Random.seed = 42;
            Assert.AreEqual(0, Random.Range(0, 1));
            Assert.AreEqual(62, Random.Range(0, 100));
        }

        [Test]
        public void ReversedIntBoundsStayAboveTheSmallerOne()
        {
            Random.seed = 7;
            for (int i = 0; i < 100000; i++)
            {
                int value = Random.Range(10, 0);
                if (value < 1 || value > 10)
                    Assert.Fail("Range(10, 0) gave " + value);
            }
        }
    }
}
