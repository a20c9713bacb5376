// The parts of the class library scripts use that need the runtime's native library.
using System.Globalization;
using OrvelTesting;

namespace OrvelEngineTests
{
    public class ClassLibraryTests
    {
        [Test]
        public void FloatsFormatAndParse()
        {
            float value = 2.5f;
            Assert.AreEqual("2.5", value.ToString(CultureInfo.InvariantCulture));
            Assert.AreEqual("2.50", value.ToString("F2", CultureInfo.InvariantCulture));
            Assert.AreEqual("x=2.5", string.Format(CultureInfo.InvariantCulture, "x={0}", value));
            Assert.AreEqual(0.25f, float.Parse("0.25", CultureInfo.InvariantCulture));
            Assert.IsTrue(value.ToString().Length > 0);
        }
    }
}
