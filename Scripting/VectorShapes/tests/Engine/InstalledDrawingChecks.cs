// Drawings made elsewhere, from the icon themes installed on the machine (copied into the data
// folder's "installed" folder by the check's host, which skips the check when none is installed):
// each imports to its end with every element read, whatever it holds that the importer draws
// without.
using System;
using System.Collections;
using System.IO;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class InstalledDrawingChecks : ImporterChecks
    {
        const string kInstalledFolder = "installed";

        [EngineCheck]
        public IEnumerator EachInstalledDrawingImportsWhole()
        {
            ListenToLog();
            string[] drawings = Directory.GetFiles(Path.Combine(Application.dataPath, kInstalledFolder), "*.svg");
            Array.Sort(drawings, StringComparer.Ordinal);
            Assert.IsTrue(drawings.Length > 0, "the host copied the drawings");
            foreach (string drawing in drawings)
            {
                VectorXmlImporter importer = MakeImporter();
                yield return null;
                yield return null;
                importer.sourcePath = kInstalledFolder + "/" + Path.GetFileName(drawing);
                int before = Finished();
                importer.Import();
                IEnumerator wait = WaitForImports(before, 1);
                while (wait.MoveNext())
                    yield return wait.Current;
                Assert.AreEqual(0, CountLogged(kLoadFailure), importer.sourcePath + " loads");
                Assert.AreEqual(0, CountLogged(kSkipped), importer.sourcePath + ": every element is read");
                Assert.IsTrue(LiveCount(importer) > 0, importer.sourcePath + " is drawn");
            }
        }
    }
}
