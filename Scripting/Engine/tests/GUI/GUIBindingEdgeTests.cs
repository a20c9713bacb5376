// The GUI state and style calls' edge cases from script: the built-in skins, the rectangle of a
// window not shown, the modal-window flag, the text-field-input flag the next repaint clears,
// offsets added to and removed from rectangles, and style records after their clean-up.
using System;
using System.Collections.Generic;
using System.Reflection;
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineGUITests
{
    public class GUIBindingEdgeTests
    {
        [Test]
        public void BuiltinSkinZeroIsOneObjectAndTheOtherSlotsAreEmpty()
        {
            GUISkin first = GUIUtility.GetBuiltinSkin(0);
            Assert.IsNotNull(first);
            Assert.IsTrue(ReferenceEquals(first, GUIUtility.GetBuiltinSkin(0)));
            Assert.IsNull(GUIUtility.GetBuiltinSkin(1));
            Assert.IsNull(GUIUtility.GetBuiltinSkin(2));
            Assert.IsNull(GUIUtility.GetBuiltinSkin(3));
            Assert.IsNull(GUIUtility.GetBuiltinSkin(-1));
        }

        [Test]
        public void ModalAndTextFieldFlagsAndAWindowNotShown()
        {
            bool showModal = true;
            var seen = new List<string>();
            GUICallProbe.Make("flags", () =>
            {
                EventType type = Event.current.type;
                bool before = GUIUtility.hasModalWindow;
                if (showModal)
                    GUI.ModalWindow(5, new Rect(10f, 10f, 80f, 60f), id => { }, "modal");
                bool after = GUIUtility.hasModalWindow;
                bool textField = GUIUtility.textFieldInput;
                if (type == EventType.Layout)
                    GUIUtility.textFieldInput = true;
                GUI.InternalRepaintEditorWindow();
                seen.Add(type + " modal " + before + "/" + after + " textField " + textField + "/" +
                         GUIUtility.textFieldInput + " unshown " + GUILayoutUtility.Internal_GetWindowRect(77));
            });
            EngineHost.StepFrames(1);
            showModal = false;
            EngineHost.StepFrames(2);
            string unshown = " unshown " + new Rect(0f, 0f, 0f, 0f);
            // Each layout event sets the text-field flag; each frame's repaint pass starts by clearing
            // it. The modal window counts from its call until a layout event without it ends.
            string[] expected =
            {
                "Layout modal False/True textField False/True" + unshown,
                "Repaint modal True/True textField True/True" + unshown,
                "Layout modal True/True textField False/True" + unshown,
                "Repaint modal False/False textField True/True" + unshown,
                "Layout modal False/False textField False/True" + unshown,
                "Repaint modal False/False textField True/True" + unshown,
            };
            Assert.AreEqual(string.Join("\n", expected), string.Join("\n", seen.ToArray()));
            Assert.IsTrue(GUI.usePageScrollbars);
        }

        [Test]
        public void AnOffsetAddsToAndRemovesFromARectangle()
        {
            RectOffset offset = new RectOffset(1, 2, 3, 4);
            Rect rect = new Rect(10f, 10f, 100f, 50f);
            Assert.AreEqual(new Rect(9f, 7f, 103f, 57f), offset.Add(rect));
            Assert.AreEqual(new Rect(11f, 13f, 97f, 43f), offset.Remove(rect));
            Assert.AreEqual(3, offset.horizontal);
            Assert.AreEqual(7, offset.vertical);
        }

        static void Invoke(object target, string method, params object[] arguments)
        {
            MethodInfo info = target.GetType().GetMethod(method, BindingFlags.Instance | BindingFlags.NonPublic);
            Assert.IsNotNull(info, method);
            info.Invoke(target, arguments);
        }

        [Test]
        public void ACopiedStyleIsIndependentAndACleanedUpOneRaisesGetRef()
        {
            GUIStyle style = new GUIStyle();
            style.name = "original";
            style.normal.textColor = Color.red;
            GUIStyle copy = new GUIStyle(style);
            Assert.AreEqual("original", copy.name);
            copy.name = "copy";
            copy.stretchWidth = false;
            Assert.AreEqual("original", style.name);
            Assert.IsTrue(style.stretchWidth);

            Invoke(copy, "Cleanup");
            Invoke(copy, "Cleanup");
            NullReferenceException thrown = Assert.Throws<NullReferenceException>(() => { string name = copy.name; });
            Assert.AreEqual("GetRef", thrown.Message);
            TargetInvocationException fromCopy =
                Assert.Throws<TargetInvocationException>(() => Invoke(new GUIStyle(), "InitCopy", new object[] { copy }));
            Assert.AreEqual("GetRef", fromCopy.InnerException.Message);
            Assert.AreEqual("original", style.name, "the style it was copied from is untouched");
        }
    }
}
