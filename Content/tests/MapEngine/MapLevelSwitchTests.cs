// Leaving the map level for another takes the meshes its shapes built with it, however often the
// level is loaded.
using OrvelEngine;
using OrvelTesting;

namespace MapLevelEngineTests
{
    public class MapLevelSwitchTests
    {
        static Mesh ShapeMesh(string name)
        {
            GameObject found = GameObject.Find(name);
            Assert.IsNotNull(found, name);
            return found.GetComponent<MeshFilter>().sharedMesh;
        }

        [Test]
        public void ALevelSwitchDestroysTheMeshesTheShapesBuilt()
        {
            for (int round = 0; round < 2; ++round)
            {
                MapScene.Load(MapScene.MapLevel);
                // A shown shape and one the game shows only as an answer.
                Mesh land = ShapeMesh("Shape_BR_Land");
                Mesh answer = ShapeMesh("Shape_BR");
                Assert.IsNotNull(land, "the land has its mesh");
                Assert.IsNotNull(answer, "the answer has its mesh");
                MapScene.Load(MapScene.EmptyLevel);
                Assert.IsTrue(land == null, "round " + round + ": the land's mesh went with the level");
                Assert.IsTrue(answer == null, "round " + round + ": the answer's mesh went with the level");
            }
        }
    }
}
