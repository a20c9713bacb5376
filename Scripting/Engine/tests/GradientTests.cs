// The gradient through its native record: the default, quantised keys, the limit of eight keys,
// evaluation and a gradient without record.
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineTests
{
    public class GradientTests
    {
        [Test]
        public void ANewGradientIsWhiteWithKeysAtBothEnds()
        {
            Gradient g = new Gradient();
            Assert.AreEqual(Color.white, g.Evaluate(0.3f));
            Assert.AreEqual(Color.white, g.Evaluate(-4f));
            GradientColorKey[] keys = g.colorKeys;
            Assert.AreEqual(2, keys.Length);
            Assert.AreEqual(0f, keys[0].time);
            Assert.AreEqual(1f, keys[1].time);
        }

        [Test]
        public void KeysAreStoredAsBytesAndSixteenBitTimes()
        {
            Gradient g = new Gradient();
            g.colorKeys = new GradientColorKey[] {
                new GradientColorKey(new Color(0.5f, 0f, 0f), 0.5f), new GradientColorKey(Color.black, 1f) };
            Assert.AreEqual(0.5019608f, g.colorKeys[0].color.r);
            Assert.AreEqual(0.50000763f, g.colorKeys[0].time);
        }

        [Test]
        public void FewerThanTwoKeysBecomeTwoAndTooManyChangeNothing()
        {
            Gradient g = new Gradient();
            g.colorKeys = new GradientColorKey[] { new GradientColorKey(Color.red, 0.3f) };
            GradientColorKey[] keys = g.colorKeys;
            Assert.AreEqual(2, keys.Length);
            Assert.AreEqual(Color.red, keys[0].color);
            Assert.AreEqual(Color.red, keys[1].color);
            Assert.AreEqual(0f, keys[0].time);
            Assert.AreEqual(1f, keys[1].time);
            g.colorKeys = new GradientColorKey[9];
            Assert.AreEqual(Color.red, g.colorKeys[0].color);
            g.colorKeys = null;
            Assert.AreEqual(2, g.colorKeys.Length);
            g.SetKeys(new GradientColorKey[] { new GradientColorKey(Color.blue, 0f) }, null);
            Assert.AreEqual(Color.red, g.colorKeys[0].color);
        }

        [Test]
        public void EvaluateInterpolatesInFixedPoint()
        {
            Gradient g = new Gradient();
            g.SetKeys(new GradientColorKey[] { new GradientColorKey(Color.black, 0f), new GradientColorKey(Color.white, 1f) },
                      new GradientAlphaKey[] { new GradientAlphaKey(1f, 0f), new GradientAlphaKey(0f, 1f) });
            Color middle = g.Evaluate(0.5f);
            Assert.AreEqual(127f / 255f, middle.r);
            // Falling alpha: 255 + floor(-255 · 128 / 256).
            Assert.AreEqual(127f / 255f, middle.a);
            Assert.AreEqual(Color.white.r, g.Evaluate(2f).r);
            Assert.AreEqual(2, g.alphaKeys.Length);
        }

        [Test]
        public void AGradientWithoutRecordRaisesGetRef()
        {
            Gradient g = (Gradient)System.Runtime.Serialization.FormatterServices.GetUninitializedObject(typeof(Gradient));
            System.NullReferenceException e = Assert.Throws<System.NullReferenceException>(() => g.Evaluate(0.5f));
            Assert.AreEqual("GetRef", e.Message);
            Assert.Throws<System.NullReferenceException>(() => { GradientAlphaKey[] keys = g.alphaKeys; });
            System.GC.SuppressFinalize(g);
        }
    }
}
