// Quaternion and Matrix4x4: the native constructions' edge values, the managed products, hashes,
// exact equality and the index checks.
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineTests
{
    public class RotationTests
    {
        static bool Near(Vector3 expected, Vector3 actual, float tolerance)
        {
            return Mathf.Abs(expected.x - actual.x) < tolerance && Mathf.Abs(expected.y - actual.y) < tolerance &&
                   Mathf.Abs(expected.z - actual.z) < tolerance;
        }

        [Test]
        public void AngleAxisIgnoresTheAxisLengthAndAZeroAxisIsTheIdentity()
        {
            Assert.AreEqual(Quaternion.AngleAxis(90f, new Vector3(0f, 1f, 0f)), Quaternion.AngleAxis(90f, new Vector3(0f, 2f, 0f)));
            Assert.AreEqual(Quaternion.identity, Quaternion.AngleAxis(90f, Vector3.zero));
            Vector3 turned = Quaternion.AngleAxis(90f, Vector3.up) * new Vector3(1f, 0f, 0f);
            Assert.IsTrue(Near(new Vector3(0f, 0f, -1f), turned, 1e-5f), turned.ToString());
        }

        [Test]
        public void SlerpClampsAndInverseIsTheConjugate()
        {
            Quaternion a = Quaternion.identity;
            Quaternion b = Quaternion.AngleAxis(90f, Vector3.up);
            Assert.AreEqual(Quaternion.Slerp(a, b, 1f), Quaternion.Slerp(a, b, 1.5f));
            Assert.AreEqual(Quaternion.Slerp(a, b, 0f), Quaternion.Slerp(a, b, -1f));
            Quaternion inverse = Quaternion.Inverse(new Quaternion(0f, 0f, 0f, 2f));
            Assert.AreEqual(new Quaternion(-0f, -0f, -0f, 2f), inverse);
            Assert.AreEqual(2f, inverse.w);
        }

        [Test]
        public void EulerAnglesRoundTripIntoZeroToThreeSixty()
        {
            Assert.AreEqual(new Quaternion(0f, 0f, 0f, 1f), Quaternion.Euler(0f, 0f, 0f));
            Assert.IsTrue(Near(new Vector3(90f, 0f, 0f), Quaternion.Euler(90f, 0f, 0f).eulerAngles, 1e-2f));
            Assert.IsTrue(Mathf.Abs(Quaternion.Euler(0f, -90f, 0f).eulerAngles.y - 270f) < 1e-2f);
            Assert.AreEqual(Vector3.zero, new Quaternion(0f, 0f, 0f, 0f).eulerAngles);
            Assert.AreEqual(Vector3.zero, new Quaternion(0f, 0f, 0f, 5f).eulerAngles);
        }

        [Test]
        public void LookAndFromToRotationsFallBackToTheIdentity()
        {
            Assert.AreEqual(Quaternion.identity, Quaternion.LookRotation(Vector3.zero));
            Assert.AreEqual(Quaternion.identity, Quaternion.FromToRotation(Vector3.zero, Vector3.up));
            Vector3 looked = Quaternion.LookRotation(new Vector3(0f, 5f, 0f)) * Vector3.forward;
            Assert.IsTrue(Near(Vector3.up, looked, 1e-5f), looked.ToString());
        }

        [Test]
        public void ProductsHashAndEquality()
        {
            Quaternion q = new Quaternion(0.5f, -0.5f, 0.5f, 0.5f);
            Assert.AreEqual(q, Quaternion.identity * q);
            Quaternion conjugate = new Quaternion(-q.x, -q.y, -q.z, q.w);
            Assert.AreEqual(new Quaternion(0f, 0f, 0f, 1f), q * conjugate);
            Assert.AreEqual(532676608, Quaternion.identity.GetHashCode());
            Quaternion negated = new Quaternion(-q.x, -q.y, -q.z, -q.w);
            Assert.AreEqual(0f, Quaternion.Angle(q, negated));
            Assert.IsFalse(q.Equals(negated));
            Assert.IsFalse(q.Equals(new Quaternion(0.5f, -0.5f, 0.5f, 0.50000006f)));
        }

        [Test]
        public void MatrixElementsTRSAndIndexChecks()
        {
            Matrix4x4 m = Matrix4x4.TRS(new Vector3(1f, 2f, 3f), Quaternion.identity, new Vector3(2f, 2f, 2f));
            Assert.AreEqual(2f, m.GetElement(1, 3));
            Assert.AreEqual(2f, m.GetElement(1, 1));
            Assert.AreEqual(1f, m.m33);
            Assert.AreEqual(new Vector3(3f, 4f, 5f), m.MultiplyPointAffine(new Vector3(1f, 1f, 1f)));
            Assert.AreEqual(new Vector3(2f, 2f, 2f), m.MultiplyVector(new Vector3(1f, 1f, 1f)));
            Assert.AreEqual(m, Matrix4x4.identity * m);
            Assert.Throws<System.IndexOutOfRangeException>(() => m.GetElementByIndex(16));
            Assert.Throws<System.IndexOutOfRangeException>(() => m.GetColumn(4));
            Matrix4x4 projective = Matrix4x4.identity;
            projective.m30 = 5f;
            Assert.AreEqual(new Vector3(1f, 0f, 0f), projective.MultiplyPointAffine(new Vector3(1f, 0f, 0f)));
        }
    }
}
