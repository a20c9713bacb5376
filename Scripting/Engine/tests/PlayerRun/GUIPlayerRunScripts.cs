// Script components of the GUI's player runs: each prints "trace gui ..." lines that the tests
// read from the player's output.
using System;
using OrvelEngine;

namespace GUIPlayerRun
{
    static class Trace
    {
        public static void Line(string message)
        {
            Console.WriteLine("trace gui " + message);
        }
    }

    /// Draws behind the other probe (a larger depth): takes the hot control on a press, releases it
    /// on the release, and leaves the GUI disabled at a depth of its own when its call ends.
    public class BackDispatchProbe : MonoBehaviour
    {
        void OnGUI()
        {
            EventType type = Event.current.type;
            int id = GUIUtility.GetControlID(FocusType.Passive);
            Trace.Line("back " + Event.current.rawType);
            if (type == EventType.MouseDown)
            {
                GUIUtility.hotControl = id;
                Trace.Line("back took hot " + id);
            }
            else if (type == EventType.MouseUp && GUIUtility.hotControl == id)
            {
                GUIUtility.hotControl = 0;
            }
            GUI.enabled = false;
            GUI.depth = 2;
        }
    }

    /// Draws in front (depth 0): prints what it finds of the other probe's settings and the hot
    /// control.
    public class FrontDispatchProbe : MonoBehaviour
    {
        void OnGUI()
        {
            Trace.Line("front " + Event.current.rawType + " enabled " + GUI.enabled + " depth " + GUI.depth +
                       " hot " + GUIUtility.hotControl);
            GUI.depth = 0;
        }
    }
}
