// The attribute queries the engine makes about script classes.
using System;
using System.Reflection;
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineTests
{
    [SingleComponent]
    class SingleBase : MonoBehaviour { }
    class SingleMiddle : SingleBase { }
    [SingleComponent]
    class SingleLeaf : SingleMiddle { }
    class PlainScript : MonoBehaviour { }

    [RequiresComponent(typeof(Transform))]
    class RequiresOne : MonoBehaviour { }
    [RequiresComponent(typeof(Camera), typeof(Transform))]
    [RequiresComponent(typeof(Behaviour))]
    class RequiresSeveral : MonoBehaviour { }
    [RequiresComponent(typeof(Camera))]
    class RequiresBelowOne : RequiresOne { }
    class InheritsRequirement : RequiresOne { }

    [EditMode]
    class EditModeBase : MonoBehaviour { }
    class EditModeDerived : EditModeBase { }

    public class AttributeHelperEngineTests
    {
        [Test]
        public void TheSingleInstanceAncestorIsTheOneNearestMonoBehaviour()
        {
            Assert.AreEqual(typeof(SingleBase), AttributeHelperEngine.GetParentTypeDisallowingMultipleInclusion(typeof(SingleLeaf)));
            Assert.AreEqual(typeof(SingleBase), AttributeHelperEngine.GetParentTypeDisallowingMultipleInclusion(typeof(SingleMiddle)));
            Assert.IsNull(AttributeHelperEngine.GetParentTypeDisallowingMultipleInclusion(typeof(PlainScript)));
            Assert.IsNull(AttributeHelperEngine.GetParentTypeDisallowingMultipleInclusion(typeof(MonoBehaviour)));
        }

        [Test]
        public void RequiredComponentsOfTheAncestryInOrder()
        {
            // One attribute right below MonoBehaviour: its three slots as they are.
            Type[] one = AttributeHelperEngine.GetRequiredComponents(typeof(RequiresOne));
            Assert.AreEqual(3, one.Length);
            Assert.AreEqual(typeof(Transform), one[0]);
            Assert.IsNull(one[1]);
            Assert.IsNull(one[2]);

            // Several attributes: the non-null types of each, none lost.
            Type[] several = AttributeHelperEngine.GetRequiredComponents(typeof(RequiresSeveral));
            Assert.AreEqual(3, several.Length);
            Assert.IsTrue(Array.IndexOf(several, typeof(Camera)) >= 0);
            Assert.IsTrue(Array.IndexOf(several, typeof(Transform)) >= 0);
            Assert.IsTrue(Array.IndexOf(several, typeof(Behaviour)) >= 0);

            // Derived classes: the class's own types first, then its ancestors'.
            Type[] below = AttributeHelperEngine.GetRequiredComponents(typeof(RequiresBelowOne));
            Assert.AreEqual(2, below.Length);
            Assert.AreEqual(typeof(Camera), below[0]);
            Assert.AreEqual(typeof(Transform), below[1]);
            // Reached without an attribute on the way, the base's single attribute answers as is.
            Type[] inherited = AttributeHelperEngine.GetRequiredComponents(typeof(InheritsRequirement));
            Assert.AreEqual(3, inherited.Length);
            Assert.AreEqual(typeof(Transform), inherited[0]);

            Assert.IsNull(AttributeHelperEngine.GetRequiredComponents(typeof(PlainScript)));
        }

        [Test]
        public void EditModeIsInheritedBelowMonoBehaviour()
        {
            Assert.IsTrue(AttributeHelperEngine.CheckIsEditorScript(typeof(EditModeBase)));
            Assert.IsTrue(AttributeHelperEngine.CheckIsEditorScript(typeof(EditModeDerived)));
            Assert.IsFalse(AttributeHelperEngine.CheckIsEditorScript(typeof(PlainScript)));
        }
    }

    public class EngineCallbackTests
    {
        static object CallPrivateStatic(Type type, string name, params object[] arguments)
        {
            MethodInfo method = type.GetMethod(name, BindingFlags.Static | BindingFlags.NonPublic);
            Assert.IsNotNull(method, name);
            return method.Invoke(null, arguments);
        }

        [Test]
        public void TheLogCallbackReachesTheRegisteredHandler()
        {
            string seen = null;
            Application.RegisterLogCallback((message, trace, type) => seen = message + "|" + trace + "|" + type);
            try
            {
                CallPrivateStatic(typeof(Application), "CallLogCallback", "text", "trace", LogType.Warning);
                Assert.AreEqual("text|trace|Warning", seen);
                Application.RegisterLogCallback(null);
                seen = null;
                CallPrivateStatic(typeof(Application), "CallLogCallback", "again", "", LogType.Log);
                Assert.IsNull(seen);
            }
            finally
            {
                Application.RegisterLogCallback(null);
            }
        }

        [Test]
        public void ThePublishedDisplayListReplacesTheOldOne()
        {
            int updates = 0;
            Display.DisplaysUpdatedHandler handler = () => ++updates;
            Display.onDisplaysUpdated += handler;
            try
            {
                CallPrivateStatic(typeof(Display), "RecreateDisplayList", (object)new IntPtr[] { new IntPtr(7), new IntPtr(9) });
                Assert.AreEqual(2, Display.displays.Length);
                Assert.AreEqual(Display.displays[0], Display.main);
                // An empty list keeps the displays there are.
                CallPrivateStatic(typeof(Display), "RecreateDisplayList", (object)new IntPtr[0]);
                Assert.AreEqual(2, Display.displays.Length);
                CallPrivateStatic(typeof(Display), "FireDisplaysUpdated");
                Assert.AreEqual(1, updates);
            }
            finally
            {
                Display.onDisplaysUpdated -= handler;
            }
        }
    }
}
