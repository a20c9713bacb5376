// The drawing importer's transforms on the engine: a transform reaches a path's shapes wherever it
// stands among the attributes; the placement of each shape draws the transform list as written
// (turns, mirrors, scales of two sizes given as matrices among them), and a list the placement
// cannot hold is named in a warning.
using System;
using System.Collections;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class VectorXmlImporterTransformChecks : ImporterChecks
    {
        const string kShape = "M0,0 L4,0 L4,2 L1,3 Z";
        static readonly Vector2[] shapePoints = { new Vector2(0, 0), new Vector2(4, 0), new Vector2(4, 2), new Vector2(1, 3) };

        struct PlacementCase
        {
            public string transform;
            // The list as one matrix (a, b, c, d, e, f) in drawing coordinates; null for a list
            // the placement cannot hold.
            public float[] matrix;
            public string warning;

            public PlacementCase(string transform, float[] matrix, string warning)
            {
                this.transform = transform;
                this.matrix = matrix;
                this.warning = warning;
            }
        }

        static float[] Turn(float degrees, float sx, float sy, float e, float f)
        {
            float r = degrees * Mathf.Deg2Rad;
            return new[] { Mathf.Cos(r) * sx, Mathf.Sin(r) * sx, -Mathf.Sin(r) * sy, Mathf.Cos(r) * sy, e, f };
        }

        static readonly PlacementCase[] placementCases =
        {
            new PlacementCase("translate(10,20)", Turn(0, 1, 1, 10, 20), null),
            new PlacementCase("rotate(120)", Turn(120, 1, 1, 0, 0), null),
            new PlacementCase("translate(5,6) rotate(45) scale(2)", Turn(45, 2, 2, 5, 6), null),
            // Matrices as drawing programs write turns, mirrors and scales of two sizes.
            new PlacementCase("matrix(-0.5,0.8660254,-0.8660254,-0.5,3,4)", Turn(120, 1, 1, 3, 4), null),
            new PlacementCase("matrix(-1,0,0,1,5,0)", new[] { -1f, 0f, 0f, 1f, 5f, 0f }, null),
            new PlacementCase("matrix(1,0,0,-1,0,10)", new[] { 1f, 0f, 0f, -1f, 0f, 10f }, null),
            new PlacementCase("matrix(1.7320508,1,-0.5,0.8660254,3,4)", Turn(30, 2, 1, 3, 4), null),
            new PlacementCase("matrix(0.8660254,-0.5,-0.5,-0.8660254,0,0)", Turn(-30, 1, -1, 0, 0), null),
            // Numbers written without a separator where the next one cannot continue the last, as
            // minifying tools write them.
            new PlacementCase("translate(-4-5)", Turn(0, 1, 1, -4, -5), null),
            new PlacementCase("translate(5.5.5)rotate(-30)", Turn(-30, 1, 1, 5.5f, 0.5f), null),
            new PlacementCase("matrix(1 0 0-1 0 10)", new[] { 1f, 0f, 0f, -1f, 0f, 10f }, null),
            new PlacementCase("translate(1e1-2e0)scale(.5)", Turn(0, 0.5f, 0.5f, 10, -2), null),
            // Lists the placement (a turn, a scale per axis and a translation) cannot hold.
            new PlacementCase("skewX(30)", null, "drawn without the skew of its transform"),
            new PlacementCase("rotate(30 5 5)", null, "its rotation about a centre is drawn about the drawing's origin"),
            new PlacementCase("scale(2,3)", null, "its scaling by two numbers is drawn with the first one alone"),
            new PlacementCase("rotate(30) translate(10,0)", null, "its transform list is drawn out of place"),
            new PlacementCase("matrix(1,0,0.5,1,0,0)", null, "its transform matrix is drawn as a turn and a scale per axis"),
        };

        [EngineCheck]
        public IEnumerator ATransformAfterThePathDataMovesTheShapesAsOneBeforeIt()
        {
            ListenToLog();
            string[] transforms = { "translate(10,20)", "translate(3,4) rotate(30) scale(2)", "matrix(0,1,-1,0,5,6)" };
            string body = "";
            for (int i = 0; i < transforms.Length; ++i)
            {
                body += "<path id=\"before" + i + "\" transform=\"" + transforms[i] + "\" d=\"" + kShape + "\"/>";
                body += "<path d=\"" + kShape + "\" id=\"after" + i + "\" transform=\"" + transforms[i] + "\"/>";
            }
            // Both subpaths of a path take the transform written after its data.
            body += "<path d=\"M0,0 L1,0 L1,1 Z M5,5 L6,5 L6,6 Z\" transform=\"translate(100,0)\" id=\"two\"/>";
            VectorXmlImporter importer = MakeImporter();
            IEnumerator import = ImportDrawing(importer, "after.svg", body);
            while (import.MoveNext())
                yield return import.Current;

            for (int i = 0; i < transforms.Length; ++i)
            {
                Transform before = Named(importer, "before" + i).transform, after = Named(importer, "after" + i).transform;
                string what = "'" + transforms[i] + "' after the path data";
                Assert.IsTrue(new Vector2(before.position.x, before.position.y).magnitude > 1f, "'" + transforms[i] + "' moves the shape");
                Near(new Vector3(before.position.x, before.position.y, 0f), new Vector3(after.position.x, after.position.y, 0f), 1e-4f, what + ": position");
                Near(before.localScale, after.localScale, 1e-4f, what + ": scale");
                Near(before.rotation.eulerAngles, after.rotation.eulerAngles, 1e-3f, what + ": turn");
            }
            int two = importer.createdObjects.IndexOf(Named(importer, "two"));
            Assert.AreEqual(2 * transforms.Length + 1, two, "the second subpath is the last object");
            for (int k = two - 1; k <= two; ++k)
                Near(100f, importer.createdObjects[k].transform.position.x, 1e-4f, "subpath " + (k - two + 2) + " of the path");
        }

        [EngineCheck]
        public IEnumerator PlacementsDrawTheTransformListsOrSayWhatTheyLeaveOut()
        {
            ListenToLog();
            string body = "";
            for (int i = 0; i < placementCases.Length; ++i)
                body += "<path id=\"t" + i + "\" d=\"" + kShape + "\" transform=\"" + placementCases[i].transform + "\"/>";
            VectorXmlImporter importer = MakeImporter();
            IEnumerator import = ImportDrawing(importer, "placements.svg", body);
            while (import.MoveNext())
                yield return import.Current;

            string drawing = kFolder + "/placements.svg: ";
            for (int i = 0; i < placementCases.Length; ++i)
            {
                PlacementCase c = placementCases[i];
                GameObject shape = Named(importer, "t" + i);
                string what = "'" + c.transform + "'";
                if (c.matrix == null)
                {
                    Assert.AreEqual(1, CountLogged(drawing + "path \"t" + i + "\": " + c.warning), what + " is named with what it leaves out");
                    continue;
                }
                Assert.AreEqual(0, CountLogged("path \"t" + i + "\""), what + " leaves nothing out");
                float[] m = c.matrix;
                ISpline spline = SplineOf(shape);
                for (int k = 0; k < shapePoints.Length; ++k)
                {
                    Vector2 p = shapePoints[k];
                    var expected = new Vector3(m[0] * p.x + m[2] * p.y + m[4], -(m[1] * p.x + m[3] * p.y + m[5]), 0f);
                    Vector3 drawn = shape.transform.TransformPoint(spline.GetPoint(k).GetPosition());
                    Near(expected, new Vector3(drawn.x, drawn.y, 0f), 1e-3f, what + ": point " + k);
                }
            }
        }

        [EngineCheck]
        public IEnumerator AGradientsOwnAttributesOverrideTheOneItRefersTo()
        {
            ListenToLog();
            string body =
                "<linearGradient id=\"base\" x1=\"0\" y1=\"0\" x2=\"10\" y2=\"0\" gradientUnits=\"userSpaceOnUse\">" +
                "<stop offset=\"0\" stop-color=\"#ff0000\"/><stop offset=\"1\" stop-color=\"#0000ff\"/></linearGradient>" +
                "<linearGradient id=\"downFirst\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"10\" xlink:href=\"#base\"/>" +
                "<linearGradient xlink:href=\"#base\" id=\"downLast\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"10\"/>" +
                "<path id=\"first\" fill=\"url(#downFirst)\" d=\"" + kShape + "\"/>" +
                "<path id=\"last\" fill=\"url(#downLast)\" d=\"" + kShape + "\"/>";
            VectorXmlImporter importer = MakeImporter();
            IEnumerator import = ImportDrawing(importer, "reference.svg", body);
            while (import.MoveNext())
                yield return import.Current;
            foreach (string name in new[] { "first", "last" })
            {
                ISplineFill fill = SplineOf(Named(importer, name)).GetFill();
                Near(180f, fill.GetGradientAngle(), 1e-3f, name + ": the gradient's own ends, downwards");
                ExpectColor(new Color(0f, 0f, 1f, 1f), fill.GetColor1(), name + ": the referred stops");
                ExpectColor(new Color(1f, 0f, 0f, 1f), fill.GetColor2(), name + ": the referred stops");
            }
        }
    }
}
