// Groups and scroll views: which bars a content rectangle needs, the clamped scroll position, the
// wheel scrolling the view from its next BeginScrollView, revealing and stepping towards a
// rectangle, and closing a view that was never opened. The built-in bars are 15 thick with a
// margin of 1 towards the content.
using System;
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineGUITests
{
    public class GUIScrollViewTests
    {
        static readonly Rect kView = new Rect(0f, 0f, 200f, 200f);

        // Each case: the content rectangle, the scroll position asked for; the visible size the view
        // found (a bar takes 15 - 1 from it) and the scroll position it returned.
        [Test]
        public void TheContentDecidesWhichBarsAreShown()
        {
            object[][] cases =
            {
                new object[] { "smaller", new Rect(0f, 0f, 100f, 100f), new Vector2(30f, 30f), "200x200 (0, 0)" },
                new object[] { "slightly wider", new Rect(0f, 0f, 205f, 100f), Vector2.zero, "200x186 (0, 0)" },
                new object[] { "taller", new Rect(0f, 0f, 150f, 300f), Vector2.zero, "186x200 (0, 0)" },
                new object[] { "taller, too wide beside the bar", new Rect(0f, 0f, 190f, 300f), Vector2.zero, "186x186 (0, 0)" },
                new object[] { "taller, scrolled", new Rect(0f, 0f, 150f, 300f), new Vector2(0f, 50f), "186x200 (0, 50)" },
                new object[] { "taller, scrolled beyond", new Rect(0f, 0f, 150f, 300f), new Vector2(0f, 500f), "186x200 (0, 100)" },
            };
            Dictionary<string, string> found = new Dictionary<string, string>();
            GUICallProbe.Make("views", () =>
            {
                if (Event.current.type != EventType.Repaint)
                    return;
                foreach (object[] test in cases)
                {
                    Vector2 scroll = GUI.BeginScrollView(kView, (Vector2)test[2], (Rect)test[1]);
                    Rect visible = GUI.InnermostScrollView().visibleRect;
                    GUI.EndScrollView();
                    found[(string)test[0]] = visible.width + "x" + visible.height + " (" + scroll.x + ", " + scroll.y + ")";
                }
            });
            EngineHost.StepFrames(1);
            foreach (object[] test in cases)
                Assert.AreEqual(test[3], found[(string)test[0]], (string)test[0]);
        }

        // 500 high content in the 200 high view, 300 to scroll, and narrower than the view; the new
        // position shows from the next BeginScrollView on, which is the layout event before the
        // repaint.
        [Test]
        public void AWheelTurnOverTheViewScrollsItFromItsNextBegin()
        {
            Vector2 scroll = Vector2.zero;
            List<string> seen = new List<string>();
            GUICallProbe.Make("view", () =>
            {
                EventType type = Event.current.type;
                Vector2 asked = scroll;
                scroll = GUI.BeginScrollView(kView, scroll, new Rect(0f, 0f, 150f, 500f));
                GUI.EndScrollView();
                if (type == EventType.ScrollWheel)
                    seen.Add("wheel " + (Event.current.type == EventType.Used ? "used" : "not used"));
                else if (asked != scroll)
                    seen.Add(type + " " + scroll.x + "," + scroll.y);
            });
            EngineHost.StepFrames(1);
            EngineHost.QueueGUIPointerEvent(EventType.ScrollWheel, 50f, 50f, 0f, 1f);
            EngineHost.StepFrames(1);
            Assert.AreEqual("wheel used|Layout 0,20", string.Join("|", seen.ToArray()), "20 units a wheel step");
            seen.Clear();
            EngineHost.QueueGUIPointerEvent(EventType.ScrollWheel, 50f, 50f, 0f, 100f);
            EngineHost.StepFrames(1);
            Assert.AreEqual("wheel used|Layout 0,300", string.Join("|", seen.ToArray()), "clamped");
            seen.Clear();
            EngineHost.QueueGUIPointerEvent(EventType.ScrollWheel, 250f, 50f, 0f, -1f);
            EngineHost.StepFrames(1);
            Assert.AreEqual("wheel not used", string.Join("|", seen.ToArray()), "outside the view");
        }

        static GUI.ScrollViewRecord Record(Vector2 scroll)
        {
            GUI.ScrollViewRecord record = new GUI.ScrollViewRecord();
            record.visibleRect = new Rect(0f, 0f, 200f, 200f);
            record.viewRect = new Rect(0f, 0f, 200f, 1000f);
            record.scrollPosition = scroll;
            return record;
        }

        [Test]
        public void RevealingMovesOnlyAsFarAsNeededAndSteppingAtMostTheDelta()
        {
            GUI.ScrollViewRecord record = Record(new Vector2(0f, 100f));
            record.RevealRect(new Rect(10f, 150f, 20f, 20f));
            Assert.AreEqual(new Vector2(0f, 100f), record.scrollPosition, "already visible");
            Assert.IsFalse(record.apply);
            Assert.IsFalse(record.StepTowardsRect(new Rect(10f, 150f, 20f, 20f), 5f));

            Rect below = new Rect(10f, 400f, 20f, 20f);
            Assert.AreEqual(new Vector2(0f, 120f), record.RevealOffset(below), "its bottom to the view's bottom");
            Assert.IsTrue(record.StepTowardsRect(below, 5f));
            Assert.AreEqual(new Vector2(0f, 105f), record.scrollPosition);
            Assert.IsTrue(record.StepTowardsRect(below, 5f));
            Assert.AreEqual(new Vector2(0f, 110f), record.scrollPosition);
            Assert.IsTrue(record.apply, "taken up by the next BeginScrollView");
            Assert.IsTrue(record.StepTowardsRect(below, 0f), "a delta of 0 says so without moving");
            Assert.AreEqual(new Vector2(0f, 110f), record.scrollPosition);

            record = Record(new Vector2(0f, 100f));
            record.RevealRect(new Rect(0f, 20f, 20f, 20f));
            Assert.AreEqual(new Vector2(0f, 20f), record.scrollPosition, "up to its top");
            record.RevealRect(new Rect(0f, 2000f, 20f, 20f));
            Assert.AreEqual(new Vector2(0f, 800f), record.scrollPosition, "no further than the content");
        }

        [Test]
        public void ClosingAViewThatIsNotOpenThrows()
        {
            bool threw = false;
            GUICallProbe.Make("close", () =>
            {
                try
                {
                    GUI.EndScrollView();
                }
                catch (InvalidOperationException)
                {
                    threw = true;
                }
            });
            EngineHost.StepFrames(1);
            Assert.IsTrue(threw);
            Assert.Throws<InvalidOperationException>(() => GUI.EndScrollView());
            Assert.IsNull(GUI.InnermostScrollView());
            Assert.IsFalse(GUI.StepTowardsRect(new Rect(0f, 0f, 1f, 1f), 5f), "no view open");
        }

        [Test]
        public void AGroupPlacesItsControlsRelativeToItsCorner()
        {
            Vector2 inside = Vector2.zero;
            Vector2 after = Vector2.zero;
            GUICallProbe.Make("group", () =>
            {
                GUI.BeginGroup(new Rect(100f, 50f, 200f, 200f));
                inside = GUIUtility.GUIToScreenPoint(new Vector2(10f, 10f));
                Vector2 scroll = GUI.BeginScrollView(new Rect(20f, 20f, 100f, 100f), new Vector2(0f, 30f),
                                                     new Rect(0f, 0f, 80f, 300f));
                after = GUIUtility.GUIToScreenPoint(new Vector2(0f, scroll.y));
                GUI.EndScrollView();
                GUI.EndGroup();
            });
            EngineHost.StepFrames(1);
            Assert.AreEqual(new Vector2(110f, 60f), inside);
            Assert.AreEqual(new Vector2(120f, 70f), after, "the scrolled content's row 30 at the view's top");
        }
    }
}
