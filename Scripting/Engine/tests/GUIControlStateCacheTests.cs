// The control state cache: objects filed by control ID, replaced by a request of another type.
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineTests
{
    public class GUIControlStateCacheTests
    {
        class BaseState
        {
        }

        class DerivedState : BaseState
        {
        }

        [Test]
        public void ARequestOfAnotherTypeReplacesTheFiledObject()
        {
            const int id = 700001;
            object first = GUIUtility.GetStateObject(typeof(DerivedState), id);
            Assert.IsTrue(ReferenceEquals(first, GUIUtility.GetStateObject(typeof(DerivedState), id)));
            Assert.IsTrue(ReferenceEquals(first, GUIUtility.QueryStateObject(typeof(BaseState), id)), "a base type finds it");
            Assert.IsNull(GUIUtility.QueryStateObject(typeof(List<int>), id));

            object replaced = GUIUtility.GetStateObject(typeof(BaseState), id);
            Assert.IsFalse(ReferenceEquals(first, replaced), "the exact type is asked for");
            Assert.AreEqual(typeof(BaseState), replaced.GetType());
            Assert.IsNull(GUIUtility.QueryStateObject(typeof(DerivedState), id));
        }

        [Test]
        public void AnIDWithNothingFiledThrows()
        {
            Assert.Throws<KeyNotFoundException>(() => GUIUtility.QueryStateObject(typeof(BaseState), 700002));
        }
    }
}
