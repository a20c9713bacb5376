// The drawing importer on the engine: drawings written into the data folder and imported through
// the whole pipeline; path data, the walk, styles and transforms read from the built objects;
// unreadable elements and refused sources logged, with what was built kept.
using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class VectorXmlImporterChecks : ImporterChecks
    {
        const string kLoadStarted = "Loading the drawing";
        const string kRefused = "The drawing source was refused";
        const string kMissingRoot = "The drawing has no root element";

        struct PathCase
        {
            public string d;
            public Vector3[] points;
            public bool closed;

            public PathCase(string d, bool closed, params Vector3[] points)
            {
                this.d = d;
                this.closed = closed;
                this.points = points;
            }
        }

        static readonly PathCase[] pathCases =
        {
            new PathCase("M0,0 L10,0 L10,10 Z", true, new Vector3(0, 0, 0), new Vector3(10, 0, 0), new Vector3(10, -10, 0)),
            new PathCase("m0,0 l10,0 l0,10 z", true, new Vector3(0, 0, 0), new Vector3(10, 0, 0), new Vector3(10, -10, 0)),
            new PathCase("M0,0 H5 V5", false, new Vector3(0, 0, 0), new Vector3(5, 0, 0), new Vector3(5, -5, 0)),
            new PathCase("M0,0 10,0 10,10", false, new Vector3(0, 0, 0), new Vector3(10, 0, 0), new Vector3(10, -10, 0)),
            // Q, T and A are skipped; the relative line goes on from (10, 0).
            new PathCase("M0,0 L10,0 Q20,20 30,30 T40,40 A5,5 0 0 1 50,50 l0,10", false,
                         new Vector3(0, 0, 0), new Vector3(10, 0, 0), new Vector3(10, -10, 0)),
            // A last point within 1e-4 of the first closes the shape.
            new PathCase("M0,0 L10,0 L10,10 L0.00005,0", true, new Vector3(0, 0, 0), new Vector3(10, 0, 0), new Vector3(10, -10, 0)),
            new PathCase("M0,0 L1e1,0 L10-10", false, new Vector3(0, 0, 0), new Vector3(10, 0, 0), new Vector3(10, 10, 0)),
            // A line after a close command without a move goes on the closed shape.
            new PathCase("M0,0 L10,0 L10,10 Z L20,20", true, new Vector3(0, 0, 0), new Vector3(10, 0, 0), new Vector3(10, -10, 0),
                         new Vector3(20, -20, 0)),
        };

        [EngineCheck]
        public IEnumerator PathDataGivesOneShapePerCaseInDepthOrder()
        {
            ListenToLog();
            string body = "";
            foreach (PathCase c in pathCases)
                body += "<path stroke=\"#000000\" d=\"" + c.d + "\"/>";
            VectorXmlImporter importer = MakeImporter();
            yield return null;
            yield return null;
            importer.sourcePath = WriteDrawing("paths.svg", kHead + body + kTail);
            int before = Finished();
            importer.Import();
            IEnumerator wait = WaitForImports(before, 1);
            while (wait.MoveNext())
                yield return wait.Current;

            Assert.AreEqual(pathCases.Length, importer.createdObjects.Count, "one object per path");
            for (int i = 0; i < pathCases.Length; ++i)
            {
                GameObject made = importer.createdObjects[i];
                string what = "'" + pathCases[i].d + "'";
                ExpectPoints(SplineOf(made), pathCases[i].points, what);
                Assert.AreEqual(pathCases[i].closed ? SplineOutlineType.Closed : SplineOutlineType.Open,
                                SplineOf(made).GetOutline().GetType(), what + ": the stroke follows the closed flag");
                Assert.AreEqual(importer.transform, made.transform.parent, what + ": under the importer");
            }
            for (int i = 0; i < 3; ++i)
            {
                GameObject made = importer.createdObjects[i];
                Near(-0.1f * i, made.transform.position.z, 1e-5f, "depth of shape " + i);
                Assert.IsTrue(made.name.Contains(i.ToString()), "shape " + i + " is numbered: " + made.name);
            }
            Assert.AreEqual(0, CountLogged(kSkipped), "nothing skipped");
        }

        // The handles the path reader sets while it reads a sub-path: a curve's first control point
        // as the out handle of the point before it, its second as the in handle of its end, a smooth
        // curve mirroring the handle before it, and a straight line pointing the out handle before it
        // at the line's middle.
        [EngineCheck]
        public IEnumerator CurvesAndLinesSetTheHandlesOfTheirPoints()
        {
            ListenToLog();
            VectorXmlImporter importer = MakeImporter();
            IEnumerator import = ImportDrawing(importer, "handles.svg",
                                               "<path fill=\"none\" stroke=\"#000000\" d=\"M0,0 C0,10 10,10 10,0 S20,-10 20,0 L30,0\"/>");
            while (import.MoveNext())
                yield return import.Current;
            ISpline spline = SplineOf(importer.createdObjects[0]);
            ExpectPoints(spline, new[] { new Vector3(0, 0, 0), new Vector3(10, 0, 0), new Vector3(20, 0, 0), new Vector3(30, 0, 0) }, "points");
            Near(new Vector3(0, -10, 0), spline.GetPoint(0).GetOutCtrl(), 1e-5f, "the curve's first control point");
            Near(new Vector3(0, -10, 0), spline.GetPoint(1).GetInCtrl(), 1e-5f, "the curve's second control point");
            Assert.IsTrue(spline.GetPoint(1).GetNatural(), "the smooth curve makes the point before it natural");
            Near(new Vector3(0, 10, 0), spline.GetPoint(1).GetOutCtrl(), 1e-5f, "its out handle mirrors its in handle");
            Near(new Vector3(0, 10, 0), spline.GetPoint(2).GetInCtrl(), 1e-5f, "the smooth curve's control point");
            Near(new Vector3(5, 0, 0), spline.GetPoint(2).GetOutCtrl(), 1e-5f, "the line points the handle before it at its middle");
            Assert.AreEqual(0, CountLogged(kSkipped), "nothing skipped");
        }

        struct NumberCase
        {
            public string token;
            public float[] numbers;

            public NumberCase(string token, params float[] numbers)
            {
                this.token = token;
                this.numbers = numbers;
            }
        }

        // Numbers written with and without separators, as drawing programs and minifying tools
        // write them.
        static readonly NumberCase[] numberCases =
        {
            new NumberCase("M1e-5,2-3", 1e-5f, 2f, -3f),
            new NumberCase("M11.202.798", 11.202f, 0.798f),
            new NumberCase("l.034.002", 0.034f, 0.002f),
            new NumberCase("M1e-3.5", 1e-3f, 0.5f),
            new NumberCase("c-.5-.5.5.5+1E+2-1.5e1", -0.5f, -0.5f, 0.5f, 0.5f, 100f, -15f),
            new NumberCase("h1.e2.5", 100f, 0.5f),
            new NumberCase("v 10e-4 , 0 \t\n7", 1e-3f, 0f, 7f),
            new NumberCase("Z"),
        };

        [EngineCheck]
        public void TokenizersCutCommandsAndDeclarations()
        {
            var tokens = new List<string>(VectorXmlImporter.SplitPathCommands("M10 20L30 40Z"));
            Assert.AreEqual("M10 20|L30 40|Z", string.Join("|", tokens.ToArray()), "path tokens");
            Assert.AreEqual(1, new List<string>(VectorXmlImporter.SplitPathCommands("M1e-5 2")).Count, "exponent stays");
            Assert.AreEqual(0, new List<string>(VectorXmlImporter.SplitPathCommands("")).Count, "empty path");
            foreach (NumberCase c in numberCases)
            {
                var numbers = new List<float>(VectorXmlImporter.ParseNumberList(c.token));
                Assert.AreEqual(c.numbers.Length, numbers.Count, "numbers of '" + c.token + "'");
                for (int i = 0; i < c.numbers.Length; ++i)
                    Near(c.numbers[i], numbers[i], Math.Abs(c.numbers[i]) * 1e-6f, "number " + i + " of '" + c.token + "'");
            }
            foreach (string malformed in new[] { "M1..#2", "L1e", "l 1 x", "M+" })
            {
                bool raised = false;
                try
                {
                    new List<float>(VectorXmlImporter.ParseNumberList(malformed));
                }
                catch (FormatException)
                {
                    raised = true;
                }
                Assert.IsTrue(raised, "'" + malformed + "' is no number list");
            }

            var entries = new List<StyleDeclaration>(VectorXmlImporter.ParseStyleDeclarations("fill:red;stroke"));
            Assert.AreEqual(1, entries.Count, "'fill:red;stroke'");
            Assert.AreEqual("fill", entries[0].property);
            Assert.AreEqual("red", entries[0].value);
            entries = new List<StyleDeclaration>(VectorXmlImporter.ParseStyleDeclarations("fill:red;stroke: none"));
            Assert.AreEqual(2, entries.Count, "two declarations");
            Assert.AreEqual("none", entries[1].value, "trimmed value");
            Assert.AreEqual(0, new List<StyleDeclaration>(VectorXmlImporter.ParseStyleDeclarations("")).Count, "empty style");
            entries = new List<StyleDeclaration>(VectorXmlImporter.ParseStyleDeclarations("fill:red;stroke-width:"));
            Assert.AreEqual(2, entries.Count, "a declaration ending at its ':'");
            Assert.AreEqual("stroke-width", entries[1].property, "its property");
            Assert.AreEqual("", entries[1].value, "its empty value");
        }

        // Each compact path data beside the same path written with separators.
        static readonly string[,] compactPaths =
        {
            { "M11.202.798L20.5.5l.034.002-5-5z", "M 11.202,0.798 L 20.5,0.5 l 0.034,0.002 -5,-5 z" },
            { "M1e-3.5L10-5e-1.5.5", "M 0.001 0.5 L 10 -0.5 0.5 0.5" },
            { "M0,0c1.5.5 2.5.5 3,0s1-.5 2-1h-.5.5v-1.5z", "M 0 0 c 1.5 0.5 2.5 0.5 3 0 s 1 -0.5 2 -1 h -0.5 0.5 v -1.5 z" },
            { "M-.5-.5H10V10H-.5z", "M -0.5,-0.5 H 10 V 10 H -0.5 Z" },
        };

        [EngineCheck]
        public IEnumerator CompactPathDataDrawsAsItsSpacedForm()
        {
            ListenToLog();
            string body = "";
            for (int i = 0; i < compactPaths.GetLength(0); ++i)
            {
                body += "<path id=\"compact" + i + "\" d=\"" + compactPaths[i, 0] + "\"/>";
                body += "<path id=\"spaced" + i + "\" d=\"" + compactPaths[i, 1] + "\"/>";
            }
            body += "<path id=\"malformed\" d=\"M0,0 L1..#2\"/><path id=\"after\" d=\"" + kTriangle + "\"/>";
            VectorXmlImporter importer = MakeImporter();
            IEnumerator import = ImportDrawing(importer, "compact.svg", body);
            while (import.MoveNext())
                yield return import.Current;

            for (int i = 0; i < compactPaths.GetLength(0); ++i)
            {
                ISpline spaced = SplineOf(Named(importer, "spaced" + i));
                var expected = new Vector3[spaced.GetPointCount()];
                for (int k = 0; k < expected.Length; ++k)
                    expected[k] = spaced.GetPoint(k).GetPosition();
                Assert.IsTrue(expected.Length >= 3, "'" + compactPaths[i, 1] + "' has its points");
                ISpline compact = SplineOf(Named(importer, "compact" + i));
                ExpectPoints(compact, expected, "'" + compactPaths[i, 0] + "'");
                for (int k = 0; k < expected.Length; ++k)
                {
                    Near(spaced.GetPoint(k).GetInCtrl(), compact.GetPoint(k).GetInCtrl(), 1e-4f, "in handle " + k + " of '" + compactPaths[i, 0] + "'");
                    Near(spaced.GetPoint(k).GetOutCtrl(), compact.GetPoint(k).GetOutCtrl(), 1e-4f, "out handle " + k + " of '" + compactPaths[i, 0] + "'");
                }
            }
            Assert.AreEqual(1, CountLogged(kSkipped), "the malformed path alone is skipped");
            Assert.AreEqual(1, CountLogged(kFolder + "/compact.svg: path \"malformed\": "), "its line names the drawing and the path");
            ExpectPoints(SplineOf(Named(importer, "after")), new[] { new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(1, -1, 0) },
                         "the path after it");
        }

        [EngineCheck]
        public IEnumerator WalkStylesAndTransformsFollowTheDocument()
        {
            ListenToLog();
            string p = " d=\"" + kTriangle + "\"";
            string body =
                "<path id=\"red\" fill=\"#ff0000\"" + p + "/>" +
                "<path id=\"plain\"" + p + "/>" +
                "<g id=\"grp\" fill=\"#00ff00\" transform=\"translate(10,20)\">" +
                "  <path id=\"own\" fill=\"#0000ff\"" + p + "/>" +
                "  <path id=\"inherits\" transform=\"translate(1,2)\"" + p + "/>" +
                "</g>" +
                "<g id=\"hidden\" display=\"none\"><path id=\"inHidden\"" + p + "/></g>" +
                "<defs><path id=\"def\" d=\"M0,0 L2,0 L2,2 Z\"/></defs>" +
                "<use id=\"def\" xlink:href=\"#def\" x=\"5\" y=\"6\"/>" +
                "<path id=\"styled\" fill=\"#ff0000\" style=\"fill:#00ff00\"" + p + "/>" +
                "<path id=\"alpha\" opacity=\"0.5\" fill-opacity=\"1\" stroke=\"#000000\"" + p + "/>" +
                "<path id=\"noWidth\" stroke=\"#000000\" style=\"stroke-width:\"" + p + "/>" +
                "<path id=\"mat\" transform=\"translate(3,4) matrix(1,0,0,1,5,7)\"" + p + "/>";
            VectorXmlImporter importer = MakeImporter();
            yield return null;
            yield return null;
            importer.sourcePath = WriteDrawing("walk.svg", kHead + body + kTail);
            int before = Finished();
            importer.Import();
            IEnumerator wait = WaitForImports(before, 1);
            while (wait.MoveNext())
                yield return wait.Current;

            Color red = new Color(1f, 0f, 0f, 1f), green = new Color(0f, 1f, 0f, 1f), blue = new Color(0f, 0f, 1f, 1f);
            ExpectColor(red, SplineOf(Named(importer, "red")).GetFillColor1(), "own fill");
            ExpectColor(new Color(0f, 0f, 0f, 1f), SplineOf(Named(importer, "plain")).GetFillColor1(), "a sibling's fill does not leak");
            ExpectColor(blue, SplineOf(Named(importer, "own")).GetFillColor1(), "a member's own fill");
            ExpectColor(green, SplineOf(Named(importer, "inherits")).GetFillColor1(), "the group's fill is inherited");

            GameObject group = Named(importer, "grp");
            Near(new Vector3(10f, -20f, 0f), group.transform.position, 1e-4f, "the group's translation");
            GameObject member = Named(importer, "inherits");
            Assert.AreEqual(group.transform, member.transform.parent, "the member is under the group");
            Near(new Vector3(11f, -22f, member.transform.position.z), member.transform.position, 1e-4f,
                 "the member's transform acts in the group's frame");

            GameObject hidden = Named(importer, "hidden");
            GameObject inHidden = Named(importer, "inHidden");
            Assert.IsFalse(hidden.activeSelf, "the hidden group is deactivated");
            Assert.IsFalse(inHidden.activeSelf, "its members too");
            Assert.AreEqual(3, SplineOf(inHidden).GetPointCount(), "the hidden member was built");

            GameObject instance = Named(importer, "def");
            ExpectPoints(SplineOf(instance), new[] { new Vector3(0, 0, 0), new Vector3(2, 0, 0), new Vector3(2, -2, 0) }, "the reference");
            Near(5f, instance.transform.position.x, 1e-4f, "the reference's x");
            Near(-6f, instance.transform.position.y, 1e-4f, "the reference's y");

            ExpectColor(green, SplineOf(Named(importer, "styled")).GetFillColor1(), "the style attribute after the fill wins");
            ISpline alpha = SplineOf(Named(importer, "alpha"));
            Near(1f, alpha.GetFillColor1().a, 1e-4f, "a fill opacity after the opacity replaces it");
            Near(0.5f, alpha.GetOutline().GetColor1().a, 1e-4f, "the stroke keeps the opacity");
            Assert.AreEqual(SplineOutlineType.Closed, alpha.GetOutline().GetType(), "a stroked closed shape");
            // A width that reads as no number is 0 (the shape's least width, 0.0001), also when its
            // declaration ends the style.
            Near(0.0001f, SplineOf(Named(importer, "noWidth")).GetOutline().GetWidth(), 1e-7f, "an empty stroke width at the end of a style");

            Transform matrix = Named(importer, "mat").transform;
            Near(new Vector3(1f, 1f, 1f), matrix.localScale, 1e-4f, "the matrix's own scale");
            float turn = matrix.eulerAngles.z;
            Near(0f, turn > 180f ? turn - 360f : turn, 1e-3f, "the matrix's own rotation");
            Near(8f, matrix.position.x, 1e-4f, "matrix e plus the translation");
            Near(-11f, matrix.position.y, 1e-4f, "matrix f plus the translation, flipped");
            Assert.AreEqual(0, CountLogged(kSkipped), "nothing skipped");
        }

        struct ReferenceCase
        {
            public string attributes;
            // The definition the instance draws, null for none, and where its object stands.
            public string draws;
            public Vector2 at;

            public ReferenceCase(string attributes, string draws, Vector2 at)
            {
                this.attributes = attributes;
                this.draws = draws;
                this.at = at;
            }
        }

        // Each reference stands after the definitions container, whose last definition ("tri")
        // leaves its identifier in the walk's state. A reference's transform acts before its
        // offset, as a drawing's translation then the offset's: both move the instance.
        static readonly ReferenceCase[] referenceCases =
        {
            new ReferenceCase("xlink:href=\"#sq\" x=\"10\"", "sq", new Vector2(10, 0)),
            new ReferenceCase("id=\"tri\" xlink:href=\"#sq\" x=\"20\"", "tri", new Vector2(20, 0)),
            new ReferenceCase("id=\"mine\" xlink:href=\"#sq\" x=\"30\"", "sq", new Vector2(30, 0)),
            new ReferenceCase("id=\"mine\" xlink:href=\"#tri\" x=\"40\"", "tri", new Vector2(40, 0)),
            new ReferenceCase("xlink:href=\"#nowhere\" x=\"50\"", null, new Vector2(50, 0)),
            new ReferenceCase("x=\"60\"", null, new Vector2(60, 0)),
            new ReferenceCase("xlink:href=\"#sq\" transform=\"translate(5,3)\" x=\"70\" y=\"1\"", "sq", new Vector2(75, -4)),
            new ReferenceCase("transform=\"matrix(1 0 0 1 84.5 9.8)\" xlink:href=\"#tri\"", "tri", new Vector2(84.5f, -9.8f)),
        };

        [EngineCheck]
        public IEnumerator AReferenceDrawsTheDefinitionItNamesWhereItsTransformAndOffsetPlaceIt()
        {
            ListenToLog();
            string body = "<defs><path id=\"sq\" d=\"M0,0 L2,0 L2,2 L0,2 Z\"/><path id=\"tri\" d=\"" + kTriangle + "\"/></defs>";
            for (int i = 0; i < referenceCases.Length; ++i)
                body += "<use " + referenceCases[i].attributes + "/>";
            VectorXmlImporter importer = MakeImporter();
            IEnumerator import = ImportDrawing(importer, "references.svg", body);
            while (import.MoveNext())
                yield return import.Current;

            var square = new[] { new Vector3(0, 0, 0), new Vector3(2, 0, 0), new Vector3(2, -2, 0), new Vector3(0, -2, 0) };
            var triangle = new[] { new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(1, -1, 0) };
            for (int i = 0; i < referenceCases.Length; ++i)
            {
                ReferenceCase c = referenceCases[i];
                string what = "<use " + c.attributes + ">";
                var drawn = new List<GameObject>();
                foreach (GameObject made in importer.createdObjects)
                {
                    Vector3 p = made != null ? made.transform.position : Vector3.zero;
                    if (made != null && new Vector2(p.x - c.at.x, p.y - c.at.y).magnitude < 1e-3f)
                        drawn.Add(made);
                }
                if (c.draws == null)
                {
                    Assert.AreEqual(0, drawn.Count, what + " draws nothing");
                    continue;
                }
                Assert.AreEqual(1, drawn.Count, what + " draws one instance");
                Assert.AreEqual(c.draws, drawn[0].name, what + ": the definition drawn");
                ExpectPoints(SplineOf(drawn[0]), c.draws == "sq" ? square : triangle, what);
            }
            Assert.AreEqual(1, CountLogged("the reference is not drawn: it names no definition (a path, or a basic shape, of the drawing's definitions) for #nowhere"),
                            "the first reference that names no definition is named");
            Assert.AreEqual(1, CountLogged("the same in 1 more of its elements: the reference is not drawn"), "the second one is counted");
        }

        [EngineCheck]
        public IEnumerator DocumentsThatCannotBeReadBuildNothing()
        {
            ListenToLog();
            string[] texts =
            {
                "<svg><path d=\"M0,0 L1,0",
                "<!DOCTYPE svg [<!ENTITY e \"M0,0 L1,0 L1,1 Z\">]><svg><path d=\"&e;\"/></svg>",
                "<drawing><path d=\"" + kTriangle + "\"/></drawing>",
            };
            for (int i = 0; i < texts.Length; ++i)
            {
                VectorXmlImporter importer = MakeImporter();
                yield return null;
                yield return null;
                importer.sourcePath = WriteDrawing("bad" + i + ".svg", texts[i]);
                int before = Finished();
                int missing = CountLogged(kMissingRoot);
                importer.Import();
                for (int frame = 0; frame < kFrameLimit && Finished() == before; ++frame)
                    yield return null;
                Assert.AreEqual(0, importer.createdObjects.Count, "document " + i + " builds nothing");
                Assert.IsTrue(CountLogged(kLoadFailure) + CountLogged(kMissingRoot) - missing > 0, "document " + i + " is logged");
                Assert.AreEqual(0, importer.GetComponentsInSubtree<VectorShape>(true).Length, "document " + i + ": no shape");
            }
            Assert.AreEqual(1, CountLogged(kMissingRoot), "the missing root is logged");
        }

        [EngineCheck]
        public IEnumerator UnreadableElementsAreLoggedAndSkipped()
        {
            ListenToLog();
            string[] bad =
            {
                "<path id=\"odd\" d=\"M0,0 L10\"/>",
                "<path id=\"keyword\" fill=\"reddish\" d=\"" + kTriangle + "\"/>",
                "<path fill=\"#abcd\" d=\"" + kTriangle + "\"/>",
                "<path id=\"shortMatrix\" transform=\"matrix(1,0,0)\" d=\"" + kTriangle + "\"/>",
                "<g id=\"badGroup\" transform=\"matrix(1,0)\"><path id=\"inBadGroup\" d=\"" + kTriangle + "\"/></g>",
            };
            string body = "<path id=\"before\" d=\"" + kTriangle + "\"/>";
            foreach (string element in bad)
                body += element;
            body += "<path id=\"after\" d=\"" + kTriangle + "\"/>";
            VectorXmlImporter importer = MakeImporter();
            IEnumerator import = ImportDrawing(importer, "skips.svg", body);
            while (import.MoveNext())
                yield return import.Current;

            // The first element of each kind of fault is named; the count of the others closes
            // the drawing.
            string drawing = kFolder + "/skips.svg: ";
            Assert.AreEqual(1, CountLogged(drawing + "path \"odd\": the element cannot be read and was skipped: an odd count"),
                            "the first unreadable number list, named");
            Assert.AreEqual(1, CountLogged(drawing + "path \"shortMatrix\": the element cannot be read and was skipped: a matrix"),
                            "the first short transform, named");
            Assert.AreEqual(1, CountLogged(drawing + "the same in 2 more of its elements: the element cannot be read"), "two more unreadable values");
            Assert.AreEqual(1, CountLogged(drawing + "the same in 1 more of its elements: the element cannot be read"), "one more short transform");
            Assert.AreEqual(4, CountLogged(kSkipped), "nothing else");
            Assert.AreEqual(1, CountLogged(kDone), "the import goes on to its end");
            var names = new List<string>();
            foreach (GameObject made in importer.createdObjects)
                names.Add(made.name);
            Assert.AreEqual("before|after", string.Join("|", names.ToArray()), "what was built is kept, the rest skipped");
            ExpectPoints(SplineOf(Named(importer, "after")), new[] { new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(1, -1, 0) },
                         "the element after the skipped ones");
        }

        // Groups nested around one path: at the deepest the walk reads the drawing is built;
        // deeper, it is refused whole with one error naming it, however deep.
        static readonly int[] nestedGroups = { VectorXmlImporter.kMaxNesting - 2, VectorXmlImporter.kMaxNesting - 1, 50000, 200000 };

        static string NestedGroups(int groups)
        {
            var text = new System.Text.StringBuilder(kHead);
            for (int i = 0; i < groups; ++i)
                text.Append("<g>");
            text.Append("<path id=\"core\" d=\"" + kTriangle + "\"/>");
            for (int i = 0; i < groups; ++i)
                text.Append("</g>");
            return text.Append(kTail).ToString();
        }

        [EngineCheck]
        public IEnumerator ADrawingNestedDeeperThanTheWalkReadsIsRefusedWhole()
        {
            ListenToLog();
            VectorXmlImporter importer = MakeImporter();
            yield return null;
            yield return null;
            foreach (int groups in nestedGroups)
            {
                string file = "nested" + groups + ".svg";
                importer.sourcePath = WriteDrawing(file, NestedGroups(groups));
                int before = Finished();
                int refused = CountLogged(kTooDeep);
                importer.Import();
                IEnumerator wait = WaitForImports(before, 1);
                while (wait.MoveNext())
                    yield return wait.Current;
                // The document's root and the path are levels of their own.
                bool read = groups + 2 <= VectorXmlImporter.kMaxNesting;
                Assert.AreEqual(read ? 0 : 1, CountLogged(kTooDeep) - refused, groups + " groups: refused");
                if (read)
                {
                    Assert.AreEqual(groups + 1, LiveCount(importer), groups + " groups: every group and the path are built");
                    ExpectPoints(SplineOf(Named(importer, "core")), new[] { new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(1, -1, 0) },
                                 groups + " groups: the path");
                    importer.DestroyImported();
                }
                else
                {
                    Assert.AreEqual(1, CountLogged(kFolder + "/" + file + ": its elements nest deeper than the " + VectorXmlImporter.kMaxNesting +
                                                   " levels the importer reads; nothing was built"), groups + " groups: the error names the drawing");
                    Assert.AreEqual(0, importer.createdObjects.Count, groups + " groups: nothing is listed");
                }
                yield return null;
                Assert.AreEqual(0, importer.GetComponentsInSubtree<VectorShape>(true).Length, groups + " groups: no shape is left");
            }
            Assert.AreEqual(0, CountLogged(kSkipped), "no element is skipped");
            Assert.AreEqual(1, CountLogged(kDone), "only the drawing that is read is done");
        }

        [EngineCheck]
        public IEnumerator AReferenceInsideAnInstanceIsNotDrawn()
        {
            ListenToLog();
            // A definition that refers to itself, and definitions that each refer twice to the
            // one before (which would instantiate 2^20 shapes).
            string body = "<defs><path id=\"self\" d=\"" + kTriangle + "\"><use id=\"self\"/></path>" +
                          "<path id=\"r0\" d=\"" + kTriangle + "\"/>";
            for (int k = 1; k <= 20; ++k)
                body += "<path id=\"r" + k + "\" d=\"" + kTriangle + "\"><use id=\"r" + (k - 1) + "\"/><use id=\"r" + (k - 1) + "\"/></path>";
            body += "</defs><use id=\"self\"/><use id=\"r20\"/><use id=\"r0\" x=\"5\"/>";
            VectorXmlImporter importer = MakeImporter();
            IEnumerator import = ImportDrawing(importer, "nestedReferences.svg", body);
            while (import.MoveNext())
                yield return import.Current;

            var names = new List<string>();
            foreach (GameObject made in importer.createdObjects)
                names.Add(made.name);
            // Inside the definitions the references register nothing new; below them each of the
            // three draws its definition alone.
            Assert.AreEqual("self|r20|r0", string.Join("|", names.ToArray()), "each reference draws its definition once");
            Assert.AreEqual(1, CountLogged(kFolder + "/nestedReferences.svg: use \"self\": a reference inside the instance of another reference is not drawn"),
                            "the first reference inside an instance is named");
            Assert.AreEqual(1, CountLogged(kDone), "the drawing is imported");
            Near(5f, Named(importer, "r0").transform.position.x, 1e-4f, "a reference after them is drawn");
        }

        // Path elements without points, as Tango's browser.svg and www.svg hold: their objects
        // stay, empty, and the rest of the drawing is built.
        [EngineCheck]
        public IEnumerator APathWithoutPointsIsLeftEmptyAndTheRestImports()
        {
            ListenToLog();
            string body = "<path id=\"emptyData\" d=\"\" fill=\"#000\" stroke=\"#000\"/><path id=\"noData\"/>" +
                          "<path id=\"bareMove\" d=\"M\"/><g><path id=\"inGroup\" style=\"fill:none;stroke:#fff\" d=\"\"/></g>" +
                          "<path id=\"after\" d=\"" + kTriangle + "\"/>";
            VectorXmlImporter importer = MakeImporter();
            IEnumerator import = ImportDrawing(importer, "noPoints.svg", body);
            while (import.MoveNext())
                yield return import.Current;

            Assert.AreEqual(1, CountLogged(kDone), "the drawing is imported to its end");
            foreach (string name in new[] { "emptyData", "noData", "bareMove", "inGroup" })
                Assert.AreEqual(0, SplineOf(Named(importer, name)).GetPointCount(), name + ": its object stays, without points");
            ExpectPoints(SplineOf(Named(importer, "after")), new[] { new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(1, -1, 0) },
                         "the path after them");
            Assert.AreEqual(0, CountLogged(kSkipped), "nothing skipped");
        }

        [EngineCheck]
        public IEnumerator AReferenceCarriesItsStyleAsAValueOnly()
        {
            ListenToLog();
            string body = "<defs><path id=\"d1\" d=\"" + kTriangle + "\"/></defs>" +
                          "<use id=\"d1\" xlink:href=\"#d1\" style=\"&quot; d=&quot;M0 0L99 0L99 99Z\"/>";
            VectorXmlImporter importer = MakeImporter();
            yield return null;
            yield return null;
            importer.sourcePath = WriteDrawing("inject.svg", kHead + body + kTail);
            int before = Finished();
            importer.Import();
            IEnumerator wait = WaitForImports(before, 1);
            while (wait.MoveNext())
                yield return wait.Current;
            Assert.AreEqual(1, importer.createdObjects.Count, "only the definition is built");
            ExpectPoints(SplineOf(Named(importer, "d1")), new[] { new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(1, -1, 0) },
                         "the definition's own path data");
        }

        [EngineCheck]
        public IEnumerator SourcesOutsideTheDataFolderOrNotHttpsAreRefused()
        {
            ListenToLog();
            WriteDrawing("inside.svg", kHead + "<path d=\"" + kTriangle + "\"/>" + kTail);
            string[] refused = { "../" + kFolder + "/inside.svg", "/" + kFolder + "/inside.svg", "http://127.0.0.1:9/inside.svg",
                                 kFolder + "/../../inside.svg" };
            foreach (string source in refused)
            {
                int logged = CountLogged(kRefused);
                VectorXmlImporter importer = MakeImporter();
                yield return null;
                yield return null;
                importer.sourcePath = source;
                importer.Import();
                Assert.AreEqual(logged + 1, CountLogged(kRefused), "'" + source + "' is refused");
            }
            yield return null;
            yield return null;
            Assert.AreEqual(0, CountLogged(kLoadStarted), "nothing was read or fetched");
            Assert.IsNull(VectorXmlImporter.CheckSource("https://example.invalid/a.svg"), "https is allowed");
            Assert.AreEqual("https://example.invalid/a.svg", VectorXmlImporter.DescribeSource("https://user:secret@example.invalid/a.svg?key=1"),
                            "logged without user information or query");
        }

        [EngineCheck]
        public IEnumerator ASecondImportLeavesTheFirstAsItWas()
        {
            ListenToLog();
            string first = WriteDrawing("first.svg", kHead + "<g fill=\"#ff0000\"><path id=\"a\" d=\"" + kTriangle + "\"/></g>" + kTail);
            string second = WriteDrawing("second.svg", kHead + "<g fill=\"#00ff00\"><path id=\"b\" d=\"" + kTriangle + "\"/></g>" + kTail);
            VectorXmlImporter importer = MakeImporter();
            yield return null;
            yield return null;
            importer.sourcePath = first;
            int before = Finished();
            importer.Import();
            List<GameObject> firstObjects = importer.createdObjects;
            importer.sourcePath = second;
            importer.Import();
            IEnumerator wait = WaitForImports(before, 2);
            while (wait.MoveNext())
                yield return wait.Current;

            Assert.AreEqual(2, firstObjects.Count, "the first import's objects are its own");
            Assert.AreEqual("a", firstObjects[1].name);
            ExpectColor(new Color(1f, 0f, 0f, 1f), SplineOf(firstObjects[1]).GetFillColor1(), "the first import's style");
            Assert.AreEqual(2, importer.createdObjects.Count, "the latest import's objects");
            ExpectColor(new Color(0f, 1f, 0f, 1f), SplineOf(Named(importer, "b")).GetFillColor1(), "the second import's style");
        }

        // The world map of the content packages, copied into the data folder by the check's host.
        [EngineCheck]
        public IEnumerator TheWorldMapImportsWhole()
        {
            ListenToLog();
            VectorXmlImporter importer = MakeImporter();
            yield return null;
            yield return null;
            importer.sourcePath = "world.svg";
            importer.mergeHoles = false;
            int before = Finished();
            int errors = CountLogged(kSkipped) + CountLogged(kRefused);
            importer.Import();
            IEnumerator wait = WaitForImports(before, 1);
            while (wait.MoveNext())
                yield return wait.Current;
            Assert.AreEqual(1, CountLogged(kDone), "the done message");
            Assert.AreEqual(errors, CountLogged(kSkipped) + CountLogged(kRefused) + CountLogged(kLoadFailure), "no error");
            Assert.AreEqual(1533, importer.createdObjects.Count, "one shape object per subpath");
            int named = 0;
            foreach (GameObject made in importer.createdObjects)
            {
                if (!made.name.StartsWith("path_", StringComparison.Ordinal))
                    ++named;
            }
            Assert.AreEqual(256, named, "shapes named by the file's identifiers");
        }
    }
}
