// What the toolkit and the tests' probes keep for a whole run, started over before every test:
// each test of a whole run finds them as a run of that test alone does.
using OrvelTesting;

namespace OrvelUITests
{
    [SetUpFixture]
    public class ToolkitRunState
    {
        [SetUp]
        public static void StartOver()
        {
            EventLog.Take();
            StaticState.StartOver(typeof(UICamera));
            UIUtility.ForgetRunStateForTests();
            UIDebugOverlay.postedLines.Clear();
        }
    }
}
