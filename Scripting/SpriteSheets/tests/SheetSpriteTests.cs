// Sprite meshes: the UVs plain and turned frames write, private copies and the shared template,
// and the animated sprite's frames on the fixed clock.
using OrvelEngine;
using OrvelSpriteSheets;
using OrvelTesting;

namespace OrvelSpriteSheetsTests
{
    public class SheetSpriteTests
    {
        const string kUnitSquare = "(0,0) (1,0) (0,1) (1,1)";

        static SheetSprite NewSprite(Mesh template, string atlasName, string frameName, bool shared)
        {
            GameObject go = SpriteScene.NewHolder("sprite", template);
            SheetSprite sprite = go.AddComponent<SheetSprite>();
            sprite.atlasName = atlasName;
            sprite.frameName = frameName;
            sprite.shareMesh = shared;
            return SpriteScene.Wake(sprite);
        }

        [Test]
        public void FramesRewriteTheUvsOfAPrivateCopy()
        {
            SpriteScene.LoadTexture();
            Mesh template = SpriteScene.NewQuad("tile");
            // UV rectangle (0.25, 0.5, 0.25, 0.125).
            SheetSprite sprite = NewSprite(template, SpriteScene.TestAtlas, "part", false);
            Mesh copy = SpriteScene.MeshOf(sprite);
            Assert.IsTrue(copy != template, "a copy of its own");
            Assert.AreEqual("tile_cpy", copy.name);
            Assert.AreEqual("(0.25,0.5) (0.5,0.5) (0.25,0.625) (0.5,0.625)", SpriteScene.Uvs(copy));

            // Turned, UV rectangle (X, Y, W, H) = (0.25, 0.375, 0.25, 0.125): (0,0) to (X, Y + H),
            // (1,1) to (X + W, Y).
            sprite.frameName = "walk_02";
            sprite.Refresh();
            Assert.AreEqual("(0.25,0.5) (0.25,0.375) (0.5,0.5) (0.5,0.375)", SpriteScene.Uvs(copy));

            // Back to a plain frame, then to none (the whole texture).
            sprite.frameName = "part";
            sprite.Refresh();
            Assert.AreEqual("(0.25,0.5) (0.5,0.5) (0.25,0.625) (0.5,0.625)", SpriteScene.Uvs(copy));
            sprite.frameName = "missing";
            sprite.Refresh();
            Assert.AreEqual(kUnitSquare, SpriteScene.Uvs(copy));
            Assert.AreEqual(kUnitSquare, SpriteScene.Uvs(template), "the template never changes");

            SheetSprite noAtlas = NewSprite(template, "sheets/none", "part", false);
            Assert.AreEqual(kUnitSquare, SpriteScene.Uvs(SpriteScene.MeshOf(noAtlas)));
        }

        [Test]
        public void PrivateSpritesOwnTheirCopiesAndACloneLeavesTheOriginalsAlone()
        {
            SpriteScene.LoadTexture();
            Mesh template = SpriteScene.NewQuad("tile");
            SheetSprite first = NewSprite(template, SpriteScene.TestAtlas, "part", false);
            SheetSprite second = NewSprite(template, SpriteScene.TestAtlas, "walk_02", false);
            Mesh firstCopy = SpriteScene.MeshOf(first);
            Assert.IsTrue(firstCopy != SpriteScene.MeshOf(second));
            Assert.AreEqual("tile_cpy", SpriteScene.MeshOf(second).name);

            // Preparing again replaces the component's own copy.
            first.Prepare();
            Assert.IsTrue(firstCopy == null, "the old copy is destroyed");
            firstCopy = SpriteScene.MeshOf(first);

            // The clone wakes holding the original's copy: it makes its own and destroys nothing.
            GameObject clone = (GameObject)Object.Instantiate(first.gameObject);
            Assert.IsTrue(firstCopy != null, "the original's copy survives the clone");
            Assert.IsTrue(SpriteScene.MeshOf(first) == firstCopy);
            Assert.IsTrue(SpriteScene.MeshOf(clone.GetComponent<SheetSprite>()) != firstCopy);
            Assert.AreEqual(kUnitSquare, SpriteScene.Uvs(template));
        }

        [Test]
        public void ASharedTemplateTakesTheFirstFrameOnlyAndIsRestored()
        {
            SpriteScene.LoadTexture();
            Mesh template = SpriteScene.NewQuad("shared tile");
            SheetSprite first = NewSprite(template, SpriteScene.TestAtlas, "part", true);
            SheetSprite second = NewSprite(template, SpriteScene.TestAtlas, "walk_02", true);
            Assert.IsTrue(SpriteScene.MeshOf(first) == template && SpriteScene.MeshOf(second) == template);
            Assert.AreEqual("(0.25,0.5) (0.5,0.5) (0.25,0.625) (0.5,0.625)", SpriteScene.Uvs(template));
            second.Refresh();
            Assert.AreEqual("(0.25,0.5) (0.5,0.5) (0.25,0.625) (0.5,0.625)", SpriteScene.Uvs(template));

            // The sprite that wrote the template saved its UVs and gives them back.
            Object.Destroy(first.gameObject);
            EngineHost.StepFrames(1);
            Assert.AreEqual(kUnitSquare, SpriteScene.Uvs(template), "restored");
            Assert.IsTrue(SpriteScene.MeshOf(second) == template);
        }

        static SheetAnimatedSprite NewAnimated(bool loop, params string[] frames)
        {
            GameObject go = SpriteScene.NewHolder("animated", SpriteScene.NewQuad("tile"));
            SheetAnimatedSprite sprite = go.AddComponent<SheetAnimatedSprite>();
            sprite.atlasName = SpriteScene.StripAtlas;
            sprite.frameNames.AddRange(frames);
            sprite.loop = loop;
            return SpriteScene.Wake(sprite);
        }

        // The frames shown on each of `count` frames of 1/60 s, by the x of the first UV (each strip
        // frame starts a quarter further right), run together: "0,0,0,1,1,..." becomes "0 1 ...".
        static string ShownFrames(SheetAnimatedSprite sprite, int count)
        {
            return ShownFrames(sprite, count, true);
        }

        static string ShownFrames(SheetAnimatedSprite sprite, int count, bool runTogether)
        {
            System.Collections.Generic.List<string> shown = new System.Collections.Generic.List<string>();
            for (int i = 0; i < count; i++) {
                EngineHost.StepFrames(1);
                string frame = ((int)System.Math.Round(SpriteScene.MeshOf(sprite).uv[0].x * 4f)).ToString();
                if (!runTogether || shown.Count == 0 || shown[shown.Count - 1] != frame)
                    shown.Add(frame);
            }
            return string.Join(" ", shown.ToArray());
        }

        [Test]
        public void AnAnimatedSpritePlaysItsFramesAndStopsOnTheLastWithoutLoop()
        {
            SpriteScene.LoadTexture();
            SheetAnimatedSprite once = NewAnimated(false, "green", "blue", "white");
            Assert.AreEqual("1 2 3", ShownFrames(once, 30));
            Assert.IsFalse(once.IsPlaying());

            SheetAnimatedSprite looping = NewAnimated(true, "green", "blue", "white");
            // It starts in the first frame; a step every 1/25 s lands on every third frame of 1/60 s.
            Assert.AreEqual("1 1 1 2 2 2 3 3 3 1 1 1 2 2 2 3 3 3 1", ShownFrames(looping, 19, false));
            Assert.IsTrue(looping.IsPlaying());
            looping.Stop();
            looping.Stop();
            Assert.IsFalse(looping.IsPlaying());
            string still = ShownFrames(looping, 10);
            Assert.AreEqual(1, still.Length, "stopped on one frame: " + still);
            looping.Play();
            looping.Play();
            Assert.AreEqual(2, ShownFrames(looping, 3).Split(' ').Length, "one routine after two calls");
        }
    }
}
