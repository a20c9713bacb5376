// The engine module's exception class.
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineTests
{
    public class OrvelExceptionTests
    {
        const int kInvalidPointerResult = unchecked((int)0x80004003);

        [Test]
        public void EveryConstructorSetsTheInvalidPointerResult()
        {
            OrvelException[] exceptions = {
                new OrvelException(), new OrvelException("m"), new OrvelException("m", new System.Exception("inner"))
            };
            foreach (OrvelException exception in exceptions)
                Assert.AreEqual(kInvalidPointerResult, exception.HResult);
        }

        [Test]
        public void DefaultConstructorCarriesADefaultMessage()
        {
            Assert.IsTrue(new OrvelException().Message.Length > 0);
            Assert.AreEqual("precondition", new OrvelException("precondition").Message);
        }
    }
}
