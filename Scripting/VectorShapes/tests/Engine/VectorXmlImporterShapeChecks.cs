// The drawing importer's basic shapes, dots and gradients on the engine: rectangles, circles,
// ellipses, lines, polylines and polygons read as the paths of their numbers (whatever the
// current culture), a one-point path replaced by a dot in the stroke's colour, and gradient
// definitions giving a fill its colours, offset, scale and angle.
using System.Collections;
using System.Globalization;
using System.Threading;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class VectorXmlImporterShapeChecks : ImporterChecks
    {
        const string kStrayStop = "A gradient stop outside a gradient was ignored";
        // The handle of a quarter of a circle of radius 5 drawn as one cubic segment.
        const float kQuarterHandle5 = 2.7614237f;

        struct ShapeCase
        {
            public string name;
            public Vector3[] points;
            public SplineOutlineType outline;

            public ShapeCase(string name, SplineOutlineType outline, params Vector3[] points)
            {
                this.name = name;
                this.outline = outline;
                this.points = points;
            }
        }

        const string kShapes =
            "<rect id=\"rect\" x=\"1\" y=\"2\" width=\"3\" height=\"4\"/>" +
            "<rect id=\"flatRect\" x=\"1\" y=\"2\" width=\"0\" height=\"4\"/>" +
            "<circle id=\"circle\" cx=\"10\" cy=\"10\" r=\"5\" stroke=\"#000000\"/>" +
            "<circle id=\"noCircle\" cx=\"10\" cy=\"10\" r=\"0\"/>" +
            "<ellipse id=\"ellipse\" cx=\"0\" cy=\"0\" rx=\"4\" ry=\"2\"/>" +
            "<ellipse id=\"flatEllipse\" rx=\"4\" ry=\"0\"/>" +
            "<line id=\"line\" x1=\"0\" y1=\"0\" x2=\"10\" y2=\"5\" stroke=\"#000000\"/>" +
            "<polygon id=\"polygon\" points=\"0,0 10,0 10,10\" stroke=\"#000000\"/>" +
            "<polyline id=\"polyline\" points=\"0,0 10,0 10,10\" stroke=\"#000000\"/>" +
            "<path id=\"twoPoints\" d=\"M0,0 L10,5\" stroke=\"#000000\"/>";

        static readonly ShapeCase[] shapeCases =
        {
            new ShapeCase("rect", SplineOutlineType.None, new Vector3(1, -2, 0), new Vector3(4, -2, 0), new Vector3(4, -6, 0), new Vector3(1, -6, 0)),
            // Read from the bottom (the drawing's y runs down) round through the right, which is
            // anticlockwise: the shape's build turns the order round.
            new ShapeCase("circle", SplineOutlineType.Closed, new Vector3(5, -10, 0), new Vector3(10, -5, 0), new Vector3(15, -10, 0),
                          new Vector3(10, -15, 0)),
            new ShapeCase("ellipse", SplineOutlineType.None, new Vector3(-4, 0, 0), new Vector3(0, 2, 0), new Vector3(4, 0, 0), new Vector3(0, -2, 0)),
            new ShapeCase("line", SplineOutlineType.Open, new Vector3(0, 0, 0), new Vector3(10, -5, 0)),
            new ShapeCase("polygon", SplineOutlineType.Closed, new Vector3(0, 0, 0), new Vector3(10, 0, 0), new Vector3(10, -10, 0)),
            new ShapeCase("polyline", SplineOutlineType.Open, new Vector3(0, 0, 0), new Vector3(10, 0, 0), new Vector3(10, -10, 0)),
            new ShapeCase("twoPoints", SplineOutlineType.Open, new Vector3(0, 0, 0), new Vector3(10, -5, 0)),
        };

        [EngineCheck]
        public IEnumerator BasicShapesAreThePathsOfTheirNumbers()
        {
            ListenToLog();
            VectorXmlImporter importer = MakeImporter();
            IEnumerator import = ImportDrawing(importer, "shapes.svg", kShapes);
            while (import.MoveNext())
                yield return import.Current;

            Assert.AreEqual(shapeCases.Length, LiveCount(importer), "zero-sized shapes build nothing");
            foreach (ShapeCase c in shapeCases)
            {
                ISpline spline = SplineOf(Named(importer, c.name));
                ExpectPoints(spline, c.points, c.name);
                Assert.AreEqual(c.outline, spline.GetOutline().GetType(), c.name + ": outline");
            }
            ISpline circle = SplineOf(Named(importer, "circle"));
            Near(new Vector3(0f, kQuarterHandle5, 0f), circle.GetPoint(0).GetOutCtrl(), 1e-3f, "the circle's arcs leave the left point up");
            Near(new Vector3(0f, -kQuarterHandle5, 0f), circle.GetPoint(0).GetInCtrl(), 1e-3f, "with mirrored handles");
            Near(new Vector3(kQuarterHandle5, 0f, 0f), circle.GetPoint(1).GetOutCtrl(), 1e-3f, "and run right over the top");
            Near(new Vector3(-kQuarterHandle5, 0f, 0f), circle.GetPoint(3).GetOutCtrl(), 1e-3f, "and left under the bottom");
            // A line takes the line density and round corners; a path of two points the importer's own.
            ISpline line = SplineOf(Named(importer, "line"));
            Assert.AreEqual(24, line.GetVerticesPerSegment(), "a line's density");
            Assert.AreEqual(SplineCornerMode.Rounded, line.GetOutline().GetCornerMode(), "a line's corners");
            Assert.AreEqual(1, SplineOf(Named(importer, "twoPoints")).GetVerticesPerSegment(), "a path's density");
            Assert.AreEqual(0, CountLogged(kSkipped), "nothing skipped");
        }

        // The text each basic shape's reader logs before its path (in verbose imports), by its
        // length; the dot's before the replaced object's name.
        static readonly string[] readerTexts = { "Line", "Polyline", "Rect", "Circle", "Ellipse" };
        static readonly int[] readerTextLengths = { 15, 15, 15, 17, 17 };
        const int kDotTextLength = 14;

        [EngineCheck]
        public IEnumerator AVerboseImportLogsEachBasicShapesPathAfterItsReadersText()
        {
            ListenToLog();
            VectorXmlImporter importer = MakeImporter();
            importer.verbose = true;
            IEnumerator import = ImportDrawing(importer, "verbose.svg", kShapes + "<path id=\"single\" d=\"M1,1\" stroke=\"#000\"/>");
            while (import.MoveNext())
                yield return import.Current;

            for (int i = 0; i < readerTexts.Length; ++i)
            {
                int found = 0;
                foreach (string entry in Logged("<path "))
                {
                    if (!entry.StartsWith(readerTexts[i], System.StringComparison.Ordinal))
                        continue;
                    Assert.AreEqual(readerTextLengths[i], entry.IndexOf("<path ", System.StringComparison.Ordinal), "'" + entry + "'");
                    ++found;
                }
                Assert.IsTrue(found > 0, readerTexts[i] + ": its path is logged");
            }
            System.Collections.Generic.List<string> dots = Logged(" single <");
            Assert.AreEqual(1, dots.Count, "the dot is logged once");
            Assert.AreEqual(kDotTextLength, dots[0].IndexOf("single", System.StringComparison.Ordinal), "'" + dots[0] + "'");
        }

        [EngineCheck]
        public IEnumerator APathOfOnePointBecomesADotInTheStrokesColour()
        {
            ListenToLog();
            string body = "<g id=\"grp\" transform=\"translate(20,0)\"><path id=\"dot\" d=\"M5,5\" stroke=\"#ff0000\" stroke-width=\"2\"/></g>" +
                          "<path id=\"bare\" d=\"M1,1\"/>";
            VectorXmlImporter importer = MakeImporter();
            IEnumerator import = ImportDrawing(importer, "dots.svg", body);
            while (import.MoveNext())
                yield return import.Current;

            GameObject dot = Named(importer, "dot");
            ISpline spline = SplineOf(dot);
            Assert.AreEqual(4, spline.GetPointCount(), "a circle");
            Vector3 centre = Vector3.zero;
            for (int i = 0; i < 4; ++i)
                centre += spline.GetPoint(i).GetWorldPosition() / 4f;
            Near(new Vector3(25f, -5f, 0f), new Vector3(centre.x, centre.y, 0f), 1e-3f, "round the point, in the group's frame");
            Vector3 rim = spline.GetPoint(0).GetWorldPosition();
            Near(2f, (new Vector3(rim.x, rim.y, 0f) - new Vector3(centre.x, centre.y, 0f)).magnitude, 1e-3f, "the stroke's width as radius");
            Assert.AreEqual(Named(importer, "grp").transform, dot.transform.parent, "under the path's group");
            Assert.AreEqual(SplineFillType.Solid, spline.GetFillType(), "filled");
            ExpectColor(new Color(1f, 0f, 0f, 1f), spline.GetFillColor1(), "in the stroke's colour");
            Assert.IsTrue(spline.GetShape().MeshBuildCount > 0, "built");
            Assert.AreEqual(SplineFillType.None, SplineOf(Named(importer, "bare")).GetFillType(), "no stroke, no fill");
        }

        [EngineCheck]
        public IEnumerator BasicShapeNumbersIgnoreTheCurrentCulture()
        {
            ListenToLog();
            CultureInfo saved = Thread.CurrentThread.CurrentCulture;
            Thread.CurrentThread.CurrentCulture = new CultureInfo("pt-BR");
            VectorXmlImporter importer = MakeImporter();
            try
            {
                IEnumerator import = ImportDrawing(importer, "culture.svg",
                                                   "<rect id=\"r\" x=\"0.5\" y=\"1.5\" width=\"2.25\" height=\"1\"/>");
                while (import.MoveNext())
                    yield return import.Current;
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = saved;
            }
            ExpectPoints(SplineOf(Named(importer, "r")),
                         new[] { new Vector3(0.5f, -1.5f, 0f), new Vector3(2.75f, -1.5f, 0f), new Vector3(2.75f, -2.5f, 0f), new Vector3(0.5f, -2.5f, 0f) },
                         "a rectangle read in a culture with decimal commas");
        }

        struct GradientCase
        {
            public string name;
            public Color color1, color2;
            public Vector2 offset;
            public float scale, angle;

            public GradientCase(string name, Color color1, Color color2, Vector2 offset, float scale, float angle)
            {
                this.name = name;
                this.color1 = color1;
                this.color2 = color2;
                this.offset = offset;
                this.scale = scale;
                this.angle = angle;
            }
        }

        const string kGradients =
            "<defs>" +
            "<linearGradient id=\"lin\" x1=\"0\" y1=\"0\" x2=\"10\" y2=\"0\">" +
            "<stop offset=\"0\" stop-color=\"#ff0000\"/><stop offset=\"1\" stop-color=\"#0000ff\"/></linearGradient>" +
            "<linearGradient id=\"down\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"10\">" +
            "<stop offset=\"0.25\" style=\"stop-color:#00ff00\"/><stop offset=\"75%\" stop-color=\"white\" stop-opacity=\"0.5\"/></linearGradient>" +
            "<linearGradient id=\"moved\" x1=\"0\" y1=\"0\" x2=\"10\" y2=\"0\" gradientTransform=\"translate(5,5)\">" +
            "<stop offset=\"0\" stop-color=\"red\"/><stop offset=\"1\" stop-color=\"blue\"/></linearGradient>" +
            "<linearGradient id=\"copy\" xlink:href=\"#lin\" x2=\"20\"/>" +
            "<linearGradient id=\"downCopy\" xlink:href=\"#down\"/>" +
            "<radialGradient id=\"radial\" cx=\"10\" cy=\"10\" r=\"5\">" +
            "<stop offset=\"0\" stop-color=\"#ffffff\"/><stop offset=\"1\" stop-color=\"#000000\"/></radialGradient>" +
            "<radialGradient id=\"radialCopy\" xlink:href=\"#radial\"/>" +
            "<radialGradient id=\"radialCopyRadius\" xlink:href=\"#radial\" r=\"4\"/>" +
            "<radialGradient id=\"radialCopyCentre\" xlink:href=\"#radial\" cx=\"0\"/>" +
            "<radialGradient id=\"radialFocused\" xlink:href=\"#radial\" fx=\"6\"/>" +
            "<radialGradient id=\"radialFocusedCopy\" xlink:href=\"#radialFocused\" r=\"3\"/>" +
            "<radialGradient id=\"radialMoved\" xlink:href=\"#radial\" gradientTransform=\"translate(0,10)\"/>" +
            "<radialGradient id=\"radialMovedCopy\" xlink:href=\"#radialMoved\"/>" +
            "<radialGradient id=\"radialMovedOwn\" xlink:href=\"#radialMoved\" gradientTransform=\"translate(10,0)\"/>" +
            "<linearGradient id=\"movedCopy\" xlink:href=\"#moved\" x2=\"20\"/>" +
            "<linearGradient id=\"linearOfRadial\" xlink:href=\"#radial\" x2=\"10\"/>" +
            "<linearGradient id=\"point\" x1=\"3\" y1=\"3\" x2=\"3\" y2=\"3\"><stop offset=\"1\" stop-color=\"#0000ff\"/></linearGradient>" +
            "<linearGradient id=\"noOffset\"><stop stop-color=\"#ff0000\"/><stop offset=\"1\" stop-color=\"#0000ff\"/></linearGradient>" +
            "<linearGradient id=\"shortMatrix\" gradientTransform=\"matrix(1,0,0)\"><stop offset=\"1\" stop-color=\"#0000ff\"/></linearGradient>" +
            "</defs>" +
            "<stop offset=\"0\" stop-color=\"#ff0000\"/>";

        static readonly Color red = new Color(1f, 0f, 0f, 1f), blue = new Color(0f, 0f, 1f, 1f), black = new Color(0f, 0f, 0f, 1f);

        static readonly GradientCase[] gradientCases =
        {
            // The stop below one half gives the second colour; the offset is the middle of the
            // ends (y flipped), the scale the inverse half length, the angle the direction's.
            new GradientCase("lin", blue, red, new Vector2(5f, 0f), 0.2f, 90f),
            new GradientCase("down", new Color(1f, 1f, 1f, 0.5f), new Color(0f, 1f, 0f, 1f), new Vector2(0f, -5f), 0.2f, 180f),
            new GradientCase("moved", blue, red, new Vector2(10f, -5f), 0.2f, 90f),
            // A reference copies the gradient under its own name; later attributes change the copy.
            new GradientCase("copy", blue, red, new Vector2(10f, 0f), 0.1f, 90f),
            new GradientCase("downCopy", new Color(1f, 1f, 1f, 0.5f), new Color(0f, 1f, 0f, 1f), new Vector2(0f, -5f), 0.2f, 180f),
            // From the centre to a radius to its right.
            new GradientCase("radial", black, new Color(1f, 1f, 1f, 1f), new Vector2(12.5f, -10f), 0.4f, 90f),
            // A gradient referring to another takes the attributes the other states (its centre,
            // radius, focus, ends and transform) for those it does not state itself.
            new GradientCase("radialCopy", black, new Color(1f, 1f, 1f, 1f), new Vector2(12.5f, -10f), 0.4f, 90f),
            new GradientCase("radialCopyRadius", black, new Color(1f, 1f, 1f, 1f), new Vector2(12f, -10f), 0.5f, 90f),
            new GradientCase("radialCopyCentre", black, new Color(1f, 1f, 1f, 1f), new Vector2(2.5f, -10f), 0.4f, 90f),
            new GradientCase("radialFocused", black, new Color(1f, 1f, 1f, 1f), new Vector2(10.5f, -10f), 2f / 9f, 90f),
            new GradientCase("radialFocusedCopy", black, new Color(1f, 1f, 1f, 1f), new Vector2(9.5f, -10f), 2f / 7f, 90f),
            new GradientCase("radialMoved", black, new Color(1f, 1f, 1f, 1f), new Vector2(12.5f, -20f), 0.4f, 90f),
            new GradientCase("radialMovedCopy", black, new Color(1f, 1f, 1f, 1f), new Vector2(12.5f, -20f), 0.4f, 90f),
            new GradientCase("radialMovedOwn", black, new Color(1f, 1f, 1f, 1f), new Vector2(22.5f, -10f), 0.4f, 90f),
            new GradientCase("movedCopy", blue, red, new Vector2(15f, -5f), 0.1f, 90f),
            // Of another kind's gradient only the stops are taken: the ends run from (0, 0).
            new GradientCase("linearOfRadial", black, new Color(1f, 1f, 1f, 1f), new Vector2(5f, 0f), 0.2f, 90f),
            new GradientCase("point", blue, black, new Vector2(3f, -3f), 1f, 180f),
            // A stop without an offset stands at 0, as SVG reads it: its colour is the second.
            new GradientCase("noOffset", blue, red, Vector2.zero, 1f, 180f),
        };

        [EngineCheck]
        public IEnumerator GradientsGiveTheFillItsColoursEndsAndAngle()
        {
            ListenToLog();
            string body = kGradients;
            foreach (GradientCase c in gradientCases)
                body += "<path id=\"" + c.name + "\" fill=\"url(#" + c.name + ")\" d=\"" + kTriangle + "\"/>";
            body += "<path id=\"shortMatrix\" fill=\"url(#shortMatrix)\" d=\"" + kTriangle + "\"/>";
            body += "<path id=\"solidAfter\" style=\"fill:url(#lin);fill:#00ff00\" d=\"" + kTriangle + "\"/>";
            VectorXmlImporter importer = MakeImporter();
            IEnumerator import = ImportDrawing(importer, "gradients.svg", body);
            while (import.MoveNext())
                yield return import.Current;

            foreach (GradientCase c in gradientCases)
            {
                ISpline spline = SplineOf(Named(importer, c.name));
                ISplineFill fill = spline.GetFill();
                Assert.AreEqual(SplineFillType.Gradient, spline.GetFillType(), c.name + ": a gradient fill");
                ExpectColor(c.color1, fill.GetColor1(), c.name + ": first colour");
                ExpectColor(c.color2, fill.GetColor2(), c.name + ": second colour");
                Near(new Vector3(c.offset.x, c.offset.y, 0f), fill.GetGradientOffset(), 1e-4f, c.name + ": offset");
                Near(c.scale, fill.GetGradientScale(), 1e-5f, c.name + ": scale");
                Near(c.angle, fill.GetGradientAngle(), 1e-3f, c.name + ": angle");
            }
            // The gradient with a short matrix is skipped and logged; a fill naming the skipped
            // gradient, or a colour after a gradient, is solid.
            Assert.AreEqual(1, CountLogged(kSkipped), "the unreadable gradient");
            Assert.AreEqual(SplineFillType.Solid, SplineOf(Named(importer, "shortMatrix")).GetFillType(), "a gradient that is not there");
            ISpline solid = SplineOf(Named(importer, "solidAfter"));
            Assert.AreEqual(SplineFillType.Solid, solid.GetFillType(), "a colour after a gradient");
            ExpectColor(new Color(0f, 1f, 0f, 1f), solid.GetFillColor1(), "the later colour");
            Assert.AreEqual(1, CountLogged(kStrayStop), "a stop outside a gradient is ignored with a warning");
            Assert.AreEqual(gradientCases.Length + 2, LiveCount(importer), "gradients and stops build no objects");
        }
    }
}
