// Two scripts' GUI calls in the player, driven by a touch: each event comes after its layout pass,
// in the order the scripts' depths give, and what one script sets is not in force in the other
// but the hot control it takes is.
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineGUITests
{
    public class GUIDispatchOrderTests
    {
        [Test]
        public void TwoScriptsSeeATouchInDispatchOrderAndShareOnlyTheHotControl()
        {
            List<string> calls = new List<string>();
            int pressID = 0;
            int hotSeenBySecond = -1;
            bool enabledSeenBySecond = false;
            int depthSeenBySecond = 0;
            // "front" draws over "back" (a smaller depth), so it gets input first and repaints last.
            GUICallProbe.Make("back", () =>
            {
                EventType type = Event.current.type;
                int id = GUIUtility.GetControlID(FocusType.Passive);
                calls.Add("back " + Event.current.rawType);
                if (type == EventType.MouseDown)
                {
                    pressID = id;
                    GUIUtility.hotControl = id;
                }
                else if (type == EventType.MouseUp && GUIUtility.hotControl == id)
                {
                    GUIUtility.hotControl = 0;
                }
                GUI.enabled = false;
                GUI.depth = 2;
            });
            GUICallProbe.Make("front", () =>
            {
                EventType type = Event.current.type;
                calls.Add("front " + Event.current.rawType);
                if (type == EventType.Repaint && pressID != 0 && hotSeenBySecond == -1)
                    hotSeenBySecond = GUIUtility.hotControl;
                enabledSeenBySecond = GUI.enabled;
                depthSeenBySecond = GUI.depth;
                GUI.depth = 0;
            });
            EngineHost.StepFrames(1);
            calls.Clear();

            EngineHost.PlayTouchScript("1 0 began 100 200\n3 0 ended 100 200\n");
            EngineHost.StepFrames(4);

            string expected = string.Join("|", new[]
            {
                // The press: layout in registration order, then input from the smallest depth up.
                "back Layout", "front Layout", "front MouseDown", "back MouseDown",
                "back Layout", "front Layout", "back Repaint", "front Repaint",
                "back Layout", "front Layout", "back Repaint", "front Repaint",
                // The release, then a second one far away (the touch emulation lifts the pointer off
                // the screen).
                "back Layout", "front Layout", "front MouseUp", "back MouseUp",
                "back Layout", "front Layout", "front MouseUp", "back MouseUp",
                "back Layout", "front Layout", "back Repaint", "front Repaint",
            });
            string seen = string.Join("|", calls.ToArray());
            Assert.IsTrue(seen.Contains(expected), seen);
            Assert.IsTrue(pressID > 0);
            Assert.AreEqual(pressID, hotSeenBySecond, "the hot control taken on the press");
            Assert.AreEqual(0, GUIUtility.hotControl, "released on the release");
            Assert.IsTrue(enabledSeenBySecond, "enabled false is not in force in the other script");
            Assert.AreEqual(1, depthSeenBySecond, "nor is the depth");
        }
    }
}
