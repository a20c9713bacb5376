// The host's end, checked from outside the process (cmake/CheckTestHostEnd.cmake): an object
// alive at the end of the run is finalized by the scripting runtime's shut-down.
using System;
using OrvelTesting;

namespace OrvelEngineTests
{
    public class HostEndTests
    {
        [Test]
        public void AnObjectAliveAtTheEndIsFinalizedByTheShutDown()
        {
            EndOfRunMarker.KeepUntilTheEnd();
            Assert.AreEqual(!string.IsNullOrEmpty(Environment.GetEnvironmentVariable("ORVEL_TEST_END_MARKER")),
                            EndOfRunMarker.IsKept);
        }
    }
}
