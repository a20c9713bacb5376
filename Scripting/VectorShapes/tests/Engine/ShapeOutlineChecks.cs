// Flat shape outlines on the engine: bounds of copied control points, moves and scales of an
// outline and of a group with their bounds, fitting and placing into rectangles, and a frame's
// cached outlines.
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class ShapeOutlineChecks : EngineChecks
    {
        // A shape through the points (local x and y) with the given in and out handle on each.
        VectorShape ShapeThrough(GameObject holder, Vector2[] points, Vector3 inHandle, Vector3 outHandle)
        {
            VectorShape shape = holder.AddComponent<VectorShape>();
            var positions = new Vector3[points.Length];
            var handles = new Vector3[2 * points.Length];
            var widths = new float[points.Length];
            for (int i = 0; i < points.Length; ++i)
            {
                positions[i] = new Vector3(points[i].x, points[i].y, 3f);
                handles[2 * i] = inHandle;
                handles[2 * i + 1] = outHandle;
                widths[i] = 1f;
            }
            shape.spline = new ShapeSpline(positions, handles, new bool[points.Length], widths);
            return shape;
        }

        VectorShape Rectangle(GameObject holder, float x, float y, float width, float height)
        {
            return ShapeThrough(holder, new[] { new Vector2(x, y), new Vector2(x + width, y), new Vector2(x + width, y + height), new Vector2(x, y + height) },
                                Vector3.zero, Vector3.zero);
        }

        static void NearRect(Rect expected, Rect actual, string what)
        {
            Near(new Vector3(expected.x, expected.y, 0f), new Vector3(actual.x, actual.y, 0f), 1e-4f, what + ": position");
            Near(new Vector3(expected.width, expected.height, 0f), new Vector3(actual.width, actual.height, 0f), 1e-4f, what + ": size");
        }

        static void Near2(Vector2 expected, Vector2 actual, string what)
        {
            Near(new Vector3(expected.x, expected.y, 0f), new Vector3(actual.x, actual.y, 0f), 1e-4f, what);
        }

        [EngineCheck]
        public void AnOutlineCopiesThePointsAndMovesAndScalesWithItsBounds()
        {
            VectorShape shape = ShapeThrough(Make("Outline"), new[] { new Vector2(0f, 0f), new Vector2(2f, 1f), new Vector2(-1f, 3f) },
                                             new Vector3(-0.5f, 0f, 0f), new Vector3(0.5f, 0f, 0f));
            shape.transform.position = new Vector3(100f, 100f, 0f);
            var outline = new ShapeOutline(shape);
            NearRect(new Rect(-1f, 0f, 3f, 3f), outline.GetBounds(), "local positions' bounds, handles left out");
            Near2(new Vector2(1.5f, 1f), outline.points[1].inHandlePoint, "the in handle's end");
            Near2(new Vector2(2.5f, 1f), outline.points[1].outHandlePoint, "the out handle's end");

            outline.SetCenter(outline.GetCenter());
            Near2(new Vector2(2f, 1f), outline.points[1].position, "the same centre moves nothing");
            outline.SetCenter(new Vector2(10.5f, 11.5f));
            Near2(new Vector2(12f, 11f), outline.points[1].position, "a point moves with the centre");
            Near2(new Vector2(12.5f, 11f), outline.points[1].outHandlePoint, "and so do its handles");
            NearRect(new Rect(9f, 10f, 3f, 3f), outline.GetBounds(), "the bounds move along");
            // Only an equal centre is no move: one 4e-6 away moves the points by that much.
            Vector2 before = outline.points[1].position;
            outline.SetCenter(outline.GetCenter() + new Vector2(4e-6f, 0f));
            Assert.IsTrue(outline.points[1].position.x > before.x, "a centre a few millionths away moves the points");

            var square = new ShapeOutline(Rectangle(Make("Square"), 0f, 0f, 2f, 2f));
            square.Scale(1.0000001f);
            NearRect(new Rect(0f, 0f, 2f, 2f), square.GetBounds(), "a factor of about 1 changes nothing");
            square.Scale(2f);
            Near2(new Vector2(3f, -1f), square.points[1].position, "(2, 0) about the centre (1, 1)");
            Near2(new Vector2(3f, 3f), square.points[2].position, "(2, 2) about the centre (1, 1)");
            NearRect(new Rect(-1f, -1f, 4f, 4f), square.GetBounds(), "twice as wide and high about the centre");
            Near2(new Vector2(0f, 6f), OutlinePoint.MirrorY(new Vector2(0f, 0f), new Rect(0f, 1f, 4f, 4f)), "mirrored in (0, 1, 4, 4)");
        }

        [EngineCheck]
        public void AGroupBoundsItsShapesAndFitsAndPlacesThemIntoRectangles()
        {
            GameObject two = Make("Two");
            Rectangle(two, 0f, 0f, 1f, 1f);
            Rectangle(two, 2f, -1f, 1f, 1f);
            var group = new ShapeOutlineGroup(two);
            Assert.AreEqual(2, group.outlines.Count, "one outline per shape");
            NearRect(new Rect(0f, -1f, 3f, 2f), group.bounds, "the union");
            group.Scale(2f);
            NearRect(new Rect(-1.5f, -2f, 6f, 4f), group.bounds, "scaled about its centre");
            NearRect(new Rect(-1.5f, 0f, 2f, 2f), group.outlines[0].GetBounds(), "its outlines moved out and scaled");
            Vector2 groupBefore = group.outlines[1].points[0].position;
            group.SetCenter(group.GetCenter() - new Vector2(0f, 4e-6f));
            Assert.IsTrue(group.outlines[1].points[0].position.y < groupBefore.y, "a group moves by a few millionths too");

            GameObject tall = Make("Tall");
            Rectangle(tall, 0f, 0f, 2f, 4f);
            var fitted = new ShapeOutlineGroup(tall);
            fitted.FitInto(new Rect(0f, 0f, 10f, 5f));
            NearRect(new Rect(-0.25f, -0.5f, 2.5f, 5f), fitted.bounds, "the height decides: 1.25 times");

            GameObject square = Make("Square");
            Rectangle(square, 0f, 0f, 2f, 2f);
            var placed = new ShapeOutlineGroup(square);
            placed.FitInto(new Rect(0f, 0f, 10f, 5f));
            Near(10f, placed.bounds.width, 1e-4f, "a square: the width decides, 5 times");
            placed.PlaceInto(new Rect(10f, 20f, 10f, 5f));
            Near(10f, placed.bounds.x, 1e-4f, "placed at the target's left edge");
            Near(22.5f, placed.bounds.center.y, 1e-4f, "centred on the target's middle");
            Near(10f, placed.outlines[0].GetBounds().x, 1e-4f, "with its outline");

            var none = new ShapeOutlineGroup(null);
            Assert.AreEqual(0, none.outlines.Count, "no object, no outlines");
            NearRect(new Rect(0f, 0f, 0f, 0f), none.bounds, "and zero bounds");
            GameObject flat = Make("Flat");
            ShapeThrough(flat, new[] { new Vector2(1f, 1f), new Vector2(1f, 1f) }, Vector3.zero, Vector3.zero);
            var point = new ShapeOutlineGroup(flat);
            point.FitInto(new Rect(0f, 0f, 10f, 5f));
            NearRect(new Rect(1f, 1f, 0f, 0f), point.bounds, "a group without extent is not scaled");
        }

        [EngineCheck]
        public void AFrameBuildsItsOutlinesOnceItHasAny()
        {
            GameObject holder = Make("Frame");
            var frame = new AnimationFrame(holder);
            ShapeOutlineGroup empty = frame.GetOutlines();
            Assert.AreEqual(0, empty.outlines.Count, "no shapes yet");
            Rectangle(holder, 0f, 0f, 1f, 1f);
            ShapeOutlineGroup built = frame.GetOutlines();
            Assert.IsTrue(built != empty && built.outlines.Count == 1, "an empty cache is built again");
            Assert.IsTrue(frame.GetOutlines() == built, "a filled one is kept");
        }
    }
}
