// The drawing importer on drawings that ask for more than it draws: each element it skips and each
// feature it draws without is named once per kind, with the drawing and the element, and the rest
// of the drawing imports; opacities of elements, groups, fills and strokes replace one another,
// and the stops' opacities are a gradient's alphas.
using System;
using System.Collections;
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class VectorXmlImporterOmissionChecks : ImporterChecks
    {
        const string kSquare = "M0,0 L4,0 L4,4 L0,4 Z";

        struct OmissionCase
        {
            public string element;
            // How the warning names the element, and what it says was dropped.
            public string named;
            public string dropped;

            public OmissionCase(string element, string named, string dropped)
            {
                this.element = element;
                this.named = named;
                this.dropped = dropped;
            }
        }

        static readonly OmissionCase[] omissionCases =
        {
            new OmissionCase("<path id=\"arc\" d=\"M0,0 L10,0 A5,5 0 0 1 20,0 L20,10 Z\"/>", "path \"arc\"", "its arc commands (A, a) are skipped"),
            new OmissionCase("<path id=\"curve\" d=\"M0,0 Q5,5 10,0 L10,10 Z\"/>", "path \"curve\"", "its quadratic curve commands"),
            new OmissionCase("<path id=\"masked\" mask=\"url(#m)\" d=\"" + kSquare + "\"/>", "path \"masked\"", "drawn without its mask"),
            new OmissionCase("<path id=\"skewed\" transform=\"skewX(20)\" d=\"" + kSquare + "\"/>", "path \"skewed\"",
                             "drawn without the skew of its transform"),
            new OmissionCase("<path id=\"blurred\" style=\"fill:#f00;filter:url(#f)\" d=\"" + kSquare + "\"/>", "path \"blurred\"",
                             "drawn without its filter effect"),
            new OmissionCase("<path id=\"dashed\" stroke=\"#000\" stroke-dasharray=\"2,1\" d=\"" + kSquare + "\"/>", "path \"dashed\"",
                             "its stroke is drawn solid, without its dashes"),
            new OmissionCase("<rect id=\"round\" width=\"4\" height=\"2\" rx=\"1\"/>", "rect \"round\"", "the rectangle is drawn with square corners"),
            new OmissionCase("<path id=\"gradientStroke\" stroke=\"url(#fade)\" d=\"" + kSquare + "\"/>", "path \"gradientStroke\"",
                             "its gradient stroke is drawn in one colour"),
            new OmissionCase("<path id=\"pattern\" fill=\"url(#p)\" d=\"" + kSquare + "\"/>", "path \"pattern\"",
                             "its fill names no gradient read before it and is drawn in the solid colour in force: url(#p)"),
            new OmissionCase("<path id=\"hidden\" style=\"display:none\" d=\"" + kSquare + "\"/>", "path \"hidden\"",
                             "drawn although it is hidden"),
            new OmissionCase("<text x=\"0\" y=\"10\">a label</text>", "text at /svg/text[1]", "text is not drawn"),
            new OmissionCase("<image id=\"photo\" width=\"4\" height=\"4\" xlink:href=\"photo.png\"/>", "image \"photo\"", "an image is not drawn"),
            new OmissionCase("<use id=\"clone\" xlink:href=\"#nothing\"/>", "use \"clone\"", "the reference is not drawn"),
            new OmissionCase("<g><ellipse id=\"inAShape\" rx=\"1\" ry=\"1\"/><circle r=\"1\"/><animate/></g>", "animate at /svg/g[1]/animate[1]",
                             "an element of a kind the importer does not read"),
        };

        [EngineCheck]
        public IEnumerator EachOmissionIsNamedOnceAndTheRestImports()
        {
            ListenToLog();
            string body = "<linearGradient id=\"fade\"><stop offset=\"0\" stop-color=\"#000\"/>" +
                          "<stop offset=\"1\" stop-color=\"#000\" stop-opacity=\"0\"/></linearGradient>";
            foreach (OmissionCase c in omissionCases)
                body += c.element;
            // Content a drawing shows only through the elements that refer to it is not drawn, nor
            // the frame of a flowed text.
            body += "<mask id=\"m\"><rect id=\"maskContent\" width=\"100\" height=\"100\" fill=\"#fff\"/></mask>" +
                    "<flowRoot><flowRegion><rect id=\"textFrame\" width=\"10\" height=\"10\"/></flowRegion></flowRoot>";
            // Further elements of a kind are counted, each once, not named.
            body += "<path d=\"M0,0 L1,0 a1,1 0 0 1 2,0 a1,1 0 0 1 2,0 Z\"/><path id=\"secondSkew\" transform=\"skewY(10)\" d=\"" + kSquare + "\"/>" +
                    "<path id=\"plain\" d=\"" + kSquare + "\"/>";
            VectorXmlImporter importer = MakeImporter();
            IEnumerator import = ImportDrawing(importer, "omissions.svg", body);
            while (import.MoveNext())
                yield return import.Current;

            string drawing = kFolder + "/omissions.svg: ";
            foreach (OmissionCase c in omissionCases)
                Assert.AreEqual(1, CountLogged(drawing + c.named + ": " + c.dropped), c.named + " is named with what was dropped");
            Assert.AreEqual(1, CountLogged(drawing + "the same in 1 more of its elements: its arc commands"), "the second arc path is counted once");
            Assert.AreEqual(1, CountLogged(drawing + "the same in 1 more of its elements: drawn without the skew"), "the second skew is counted");
            Assert.AreEqual(0, CountLogged("secondSkew"), "and not named");
            Assert.AreEqual(0, CountLogged(kSkipped), "no element is unreadable");

            var names = new List<string>();
            foreach (GameObject made in importer.createdObjects)
                names.Add(made.name);
            string built = string.Join("|", names.ToArray());
            foreach (string name in new[] { "arc", "curve", "masked", "skewed", "blurred", "dashed", "round", "gradientStroke", "pattern",
                                            "hidden", "inAShape", "secondSkew", "plain" })
                Assert.IsTrue(names.Contains(name), name + " is drawn without what it lost: " + built);
            foreach (string name in new[] { "maskContent", "textFrame", "clone" })
                Assert.IsFalse(names.Contains(name), name + " is not drawn: " + built);
            ExpectPoints(SplineOf(Named(importer, "arc")), new[] { new Vector3(0, 0, 0), new Vector3(10, 0, 0), new Vector3(20, -10, 0) },
                         "the arc's path goes on from the point before it");
            ISplineOutline stroke = SplineOf(Named(importer, "gradientStroke")).GetOutline();
            Assert.AreEqual(SplineOutlineType.Closed, stroke.GetType(), "the gradient stroke is drawn");
            ExpectColor(new Color(0f, 0f, 0f, 0.5f), stroke.GetColor1(), "in the middle of its gradient");
        }

        struct AlphaCase
        {
            public string element;
            public string shape;
            public float fill;
            public float stroke;
            // Whether the alphas drawn differ from what the drawing means, which the warning says.
            public bool replaced;

            public AlphaCase(string element, string shape, float fill, float stroke, bool replaced)
            {
                this.element = element;
                this.shape = shape;
                this.fill = fill;
                this.stroke = stroke;
                this.replaced = replaced;
            }
        }

        // An opacity sets the fill and the stroke opacity, a fill or stroke opacity sets its own:
        // the later declaration replaces the earlier, in the element and in the style a group
        // hands down.
        static readonly AlphaCase[] alphaCases =
        {
            new AlphaCase("<path id=\"both\" opacity=\"0.5\" fill-opacity=\"0.5\" stroke=\"#f00\" stroke-opacity=\"0.5\" d=\"" + kSquare + "\"/>",
                          "both", 0.5f, 0.5f, true),
            new AlphaCase("<path id=\"inkscape\" style=\"opacity:0.4;fill:#000;fill-opacity:1;stroke:#000;stroke-opacity:1\" d=\"" +
                          kSquare + "\"/>", "inkscape", 1f, 1f, true),
            new AlphaCase("<path id=\"opacityAfterFill\" fill-opacity=\"0.5\" opacity=\"0.8\" d=\"" + kSquare + "\"/>",
                          "opacityAfterFill", 0.8f, 0.8f, true),
            // A presentation attribute after a style whose last declaration has no ';'.
            new AlphaCase("<path id=\"afterStyle\" style=\"fill:#00f\" opacity=\".3\" d=\"" + kSquare + "\"/>", "afterStyle", 0.3f, 0.3f, false),
            new AlphaCase("<g id=\"half\" opacity=\"0.5\"><path id=\"inHalf\" stroke=\"#000\" d=\"" + kSquare + "\"/>" +
                          "<path id=\"ownFill\" fill-opacity=\"1\" stroke=\"#000\" d=\"" + kSquare + "\"/>" +
                          "<g opacity=\"0.5\"><path id=\"nested\" d=\"" + kSquare + "\"/></g></g>", "inHalf", 0.5f, 0.5f, false),
            new AlphaCase("", "ownFill", 1f, 0.5f, true),
            new AlphaCase("", "nested", 0.5f, 0.5f, true),
            // Fill opacities are inherited: a member's own replaces its group's.
            new AlphaCase("<g fill-opacity=\"0.5\"><path id=\"cascade\" fill-opacity=\"0.8\" stroke=\"#000\" d=\"" + kSquare + "\"/></g>",
                          "cascade", 0.8f, 1f, false),
            // The members of a group at the top of the definitions or of a clip path start from
            // the default style.
            new AlphaCase("<defs><g id=\"inDefs\" opacity=\"0.5\" fill=\"#f00\"><path id=\"defsMember\" d=\"" + kSquare + "\"/></g></defs>",
                          "defsMember", 1f, 1f, false),
            new AlphaCase("<clipPath id=\"clip\"><g opacity=\"0.5\"><path id=\"clipMember\" d=\"" + kSquare + "\"/></g></clipPath>",
                          "clipMember", 1f, 1f, false),
        };

        [EngineCheck]
        public IEnumerator OpacitiesReplaceOneAnotherAndGradientsTakeTheirStops()
        {
            ListenToLog();
            string body = "";
            int replaced = 0;
            foreach (AlphaCase c in alphaCases)
            {
                body += c.element;
                if (c.replaced)
                    ++replaced;
            }
            // A shadow as drawing programs write it: a radial gradient of black to transparent,
            // taking its stops from a linear one, in an element of opacity 0.4.
            body += "<linearGradient id=\"fade\"><stop offset=\"0\" style=\"stop-color:#000;stop-opacity:1\"/>" +
                    "<stop offset=\"1\" style=\"stop-color:#000;stop-opacity:0\"/></linearGradient>" +
                    "<radialGradient cx=\"5\" cy=\"5\" fx=\"5\" fy=\"5\" r=\"5\" gradientUnits=\"userSpaceOnUse\" id=\"shadow\" xlink:href=\"#fade\"/>" +
                    "<path id=\"shadowed\" style=\"opacity:0.4;fill:url(#shadow);fill-opacity:1\" d=\"" + kSquare + "\"/>";
            // Neither a fill opacity nor a group's opacity reaches a gradient's colours.
            body += "<linearGradient id=\"halfRed\" x2=\"4\" gradientUnits=\"userSpaceOnUse\"><stop offset=\"0\" stop-color=\"#f00\" stop-opacity=\"0.5\"/>" +
                    "<stop offset=\"1\" stop-color=\"#00f\"/></linearGradient>" +
                    "<g opacity=\"0.5\"><path id=\"fadedGroup\" fill=\"url(#halfRed)\" fill-opacity=\"0.5\" d=\"" + kSquare + "\"/></g>" +
                    "<path id=\"gradientOnly\" fill=\"url(#halfRed)\" d=\"" + kSquare + "\"/>";
            VectorXmlImporter importer = MakeImporter();
            IEnumerator import = ImportDrawing(importer, "opacity.svg", body);
            while (import.MoveNext())
                yield return import.Current;

            foreach (AlphaCase c in alphaCases)
            {
                ISpline spline = SplineOf(Named(importer, c.shape));
                Near(c.fill, spline.GetFillColor1().a, 1e-4f, c.shape + ": fill alpha");
                Near(c.stroke, spline.GetOutline().GetColor1().a, 1e-4f, c.shape + ": stroke alpha");
            }
            ExpectColor(new Color(0f, 0f, 0f, 1f), SplineOf(Named(importer, "defsMember")).GetFillColor1(), "without its group's fill");
            ISplineFill shadow = SplineOf(Named(importer, "shadowed")).GetFill();
            ExpectColor(new Color(0f, 0f, 0f, 1f), shadow.GetColor2(), "the shadow's centre");
            ExpectColor(new Color(0f, 0f, 0f, 0f), shadow.GetColor1(), "the shadow's edge");
            Near(90f, shadow.GetGradientAngle(), 1e-3f, "from the centre outwards, its own ends");
            foreach (string shape in new[] { "fadedGroup", "gradientOnly" })
            {
                ISplineFill fill = SplineOf(Named(importer, shape)).GetFill();
                ExpectColor(new Color(1f, 0f, 0f, 0.5f), fill.GetColor2(), shape + ": its first stop");
                ExpectColor(new Color(0f, 0f, 1f, 1f), fill.GetColor1(), shape + ": its last stop");
            }

            string drawing = kFolder + "/opacity.svg: ";
            const string kReplaced = "its opacities replace one another where the drawing multiplies them";
            Assert.AreEqual(1, CountLogged(drawing + "path \"both\": " + kReplaced + " (its opacity, its groups' and its fill and stroke " +
                                           "opacities): drawn with fill alpha 0.5 instead of 0.25, stroke alpha 0.5 instead of 0.25"),
                            "the first element whose opacities replace one another is named, with its alphas");
            // The counts say what the elements share, not the first one's alphas.
            Assert.AreEqual(1, CountLogged(drawing + "the same in " + (replaced - 1) + " more of its elements: " + kReplaced +
                                           " (its opacity, its groups' and its fill and stroke opacities)"),
                            "the others are counted");
            Assert.AreEqual(0, CountLogged("more of its elements: " + kReplaced + " (its opacity, its groups' and its fill and stroke " +
                                           "opacities): drawn with"), "without the first one's alphas");
            Assert.AreEqual(1, CountLogged(drawing + "path \"shadowed\": its gradient fill is drawn in its stops' opacities alone, " +
                                           "without the fill, element and group opacities (together 0.4) the drawing gives it"),
                            "the opacity a gradient fill is drawn without is named");
            Assert.AreEqual(1, CountLogged(drawing + "the same in 1 more of its elements: its gradient fill is drawn in its stops' opacities alone, " +
                                           "without the fill, element and group opacities the drawing gives it"),
                            "the gradient in a group of opacity is counted, the one without opacities not");
            Assert.AreEqual(1, CountLogged(drawing + "path \"shadowed\": its radial gradient is drawn as a two-colour linear one"),
                            "the radial gradient is named");
            Assert.AreEqual(1, CountLogged(drawing + "g \"half\": its opacity is given to each shape of the group on its own"),
                            "the group opacity is named");
            Assert.AreEqual(1, CountLogged(drawing + "g \"inDefs\": its style (colours, opacities, stroke) does not reach its members"),
                            "the group whose style is lost is named");
            Assert.AreEqual(1, CountLogged(drawing + "the same in 1 more of its elements: its style (colours, opacities, stroke) does not " +
                                           "reach its members"), "the group in the clip path is counted");
            Assert.AreEqual(0, CountLogged(kSkipped), "nothing skipped");
        }

        // Gradients whose transforms' matrices the two-colour gradient draws, or cannot draw:
        // the ends follow the matrix, the colour bands stay square to the line between them.
        const string kGradientSkew = "its gradient is drawn without the skew (or the uneven scale) of its gradient transform's matrix";

        [EngineCheck]
        public IEnumerator AGradientTransformThatSkewsTheGradientIsNamed()
        {
            ListenToLog();
            string stops = "<stop offset=\"0\" stop-color=\"#f00\"/><stop offset=\"1\" stop-color=\"#00f\"/>";
            string[,] gradients =
            {
                // A skew, an uneven scale across a slanting gradient and a radial gradient scaled
                // unevenly (as Tango's edit-clear.svg scales two) are not drawn.
                { "slanted", "<linearGradient id=\"slanted\" x2=\"4\" gradientUnits=\"userSpaceOnUse\" " +
                             "gradientTransform=\"matrix(1,0,0.5,1,0,0)\">" + stops + "</linearGradient>" },
                { "stretchedAcross", "<linearGradient id=\"stretchedAcross\" x2=\"4\" y2=\"4\" gradientUnits=\"userSpaceOnUse\" " +
                                     "gradientTransform=\"matrix(1,0,0,2,0,0)\">" + stops + "</linearGradient>" },
                { "radialStretched", "<radialGradient id=\"radialStretched\" cx=\"2\" cy=\"2\" r=\"2\" gradientUnits=\"userSpaceOnUse\" " +
                                     "gradientTransform=\"matrix(1,0,0,0.651376,0,10.75754)\">" + stops + "</radialGradient>" },
                // Turns, even scales and uneven scales along the gradient and across it (as in
                // edit-clear.svg's matrices that look like skews) are drawn.
                { "turnedAndStretched", "<linearGradient id=\"turnedAndStretched\" x2=\"4\" gradientUnits=\"userSpaceOnUse\" " +
                                        "gradientTransform=\"matrix(0.866026,-0.5,0.797491,1.381294,-15.69909,-9.225099)\">" + stops +
                                        "</linearGradient>" },
                { "turned", "<linearGradient id=\"turned\" x2=\"4\" y2=\"1\" gradientUnits=\"userSpaceOnUse\" " +
                            "gradientTransform=\"matrix(0,2,-2,0,5,6)\">" + stops + "</linearGradient>" },
                { "stretchedAlong", "<linearGradient id=\"stretchedAlong\" x2=\"4\" gradientUnits=\"userSpaceOnUse\" " +
                                    "gradientTransform=\"matrix(3,0,0,1,0,0) translate(1,1)\">" + stops + "</linearGradient>" },
                { "radialTurned", "<radialGradient id=\"radialTurned\" cx=\"2\" cy=\"2\" r=\"2\" gradientUnits=\"userSpaceOnUse\" " +
                                  "gradientTransform=\"matrix(0.965926,0.258819,-0.258819,0.965926,2.9,-5.9)\">" + stops + "</radialGradient>" },
            };
            string body = "";
            for (int i = 0; i < gradients.GetLength(0); ++i)
                body += gradients[i, 1] + "<path id=\"" + gradients[i, 0] + "\" fill=\"url(#" + gradients[i, 0] + ")\" d=\"" + kSquare + "\"/>";
            VectorXmlImporter importer = MakeImporter();
            IEnumerator import = ImportDrawing(importer, "gradientSkew.svg", body);
            while (import.MoveNext())
                yield return import.Current;

            string drawing = kFolder + "/gradientSkew.svg: ";
            Assert.AreEqual(1, CountLogged(drawing + "path \"slanted\": " + kGradientSkew), "the first skewed gradient is named");
            Assert.AreEqual(1, CountLogged(drawing + "the same in 2 more of its elements: " + kGradientSkew),
                            "the uneven scales across the gradient are counted, the turns and the scale along it not");
            for (int i = 0; i < gradients.GetLength(0); ++i)
                Assert.AreEqual(SplineFillType.Gradient, SplineOf(Named(importer, gradients[i, 0])).GetFillType(), gradients[i, 0] + ": drawn");
            Assert.AreEqual(0, CountLogged(kSkipped), "nothing skipped");
        }

        // Warnings whose first element is named with a detail of its own, met in two elements
        // with different details: the count at the end says what they share, not the first one's
        // detail.
        struct CountedCase
        {
            public string first, second, named, shared, detail;

            public CountedCase(string first, string second, string named, string shared, string detail)
            {
                this.first = first;
                this.second = second;
                this.named = named;
                this.shared = shared;
                this.detail = detail;
            }
        }

        const string kGradientStops = "<stop offset=\"0\" stop-color=\"#000\"/><stop offset=\"1\" stop-color=\"#fff\"/>";

        static readonly CountedCase[] countedCases =
        {
            new CountedCase("<path id=\"fillOne\" fill=\"url(#p1)\" d=\"" + kSquare + "\"/>", "<path fill=\"url(#p2)\" d=\"" + kSquare + "\"/>",
                            "path \"fillOne\"", "its fill names no gradient read before it and is drawn in the solid colour in force", ": url(#p1)"),
            new CountedCase("<path id=\"strokeOne\" stroke=\"url(#s1)\" d=\"" + kSquare + "\"/>", "<path stroke=\"url(#s2)\" d=\"" + kSquare + "\"/>",
                            "path \"strokeOne\"", "its stroke names no gradient read before it and is not drawn", ": url(#s1)"),
            new CountedCase("<linearGradient id=\"reflected\" spreadMethod=\"reflect\">" + kGradientStops + "</linearGradient>" +
                            "<path id=\"spreadOne\" fill=\"url(#reflected)\" d=\"" + kSquare + "\"/>",
                            "<linearGradient id=\"repeated\" spreadMethod=\"repeat\">" + kGradientStops + "</linearGradient>" +
                            "<path fill=\"url(#repeated)\" d=\"" + kSquare + "\"/>",
                            "path \"spreadOne\"", "its gradient is drawn padded, without its spread method", " reflect"),
            new CountedCase("<linearGradient id=\"early1\" xlink:href=\"#late1\"/><path id=\"unreadOne\" fill=\"url(#early1)\" d=\"" + kSquare + "\"/>",
                            "<linearGradient id=\"early2\" xlink:href=\"#late2\"/><path fill=\"url(#early2)\" d=\"" + kSquare + "\"/>",
                            "path \"unreadOne\"", "its gradient takes its stops from a gradient not read before it, and is drawn black", ": late1"),
            new CountedCase("<path id=\"transformOne\" transform=\"spin(10)\" d=\"" + kSquare + "\"/>",
                            "<path transform=\"twist(20)\" d=\"" + kSquare + "\"/>",
                            "path \"transformOne\"", "a transform the importer does not read is drawn in part", ": spin 10"),
            new CountedCase("<use id=\"useOne\" xlink:href=\"#none1\"/>", "<use xlink:href=\"#none2\"/>", "use \"useOne\"",
                            "the reference is not drawn: it names no definition (a path, or a basic shape, of the drawing's definitions)", " for #none1"),
            new CountedCase("<path id=\"oddOne\" d=\"M0,0 L10\"/>", "<path d=\"M0,0 L10,0 L5\"/>", "path \"oddOne\"",
                            "the element cannot be read and was skipped", ": an odd count"),
        };

        [EngineCheck]
        public IEnumerator TheCountsAtTheEndSayWhatTheElementsShare()
        {
            ListenToLog();
            string body = "";
            foreach (CountedCase c in countedCases)
                body += c.first + c.second;
            // A transform list drawn out of place is a warning of its own beside the unread one.
            body += "<path id=\"turnedFirst\" transform=\"rotate(30) translate(10,0)\" d=\"" + kSquare + "\"/>";
            VectorXmlImporter importer = MakeImporter();
            IEnumerator import = ImportDrawing(importer, "counted.svg", body);
            while (import.MoveNext())
                yield return import.Current;

            string drawing = kFolder + "/counted.svg: ";
            foreach (CountedCase c in countedCases)
            {
                Assert.AreEqual(1, CountLogged(drawing + c.named + ": " + c.shared + c.detail), c.named + " is named with its detail");
                Assert.AreEqual(1, CountLogged(drawing + "the same in 1 more of its elements: " + c.shared), c.named + ": the other is counted");
                Assert.AreEqual(0, CountLogged("more of its elements: " + c.shared + c.detail), c.named + ": without the first one's detail");
            }
            Assert.AreEqual(1, CountLogged(drawing + "path \"turnedFirst\": its transform list is drawn out of place"),
                            "the transform drawn out of place is named");
        }
    }
}
