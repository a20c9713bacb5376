// Sliders and scroll bars on the engine, driven by pointer events queued for the GUI: a press on
// the track jumps or pages, a press on the thumb (or its 12-unit band) drags it, a reversed track
// steps the other way, held presses repeat by the device clock (250 ms, then every 30 ms, on
// repaints), other events leave the value, and scroll bars stay within their range.
using System;
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineGUITests
{
    public class GUISliderTests
    {
        // The track is 210 wide at (100, 100), without padding; the thumb's padding makes it at least
        // 10 long. Over 0..100 with no visible size each value unit is 2 pixels, and the thumb of
        // value v covers x 100 + 2v to 110 + 2v; with a visible size of 10 it is 30 long
        // (2 pixels a unit over the track's 200 free pixels).
        static readonly Rect kTrack = new Rect(100f, 100f, 210f, 20f);
        const float kY = 110f;

        /// A slider called in every GUI event with the value it returned last; what each event saw.
        sealed class SliderRig
        {
            public float value;
            public float visibleSize;
            public float rangeStart = 0f;
            public float rangeEnd = 100f;
            public GUIStyle track = new GUIStyle();
            public GUIStyle thumb = new GUIStyle();
            public readonly List<string> seen = new List<string>();
            public readonly List<KeyValuePair<float, float>> repaintSteps = new List<KeyValuePair<float, float>>();
            public int id;

            public SliderRig(float value, float visibleSize)
            {
                this.value = value;
                this.visibleSize = visibleSize;
                thumb.padding.left = thumb.padding.right = 5;
                GUICallProbe.Make("slider", Body);
            }

            void Body()
            {
                EventType type = Event.current.type;
                id = GUIUtility.GetControlID(GUI.sliderControlHint, FocusType.Native, kTrack);
                float before = value;
                value = GUI.Slider(kTrack, value, visibleSize, rangeStart, rangeEnd, track, thumb, true, id);
                if (type == EventType.Layout)
                    return;
                if (type == EventType.Repaint)
                {
                    if (value != before)
                        repaintSteps.Add(new KeyValuePair<float, float>(Time.realtimeSinceStartup, value));
                    return;
                }
                seen.Add(type + " " + value + (GUI.changed ? " changed" : "") + (GUIUtility.hotControl == id ? " hot" : ""));
            }

            /// Queues the pointer events (x along the track's middle) and runs one frame.
            public string Play(params object[] events)
            {
                seen.Clear();
                for (int i = 0; i < events.Length; i += 2)
                    EngineHost.QueueGUIPointerEvent((EventType)events[i], (float)events[i + 1], kY, 0f, 0f);
                EngineHost.StepFrames(1);
                return string.Join("|", seen.ToArray());
            }
        }

        [Test]
        public void APlainSlidersTrackJumpsToThePointerAndItsThumbDrags()
        {
            SliderRig rig = new SliderRig(10f, 0f);
            EngineHost.StepFrames(1);
            Assert.AreEqual("MouseDown 72.5 changed hot|MouseDrag 82.5 changed hot|MouseUp 82.5",
                            rig.Play(EventType.MouseDown, 250f, EventType.MouseDrag, 270f, EventType.MouseUp, 270f),
                            "a jump to (150 - 5) / 2, then 20 pixels of drag");
            Assert.AreEqual("MouseDown 100 changed hot|MouseUp 100", rig.Play(EventType.MouseDown, 305f, EventType.MouseUp, 305f),
                            "clamped at the end");
            Assert.AreEqual("MouseDown 0 changed hot|MouseUp 0", rig.Play(EventType.MouseDown, 101f, EventType.MouseUp, 101f),
                            "clamped at the start");
            Assert.AreEqual("MouseDown 0", rig.Play(EventType.MouseDown, 99f), "a press beside the track");
        }

        [Test]
        public void AThinThumbIsGrabbedAnywhereInItsTwelveUnitBand()
        {
            SliderRig rig = new SliderRig(10f, 0f);
            EngineHost.StepFrames(1);
            // The thumb covers 120 to 130, its band 119 to 131.
            Assert.AreEqual("MouseDown 10 hot|MouseDrag 20 changed hot|MouseUp 20",
                            rig.Play(EventType.MouseDown, 130.5f, EventType.MouseDrag, 150.5f, EventType.MouseUp, 150.5f),
                            "grabbed beside the thumb: no jump, then the travel / 2 pixels a unit");
            rig.value = 10f;
            Assert.AreEqual("MouseDown 13.5 changed hot|MouseUp 13.5", rig.Play(EventType.MouseDown, 132f, EventType.MouseUp, 132f),
                            "outside the band: a jump");
        }

        [Test]
        public void KeyLayoutAndWheelEventsLeaveTheValue()
        {
            SliderRig rig = new SliderRig(30f, 10f);
            EngineHost.StepFrames(1);
            EngineHost.QueueGUIKeyDown(' ', (int)KeyCode.Space);
            Assert.AreEqual("KeyDown 30|ScrollWheel 30", rig.Play(EventType.ScrollWheel, 250f));
            Assert.AreEqual(0, rig.repaintSteps.Count);
        }

        // A press at x 250, right of the thumb, pages by 9 at once and keeps paging while held until
        // the thumb (30 long) reaches the pointer at value 63.
        [Test]
        public void ATrackPressPagesAndRepeatsOnRepaintsUntilTheThumbReachesThePointer()
        {
            SliderRig rig = new SliderRig(0f, 10f);
            EngineHost.StepFrames(1);
            float pressed = Time.realtimeSinceStartup + 1f / 60f;
            Assert.AreEqual("MouseDown 9 changed hot", rig.Play(EventType.MouseDown, 250f));
            EngineHost.StepFrames(40);
            List<string> values = new List<string>();
            float previous = pressed;
            for (int i = 0; i < rig.repaintSteps.Count; ++i)
            {
                float at = rig.repaintSteps[i].Key;
                float wait = (at - previous) * 1000f;
                float least = i == 0 ? 250f : 30f;
                Assert.IsTrue(wait >= least - 0.5f && wait < least + 17.5f, "step " + i + " after " + wait + " ms");
                values.Add(rig.repaintSteps[i].Value.ToString());
                previous = at;
            }
            Assert.AreEqual("18 27 36 45 54 63", string.Join(" ", values.ToArray()));
            Assert.AreEqual(0, GUIUtility.hotControl, "the thumb reached the pointer: paging ended");
        }

        // Reversed (100 to 0, visible size 10): the value stays within 0 and 90, and a press right of
        // the thumb lowers it.
        [Test]
        public void AReversedTrackPagesTheOtherWayAndClampsAlike()
        {
            SliderRig rig = new SliderRig(90f, 10f);
            rig.rangeStart = 100f;
            rig.rangeEnd = 0f;
            EngineHost.StepFrames(1);
            Assert.AreEqual("MouseDown 81 changed hot|MouseUp 81", rig.Play(EventType.MouseDown, 250f, EventType.MouseUp, 250f));
            rig.value = 5f;
            Assert.AreEqual("MouseDown 0 changed hot|MouseUp 0", rig.Play(EventType.MouseDown, 305f, EventType.MouseUp, 305f),
                            "paged below 0 and clamped");
        }

        [Test]
        public void ASliderWithEqualEndsNeverTakesThePointerAndDrawsNoNaN()
        {
            SliderRig rig = new SliderRig(5f, 0f);
            rig.rangeStart = rig.rangeEnd = 5f;
            EngineHost.StepFrames(1);
            Assert.AreEqual("MouseDown 5|MouseDrag 5|MouseUp 5",
                            rig.Play(EventType.MouseDown, 105f, EventType.MouseDrag, 200f, EventType.MouseUp, 200f));
            rig.track = null;
            Assert.AreEqual("MouseDown 5", rig.Play(EventType.MouseDown, 250f), "no track style: inert");

            // The thumb of an empty range stands at the track's start with its smallest length.
            GUIStyle thumb = new GUIStyle();
            thumb.padding.left = thumb.padding.right = 5;
            foreach (float size in new float[] { 0f, 10f })
            {
                Rect drawn = new SliderHandler(kTrack, 5f, size, 5f, 5f, new GUIStyle(), thumb, true, 1).ThumbRect();
                Assert.AreEqual(new Rect(100f, 100f, 10f, 20f), drawn, "visible size " + size);
                drawn = new SliderHandler(kTrack, 5f, size, 5f, 5f, new GUIStyle(), thumb, false, 1).ThumbRect();
                Assert.IsFalse(float.IsNaN(drawn.y) || float.IsNaN(drawn.height), "vertical: " + drawn);
            }
        }

        // The thumb on a 210 x 20 track (a 120 high one when vertical) at (100, 100), padding 2 all
        // round, the thumb at least 10 long, visible size 10: forward, and reversed, where a
        // horizontal thumb takes the track's own y and height.
        [Test]
        public void TheThumbStandsAtTheClampedValueOnEitherAxisAndDirection()
        {
            GUIStyle track = new GUIStyle();
            track.padding.left = track.padding.right = track.padding.top = track.padding.bottom = 2;
            GUIStyle thumb = new GUIStyle();
            thumb.padding.left = thumb.padding.right = thumb.padding.top = thumb.padding.bottom = 5;
            Rect wide = kTrack;
            Rect tall = new Rect(100f, 100f, 20f, 120f);
            object[][] cases =
            {
                // value, start, end, horizontal: x, y, width, height; 196 free pixels a 100 units.
                new object[] { 20f, 0f, 100f, true, "141.2,102,29.6,16" },
                new object[] { 95f, 0f, 100f, true, "278.4,102,29.6,16" },
                new object[] { 20f, 100f, 0f, true, "239.2,100,29.6,20" },
                // 106 free pixels a 100 units.
                new object[] { 20f, 0f, 100f, false, "102,123.2,16,20.6" },
                new object[] { 20f, 100f, 0f, false, "102,176.2,16,20.6" },
            };
            foreach (object[] test in cases)
            {
                bool horizontal = (bool)test[3];
                Rect r = new SliderHandler(horizontal ? wide : tall, (float)test[0], 10f, (float)test[1], (float)test[2],
                                           track, thumb, horizontal, 1).ThumbRect();
                string placed = Math.Round(r.x, 2) + "," + Math.Round(r.y, 2) + "," + Math.Round(r.width, 2) + "," +
                                Math.Round(r.height, 2);
                Assert.AreEqual(test[4], placed, test[0] + " over " + test[1] + ".." + test[2] + (horizontal ? " across" : " down"));
            }
        }

        /// A scroll bar called in every GUI event, with arrow buttons of the styles given.
        sealed class ScrollbarRig
        {
            public float value;
            public float leftValue = 0f;
            public float rightValue = 100f;
            public GUIStyle arrows;
            public readonly List<KeyValuePair<float, float>> repaintSteps = new List<KeyValuePair<float, float>>();
            public readonly List<float> values = new List<float>();

            public ScrollbarRig(float value, GUIStyle arrows)
            {
                this.value = value;
                this.arrows = arrows;
                GUICallProbe.Make("scrollbar", () =>
                {
                    GUISkin skin = GUI.skin;
                    float before = this.value;
                    this.value = GUI.Scroller(kTrack, this.value, 10f, leftValue, rightValue, skin.horizontalScrollbar,
                                              skin.horizontalScrollbarThumb, this.arrows, this.arrows, true);
                    values.Add(this.value);
                    if (Event.current.type == EventType.Repaint && this.value != before)
                        repaintSteps.Add(new KeyValuePair<float, float>(Time.realtimeSinceStartup, this.value));
                });
            }
        }

        [Test]
        public void AScrollbarStaysWithinItsRangeLessTheVisibleSize()
        {
            ScrollbarRig rig = new ScrollbarRig(95f, GUIStyle.none);
            EngineHost.StepFrames(1);
            Assert.AreEqual(90f, rig.value);
            rig.value = -5f;
            EngineHost.StepFrames(1);
            Assert.AreEqual(0f, rig.value);
            // Dragged far beyond its end.
            EngineHost.QueueGUIPointerEvent(EventType.MouseDown, 105f, kY, 0f, 0f);
            EngineHost.QueueGUIPointerEvent(EventType.MouseDrag, 900f, kY, 0f, 0f);
            EngineHost.StepFrames(1);
            Assert.AreEqual(90f, rig.value);
            rig.values.Clear();
            rig.leftValue = 100f;
            rig.rightValue = 0f;
            EngineHost.QueueGUIPointerEvent(EventType.MouseUp, 900f, kY, 0f, 0f);
            EngineHost.StepFrames(1);
            foreach (float seen in rig.values)
                Assert.IsTrue(seen >= 0f && seen <= 90f, "reversed: " + seen);
        }

        // Arrows without a fixed width leave the whole rectangle to the track: a press at its left
        // edge pages (by 9) instead of stepping (by 10).
        [Test]
        public void ArrowsOfNoWidthLeaveTheTrackTheWholeRectangle()
        {
            ScrollbarRig rig = new ScrollbarRig(50f, GUIStyle.none);
            EngineHost.StepFrames(1);
            EngineHost.QueueGUIPointerEvent(EventType.MouseDown, 101f, kY, 0f, 0f);
            EngineHost.QueueGUIPointerEvent(EventType.MouseUp, 101f, kY, 0f, 0f);
            EngineHost.StepFrames(1);
            Assert.AreEqual(41f, rig.value);
        }

        // Arrow buttons 20 wide; the reversed bar (100 to 0) and its left arrow, held for 400 ms.
        [Test]
        public void AHeldArrowStepsAtOnceAfter250MsThenEvery30Ms()
        {
            GUIStyle arrow = GUIAutoLayoutTests.Skin("ControlsSkin").GetStyle("arrow20");
            ScrollbarRig rig = new ScrollbarRig(0f, arrow);
            rig.leftValue = 100f;
            rig.rightValue = 0f;
            EngineHost.StepFrames(1);
            float pressed = Time.realtimeSinceStartup + 1f / 60f;
            EngineHost.QueueGUIPointerEvent(EventType.MouseDown, 105f, kY, 0f, 0f);
            EngineHost.StepFrames(24);
            EngineHost.QueueGUIPointerEvent(EventType.MouseUp, 105f, kY, 0f, 0f);
            EngineHost.StepFrames(1);
            Assert.IsTrue(rig.repaintSteps.Count >= 3, "steps: " + rig.repaintSteps.Count);
            Assert.AreEqual(10f, rig.repaintSteps[0].Value, "the left arrow of a reversed bar adds");
            Assert.AreNear(0.0, (rig.repaintSteps[0].Key - pressed) * 1000.0, 0.5, "the first step at the press");
            float previous = rig.repaintSteps[0].Key;
            for (int i = 1; i < rig.repaintSteps.Count; ++i)
            {
                float wait = (rig.repaintSteps[i].Key - previous) * 1000f;
                float least = i == 1 ? 250f : 30f;
                Assert.IsTrue(wait >= least - 0.5f && wait < least + 17.5f, "step " + i + " after " + wait + " ms");
                Assert.AreEqual(Mathf.Min(10f * (i + 1), 90f), rig.repaintSteps[i].Value);
                previous = rig.repaintSteps[i].Key;
            }
            Assert.AreEqual(0, GUI.repeatingArrowID, "the release ended the hold");
        }
    }
}
