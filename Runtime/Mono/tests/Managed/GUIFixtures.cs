// Scripts with GUI callbacks for the GUI dispatch tests: one records its calls, one throws.
using System;
using OrvelEngine;

namespace MonoTestFixtures
{
    public class GUITraceScript : MonoBehaviour
    {
        void OnGUI() { ScriptTrace.Add("OnGUI"); }
    }

    public class ThrowingGUIScript : MonoBehaviour
    {
        void OnGUI()
        {
            ScriptTrace.Add("Throwing");
            throw new InvalidOperationException("GUI failed");
        }
    }
}
