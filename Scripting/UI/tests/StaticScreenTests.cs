// A screen that does not change costs no rebuilds and no managed memory per frame.
using System;
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class StaticScreenTests
    {
        [Test]
        public void AThousandStaticWidgetsRebuildNothingAndAllocateNothing()
        {
            StaticScreen.Build(1000, 4);
            Assert.AreEqual(1000, StaticScreen.TotalFills());
            int rebuilds = StaticScreen.rebuildFrames;
            EngineHost.StepFrames(10);
            long before = GC.GetTotalMemory(false);
            EngineHost.StepFrames(100);
            long grown = GC.GetTotalMemory(false) - before;
            Assert.AreEqual(1000, StaticScreen.TotalFills(), "no widget filled again");
            Assert.AreEqual(rebuilds, StaticScreen.rebuildFrames, "no draw call rebuilt");
            Assert.IsTrue(grown < 4096, "managed memory grew by " + grown + " bytes over 100 frames");
        }
    }
}
