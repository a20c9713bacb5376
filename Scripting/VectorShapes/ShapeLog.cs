// The kit's verbose diagnostics: per-sample and per-lookup lines that are off unless asked for,
// since they would flood the log on every rebuild or import. They go to the engine's log.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public static class ShapeLog
    {
        public static bool verbose = false;

        public static void Verbose(string message)
        {
            if (verbose)
                Debug.Log(message);
        }
    }
}
