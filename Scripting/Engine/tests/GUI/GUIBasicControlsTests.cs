// The basic controls on the engine, with touches and key presses fed through the GUI's event
// queue: the repeat button while held inside and outside and when released, a button dragged off
// before its release, space on a focused toggle, and the checks of the managed controls outside
// a GUI call.
using System;
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineGUITests
{
    public class GUIBasicControlsTests
    {
        // GUI pixels; the touch scripts give points, half as many.
        static readonly Rect kControl = new Rect(80f, 80f, 100f, 100f);

        [Test]
        public void ARepeatButtonAnswersWhileHeldOverItAndKeepsTheHotControlOutside()
        {
            List<string> seen = new List<string>();
            GUICallProbe.Make("repeat", () =>
            {
                EventType type = Event.current.type;
                bool held = GUI.RepeatButton(kControl, "R");
                if (type != EventType.Layout)
                    seen.Add(type + (held ? " true" : " false") + (GUIUtility.hotControl != 0 ? " hot" : ""));
            });
            EngineHost.StepFrames(1);
            seen.Clear();
            EngineHost.PlayTouchScript("1 0 began 60 60\n4 0 moved 150 150\n7 0 ended 150 150\n");
            EngineHost.StepFrames(9);
            string text = string.Join("|", seen.ToArray());
            Assert.IsTrue(text.StartsWith("MouseDown false hot|Repaint true hot|Repaint true hot|Repaint true hot|"), text);
            Assert.IsTrue(text.Contains("MouseDrag false hot|Repaint false hot|"), "held outside: " + text);
            Assert.IsTrue(text.Contains("|MouseUp false|"), "released outside: " + text);
            Assert.IsFalse(text.Contains("Repaint true|"), "no answer without the hot control: " + text);
            Assert.AreEqual(0, GUIUtility.hotControl);
        }

        [Test]
        public void AButtonDraggedOffBeforeItsReleaseNeitherFiresNorChangesAnything()
        {
            int clicks = 0;
            bool changed = false;
            bool hotWhileHeld = false;
            GUICallProbe.Make("button", () =>
            {
                if (GUI.Button(kControl, "B"))
                    ++clicks;
                changed |= GUI.changed;
                hotWhileHeld |= GUIUtility.hotControl != 0;
            });
            EngineHost.StepFrames(1);
            EngineHost.PlayTouchScript("1 0 began 60 60\n3 0 moved 150 150\n5 0 ended 150 150\n");
            EngineHost.StepFrames(7);
            Assert.IsTrue(hotWhileHeld, "the press made it hot");
            Assert.AreEqual(0, clicks);
            Assert.IsFalse(changed);
            Assert.AreEqual(0, GUIUtility.hotControl);

            EngineHost.PlayTouchScript("1 0 began 60 60\n3 0 ended 60 60\n");
            EngineHost.StepFrames(5);
            Assert.AreEqual(1, clicks, "released over it");
            Assert.IsTrue(changed);
        }

        [Test]
        public void SpaceOnAFocusedToggleInvertsItAndSetsChanged()
        {
            bool value = false;
            bool changedOnKey = false;
            GUICallProbe.Make("toggle", () =>
            {
                int id = GUIUtility.GetControlID(GUI.toggleControlHint, FocusType.Native, kControl);
                GUIUtility.keyboardControl = id;
                bool key = Event.current.type == EventType.KeyDown;
                value = GUI.Toggle(kControl, id, value, new GUIContent("T"), GUI.skin.toggle);
                if (key)
                    changedOnKey = GUI.changed;
            });
            EngineHost.StepFrames(1);
            EngineHost.QueueGUIKeyDown(' ', (int)KeyCode.Space);
            EngineHost.StepFrames(1);
            Assert.IsTrue(value);
            Assert.IsTrue(changedOnKey);
            EngineHost.QueueGUIKeyDown('x', (int)KeyCode.X);
            EngineHost.StepFrames(1);
            Assert.IsTrue(value, "another key leaves it");
        }

        [Test]
        public void BoxesAndRepeatButtonsBelongInsideAGUICall()
        {
            GUICallProbe.Make("skin", () => { GUISkin unused = GUI.skin; });
            EngineHost.StepFrames(1);
            Assert.Throws<ArgumentException>(() => GUI.Box(kControl, "outside"));
            Assert.Throws<ArgumentException>(() => GUI.Box(kControl, GUIContent.none, GUIStyle.none));
            Assert.Throws<ArgumentException>(() => GUI.RepeatButton(kControl, "outside"));
        }
    }
}
