// The game's atlas switcher: a sprite moved to the atlas that holds a frame, with its material.
using OrvelEngine;
using OrvelSpriteSheets;
using OrvelTesting;

namespace OrvelSpriteSheetsTests
{
    public class GameSpriteTests
    {
        static Material Shown(Component component)
        {
            return component.GetComponent<Renderer>().sharedMaterial;
        }

        [Test]
        public void TheSwitcherMovesASpriteToTheAtlasOfAFrame()
        {
            SpriteScene.LoadTexture();
            FrameAtlasMap.Add("green", SpriteScene.StripAtlas);
            Assert.AreEqual("", FrameAtlasMap.Lookup("nowhere"));
            GameObject go = SpriteScene.NewHolder("switched", SpriteScene.NewQuad("tile"));
            GameSprite sprite = go.AddComponent<GameSprite>();
            SpriteAtlasSwitcher switcher = go.AddComponent<SpriteAtlasSwitcher>();
            go.SetActive(true);

            switcher.SetAtlasForFrame("green");
            switcher.SetFrame("green");
            Assert.AreEqual(SpriteScene.StripAtlas, sprite.atlasName);
            Material strip = Shown(sprite);
            Assert.AreEqual("strip_mat", strip.name);
            Assert.AreEqual("(0.25,0) (0.5,0) (0.25,1) (0.5,1)", SpriteScene.Uvs(SpriteScene.MeshOf(sprite)));
            switcher.SetAtlasForFrame("green");
            Assert.IsTrue(Shown(sprite) == strip, "the same material stays");

            // A frame of no atlas: no atlas name, no material, the whole texture.
            switcher.SetAtlasForFrame("nowhere");
            switcher.SetFrame("nowhere");
            Assert.AreEqual("", sprite.atlasName);
            Assert.IsTrue(Shown(sprite) == null);
            Assert.AreEqual("(0,0) (1,0) (0,1) (1,1)", SpriteScene.Uvs(SpriteScene.MeshOf(sprite)));

            // Without material loading only the atlas name changes.
            Material kept = SheetMaterials.Load(SpriteScene.TestAtlas);
            go.GetComponent<Renderer>().sharedMaterial = kept;
            switcher.loadMaterial = false;
            switcher.SetAtlasForFrame("green");
            Assert.AreEqual(SpriteScene.StripAtlas, sprite.atlasName);
            Assert.IsTrue(Shown(sprite) == kept);
        }
    }
}
