// The vector types: hashes, the tolerant operators against exact Equals, normalisation limits and
// the clamped or bounded helpers, evaluated under the runtime's JIT.
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineTests
{
    public class VectorTests
    {
        [Test]
        public void HashesAreTheBitPatternCombinations()
        {
            Assert.AreEqual(1065353216, new Vector2(1f, 2f).GetHashCode());
            Assert.AreEqual(797966336, new Vector3(1f, 2f, 3f).GetHashCode());
            Assert.AreEqual(265289728, new Vector4(1f, 2f, 3f, 4f).GetHashCode());
            Assert.IsTrue(new Vector2(0f, 0f).GetHashCode() != new Vector2(-0f, 0f).GetHashCode());
            Assert.IsTrue(new Vector2(0f, 0f).Equals(new Vector2(-0f, 0f)));
        }

        [Test]
        public void OperatorsCompareTheSquaredDifferenceWithTheThreshold()
        {
            Assert.IsFalse(new Vector2(1e-5f, 0f) == Vector2.zero);
            Assert.IsTrue(new Vector2(1e-5f, 0f) != Vector2.zero);
            Assert.IsTrue(new Vector2(9.9e-6f, 0f) == Vector2.zero);
            Assert.IsFalse(new Vector3(1f, 2f, 3f) != new Vector3(1f, 2f, 3.000001f));
        }

        [Test]
        public void NaNFailsBothOperatorsButEqualsMatchesIt()
        {
            Vector2 a = new Vector2(float.NaN, 1f);
            Vector2 b = new Vector2(float.NaN, 1f);
            Assert.IsFalse(a == b);
            Assert.IsFalse(a != b);
            Assert.IsTrue(a.Equals(b));
            Assert.IsFalse(a.Equals(new Vector2(float.NaN, 2f)));
            Assert.IsFalse(new Vector2(1f, 2f).Equals(new Vector3(1f, 2f, 0f)));
        }

        [Test]
        public void NormalizeGivesZeroAtOrBelowTheEpsilon()
        {
            Assert.AreEqual(Vector3.zero, Vector3.Normalize(new Vector3(1e-6f, 0f, 0f)));
            Assert.AreEqual(new Vector3(1f, 0f, 0f), Vector3.Normalize(new Vector3(2e-5f, 0f, 0f)));
            Assert.AreEqual(Vector3.zero, Vector3.Normalize(new Vector3(float.NaN, 0f, 0f)));
            Vector2 v = new Vector2(3f, 4f);
            Assert.AreEqual(new Vector2(0.6f, 0.8f), v.normalized);
            Assert.AreEqual(new Vector2(3f, 4f), v);
        }

        [Test]
        public void LerpClampsAndMoveTowardsStopsAtTheTarget()
        {
            Vector3 a = new Vector3(1f, 2f, 3f);
            Vector3 b = new Vector3(5f, 6f, 7f);
            Assert.AreEqual(b, Vector3.Lerp(a, b, 2f));
            Assert.AreEqual(a, Vector3.Lerp(a, b, -1f));
            Vector2 target = new Vector2(0.1f, 0.7f);
            Assert.AreEqual(target, Vector2.MoveTowards(new Vector2(0.3f, 0.2f), target, 10f));
            Assert.AreEqual(target, Vector2.MoveTowards(target, target, -1f));
            Assert.AreEqual(new Vector2(1f, 0f), Vector2.MoveTowards(Vector2.zero, new Vector2(3f, 0f), 1f));
        }

        [Test]
        public void ClampMagnitudeAngleAndConversions()
        {
            Vector3 clamped = Vector3.ClampMagnitude(new Vector3(3f, 4f, 0f), 2f);
            Assert.IsTrue(Mathf.Approximately(1.2f, clamped.x) && Mathf.Approximately(1.6f, clamped.y), clamped.ToString());
            Assert.AreEqual(new Vector3(3f, 4f, 0f), Vector3.ClampMagnitude(new Vector3(3f, 4f, 0f), 5f));
            Assert.AreEqual(90f, Vector3.Angle(new Vector3(1f, 0f, 0f), Vector3.zero));
            Assert.AreEqual(180f, Vector3.Angle(new Vector3(1f, 0f, 0f), new Vector3(-1f, 0f, 0f)));
            Assert.AreEqual(new Vector4(1f, 2f, 0f, 0f), (Vector4)new Vector2(1f, 2f));
            Vector3 widened = new Vector2(1f, 2f);
            Assert.AreEqual(new Vector3(1f, 2f, 0f), widened);
        }
    }
}
