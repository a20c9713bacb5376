// Automatic layout in scripts' GUI calls: the layout event records and the later events take the
// placed rectangles, a repaint whose controls differ from its layout event fails instead of
// drawing at wrong places, the layout kinds EndGUI runs, and the boxes the layout groups draw.
using System;
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineGUITests
{
    public class GUILayoutFrameTests
    {
        [Test]
        public void LaterEventsTakeTheRectanglesPlacedInTheLayoutEvent()
        {
            List<string> seen = new List<string>();
            GUICallProbe.Make("row", () =>
            {
                GUIStyle label = GUI.skin.label;
                GUIAutoLayout.BeginHorizontal();
                Rect first = GUILayoutUtility.ReserveRect(new GUIContent("A"), label, GUIAutoLayout.Width(50f));
                Rect second = GUILayoutUtility.ReserveRect(new GUIContent("B"), label, GUIAutoLayout.Width(60f));
                GUIAutoLayout.EndHorizontal();
                seen.Add(Event.current.type + " " + first.x + "," + first.width + " " + second.x + "," + second.width);
            });
            EngineHost.StepFrames(1);
            Assert.AreEqual("Layout 0,1 0,1", seen[0], "placeholders while recording");
            Assert.AreEqual("Repaint 0,50 54,60", seen[seen.Count - 1], "the label margins of 4 collapse between them");
        }

        [Test]
        public void ARepaintAskingForMoreControlsThanItsLayoutEventFailsAndDrawsNoMore()
        {
            bool reachedExtra = false;
            int depthAfter = -1;
            using (LogRecorder log = new LogRecorder())
            {
                GUICallProbe.Make("mismatch", () =>
                {
                    GUIAutoLayout.Label("one");
                    GUIAutoLayout.Label("two");
                    if (Event.current.type == EventType.Repaint)
                    {
                        GUIAutoLayout.Label("three");
                        reachedExtra = true;
                    }
                });
                GUICallProbe.Make("after", () => depthAfter = GUIUtility.Internal_GetGUIDepth());
                EngineHost.StepFrames(2);
                Assert.AreEqual(2, log.errorCount, "one a repaint: " + string.Join("\n", log.errors.ToArray()));
                string error = log.lastError;
                Assert.IsTrue(error.Contains("ArgumentException"), error);
                Assert.IsTrue(error.Contains("entry 2") && error.Contains("recorded 2") && error.Contains("Repaint"),
                              "cursor, count and event type: " + error);
            }
            Assert.IsFalse(reachedExtra, "the extra label is never drawn");
            Assert.AreEqual(1, depthAfter, "the failed call was closed");
        }

        [Test]
        public void AGroupWhereTheLayoutEventRecordedAControlFails()
        {
            using (LogRecorder log = new LogRecorder())
            {
                GUICallProbe.Make("swapped", () =>
                {
                    if (Event.current.type == EventType.Layout)
                    {
                        GUIAutoLayout.Label("control");
                    }
                    else
                    {
                        GUIAutoLayout.BeginVertical();
                        GUIAutoLayout.EndVertical();
                    }
                });
                EngineHost.StepFrames(1);
                Assert.AreEqual(1, log.errorCount, string.Join("\n", log.errors.ToArray()));
                string error = log.lastError;
                Assert.IsTrue(error.Contains("ArgumentException") && error.Contains("group") && error.Contains("Repaint"),
                              error);
            }
        }

        // EndGUI run by the test in the layout event, before the engine's own EndGUI: type 0 places
        // nothing, 1 within the screen and the tree's largest size, 2 over the whole screen.
        [Test]
        public void EndGUIPlacesTheTreeAsItsLayoutKindSays()
        {
            Dictionary<int, string> placed = new Dictionary<int, string>();
            int kind = 0;
            GUICallProbe.Make("kinds", () =>
            {
                GUIAutoLayout.Label("fixed", GUIAutoLayout.Width(100f));
                if (Event.current.type != EventType.Layout || placed.ContainsKey(kind))
                    return;
                GUIUtility.EndGUI(kind);
                Rect top = GUILayoutUtility.current.rootGroup.rect;
                placed[kind] = top.x + "," + top.y + "," + top.width + "," + (top.height > 0f);
            });
            for (kind = 0; kind <= 2; ++kind)
                EngineHost.StepFrames(1);
            Assert.AreEqual("0,0,0,False", placed[0], "no layout");
            Assert.AreEqual("0,0,100,True", placed[1], "the tree's own width");
            Assert.AreEqual("0,0," + Screen.width + ",True", placed[2], "the screen's width");
        }

        // The pointer over the group's rectangle (the first at 0, 0, 200, 40, the second 44 lower): a
        // box drawn with the content sets its tooltip.
        [Test]
        public void AHorizontalGroupWithAContentDrawsABoxAndAVerticalOneDoesNot()
        {
            string horizontalTooltip = "unset";
            string verticalTooltip = "unset";
            GUIContent tipped = new GUIContent("", "tip");
            GUICallProbe.Make("boxes", () =>
            {
                GUIAutoLayout.BeginHorizontal(tipped, GUIStyle.none);
                GUIAutoLayout.Label("", GUIAutoLayout.Width(200f), GUIAutoLayout.Height(40f));
                GUIAutoLayout.EndHorizontal();
                if (Event.current.type == EventType.Repaint)
                    horizontalTooltip = GUI.mouseTooltip;
                GUI.tooltip = null;
                GUIAutoLayout.BeginVertical(tipped, GUIStyle.none);
                GUIAutoLayout.Label("", GUIAutoLayout.Width(200f), GUIAutoLayout.Height(40f));
                GUIAutoLayout.EndVertical();
                if (Event.current.type == EventType.Repaint)
                    verticalTooltip = GUI.mouseTooltip;
            });
            EngineHost.QueueGUIMouseMove(100f, 20f);
            EngineHost.StepFrames(1);
            Assert.AreEqual("tip", horizontalTooltip);
            EngineHost.QueueGUIMouseMove(100f, 60f);
            EngineHost.StepFrames(1);
            Assert.IsNull(verticalTooltip, "no box over the vertical group");
        }
    }
}
