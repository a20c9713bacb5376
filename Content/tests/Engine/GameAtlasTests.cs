// The baked widget atlas on the engine: the resource is a game object whose atlas component names
// every mode icon and the screens' sprites, inside its sheet, over a material showing the sheet.
using OrvelEngine;
using OrvelTesting;

namespace GameContentTests
{
    public class GameAtlasTests
    {
        [Test]
        public void TheAtlasHoldsTheIconsAndSpritesTheGameNames()
        {
            GameObject atlasObject = Resources.Load("GameAtlas", typeof(GameObject)) as GameObject;
            Assert.IsNotNull(atlasObject, "the atlas is a resource of the bundle");
            UIImageAtlas atlas = atlasObject.GetComponent<UIImageAtlas>();
            Assert.IsNotNull(atlas, "the atlas component");
            Assert.IsNotNull(atlas.atlasMaterial, "the atlas's material");
            Texture sheet = atlas.atlasMaterial.mainTexture;
            Assert.IsNotNull(sheet, "the material shows the sheet");
            Assert.AreEqual(512, sheet.width);
            Assert.AreEqual(512, sheet.height);
            string[] names = {"IconCountry", "IconMarkedPlace", "IconLarger", "IconDailyWord", "IconOutline", "IconArea",
                              "IconNeighbour", "IconTerritory", "IconDistance", "IconContinent", "IconBareOutline",
                              "IconCapital", "IconPlay", "DailyMarkOpen", "DailyMarkDone", "TileBack0", "TileBack1",
                              "TileBack2", "LevelBadge", "ButtonNeutral", "ButtonRight", "ButtonWrong", "Tick", "Cross", "FigureHead", "FigureBody",
                              "FigureLimb", "FigureEyes", "IconModes", "Cloud"};
            foreach (string name in names)
            {
                UIAtlasEntry entry = null;
                foreach (UIAtlasEntry candidate in atlas.entries)
                    if (candidate.entryName == name)
                        entry = candidate;
                Assert.IsNotNull(entry, "the atlas has " + name);
                Rect outer = entry.outerRect;
                Assert.IsTrue(outer.width > 0f && outer.xMax <= sheet.width && outer.yMax <= sheet.height,
                              name + " lies inside the sheet: " + outer);
            }
        }
    }
}
