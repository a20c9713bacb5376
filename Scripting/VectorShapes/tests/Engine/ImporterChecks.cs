// The base of the drawing importer's check classes: drawings written into the data folder, an
// importer that waits for its source, the wait for imports to finish, the imported objects'
// splines, points and colours, and screenshots with the points the native test is to probe.
using System;
using System.Collections;
using System.IO;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class ImporterChecks : EngineChecks
    {
        protected const string kFolder = "importer-checks";
        protected const string kDone = "The drawing was imported";
        protected const string kLoadFailure = "could not be read as an XML document";
        protected const string kSkipped = "cannot be read and was skipped";
        protected const string kTooDeep = "levels the importer reads; nothing was built";
        protected const int kFrameLimit = 120;
        protected const string kHead = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">";
        protected const string kTail = "</svg>";
        protected const string kTriangle = "M0,0 L1,0 L1,1 Z";

        protected static string WriteDrawing(string name, string text)
        {
            string folder = Path.Combine(Application.dataPath, kFolder);
            Directory.CreateDirectory(folder);
            File.WriteAllText(Path.Combine(folder, name), text);
            return kFolder + "/" + name;
        }

        // Without a source its Start imports nothing; the checks let two frames pass for it, then
        // set the source and import.
        protected VectorXmlImporter MakeImporter()
        {
            VectorXmlImporter importer = Make("Importer").AddComponent<VectorXmlImporter>();
            importer.usePath = true;
            importer.minVerticesPerSegment = importer.maxVerticesPerSegment = 1;
            return importer;
        }

        protected int Finished()
        {
            return CountLogged(kDone) + CountLogged(kLoadFailure) + CountLogged(kTooDeep);
        }

        // Frames until as many imports more have finished (done, failed to load or refused).
        protected IEnumerator WaitForImports(int before, int count)
        {
            for (int frame = 0; frame < kFrameLimit && Finished() < before + count; ++frame)
                yield return null;
            Assert.AreEqual(before + count, Finished(), "imports finished");
        }

        /// Two frames for the importer's Start, then the drawing (the body between the document's
        /// head and tail, written as the file) imported to its end.
        protected IEnumerator ImportDrawing(VectorXmlImporter importer, string file, string body)
        {
            yield return null;
            yield return null;
            importer.sourcePath = WriteDrawing(file, kHead + body + kTail);
            int before = Finished();
            importer.Import();
            IEnumerator wait = WaitForImports(before, 1);
            while (wait.MoveNext())
                yield return wait.Current;
        }

        /// Two frames for the importer's Start, then the content packages' world map (copied into
        /// the data folder by the check's host) imported to its end, without an error.
        protected IEnumerator ImportWorld(VectorXmlImporter importer)
        {
            yield return null;
            yield return null;
            importer.sourcePath = "world.svg";
            int before = Finished();
            importer.Import();
            IEnumerator wait = WaitForImports(before, 1);
            while (wait.MoveNext())
                yield return wait.Current;
            Assert.AreEqual(0, CountLogged(kSkipped), "no error");
        }

        /// The frame's picture written under the name, and where it is ("screenshot <path>").
        protected static IEnumerator Screenshot(string name)
        {
            Application.CaptureScreenshot(name);
            yield return null;
            yield return null;
            Console.WriteLine("screenshot " + Path.Combine(Application.persistentDataPath, name));
        }

        /// Where the native test is to probe the screenshot for the world point ("probe <name> <x>
        /// <y>", pixels from the top left).
        protected static void Probe(Camera camera, string name, Vector3 world)
        {
            Vector3 screen = camera.WorldToScreenPoint(world);
            Console.WriteLine("probe " + name + " " + (int)Math.Floor(screen.x) + " " + (Screen.height - 1 - (int)Math.Floor(screen.y)));
        }

        protected static GameObject Named(VectorXmlImporter importer, string name)
        {
            foreach (GameObject made in importer.createdObjects)
            {
                if (made != null && made.name == name)
                    return made;
            }
            Assert.Fail("no imported object named " + name);
            return null;
        }

        protected static ISpline SplineOf(GameObject shapeObject)
        {
            return SplineFactory.WrapLookup(shapeObject);
        }

        protected static void ExpectPoints(ISpline spline, Vector3[] expected, string what)
        {
            string points = "";
            for (int i = 0; i < spline.GetPointCount(); ++i)
                points += " " + spline.GetPoint(i).GetPosition();
            Assert.AreEqual(expected.Length, spline.GetPointCount(), what + ": point count of" + points);
            for (int i = 0; i < expected.Length; ++i)
                Near(expected[i], spline.GetPoint(i).GetPosition(), 1e-4f, what + ": point " + i + " of" + points);
        }

        protected static void ExpectColor(Color expected, Color actual, string what)
        {
            Near(new Vector3(expected.r, expected.g, expected.b), new Vector3(actual.r, actual.g, actual.b), 1e-3f, what);
            Near(expected.a, actual.a, 1e-3f, what + ": alpha");
        }

        /// The imported objects that still exist (merged holes are destroyed).
        protected static int LiveCount(VectorXmlImporter importer)
        {
            int live = 0;
            foreach (GameObject made in importer.createdObjects)
            {
                if (made != null)
                    ++live;
            }
            return live;
        }
    }
}
