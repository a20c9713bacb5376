// The import benchmark's probe (benchmarks/ImportBenchmark.cpp): the content packages' world map
// imported at one vertex per segment, holes merged when ORVEL_IMPORT_MERGE_HOLES is 1, and the
// wall length of the frame in which the import finished (its document parsed, its shapes built)
// printed as "parse-frame-ms <ms>", the objects left as "objects <count>".
using System;
using System.Collections;
using System.Diagnostics;
using System.Globalization;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class ImportFrameProbe : ImporterChecks
    {
        [EngineCheck]
        public IEnumerator TheWorldMapsParseFrame()
        {
            ListenToLog();
            VectorXmlImporter importer = MakeImporter();
            importer.mergeHoles = Environment.GetEnvironmentVariable("ORVEL_IMPORT_MERGE_HOLES") == "1";
            yield return null;
            yield return null;
            importer.sourcePath = "world.svg";
            importer.Import();
            Stopwatch clock = Stopwatch.StartNew();
            double last = 0.0, parseFrame = -1.0;
            for (int frame = 0; frame < kFrameLimit && parseFrame < 0.0; ++frame)
            {
                yield return null;
                double now = clock.Elapsed.TotalMilliseconds;
                if (CountLogged(kDone) > 0)
                    parseFrame = now - last;
                last = now;
            }
            Assert.IsTrue(parseFrame >= 0.0, "the import finished");
            Console.WriteLine("parse-frame-ms " + parseFrame.ToString("R", CultureInfo.InvariantCulture));
            Console.WriteLine("objects " + LiveCount(importer));
        }
    }
}
