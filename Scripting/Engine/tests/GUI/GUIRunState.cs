// What the GUI's scripts keep for a whole run (the field that owns the keyboard, the controls'
// state objects), started over before every test: each test of a whole run finds it as a run of
// that test alone does.
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineGUITests
{
    [SetUpFixture]
    public class GUIRunState
    {
        [SetUp]
        public static void StartOver()
        {
            StaticState.StartOver(typeof(GUI));
            StaticState.StartOver(typeof(GUIControlStateCache));
        }
    }
}
