// The quads of stretched, nine-sliced, repeated and partial images, vertex by vertex.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class ImageGeometryTests
    {
        const double Tolerance = 1e-3;
        static readonly Color32 White = new Color32(255, 255, 255, 255);
        static readonly Vector2 Sheet = new Vector2(256f, 128f);

        sealed class Quads
        {
            public readonly UIArrayList<Vector3> vertices = new UIArrayList<Vector3>();
            public readonly UIArrayList<Vector2> texCoords = new UIArrayList<Vector2>();
            public readonly UIArrayList<Color32> colors = new UIArrayList<Color32>();
            public int quadCount { get { return vertices.count / 4; } }
        }

        /// Positions as x, y pairs, from the given vertex on.
        static void ArePositions(Quads quads, int first, params float[] xy)
        {
            for (int i = 0; i < xy.Length / 2; ++i)
            {
                Vector3 v = quads.vertices[first + i];
                Assert.AreNear(xy[2 * i], v.x, Tolerance, "x of vertex " + (first + i));
                Assert.AreNear(xy[2 * i + 1], v.y, Tolerance, "y of vertex " + (first + i));
                Assert.AreEqual(0f, v.z);
            }
        }

        static void AreTexCoords(Quads quads, int first, params float[] uv)
        {
            for (int i = 0; i < uv.Length / 2; ++i)
            {
                Vector2 t = quads.texCoords[first + i];
                Assert.AreNear(uv[2 * i], t.x, Tolerance, "u of vertex " + (first + i));
                Assert.AreNear(uv[2 * i + 1], t.y, Tolerance, "v of vertex " + (first + i));
            }
        }

        /// A 32 × 32 pixel entry at the sheet's top-left with an 8 pixel border all round.
        static readonly Rect PanelFrame = UIMathUtility.PixelRectToUV(new Rect(0f, 0f, 32f, 32f), 256, 128);
        static readonly Rect PanelCentre = UIMathUtility.PixelRectToUV(new Rect(8f, 8f, 16f, 16f), 256, 128);

        static Quads NineSliced(Vector2 scale, bool bordersRight, bool drawCentre, Vector2 textureSize)
        {
            Quads quads = new Quads();
            UIImageGeometry.FillNineSliced(PanelFrame, PanelCentre, textureSize, 1f, scale, bordersRight, false,
                                           drawCentre, White, quads.vertices, quads.texCoords, quads.colors);
            return quads;
        }

        [Test]
        public void StretchedIsOneQuadOverTheFrame()
        {
            Quads quads = new Quads();
            UIImageGeometry.FillStretched(new Rect(0.25f, 0.5f, 0.25f, 0.5f), White, quads.vertices, quads.texCoords,
                                          quads.colors);
            ArePositions(quads, 0, 1f, 0f, 1f, -1f, 0f, -1f, 0f, 0f);
            AreTexCoords(quads, 0, 0.5f, 1f, 0.5f, 0.5f, 0.25f, 0.5f, 0.25f, 1f);
            Assert.IsTrue(quads.colors[3].Equals(White));
        }

        [Test]
        public void NineSlicedCellsKeepTheirBordersAtPixelSize()
        {
            Assert.AreEqual(9, NineSliced(new Vector2(100f, 64f), false, true, Sheet).quadCount);
            Assert.AreEqual(8, NineSliced(new Vector2(100f, 64f), false, false, Sheet).quadCount);

            Quads borderless = new Quads();
            UIImageGeometry.FillNineSliced(PanelFrame, PanelFrame, Sheet, 1f, new Vector2(100f, 64f), false, false,
                                           true, White, borderless.vertices, borderless.texCoords, borderless.colors);
            Assert.AreEqual(1, borderless.quadCount);

            // 8 pixels of 100 across, 8 of 64 down; the top-left cell first, then down the column.
            Quads quads = NineSliced(new Vector2(100f, 64f), false, true, Sheet);
            ArePositions(quads, 0, 0.08f, 0f, 0.08f, -0.125f, 0f, -0.125f, 0f, 0f);
            AreTexCoords(quads, 0, 8f / 256f, 1f, 8f / 256f, 1f - 8f / 128f, 0f, 1f - 8f / 128f, 0f, 1f);
            ArePositions(quads, 8, 0.08f, -0.875f, 0.08f, -1f, 0f, -1f, 0f, -0.875f);
            ArePositions(quads, 32, 1f, -0.875f, 1f, -1f, 0.92f, -1f, 0.92f, -0.875f);
        }

        [Test]
        public void ANineSlicedImageNarrowerThanItsBordersGrowsAwayFromThePivot()
        {
            // Borders of 8 + 8 pixels on a 10 pixel wide widget: 0.8 + 0.8 units.
            Quads leftPivot = NineSliced(new Vector2(10f, 64f), false, true, Sheet);
            ArePositions(leftPivot, 24, 1.6f, 0f, 1.6f, -0.125f, 0.8f, -0.125f, 0.8f, 0f);
            Quads rightPivot = NineSliced(new Vector2(10f, 64f), true, true, Sheet);
            ArePositions(rightPivot, 0, 0.2f, 0f, 0.2f, -0.125f, -0.6f, -0.125f, -0.6f, 0f);
            ArePositions(rightPivot, 24, 1f, 0f, 1f, -0.125f, 1f - 0.8f, -0.125f, 0.2f, 0f);
        }

        [Test]
        public void ANineSlicedImageWithoutTextureHasNineQuadsAtTheOrigin()
        {
            Quads quads = NineSliced(new Vector2(100f, 64f), false, true, Vector2.zero);
            Assert.AreEqual(9, quads.quadCount);
            for (int i = 0; i < quads.texCoords.count; ++i)
                Assert.IsTrue(quads.texCoords[i].Equals(Vector2.zero));
        }

        static Quads Repeated(Rect tilePixels, Vector2 scale, out UIImageGeometry.TilingOutcome outcome)
        {
            Quads quads = new Quads();
            outcome = UIImageGeometry.FillRepeated(tilePixels, Sheet, 1f, scale, White, quads.vertices, quads.texCoords,
                                                   quads.colors);
            return quads;
        }

        [Test]
        public void RepeatedTilesCutTheLastColumnInProportion()
        {
            UIImageGeometry.TilingOutcome outcome;
            Quads quads = Repeated(new Rect(64f, 32f, 20f, 10f), new Vector2(50f, 10f), out outcome);
            Assert.AreEqual(UIImageGeometry.TilingOutcome.Tiled, outcome);
            Assert.AreEqual(3, quads.quadCount);
            ArePositions(quads, 8, 1f, 0f, 1f, -1f, 0.8f, -1f, 0.8f, 0f);
            float uMin = 64f / 256f, halfTile = 10f / 256f;
            float vTop = 1f - 32f / 128f, vBottom = 1f - 42f / 128f;
            AreTexCoords(quads, 8, uMin + halfTile, vTop, uMin + halfTile, vBottom, uMin, vBottom, uMin, vTop);
            AreTexCoords(quads, 0, uMin + 2f * halfTile, vTop);
        }

        [Test]
        public void DegenerateTilesWarnAndStayUnderTheCap()
        {
            var cases = new[]
            {
                new { tile = new Rect(0f, 0f, 0f, 0f), scale = new Vector2(100f, 100f),
                      outcome = UIImageGeometry.TilingOutcome.TileTooSmall },
                new { tile = new Rect(0f, 0f, 1e-4f, 100f), scale = new Vector2(100f, 1f),
                      outcome = UIImageGeometry.TilingOutcome.TooManyTiles },
                new { tile = new Rect(0f, 0f, 100f, 1e-4f), scale = new Vector2(1f, 100f),
                      outcome = UIImageGeometry.TilingOutcome.TooManyTiles },
                new { tile = new Rect(0f, 0f, 1f, 1f), scale = new Vector2(0f, 100f),
                      outcome = UIImageGeometry.TilingOutcome.NothingToDraw },
            };
            foreach (var c in cases)
            {
                UIImageGeometry.TilingOutcome outcome;
                Quads quads = Repeated(c.tile, c.scale, out outcome);
                Assert.AreEqual(c.outcome, outcome, c.tile + " at " + c.scale);
                Assert.IsTrue(quads.quadCount <= UIImageGeometry.MaxRepeatedTiles, quads.quadCount + " quads");
                Assert.IsTrue(outcome == UIImageGeometry.TilingOutcome.NothingToDraw ? quads.quadCount == 0
                                                                                     : quads.quadCount > 0);
                for (int i = 0; i < quads.vertices.count; ++i)
                {
                    Vector3 v = quads.vertices[i];
                    Assert.IsTrue(v.x >= 0f && v.x <= 1f && v.y <= 0f && v.y >= -1f, "vertex " + v + " outside");
                }
            }
        }

        static Quads Partial(UIPartialMode mode, float amount, bool reverse)
        {
            Quads quads = new Quads();
            UIImageGeometry.FillPartial(new Rect(0f, 0f, 1f, 1f), mode, amount, reverse, White, quads.vertices,
                                        quads.texCoords, quads.colors);
            return quads;
        }

        [Test]
        public void PartialImagesDrawTheirShare()
        {
            var cases = new[]
            {
                new { mode = UIPartialMode.HorizontalBar, amount = 0.25f, reverse = false,
                      xy = new[] { 0.25f, 0f, 0.25f, -1f, 0f, -1f, 0f, 0f } },
                new { mode = UIPartialMode.HorizontalBar, amount = 0.25f, reverse = true,
                      xy = new[] { 1f, 0f, 1f, -1f, 0.75f, -1f, 0.75f, 0f } },
                new { mode = UIPartialMode.VerticalBar, amount = 0f, reverse = false,
                      xy = new[] { 1f, -1f, 1f, -1f, 0f, -1f, 0f, -1f } },
                new { mode = UIPartialMode.VerticalBar, amount = 0f, reverse = true,
                      xy = new[] { 1f, 0f, 1f, 0f, 0f, 0f, 0f, 0f } },
                new { mode = UIPartialMode.Sweep90, amount = 0.0005f, reverse = false, xy = new float[0] },
                new { mode = UIPartialMode.Sweep90, amount = 1f, reverse = false,
                      xy = new[] { 1f, 0f, 1f, -1f, 0f, -1f, 0f, 0f } },
                new { mode = UIPartialMode.Sweep90, amount = 0.2f, reverse = false,
                      xy = new[] { 1f, -0.675f, 1f, -1f, 0f, -1f, 1f, -0.675f } },
                new { mode = UIPartialMode.Sweep90, amount = 0.2f, reverse = true,
                      xy = new[] { 0.325f, 0f, 0.325f, 0f, 0f, -1f, 0f, 0f } },
                new { mode = UIPartialMode.Sweep180, amount = 1f, reverse = false,
                      xy = new[] { 0f, -1f, 0f, -0.5f, 1f, -0.5f, 1f, -1f, 1f, 0f, 1f, -0.5f, 0f, -0.5f, 0f, 0f } },
                new { mode = UIPartialMode.Sweep360, amount = 0.3f, reverse = false,
                      xy = new[] { 0.5f, 0f, 0.5f, -0.5f, 0f, -0.5f, 0f, 0f,
                                   0f, -0.662f, 0f, -0.5f, 0.5f, -0.5f, 0f, -0.662f } },
            };
            foreach (var c in cases)
            {
                Quads quads = Partial(c.mode, c.amount, c.reverse);
                string label = c.mode + " " + c.amount + (c.reverse ? " reversed" : "");
                Assert.AreEqual(c.xy.Length / 2, quads.vertices.count, label);
                ArePositions(quads, 0, c.xy);
            }
            Assert.AreEqual(1, Partial(UIPartialMode.Sweep180, 0.5f, false).quadCount);
            Assert.AreEqual(4, Partial(UIPartialMode.Sweep360, 1f, false).quadCount);
            Assert.AreEqual(4, Partial(UIPartialMode.Sweep360, 1f, true).quadCount);
        }

        [Test]
        public void APartialBarShowsTheMatchingPartOfTheTexture()
        {
            Quads quads = new Quads();
            UIImageGeometry.FillPartial(new Rect(0.5f, 0f, 0.4f, 0.5f), UIPartialMode.HorizontalBar, 0.25f, false,
                                        White, quads.vertices, quads.texCoords, quads.colors);
            AreTexCoords(quads, 0, 0.6f, 0.5f, 0.6f, 0f, 0.5f, 0f, 0.5f, 0.5f);
        }

        [Test]
        public void CornersTurnOneSlotAndSwapTheirAxes()
        {
            Vector2[] p = { new Vector2(0f, 0f), new Vector2(0f, 1f), new Vector2(1f, 1f), new Vector2(1f, 0f) };
            UIImageGeometry.RotateCorners(p, 1);
            Assert.IsTrue(p[0].Equals(new Vector2(0f, 1f)) && p[1].Equals(new Vector2(0f, 0f)) &&
                          p[2].Equals(new Vector2(1f, 0f)) && p[3].Equals(new Vector2(1f, 1f)));
            UIImageGeometry.RotateCorners(p, 0);
            Assert.IsTrue(p[0].Equals(new Vector2(0f, 1f)));
        }
    }
}
