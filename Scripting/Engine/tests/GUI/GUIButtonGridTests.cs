// Toolbars and selection grids: the buttons' rectangles, a press between buttons and a release
// outside the grid, selections outside the buttons drawn as none on, the per-position styles a
// toolbar finds by name, and a grid without columns.
using System;
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineGUITests
{
    public class GUIButtonGridTests
    {
        static string Placed(Rect[] rects)
        {
            List<string> parts = new List<string>();
            foreach (Rect r in rects)
                parts.Add(r.x + "," + r.y + "," + r.width);
            return string.Join(" ", parts.ToArray());
        }

        [Test]
        public void ButtonsShareTheRectangleInRowsOfTheColumnCount()
        {
            GUIStyle plain = new GUIStyle();
            Rect[] row = GUI.ComputeButtonRects(new Rect(0f, 0f, 300f, 40f), 3, 3, 100f, 40f, plain, plain, plain, plain, false);
            Assert.AreEqual("0,0,100 100,0,100 200,0,100", Placed(row), "three buttons without margins in 300");
            Assert.AreEqual(0, GUI.GridHorizontalSpacing(3, plain, plain, plain, plain));

            GUIStyle spaced = new GUIStyle();
            spaced.margin.left = spaced.margin.right = 4;
            spaced.margin.top = 2;
            spaced.margin.bottom = 6;
            Assert.AreEqual(4, GUI.GridHorizontalSpacing(2, spaced, spaced, spaced, spaced));
            Assert.AreEqual(12, GUI.GridHorizontalSpacing(4, spaced, spaced, spaced, spaced), "three gaps of 4");
            Rect[] grid = GUI.ComputeButtonRects(new Rect(10f, 20f, 204f, 100f), 5, 2, 100f, 30f, spaced, spaced, spaced,
                                                 spaced, false);
            Assert.AreEqual("10,20,100 114,20,100 10,56,100 114,56,100 10,92,100", Placed(grid),
                            "five in two columns make three rows, 6 apart");
        }

        [Test]
        public void TheButtonUnderThePointerOrTheNearestOne()
        {
            Rect[] rects = { new Rect(0f, 0f, 10f, 10f), new Rect(20f, 0f, 10f, 10f) };
            Assert.AreEqual(1, GUI.ButtonIndexUnderPointer(rects, new Vector2(25f, 5f), false));
            Assert.AreEqual(-1, GUI.ButtonIndexUnderPointer(rects, new Vector2(15f, 5f), false));
            Assert.AreEqual(0, GUI.ButtonIndexUnderPointer(rects, new Vector2(15f, 5f), true), "the first of two as near");
            Assert.AreEqual(1, GUI.ButtonIndexUnderPointer(rects, new Vector2(29f, 500f), true));
            Assert.AreEqual(-1, GUI.ButtonIndexUnderPointer(rects, new Vector2(5000f, 0f), true), "too far from all");
        }

        // A toolbar of the built-in buttons (margins 4) at (100, 100), 300 x 40: the buttons cover x
        // 100-197, 201-299 and 303-400.
        [Test]
        public void APressBetweenButtonsTakesTheGridAndAReleaseOutsideSelectsTheNearest()
        {
            int selected = 0;
            List<string> seen = new List<string>();
            GUICallProbe.Make("toolbar", () =>
            {
                EventType type = Event.current.type;
                selected = GUI.Toolbar(new Rect(100f, 100f, 300f, 40f), selected, new string[] { "A", "B", "C" });
                if (type == EventType.MouseDown || type == EventType.MouseUp)
                    seen.Add(type + " " + selected + (GUIUtility.hotControl != 0 ? " hot" : "") + (GUI.changed ? " changed" : ""));
            });
            EngineHost.StepFrames(1);
            EngineHost.QueueGUIPointerEvent(EventType.MouseDown, 199f, 120f, 0f, 0f);
            EngineHost.QueueGUIPointerEvent(EventType.MouseUp, 390f, 300f, 0f, 0f);
            EngineHost.StepFrames(1);
            Assert.AreEqual("MouseDown 0 hot|MouseUp 2 changed", string.Join("|", seen.ToArray()));
            seen.Clear();
            EngineHost.QueueGUIPointerEvent(EventType.MouseDown, 150f, 120f, 0f, 0f);
            EngineHost.QueueGUIPointerEvent(EventType.MouseUp, 150f, 120f, 0f, 0f);
            EngineHost.StepFrames(1);
            Assert.AreEqual("MouseDown 2 hot|MouseUp 0 changed", string.Join("|", seen.ToArray()));
            seen.Clear();
            EngineHost.QueueGUIPointerEvent(EventType.MouseDown, 50f, 120f, 0f, 0f);
            EngineHost.StepFrames(1);
            Assert.AreEqual("MouseDown 0", string.Join("|", seen.ToArray()), "a press outside the grid");
        }

        // Three toolbars, selecting -1, 0 and 3 of three buttons; each button probed low on its left,
        // away from its text.
        [Test]
        public void ASelectionOutsideTheButtonsDrawsNoneOn()
        {
            int[] selections = { -1, 0, 3 };
            GUICallProbe.Make("toolbars", () =>
            {
                for (int i = 0; i < selections.Length; ++i)
                    GUI.Toolbar(new Rect(100f, 100f + 100f * i, 300f, 40f), selections[i], new string[] { "A", "B", "C" });
            });
            EngineHost.StepFrames(1);
            EngineHost.QueueGUIMouseMove(600f, 900f);
            PngImage image = PngImage.Read(EngineHost.CaptureFrame("toolbars.png"));
            Func<int, int, string> button = (toolbar, index) => image.Pixel(108 + 101 * index, 132 + 100 * toolbar).ToString();
            string off = button(0, 1);
            Assert.AreEqual(off, button(0, 0), "selected -1: the first button off");
            Assert.AreEqual(off, button(0, 2));
            Assert.IsFalse(off == button(1, 0), "selected 0: the first button on");
            Assert.AreEqual(off, button(1, 1));
            for (int index = 0; index < 3; ++index)
                Assert.AreEqual(off, button(2, index), "selected 3: button " + index + " off");
        }

        [Test]
        public void AToolbarTakesTheStylesNamedAfterItsOwnAndFallsBackToIt()
        {
            GUISkin own = GUIAutoLayoutTests.Skin("ControlsSkin");
            string found = null;
            string fallback = null;
            GUICallProbe.Make("styles", () =>
            {
                GUI.skin = own;
                GUIStyle style = own.GetStyle("tab");
                GUIStyle first, middle, last;
                GUI.ResolveGridStyles(ref style, out first, out middle, out last, "left", "mid", "right");
                found = first.name + " " + middle.name + " " + last.name;
                GUIStyle plain = new GUIStyle();
                plain.name = "plain";
                GUI.ResolveGridStyles(ref plain, out first, out middle, out last, "left", "mid", "right");
                fallback = (ReferenceEquals(first, plain) && ReferenceEquals(middle, plain) && ReferenceEquals(last, plain))
                               ? "all the base style"
                               : first.name + " " + middle.name + " " + last.name;
            });
            EngineHost.StepFrames(1);
            Assert.AreEqual("tableft tabmid tabmid", found, "no last style: the middle one");
            Assert.AreEqual("all the base style", fallback);
        }

        [Test]
        public void AGridWithoutColumnsWarnsAndKeepsTheSelection()
        {
            int result = 0;
            using (LogRecorder log = new LogRecorder())
            {
                GUICallProbe.Make("grid", () =>
                {
                    result = GUI.SelectionGrid(new Rect(0f, 0f, 100f, 100f), 1, new string[] { "A", "B" }, 0);
                });
                EngineHost.StepFrames(1);
                Assert.IsTrue(log.warningCount > 0, "warned");
            }
            Assert.AreEqual(1, result);
            Assert.Throws<ArgumentException>(() => GUI.SelectionGrid(new Rect(0f, 0f, 100f, 100f), 1, new string[] { "A" }, 1));
        }
    }
}
