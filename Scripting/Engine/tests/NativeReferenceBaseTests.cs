// Equality of handle wrappers: by handle value, a zero handle equal to null.
using System;
using System.Reflection;
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineTests
{
    public class NativeReferenceBaseTests
    {
        static NativeReferenceBase WithHandle(int handle)
        {
            NativeReferenceBase reference = new NativeReferenceBase();
            typeof(NativeReferenceBase).GetField("m_NativeHandle", BindingFlags.NonPublic | BindingFlags.Instance)
                .SetValue(reference, new IntPtr(handle));
            return reference;
        }

        [Test]
        public void DistinctObjectsWithOneHandleAreEqual()
        {
            NativeReferenceBase a = WithHandle(7);
            NativeReferenceBase b = WithHandle(7);
            Assert.IsTrue(a == b);
            Assert.IsFalse(a != b);
            Assert.IsTrue(a.Equals(b));
            Assert.AreEqual(7, a.GetHashCode());
            Assert.IsFalse(a == WithHandle(8));
            Assert.IsTrue(a);
        }

        [Test]
        public void AZeroHandleEqualsNull()
        {
            NativeReferenceBase empty = WithHandle(0);
            NativeReferenceBase none = null;
            Assert.IsTrue(empty == null);
            Assert.IsTrue(null == empty);
            Assert.IsTrue(none == null);
            Assert.IsTrue(empty.Equals(null));
            Assert.IsFalse(empty);
            Assert.IsFalse(none);
            Assert.IsFalse(WithHandle(3) == null);
        }
    }
}
