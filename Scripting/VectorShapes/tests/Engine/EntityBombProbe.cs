// The entity-bomb benchmark's probe (benchmarks/ImportBenchmark.cpp): the drawing loader refuses
// the billion-laughs document of its tests, once to warm up and then kRefusals times; the mean
// wall time of one refusal is printed as "refusal-ms <ms>", the managed heap's growth over the
// refusals as "heap-growth <bytes>".
using System;
using System.Diagnostics;
using System.Globalization;
using System.Xml;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class EntityBombProbe : EngineChecks
    {
        const int kRefusals = 20;

        static void Refuse()
        {
            Assert.Throws<XmlException>(() => XmlDocumentLoader.LoadText(XmlDocumentLoaderTests.kBillionLaughs));
        }

        [EngineCheck]
        public void TheBillionLaughsRefusal()
        {
            Refuse();
            long memoryBefore = GC.GetTotalMemory(true);
            Stopwatch clock = Stopwatch.StartNew();
            for (int i = 0; i < kRefusals; ++i)
                Refuse();
            clock.Stop();
            long grown = GC.GetTotalMemory(false) - memoryBefore;
            double each = clock.Elapsed.TotalMilliseconds / kRefusals;
            Console.WriteLine("refusal-ms " + each.ToString("R", CultureInfo.InvariantCulture));
            Console.WriteLine("heap-growth " + grown.ToString(CultureInfo.InvariantCulture));
        }
    }
}
