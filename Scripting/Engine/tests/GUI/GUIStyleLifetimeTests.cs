// Styles, style states and offsets made and dropped in a thousand frames of GUI calls, with
// collections between: a state or offset handle keeps its style's record alive, finalizers free
// every record once (the sanitizer build catches a second free or a use after it), and no record
// is left behind.
using System;
using System.Runtime.CompilerServices;
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineGUITests
{
    public class GUIStyleLifetimeTests
    {
        static RectOffset s_KeptMargin;
        static GUIStyleState s_KeptState;
        static int s_Rounds;

        [MethodImpl(MethodImplOptions.NoInlining)]
        static void MakeAndDropStyles()
        {
            ++s_Rounds;
            GUIStyle copy = new GUIStyle(GUI.skin.button);
            copy.margin.left = s_Rounds;
            copy.Draw(new Rect(10f, 10f, 60f, 30f), GUIContent.none, GUIUtility.GetControlID(FocusType.Passive));
            // The handles outlive their styles: only they hold them now.
            s_KeptMargin = copy.margin;
            s_KeptState = new GUIStyle().normal;
            s_KeptState.textColor = Color.red;
            new GUIStyleState().textColor = Color.green;
            RectOffset own = new RectOffset(1, 2, 3, 4);
            own.Add(new Rect(0f, 0f, 10f, 10f));
            new GUIStyle(copy).padding.top = 2;
        }

        static void Collect()
        {
            for (int i = 0; i < 2; ++i)
            {
                GC.Collect();
                GC.WaitForPendingFinalizers();
            }
        }

        [Test]
        public void StylesMadeAndDroppedForAThousandFramesLeaveNoRecordBehind()
        {
            EngineHost.StepFrames(1);
            Collect();
            int before = EngineHost.LiveGUIStyleRecords;
            GUICallProbe.Make("styles", () =>
            {
                if (Event.current.type == EventType.Repaint)
                    MakeAndDropStyles();
            });
            for (int frame = 0; frame < 1000; frame += 10)
            {
                EngineHost.StepFrames(10);
                Collect();
                Assert.AreEqual(s_Rounds, s_KeptMargin.left, "the kept margin's style is alive");
                s_KeptState.textColor = Color.blue;
            }
            Assert.IsTrue(s_Rounds >= 1000, "rounds " + s_Rounds);
            s_KeptMargin = null;
            s_KeptState = null;
            Collect();
            int left = EngineHost.LiveGUIStyleRecords - before;
            // Five records a round; the conservative collector may still see a few.
            Assert.IsTrue(left < 50, left + " records left of " + 5 * s_Rounds);
        }
    }
}
