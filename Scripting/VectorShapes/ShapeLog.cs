// The kit's verbose diagnostics: per-sample and per-lookup lines that are off unless asked for,
// since they would flood the log on every rebuild or import.
using System;

namespace OrvelVectorShapes
{
    public static class ShapeLog
    {
        public static bool verbose = false;

        public static void Verbose(string message)
        {
            if (verbose)
                Console.WriteLine(message);
        }
    }
}
