// The places with enclaves on the built map: a part with holes is one fill whose ring runs out to
// each hole and round it, which the fill's own sampling and triangulation cover whole and without
// the holes, with the border lines as outline-only shapes beside it; and a highlighted country
// leaves its enclave in the land's colour. Only those fills have bridges for the map's coarse
// builds to keep.
using System;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace GameMapTests
{
    public class MapHoleTests
    {
        const string BorderSuffix = "_Border";
        // The enclaves of the map's outline data (Lesotho, San Marino and the Vatican, and the
        // small enclaves of the Caucasus, the Fergana valley, Arabia and Lake Malawi).
        const int EnclaveCount = 12;
        const int SettleFrames = 120;

        static float Area(Vector2[] ring)
        {
            return Mathf.Abs(PolygonTriangulator.SignedArea(ring));
        }

        static Vector2[] Ring(VectorShape shape)
        {
            SplineVertex[] samples = shape.BuildFill(false, false);
            var ring = new Vector2[samples.Length];
            for (int i = 0; i < samples.Length; ++i)
                ring[i] = new Vector2(samples[i].position.x, samples[i].position.y);
            return ring;
        }

        static Vector2[] Points(VectorShape shape)
        {
            ShapeSplinePoint[] points = shape.spline.points;
            var ring = new Vector2[points.Length];
            for (int i = 0; i < points.Length; ++i)
                ring[i] = new Vector2(points[i].position.x, points[i].position.y);
            return ring;
        }

        [Test]
        public void EveryFillWithHolesIsTriangulatedWholeAndLeavesItsHolesOut()
        {
            GameController controller = MapLevelTests.PlayOnTheMap(0, 0);
            int enclaves = 0, fills = 0;
            foreach (int layer in new[] { 5, GameController.TargetLayer })
            {
                foreach (VectorShape fill in controller.Layer(layer).GetComponentsInSubtree<VectorShape>(true))
                {
                    Transform outer = fill.transform.Find(fill.name + BorderSuffix);
                    bool[] corners = CoarseOutline.BridgeCorners(fill.spline.points);
                    if (outer == null)
                    {
                        Assert.IsNull(corners, fill.name + " has no bridge");
                        continue;
                    }
                    ++fills;
                    Assert.AreEqual(VectorShape.kOutlineNone, fill.GetOutlineType(), fill.name + " draws no line across its bridges");
                    Vector2[] ring = Ring(fill);
                    int[] triangles = PolygonTriangulator.TriangulatePolygon(ring);
                    Assert.AreEqual(3 * (ring.Length - 2), triangles.Length, fill.name + " is triangulated whole");
                    float covered = 0f;
                    for (int t = 0; t < triangles.Length; t += 3)
                        covered += Area(new[] { ring[triangles[t]], ring[triangles[t + 1]], ring[triangles[t + 2]] });
                    float holes = 0f;
                    int k = 1;
                    for (; fill.transform.Find(fill.name + BorderSuffix + k) != null; ++k, ++enclaves)
                        holes += Area(Points(fill.transform.Find(fill.name + BorderSuffix + k).GetComponent<VectorShape>()));
                    // The corners a coarse build keeps: two where each bridge leaves, two at its hole.
                    Assert.IsNotNull(corners, fill.name + " has bridges");
                    Assert.AreEqual(4 * (k - 1), Array.FindAll(corners, c => c).Length, fill.name + "'s bridge corners");
                    float expected = Area(Points(outer.GetComponent<VectorShape>())) - holes;
                    Assert.IsTrue(holes > 0f, fill.name + " has holes");
                    Assert.IsTrue(Mathf.Abs(covered - expected) < 1e-3f * expected,
                                  fill.name + " covers " + covered + ", its outline less its holes " + expected);
                }
            }
            Assert.AreEqual(2 * 8, fills, "the eight places with enclaves, as targets and as land");
            Assert.AreEqual(2 * EnclaveCount, enclaves);
        }

        [Test]
        public void AHighlightedCountryLeavesItsEnclaveInTheLandsColour()
        {
            GameController controller = MapLevelTests.PlayOnTheMap(0, 0);
            controller.enabled = false;
            GameObject.Find(GameSceneNames.HudCamera).GetComponent<Camera>().enabled = false;
            Transform targets = controller.Layer(GameController.TargetLayer).transform;
            Transform country = targets.Find("Shape_ZA");
            Transform enclave = targets.Find("Shape_LS");
            Rect hole = GameController.TargetBounds(enclave);
            // The enclave and the country round it, three times its size.
            Rect view = new Rect(hole.center.x - 1.5f * hole.width, hole.center.y - 1.5f * hole.height, 3f * hole.width, 3f * hole.height);
            controller.MapRoot.transform.localPosition = controller.MapOffsetForRect(view);
            GameController.TintRecursively(country.gameObject, GameController.HighlightColour);
            GameController.SetShapeAndChildrenShown(country.gameObject, true);
            MapDetail detail = controller.MapRoot.GetComponent<MapDetail>();
            EngineHost.StepFrames(2);
            for (int frame = 0; frame < SettleFrames && !detail.Settled; ++frame)
                EngineHost.StepFrames(1);
            Assert.IsTrue(detail.Settled, "the map's detail settles");

            string path = EngineHost.CaptureFrame("highlighted-country-with-enclave.png");
            Assert.IsNotNull(path);
            PngImage image = PngImage.Read(path);
            Camera camera = Camera.main;
            Func<float, float, Color32> pixelAt = (x, y) =>
            {
                Vector3 screen = camera.WorldToScreenPoint(controller.MapRoot.transform.TransformPoint(new Vector3(x, y, 0f)));
                return image.ScreenPixel((int)screen.x, (int)screen.y);
            };
            Color32 land = GameController.DarkLayerColour, highlight = GameController.HighlightColour;
            Color32 inEnclave = pixelAt(hole.center.x, hole.center.y);
            // East of the enclave by its width: the country itself.
            Color32 inCountry = pixelAt(hole.center.x + hole.width, hole.center.y);
            Assert.IsTrue(Near(inCountry, highlight, 12), "the country is highlighted: " + inCountry);
            Assert.IsTrue(Near(inEnclave, land, 12), "the enclave shows the land under the country: " + inEnclave);
        }

        static bool Near(Color32 a, Color32 b, int tolerance)
        {
            return Math.Abs(a.r - b.r) <= tolerance && Math.Abs(a.g - b.g) <= tolerance && Math.Abs(a.b - b.b) <= tolerance;
        }
    }
}
