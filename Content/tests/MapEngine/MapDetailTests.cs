// The map's detail on the built map level: pulled back, the shown shapes are built from fewer
// points and without fringe while their outlines and bounds stay whole; a shape shown after
// the level started gets the detail of the view; close up every shape is built in full again.
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace MapLevelEngineTests
{
    public class MapDetailTests
    {
        static VectorShape Shape(string name)
        {
            GameObject found = GameObject.Find(name);
            Assert.IsNotNull(found, name);
            return found.GetComponent<VectorShape>();
        }

        static int Vertices(VectorShape shape)
        {
            return shape.GetComponent<MeshFilter>().sharedMesh.vertexCount;
        }

        [Test]
        public void DetailFollowsTheMapsSizeOnScreen()
        {
            MapScene.Load(MapScene.MapLevel);
            // Brazil's land on the continents' layer, shown from the start; its answer shape on
            // the target layer, hidden until the game shows it.
            VectorShape land = Shape("Shape_BR_Land");
            VectorShape answer = Shape("Shape_BR");
            int points = land.GetPointCount();
            Rect bounds = land.GetBounds();
            int opening = Vertices(land);
            Assert.IsTrue(Vertices(answer) < opening / 4, "the hidden answer is built coarse");
            Assert.AreEqual(points, answer.GetPointCount(), "and keeps its whole outline");

            MapScene.ShowWholeMap();
            Assert.IsTrue(Vertices(land) * 3 < opening, "pulled back: " + Vertices(land) + " of " + opening);
            Assert.AreEqual(points, land.GetPointCount(), "the outline stays whole");
            Assert.AreEqual(bounds, land.GetBounds(), "and so do the bounds");
            Assert.AreEqual(0f, land.antialiasingWidth, "no fringe below a quarter pixel");

            Transform map = MapScene.MapRoot();
            Vector3 close = map.localPosition;
            close.z = -7.5f;
            map.localPosition = close;
            answer.SetRendererEnabled(true);
            EngineHost.StepFrames(1);
            Assert.AreEqual(opening, Vertices(answer), "shown close up, the answer is built in full at once");
            MapScene.Settle();
            Assert.AreEqual(opening, Vertices(land), "close up, the land is built in full again");
            Assert.AreEqual(0.5f, land.antialiasingWidth, "with its fringe");
        }
    }
}
