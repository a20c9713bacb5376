// The mesh a shape builds: record and triangle counts, the index invariants over every fill and
// outline kind, fringes and sub-meshes, the refresh rules, sampling and optimisation, and the
// mesh a shape owns.
using System;
using System.Collections;
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class VectorShapeMeshChecks : EngineChecks
    {
        static Mesh MeshOf(VectorShape shape)
        {
            return shape.GetComponent<MeshFilter>().sharedMesh;
        }

        /// A circle of radius r from four natural points, counter-clockwise.
        public static ShapeSpline Circle(float r)
        {
            const float kCircleHandle = 0.5522848f;
            float h = kCircleHandle * r;
            var positions = new[] { new Vector3(0f, -r, 0f), new Vector3(r, 0f, 0f), new Vector3(0f, r, 0f), new Vector3(-r, 0f, 0f) };
            var handles = new[] { new Vector3(-h, 0f, 0f), new Vector3(h, 0f, 0f), new Vector3(0f, -h, 0f), new Vector3(0f, h, 0f),
                                  new Vector3(h, 0f, 0f), new Vector3(-h, 0f, 0f), new Vector3(0f, h, 0f), new Vector3(0f, -h, 0f) };
            return new ShapeSpline(positions, handles, new[] { true, true, true, true }, new[] { 1f, 1f, 1f, 1f });
        }

        static void ExpectIndicesBelow(Mesh mesh, string what)
        {
            int vertices = mesh.vertexCount;
            for (int sub = 0; sub < mesh.subMeshCount; ++sub)
            {
                int[] indices = mesh.GetTriangles(sub);
                Assert.AreEqual(0, indices.Length % 3, what + ": whole triangles in sub-mesh " + sub);
                foreach (int index in indices)
                {
                    if (index < 0 || index >= vertices)
                        Assert.Fail(what + ": index " + index + " of sub-mesh " + sub + " outside " + vertices + " vertices");
                }
            }
        }

        [EngineCheck]
        public IEnumerator TheDefaultShapeHasTheListedCounts()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeShape("Default");
            shape.antialiasingWidth = 0f;
            yield return null;
            Assert.AreEqual(64, shape.BuildFill(false, false).Length, "fill records");
            Assert.AreEqual(130, shape.GetOutlineVertices(false, false).Length, "outline records");
            Mesh mesh = MeshOf(shape);
            Assert.AreEqual(194, mesh.vertexCount);
            Assert.AreEqual(570, mesh.GetTriangles(0).Length, "fill 62 and outline 128 triangles");
            Assert.AreEqual(2, mesh.subMeshCount);

            shape.SetAntialiasingWidth(0.5f);
            shape.RefreshMesh();
            mesh = MeshOf(shape);
            Assert.AreEqual(64 + 260, mesh.vertexCount, "the outline gets both fringes, the fill none");
            Assert.AreEqual(3 * (62 + 384), mesh.GetTriangles(0).Length);
            Color[] colors = mesh.colors;
            Assert.AreEqual(0f, colors[64].a, "normal-side fringe transparent");
            Assert.AreEqual(1f, colors[64 + 65].a, "band edge opaque");
            Assert.AreEqual(0f, colors[64 + 3 * 65].a, "opposite fringe transparent");
            Assert.AreEqual(new Color(0.6f, 0.6f, 0.6f, 1f), colors[0], "solid grey fill");
            Assert.AreEqual(new Color(0f, 0f, 0f, 1f), colors[64 + 65], "black outline");
            Assert.IsTrue(Math.Abs(shape.GetTriangleCount() - mesh.triangles.Length / 3f) < 1e-6f);
        }

        [EngineCheck]
        public IEnumerator WithoutAnOutlineTheFillGetsItsFringeRing()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeShape("Bare fill");
            shape.outlineType = VectorShape.kOutlineNone;
            yield return null;
            Mesh mesh = MeshOf(shape);
            Assert.AreEqual(128, mesh.vertexCount);
            Vector3[] vertices = mesh.vertices;
            Color[] colors = mesh.colors;
            for (int i = 0; i < 64; ++i)
            {
                Near(0.5f, (vertices[64 + i] - vertices[i]).magnitude, 1e-4f, "fringe " + i + " 0.5 beyond the boundary");
                Assert.AreEqual(0f, colors[64 + i].a, "fringe " + i + " transparent");
                Assert.AreEqual(0.6f, colors[64 + i].r, "fringe " + i + " keeps the colour");
            }
            Assert.AreEqual(3 * (62 + 128), mesh.GetTriangles(0).Length, "interior and ring");
        }

        [EngineCheck]
        public IEnumerator FlippedShapesAlwaysFringeTheFillAndReverseTheList()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeShape("Flipped");
            yield return null;
            shape.flipTriangles = true;
            shape.RefreshMesh();
            Mesh mesh = MeshOf(shape);
            Assert.AreEqual(128 + 260, mesh.vertexCount, "fill and outline fringes");
            int[] flipped = mesh.GetTriangles(0);
            Assert.AreEqual(3 * (190 + 384), flipped.Length);
            shape.flipTriangles = false;
            shape.outlineOffset = 2f;
            shape.RefreshMesh();
            int[] plain = MeshOf(shape).GetTriangles(0);
            Assert.AreEqual(flipped.Length, plain.Length, "an outline offset beyond its width fringes the fill too");
            for (int i = 0; i < plain.Length; ++i)
            {
                if (plain[i] != flipped[plain.Length - 1 - i])
                    Assert.Fail("entry " + i + " is not the mirror of the flipped list");
            }
        }

        [EngineCheck]
        public IEnumerator EveryIndexOfEveryKindLiesBelowTheVertexCount()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeShape("Kinds");
            shape.spline = Circle(4f);
            yield return null;
            int builds = 0;
            foreach (int fill in new[] { 0, 1, 2, 3 })
            foreach (int outline in new[] { 0, 1, 2 })
            foreach (float aa in new[] { 0f, 0.5f })
            foreach (bool fringeMode in new[] { false, true })
            foreach (bool flip in new[] { false, true })
            {
                string what = "fill " + fill + " outline " + outline + " aa " + aa + (fringeMode ? " fringe mode" : "") + (flip ? " flipped" : "");
                shape.spline = Circle(4f);
                shape.fillType = fill;
                shape.outlineType = outline;
                shape.antialiasingWidth = aa;
                shape.fringeMaterialMode = fringeMode;
                shape.flipTriangles = flip;
                shape.RefreshMesh();
                Mesh mesh = MeshOf(shape);
                ExpectIndicesBelow(mesh, what);
                Assert.AreEqual(2, mesh.subMeshCount, what);
                if (fringeMode && aa > 0f)
                    ExpectFringesApart(mesh, fill != VectorShape.kFillLandscape && outline != VectorShape.kOutlineOpen, what);
                if (fringeMode)
                {
                    int length = mesh.GetTriangles(0).Length;
                    shape.fringeMaterialMode = false;
                    shape.RefreshMesh();
                    Assert.AreEqual(MeshOf(shape).GetTriangles(0).Length, length, what + ": the body list keeps its full length");
                }
                ++builds;
            }
            Assert.AreEqual(96, builds);
        }

        static bool IsZeroTriple(int[] indices, int k)
        {
            return indices[k] == 0 && indices[k + 1] == 0 && indices[k + 2] == 0;
        }

        // In fringe-material mode every real triangle of the fringe sub-mesh has a transparent
        // vertex and, but for a landscape's own fringe strip and the end caps of an open outline,
        // no body triangle has one.
        static void ExpectFringesApart(Mesh mesh, bool checkBody, string what)
        {
            Color[] colors = mesh.colors;
            int[] body = mesh.GetTriangles(0);
            for (int k = 0; checkBody && k < body.Length; k += 3)
            {
                if (IsZeroTriple(body, k))
                    continue;
                for (int corner = 0; corner < 3; ++corner)
                {
                    if (colors[body[k + corner]].a == 0f)
                        Assert.Fail(what + ": body triangle " + k / 3 + " with the transparent vertex " + body[k + corner]);
                }
            }
            int[] fringe = mesh.GetTriangles(1);
            for (int k = 0; k < fringe.Length; k += 3)
            {
                if (IsZeroTriple(fringe, k))
                    continue;
                if (colors[fringe[k]].a != 0f && colors[fringe[k + 1]].a != 0f && colors[fringe[k + 2]].a != 0f)
                    Assert.Fail(what + ": fringe triangle " + k / 3 + " without a transparent vertex");
            }
        }

        [EngineCheck]
        public IEnumerator TwoMaterialsSplitTheFillFromTheOutline()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeShape("Two materials");
            shape.antialiasingWidth = 0f;
            yield return null;
            var materials = new[] { Resources.Load("VectorShapes/ShapeBody") as Material, Resources.Load("VectorShapes/ShapeFringe") as Material };
            Assert.IsTrue(materials[0] != null && materials[1] != null, "the shape materials are resources");
            shape.GetRenderer().sharedMaterials = materials;
            shape.texture1Mode = VectorShape.kTextureOnFill;
            shape.texture2Mode = VectorShape.kTextureOnOutline;
            shape.RefreshMesh();
            Mesh mesh = MeshOf(shape);
            Assert.AreEqual(3 * 62, mesh.GetTriangles(0).Length, "the fill with material 0");
            Assert.AreEqual(3 * 128, mesh.GetTriangles(1).Length, "the outline with material 1");
            ExpectIndicesBelow(mesh, "two materials");
            foreach (int index in mesh.GetTriangles(1))
                Assert.IsTrue(index >= 64, "outline triangles use outline vertices");
        }

        [EngineCheck]
        public IEnumerator ASelfIntersectingShapeBuildsValidIndices()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeShape("Bow tie");
            var positions = new[] { new Vector3(0f, 0f, 0f), new Vector3(4f, 4f, 0f), new Vector3(4f, 0f, 0f), new Vector3(0f, 4f, 0f) };
            shape.spline = new ShapeSpline(positions, new Vector3[8], new bool[4], new[] { 1f, 1f, 1f, 1f });
            yield return null;
            ExpectIndicesBelow(MeshOf(shape), "bow tie");
            shape.outlineType = VectorShape.kOutlineNone;
            shape.RefreshMesh();
            ExpectIndicesBelow(MeshOf(shape), "bow tie with a fill fringe");
            shape.Rebuild(true, true, true);
            ExpectIndicesBelow(MeshOf(shape), "bow tie rebuilt");
        }

        [EngineCheck]
        public IEnumerator ACollapsedScaleKeepsTheOldMesh()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeShape("Collapsed");
            yield return null;
            Mesh mesh = MeshOf(shape);
            Vector3[] before = mesh.vertices;
            shape.transform.localScale = new Vector3(0f, 1f, 1f);
            shape.outlineType = VectorShape.kOutlineNone;
            shape.RefreshMesh();
            shape.RefreshMeshWith(true, true, true);
            shape.Rebuild(true, true, true);
            Assert.IsTrue(MeshOf(shape) == mesh, "the same mesh");
            Vector3[] after = mesh.vertices;
            Assert.AreEqual(before.Length, after.Length, "the same vertices");
            for (int i = 0; i < before.Length; ++i)
                Assert.AreEqual(before[i], after[i], "vertex " + i);
        }

        [EngineCheck]
        public IEnumerator CoincidentPointsMoveApartOnlyDuringTheBuild()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeShape("Coincident");
            var positions = new[] { new Vector3(-2f, -2f, 0f), new Vector3(2f, -2f, 0f), new Vector3(2f, 2f, 0f), new Vector3(2f, 2f, 0f), new Vector3(-2f, 2f, 0f) };
            shape.spline = new ShapeSpline(positions, new Vector3[10], new bool[5], new[] { 1f, 1f, 1f, 1f, 1f });
            yield return null;
            for (int i = 0; i < positions.Length; ++i)
                Assert.AreEqual(positions[i], shape.GetPointPosition(i), "point " + i + " back where it was");
            Assert.AreEqual("2,3", string.Join(",", shape.movedPointIndices.ConvertAll(k => k.ToString()).ToArray()),
                            "the pair moved for the build");
            ExpectIndicesBelow(MeshOf(shape), "coincident points");
        }

        [EngineCheck]
        public IEnumerator QuickRebuildsCapTheSamplesAndFullOnesDoNot()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeShape("Dense");
            shape.spline = Circle(4f);
            shape.vertexCount = 200;
            yield return null;
            Assert.AreEqual(200 + 201 * 4, MeshOf(shape).vertexCount, "started with 200 samples");
            shape.Rebuild(false, true, true);
            Assert.IsTrue(shape.vertexCountCapped, "a quick rebuild caps");
            Mesh mesh = MeshOf(shape);
            Assert.AreEqual(128 + 129 * 4, mesh.vertexCount, "drawn with 128 samples");
            Vector3[] quick = mesh.vertices;
            shape.Rebuild(false, true, true);
            Assert.IsFalse(shape.vertexCountCapped, "the second quick rebuild clears the cap");
            Assert.AreEqual(quick.Length, MeshOf(shape).vertexCount, "and leaves the mesh as it was");
            shape.Rebuild(true, true, true);
            Assert.IsFalse(shape.vertexCountCapped);
            Assert.AreEqual(200 + 201 * 4, MeshOf(shape).vertexCount, "a full rebuild draws all 200");
        }

        [EngineCheck]
        public void SamplingAClosedRingEndsOnItsFirstSample()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeSquareShape("Sampled", 2f);
            SplineVertex[] closed = shape.SampleSpline(4, 0f, 1f);
            Assert.AreEqual(5, closed.Length);
            Assert.AreEqual(0f, closed[4].t, "the closing sample is the first again");
            Near(closed[0].position, closed[4].position, 1e-6f, "at the first point");
            shape.outlineType = VectorShape.kOutlineOpen;
            shape.fillType = VectorShape.kFillNone;
            SplineVertex[] open = shape.SampleSpline(4, 0f, 1f);
            Assert.AreEqual(1f, open[4].t);
            Near(shape.spline.points[3].position, open[4].position, 1e-5f, "an open ring ends on its last point");
            Assert.AreEqual(new Color(1f, 1f, 1f, 1f), open[2].color);
        }

        [EngineCheck]
        public IEnumerator OptimisationDropsStraightSamplesAwayFromThePoints()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeSquareShape("Straight", 5f);
            shape.optimizeVertices = true;
            shape.outlineType = VectorShape.kOutlineNone;
            shape.antialiasingWidth = 0f;
            yield return null;
            SplineVertex[] fill = shape.BuildFill(false, false);
            Assert.IsTrue(fill.Length < 64, "straight stretches lose their samples");
            Assert.AreEqual(fill.Length, shape.optimizedVertexCount);
            Near(shape.GetPointPosition(0), fill[0].position, 1e-5f, "the first sample kept");
            Near(shape.GetPosition(63f / 64f), fill[fill.Length - 1].position, 1e-5f, "the last sample kept");
            for (int i = 0; i < fill.Length; ++i)
            {
                Vector3 p = fill[i].position;
                Vector3 nearest = shape.GetPointPosition(shape.GetNearestPointIndex(p));
                Assert.IsTrue((p - nearest).sqrMagnitude < 0.1f, "sample " + i + " kept near a control point");
            }
            ExpectIndicesBelow(MeshOf(shape), "optimised");
        }

        [EngineCheck]
        public void FillColoursAndTextureFramesFollowTheirSettings()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeSquareShape("Mapped", 1f);
            shape.fillType = VectorShape.kFillGradient;
            shape.fillColor1 = new Color(1f, 0f, 0f, 1f);
            shape.fillColor2 = new Color(0f, 0f, 1f, 1f);
            Assert.AreEqual(shape.fillColor1, shape.GetFillColor(new Vector3(0f, 15f, 0f)), "fillColor1 at y = 15");
            Assert.AreEqual(shape.fillColor2, shape.GetFillColor(new Vector3(0f, -5f, 0f)), "fillColor2 at y = -5");
            Color middle = shape.GetFillColor(new Vector3(3f, 5f, 0f));
            Near(0.5f, middle.r, 1e-5f, "the even mix at y = 5");
            shape.gradientAngle = 90f;
            Near(1f, shape.GetFillColor(new Vector3(5f, 5f, 0f)).r, 1e-4f, "turned counter-clockwise, fillColor1 to the right");
            Near(1f, shape.GetFillColor(new Vector3(-15f, 5f, 0f)).b, 1e-4f, "and fillColor2 to the left");
            Near(new Vector3(0.5f, 0.5f, 0f), (Vector3)shape.GetTexture1Coordinates(new Vector3(-5f, -5f, 0f)), 1e-6f, "texture 1 centre");
            Near(new Vector3(1.5f, 0.5f, 0f), (Vector3)shape.GetTexture1Coordinates(new Vector3(5f, -5f, 0f)), 1e-5f, "one repeat per 10 units");
            Near(new Vector3(0.5f, 0.5f, 0f), (Vector3)shape.GetTexture2Coordinates(new Vector3(5f, 5f, 0f)), 1e-6f, "texture 2 centre");

            shape.texture1Mode = VectorShape.kTextureOnOutline;
            shape.spline.BuildNormalCache(shape.GetVertexCount() + 1);
            SplineVertex[] single = shape.BuildFill(false, false);
            Assert.AreEqual(Vector2.zero, single[5].uv, "texture 1 on the outline leaves the fill's uv at zero");
            SplineVertex[] two = shape.BuildFill(false, true);
            Assert.AreEqual(shape.GetTexture1Coordinates(two[5].position), two[5].uv, "with two materials the fill always maps texture 1");
        }

        // A frame's coordinates as the mapping defines them: the offset position turned by minus
        // the angle over 57.295776 degrees per radian, times the scale, plus the centre.
        static Vector2 Turned(Vector3 p, Vector2 offset, float degrees)
        {
            float a = -degrees / 57.295776f;
            float x = p.x - offset.x, y = p.y - offset.y;
            float cos = Mathf.Cos(-a), sin = Mathf.Sin(-a);
            return new Vector2(x * cos - y * sin, y * cos + x * sin);
        }

        // Exact equality: the engine's vector and colour comparisons allow a small difference.
        static bool Same(Vector2 a, Vector2 b)
        {
            return a.x == b.x && a.y == b.y;
        }

        static Vector2 FrameExpected(Vector3 p, Vector2 offset, float degrees, float scale)
        {
            return Turned(p, offset, degrees) * scale + new Vector2(0.5f, 0.5f);
        }

        // The frames' angles turn by their own degrees per radian, the float below Rad2Deg: at these
        // angles the two give coordinates and gradient weights a float apart.
        [EngineCheck]
        public IEnumerator FrameAnglesTurnTheMappingToTheBit()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeShape("Turned frames");
            shape.spline = Circle(6f);
            shape.outlineType = VectorShape.kOutlineNone;
            shape.antialiasingWidth = 0f;
            shape.fillType = VectorShape.kFillGradient;
            shape.fillColor1 = new Color(1f, 0f, 0f, 1f);
            shape.fillColor2 = new Color(0f, 0f, 1f, 1f);
            shape.texture1Mode = VectorShape.kTextureOnFill;
            shape.texture2Mode = VectorShape.kTextureOnFill;
            float[] angles = { 3.2f, 5f, 6f, 6.6f, 7.8f, 8.2f };
            int mismatches = 0;
            string first = null;
            foreach (float angle in angles)
            {
                shape.gradientAngle = angle;
                shape.texture1Angle = angle;
                shape.texture2Angle = angle;
                shape.RefreshMesh();
                yield return null;
                Mesh mesh = MeshOf(shape);
                Vector3[] vertices = mesh.vertices;
                Vector2[] uv = mesh.uv, uv2 = mesh.uv2;
                SplineVertex[] fill = shape.BuildFill(false, false);
                Assert.AreEqual(fill.Length, vertices.Length, "the fill alone");
                for (int i = 0; i < vertices.Length; ++i)
                {
                    Vector2 expected1 = FrameExpected(vertices[i], shape.texture1Offset, angle, shape.texture1Scale);
                    Vector2 expected2 = FrameExpected(vertices[i], shape.texture2Offset, angle, shape.texture2Scale);
                    Vector2 turned = Turned(fill[i].position, shape.gradientOffset, angle);
                    float w = Mathf.Clamp(turned.y * shape.gradientScale * 0.5f + 0.5f, 0f, 1f);
                    Color colour = shape.fillColor1 * w + shape.fillColor2 * (1f - w);
                    if (!Same(uv[i], expected1) || !Same(uv2[i], expected2) || fill[i].color.r != colour.r || fill[i].color.b != colour.b)
                    {
                        ++mismatches;
                        if (first == null)
                            first = "angle " + angle + ", vertex " + i + ": uv " + Show(uv[i]) + " for " + Show(expected1) + ", uv2 " +
                                    Show(uv2[i]) + " for " + Show(expected2) + ", red " + fill[i].color.r.ToString("R") + " for " +
                                    colour.r.ToString("R");
                    }
                }
            }
            Assert.AreEqual(0, mismatches, first);
        }

        [EngineCheck]
        public IEnumerator ALandscapeFillsDownBelowItsLowestPoint()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeShape("Landscape");
            var positions = new[] { new Vector3(-4f, 1f, 0.5f), new Vector3(0f, 2f, 0.5f), new Vector3(4f, 0f, 0.5f) };
            shape.spline = new ShapeSpline(positions, new Vector3[6], new bool[3], new[] { 1f, 1f, 1f });
            shape.fillType = VectorShape.kFillLandscape;
            shape.landscapeDepth = 0f;
            shape.antialiasingWidth = 0f;
            yield return null;
            SplineVertex[] fill = shape.BuildFill(false, false);
            int n = fill.Length / 2;
            Assert.AreEqual(shape.GetVertexCount() + 1, n, "from the first point to the last");
            float bottom = shape.GetBounds().y - 1f;
            for (int i = 0; i < n; ++i)
            {
                Assert.AreEqual(bottom, fill[i].position.y, "bottom row at the depth clamped to 1");
                Assert.AreEqual(0f, fill[i].position.z);
            }
            Near(new Vector3(4f, 0f, 0f), fill[2 * n - 1].position, 1e-5f, "the curve ends at the last point");
            SplineVertex[] outline = shape.GetOutlineVertices(false, false);
            int e = outline.Length / 2;
            for (int i = 0; i < e; ++i)
                Near(new Vector3(0f, 1f, 0f), outline[i].position - outline[e + i].position, 1e-5f, "outline " + i + " straight up");
            Assert.AreEqual(3 * ((n - 1) * 2 + 2 * (n - 1)), MeshOf(shape).GetTriangles(0).Length, "strips of fill and outline");
        }

        [EngineCheck]
        public IEnumerator TheShadeBandReachesInFromEdgesFacingTheLight()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeSquareShape("Shaded", 20f);
            shape.shadeType = VectorShape.kShadeEven;
            shape.shadeSoftness = 0f;
            shape.antialiasingWidth = 0f;
            yield return null;
            shape.Rebuild(true, true, true);
            Assert.IsTrue(shape.IsClockwise(), "a full rebuild turns the square clockwise");
            SplineVertex[] shade = shape.BuildShade(false);
            int n = shade.Length / 2;
            int bottomMiddle = -1;
            int sideMiddle = -1;
            for (int i = 0; i < n; ++i)
            {
                Vector3 p = shade[i].position;
                if (Math.Abs(p.y + 20f) < 1e-3f && Math.Abs(p.x) < 1.5f)
                    bottomMiddle = i;
                if (Math.Abs(p.x - 20f) < 1e-3f && Math.Abs(p.y) < 1.5f)
                    sideMiddle = i;
            }
            Assert.IsTrue(bottomMiddle >= 0 && sideMiddle >= 0, "samples on the bottom and the side");
            Near(new Vector3(0f, 5f, 0f), shade[n + bottomMiddle].position - shade[bottomMiddle].position, 1e-3f,
                 "the bottom's band reaches 5 units in");
            Assert.AreEqual(new Color(0.75f, 0.75f, 0.75f, 1f), shade[bottomMiddle].color, "shadeColor1, opaque");
            Near(shade[sideMiddle].position, shade[n + sideMiddle].position, 1e-6f, "a side-on edge gets no band");
            Assert.AreEqual(0f, shade[n + sideMiddle].color.a);
            shape.shadeOffset = 1f;
            foreach (SplineVertex record in shape.BuildShade(true))
                Assert.AreEqual(0f, record.color.a, "an offset of 1 removes the band");
            ExpectIndicesBelow(MeshOf(shape), "shaded");
        }

        [EngineCheck]
        public IEnumerator AnOpenOutlineOnAFillLeavesOutTheClosingSegment()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeSquareShape("Open outline", 2f);
            shape.outlineType = VectorShape.kOutlineOpen;
            yield return null;
            SplineVertex[] outline = shape.GetOutlineVertices(false, false);
            Assert.AreEqual(2 * 49, outline.Length, "49 samples from t = 0 to 0.75");
            Near(0.75f, outline[48].t, 1e-6f, "the last sample");
            Mesh mesh = MeshOf(shape);
            Assert.AreEqual(64 + 4 * 49, mesh.vertexCount);
            Assert.AreEqual(3 * (62 + 48 * 6 + 4), mesh.GetTriangles(0).Length, "band, fringes and the two end caps");
            ExpectIndicesBelow(mesh, "open outline");
        }

        [EngineCheck]
        public IEnumerator MiteredCornersStayWithinTheLimit()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeShape("Spike");
            var positions = new[] { new Vector3(-1f, 0f, 0f), new Vector3(10f, 0.2f, 0f), new Vector3(-1f, 0.4f, 0f) };
            shape.spline = new ShapeSpline(positions, new Vector3[6], new bool[3], new[] { 1f, 1f, 1f });
            shape.outlineCornerMode = VectorShape.kCornerMitered;
            shape.antialiasingWidth = 0f;
            yield return null;
            SplineVertex[] outline = shape.GetOutlineVertices(false, false);
            int e = outline.Length / 2;
            for (int i = 0; i < e; ++i)
            {
                float across = (outline[i].position - outline[e + i].position).magnitude;
                if (float.IsNaN(across) || across > 3f + 1e-4f)
                    Assert.Fail("sample " + i + ": band " + across + " wider than the miter limit");
            }
            ExpectIndicesBelow(MeshOf(shape), "spike");
        }

        [EngineCheck]
        public IEnumerator AShapeWritesAndDestroysOnlyTheMeshItMade()
        {
            MakeMainCamera(10f);
            VectorShape original = MakeShape("Original");
            yield return null;
            Mesh mesh = MeshOf(original);
            int vertices = mesh.vertexCount;
            GameObject copy = (GameObject)OrvelEngine.Object.Instantiate(original.gameObject);
            VectorShape clone = copy.GetComponent<VectorShape>();
            yield return null;
            Assert.IsTrue(MeshOf(clone) == mesh, "a clone starts with the serialized mesh");
            clone.outlineType = VectorShape.kOutlineNone;
            clone.RefreshMesh();
            Assert.IsTrue(MeshOf(clone) != mesh, "its first refresh makes a mesh of its own");
            Assert.AreEqual(vertices, mesh.vertexCount, "the original's mesh is untouched");
            Mesh cloneMesh = MeshOf(clone);
            OrvelEngine.Object.Destroy(copy);
            yield return null;
            Assert.IsTrue(cloneMesh == null, "the clone's own mesh goes with it");
            Assert.IsTrue(MeshOf(original) != null && MeshOf(original) == mesh, "the original keeps its mesh");

            GameObject second = (GameObject)OrvelEngine.Object.Instantiate(original.gameObject);
            yield return null;
            OrvelEngine.Object.Destroy(second);
            yield return null;
            Assert.IsTrue(mesh != null, "a clone that never refreshed leaves the shared mesh alone");
        }
        [EngineCheck]
        public IEnumerator OutlineTexturesRunAlongTheBandAndColoursFollowTheMode()
        {
            MakeMainCamera(10f);
            VectorShape shape = MakeSquareShape("Textured outline", 2f);
            shape.texture1Mode = VectorShape.kTextureOnOutline;
            shape.outlineColorMode = 1;
            shape.outlineColor2 = new Color(1f, 1f, 0f, 1f);
            yield return null;
            SplineVertex[] outline = shape.GetOutlineVertices(true, false);
            int e = outline.Length / 4;
            float[] across = { 1f, 0.75f, 0.25f, 0f };
            for (int row = 0; row < 4; ++row)
                Near(across[row], outline[row * e + 3].uv.y, 1e-6f, "v of row " + row + " with a fringe of half the width");
            Near(0f, outline[0].uv.x, 0f, "u starts at 0");
            Near(16f / outline[e - 1].uv.x, shape.outlineTextureLength, 1e-3f, "u is the distance over the texture length");
            Assert.AreEqual(new Color(1f, 1f, 0f, 0f), outline[0].color, "normal-side fringe: outlineColor2, transparent");
            Assert.AreEqual(new Color(1f, 1f, 0f, 1f), outline[e].color, "normal-side edge: outlineColor2");
            Assert.AreEqual(new Color(0f, 0f, 0f, 1f), outline[2 * e].color, "other edge: outlineColor1");
            Assert.AreEqual(0f, outline[3 * e].color.a, "other fringe transparent");
            Assert.AreEqual(Vector2.zero, outline[e].uv2, "texture 2 is not on the outline");
        }
    }
}
