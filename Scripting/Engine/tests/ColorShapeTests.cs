// Colours, rectangles, bounds, rays and bone weights: conversions, hashes, the exact and the
// tolerant comparisons and the edges of containment.
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineTests
{
    public class ColorShapeTests
    {
        [Test]
        public void ColorConversionsTruncateAndComparisonsTolerate()
        {
            Color32 bytes = new Color(1f, 0.5f, 0f, 2f);
            Assert.AreEqual("RGBA(255, 127, 0, 255)", bytes.ToString());
            Color32 nan = new Color(float.NaN, 0.999f, 1f, 1f);
            Assert.AreEqual((byte)0, nan.r);
            Assert.AreEqual((byte)254, nan.g);
            Color back = new Color32(255, 127, 0, 255);
            Assert.AreEqual(new Color(1f, 0.49803922f, 0f, 1f), back);
            Assert.IsFalse(new Color(1f, 0f, 0f, 1f) != new Color(1f, 0f, 0f, 1.000001f));
            Assert.AreEqual(new Color(1f, 0.92156863f, 0.015686275f, 1f), Color.yellow);
            Assert.AreEqual(new Vector4(1f, 2f, 3f, 4f).GetHashCode(), new Color(1f, 2f, 3f, 4f).GetHashCode());
        }

        [Test]
        public void RectContainmentEdgesAndEdgeSetters()
        {
            Rect r = new Rect(0f, 0f, 10f, 10f);
            Assert.IsTrue(r.Contains(new Vector2(0f, 0f)));
            Assert.IsFalse(r.Contains(new Vector2(10f, 5f)));
            Assert.IsFalse(r.Contains(new Vector2(5f, 10f)));
            Assert.IsTrue(r.Contains(new Vector2(9.999f, 9.999f)));
            Assert.IsFalse(r.Contains(new Vector2(float.NaN, 1f)));
            Assert.IsFalse(new Rect(0f, 0f, -10f, 10f).Contains(new Vector2(-5f, 5f)));
            Rect left = r;
            left.xMin = 2f;
            Assert.AreEqual(new Rect(2f, 0f, 8f, 10f), left);
            Rect right = r;
            right.xMax = 4f;
            Assert.AreEqual(new Rect(0f, 0f, 4f, 10f), right);
        }

        [Test]
        public void RectHashOrderAndExactOperators()
        {
            Assert.AreEqual(247463936, new Rect(1f, 2f, 3f, 4f).GetHashCode());
            Rect a = new Rect(float.NaN, 0f, 1f, 1f);
            Rect b = new Rect(float.NaN, 0f, 1f, 1f);
            Assert.IsFalse(a == b);
            Assert.IsTrue(a != b);
            Assert.IsTrue(a.Equals(b));
        }

        [Test]
        public void BoundsCornersEncapsulationAndInclusiveContainment()
        {
            Bounds box = new Bounds(Vector3.zero, new Vector3(2f, 4f, 6f));
            Assert.AreEqual(new Vector3(1f, 2f, 3f), box.extents);
            Assert.AreEqual(new Vector3(-1f, -2f, -3f), box.min);
            Assert.AreEqual(new Vector3(1f, 2f, 3f), box.max);
            Assert.IsTrue(box.Contains(new Vector3(1f, 0f, 0f)));
            Assert.IsTrue(box.Contains(new Vector3(float.NaN, 0f, 0f)));
            Assert.IsFalse(box.Contains(new Vector3(1.001f, 0f, 0f)));
            box.Encapsulate(new Vector3(5f, 0f, 0f));
            Assert.AreEqual(new Vector3(2f, 0f, 0f), box.center);
            Assert.AreEqual(new Vector3(3f, 2f, 3f), box.extents);
        }

        [Test]
        public void RayDirectionIsNormalisedOrZero()
        {
            Ray ray = new Ray(Vector3.zero, new Vector3(0f, 0f, 5f));
            Assert.AreEqual(new Vector3(0f, 0f, 1f), ray.direction);
            Assert.AreEqual(new Vector3(0f, 0f, 2f), ray.GetPoint(2f));
            Ray flat = new Ray(Vector3.one, Vector3.zero);
            Assert.AreEqual(Vector3.zero, flat.direction);
            Assert.AreEqual(Vector3.one, flat.GetPoint(7f));
        }

        [Test]
        public void BoneWeightHashAndEquality()
        {
            BoneWeight w = new BoneWeight();
            w.weight0 = 0.5f;
            w.weight1 = 0.5f;
            w.boneIndex0 = 1;
            w.boneIndex1 = 2;
            Assert.AreEqual(268435465, w.GetHashCode());
            BoneWeight same = w;
            Assert.IsTrue(w.Equals(same));
            same.boneIndex3 = 1;
            Assert.IsFalse(w.Equals(same));
        }
    }
}
