// The import benchmark's probe (benchmarks/ImportBenchmark.cpp): a drawing imported at one vertex
// per segment, holes merged when ORVEL_IMPORT_MERGE_HOLES is 1, and the wall length of the frame
// in which the import finished (its document parsed, its shapes built) printed as
// "parse-frame-ms <ms>", the objects left as "objects <count>". The drawing is the content
// packages' world map, or, when ORVEL_IMPORT_SUBPATHS is "<layout> <count>", one path of that
// many square sub-paths: "apart" side by side in rows, "sieve" one square around all the
// others, "nested" each inside the one before; or, for "ring", one sub-path of that many points.
using System;
using System.Collections;
using System.Diagnostics;
using System.Globalization;
using System.Text;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class ImportFrameProbe : ImporterChecks
    {
        [EngineCheck]
        public IEnumerator TheParseFrame()
        {
            ListenToLog();
            VectorXmlImporter importer = MakeImporter();
            importer.mergeHoles = Environment.GetEnvironmentVariable("ORVEL_IMPORT_MERGE_HOLES") == "1";
            yield return null;
            yield return null;
            string subPaths = Environment.GetEnvironmentVariable("ORVEL_IMPORT_SUBPATHS");
            importer.sourcePath = string.IsNullOrEmpty(subPaths) ? "world.svg" : WriteDrawing("subpaths.svg", SubPathDrawing(subPaths));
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

        static string SubPathDrawing(string description)
        {
            string[] fields = description.Split(' ');
            string layout = fields[0];
            int count = int.Parse(fields[1], CultureInfo.InvariantCulture);
            int columns = Math.Max(1, (int)Math.Ceiling(Math.Sqrt(count)));
            var d = new StringBuilder();
            if (layout == "ring")
            {
                // One sub-path of that many points round a circle.
                d.Append('M');
                for (int i = 0; i < count; ++i)
                {
                    double angle = 2.0 * Math.PI * i / count;
                    d.AppendFormat(CultureInfo.InvariantCulture, "{0}{1:F3},{2:F3}", i == 0 ? "" : " L", 1000.0 * Math.Cos(angle), 1000.0 * Math.Sin(angle));
                }
                d.Append(" Z");
                return kHead + "<path d=\"" + d + "\"/>" + kTail;
            }
            if (layout == "sieve")
            {
                int rows = (count - 1 + columns - 1) / columns;
                AppendSquare(d, -1, -1, 3 * columns + 1, 3 * rows + 1);
                --count;
            }
            for (int i = 0; i < count; ++i)
            {
                if (layout == "nested")
                    AppendSquare(d, i, i, 2 * count - i, 2 * count - i);
                else
                    AppendSquare(d, 3 * (i % columns), 3 * (i / columns), 3 * (i % columns) + 2, 3 * (i / columns) + 2);
            }
            return kHead + "<path d=\"" + d + "\"/>" + kTail;
        }

        static void AppendSquare(StringBuilder d, int left, int top, int right, int bottom)
        {
            d.AppendFormat(CultureInfo.InvariantCulture, "M{0},{1} L{2},{1} L{2},{3} L{0},{3} Z ", left, top, right, bottom);
        }
    }
}
