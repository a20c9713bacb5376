// A behaviour whose GUI method runs the body a test gives it, once per GUI call the engine makes.
using System;
using OrvelEngine;

namespace OrvelEngineGUITests
{
    public class GUICallProbe : MonoBehaviour
    {
        public Action body;

        /// A probe on a game object of its own, running body in each of its GUI calls.
        public static GUICallProbe Make(string name, Action body)
        {
            GUICallProbe probe = new GameObject(name).AddComponent<GUICallProbe>();
            probe.body = body;
            return probe;
        }

        void OnGUI()
        {
            if (body != null)
                body();
        }
    }
}
