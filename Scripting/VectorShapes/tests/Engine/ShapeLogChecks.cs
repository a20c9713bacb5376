// The kit's verbose lines reach the engine's log, and only while asked for.
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class ShapeLogChecks : EngineChecks
    {
        [EngineCheck]
        public void VerboseLookupsAreLoggedOnlyWhileAskedFor()
        {
            bool was = ShapeLog.verbose;
            try
            {
                using (LogRecorder log = new LogRecorder())
                {
                    ShapeLog.verbose = false;
                    ColorParser.GetNamedColorHex("red");
                    ShapeLog.verbose = true;
                    ColorParser.GetNamedColorHex("navy");
                    Assert.AreEqual(0, log.Count(LogType.Log, "colour: red"), "quiet by default");
                    Assert.AreEqual(1, log.Count(LogType.Log, "colour: navy"),
                                    "a verbose lookup is a line of the log");
                }
            }
            finally
            {
                ShapeLog.verbose = was;
            }
        }
    }
}
