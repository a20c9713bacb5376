// Materials that follow the frames: a frame-list animation mixing two atlases switches to each
// frame's atlas material, and players may use copies of it.
using OrvelEngine;
using OrvelSpriteSheets;
using OrvelTesting;

namespace OrvelSpriteSheetsTests
{
    public class SheetMaterialTests
    {
        static Material Shown(Component component)
        {
            return component.GetComponent<Renderer>().sharedMaterial;
        }

        [Test]
        public void ARefAnimationSwitchesToTheMaterialOfEachFramesAtlas()
        {
            SpriteScene.LoadTexture();
            GameObject go = SpriteScene.NewHolder("mixed", SpriteScene.NewQuad("tile"));
            go.AddComponent<SheetSprite>();
            SheetRefAnimation animation = go.AddComponent<SheetRefAnimation>();
            animation.playOnStart = false;
            animation.AddFrame(new SheetFrameRef("green", SpriteScene.StripAtlas));
            animation.AddFrame(new SheetFrameRef("part", SpriteScene.TestAtlas));
            SpriteScene.Wake(animation);

            animation.ShowFrame(0);
            Assert.AreEqual("strip_mat", Shown(animation).name);
            Assert.AreEqual("(0.25,0) (0.5,0) (0.25,1) (0.5,1)", SpriteScene.Uvs(SpriteScene.MeshOf(animation)));
            animation.ShowFrame(1);
            Assert.AreEqual("test_mat", Shown(animation).name);
            Assert.AreEqual("(0.25,0.5) (0.5,0.5) (0.25,0.625) (0.5,0.625)", SpriteScene.Uvs(SpriteScene.MeshOf(animation)));

            animation.ClearFrames();
            animation.ShowFrame(0);
            Assert.IsTrue(Shown(animation) == null, "no frames, no material");
        }

        [Test]
        public void PlayersWithMaterialCopiesKeepOneCopyPerAtlas()
        {
            SpriteScene.LoadTexture();
            GameObject parent = new GameObject("animation");
            parent.SetActive(false);
            SheetFrameAnimation animation = parent.AddComponent<SheetFrameAnimation>();
            animation.playOnStart = false;
            animation.useMaterialCopies = true;
            GameObject child = SpriteScene.NewHolder("player", SpriteScene.NewQuad("tile"));
            child.transform.parent = parent.transform;
            child.SetActive(true);
            SheetFramePlayer player = child.AddComponent<SheetFramePlayer>();
            player.AddFrame(new SheetFrameRef("red", SpriteScene.StripAtlas));
            player.AddFrame(new SheetFrameRef("green", SpriteScene.StripAtlas));
            animation.player = player;
            SpriteScene.Wake(animation);

            Material resource = SheetMaterials.Load(SpriteScene.StripAtlas);
            animation.ShowFrame(0);
            Material copy = Shown(player);
            Assert.IsTrue(copy != null && copy != resource, "a copy");
            Assert.IsTrue(copy.shader == SheetShaderTable.Get(animation.shaderIndex), "with the selected shader");
            animation.ShowFrame(1);
            Assert.IsTrue(Shown(player) == copy, "the same copy for the same atlas");
        }
    }
}
