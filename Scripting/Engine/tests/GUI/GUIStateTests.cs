// The GUI state scripts read inside a call: tooltips, the statics the controls share, the clip
// stack with its conversions, and the hot and keyboard controls.
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineGUITests
{
    public class GUIStateTests
    {
        [Test]
        public void TheTooltipReadsEmptyUntilSetAndThenBothTooltipsReadTheText()
        {
            string before = null;
            string mouseBefore = "unread";
            string after = null;
            string mouseAfter = null;
            string afterEmpty = null;
            GUICallProbe.Make("tooltips", () =>
            {
                before = GUI.tooltip;
                mouseBefore = GUI.mouseTooltip;
                GUI.tooltip = "Opens the map";
                after = GUI.tooltip;
                mouseAfter = GUI.mouseTooltip;
                GUI.tooltip = "";
                afterEmpty = GUI.tooltip;
            });
            EngineHost.StepFrames(1);
            Assert.AreEqual("", before);
            Assert.IsNull(mouseBefore);
            Assert.AreEqual("Opens the map", after);
            Assert.AreEqual("Opens the map", mouseAfter);
            Assert.AreEqual("", afterEmpty);
        }

        [Test]
        public void TheSharedStaticsStartAsTheControlsExpect()
        {
            Assert.AreEqual(10f, GUI.arrowStepSize);
            Assert.AreEqual(-1, GUI.activeFieldEditor);
            Assert.AreEqual(0, GUI.scrollViewRecordStack.Count);
            int[] hints = { GUI.boxControlHint, GUI.repeatButtonControlHint, GUI.toggleControlHint,
                            GUI.buttonGridControlHint, GUI.sliderControlHint, GUI.groupControlHint,
                            GUI.scrollViewControlHint };
            Assert.AreEqual(hints.Length, new HashSet<int>(hints).Count, "distinct hints");
            Assert.IsTrue(GUI.usePageScrollbars);
        }

        [Test]
        public void PointsGoThroughNestedClipsAndBackAndAnUnbalancedPopIsReported()
        {
            Vector2 point = new Vector2(7f, 9f);
            Vector2 back = Vector2.zero;
            Vector2 screen = Vector2.zero;
            Rect screenRect = new Rect();
            bool ran = false;
            using (LogRecorder log = new LogRecorder())
            {
                GUICallProbe.Make("clips", () =>
                {
                    if (Event.current.type != EventType.Repaint)
                        return;
                    GUIClip.Push(new Rect(10f, 20f, 300f, 300f), Vector2.zero, Vector2.zero, false);
                    GUIClip.Push(new Rect(5f, 5f, 200f, 200f), new Vector2(-3f, -4f), Vector2.zero, false);
                    GUIClip.Push(new Rect(1f, 2f, 100f, 100f), Vector2.zero, Vector2.zero, true);
                    screen = GUIUtility.GUIToScreenPoint(point);
                    back = GUIUtility.ScreenToGUIPoint(screen);
                    screenRect = GUIUtility.GUIToScreenRect(new Rect(point.x, point.y, 4f, 5f));
                    GUIClip.Pop();
                    GUIClip.Pop();
                    GUIClip.Pop();
                    GUIClip.Pop();
                    ran = true;
                });
                EngineHost.StepFrames(1);
                Assert.IsTrue(ran);
                Assert.AreEqual(1, log.Count(LogType.Error, "Invalid GUIClip stack popping"));
                Assert.AreEqual(1, log.errorCount, "the stack is balanced again");
            }
            Assert.AreEqual(new Vector2(10f + 5f - 3f + 1f + 7f, 20f + 5f - 4f + 2f + 9f), screen);
            Assert.AreEqual(point, back);
            Assert.AreEqual(new Rect(screen.x, screen.y, 4f, 5f), screenRect);
        }

        [Test]
        public void HotAndKeyboardControlsAreKeptBetweenCalls()
        {
            int hotSeen = -1;
            int keyboardSeen = -1;
            int calls = 0;
            GUICallProbe.Make("controls", () =>
            {
                if (calls++ == 0)
                {
                    GUIUtility.hotControl = 42;
                    GUIUtility.keyboardControl = 43;
                    return;
                }
                hotSeen = GUIUtility.hotControl;
                keyboardSeen = GUIUtility.keyboardControl;
            });
            EngineHost.StepFrames(1);
            Assert.AreEqual(42, hotSeen);
            Assert.AreEqual(43, keyboardSeen);
            GUIUtility.hotControl = 0;
        }
    }
}
