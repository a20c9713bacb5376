// Atlases from the resources baked into the test bundle: frames, their texture rectangles and
// lookups, and descriptions that fail, are reported and are tried again on the next request.
using OrvelEngine;
using OrvelSpriteSheets;
using OrvelTesting;

namespace OrvelSpriteSheetsTests
{
    public class SheetAtlasTests
    {
        static void IsNear(float expected, float actual, string what)
        {
            Assert.IsTrue(System.Math.Abs(expected - actual) < 1e-6f, what + ": expected " + expected + " but was " + actual);
        }

        static void IsRect(Rect expected, Rect actual, string what)
        {
            IsNear(expected.x, actual.x, what + " x");
            IsNear(expected.y, actual.y, what + " y");
            IsNear(expected.width, actual.width, what + " width");
            IsNear(expected.height, actual.height, what + " height");
        }

        // The bundle's texture has no pixels, which the engine reports once when it loads it.
        static void LoadTexture()
        {
            Assert.IsNotNull(Resources.Load("sheets/strip", typeof(Texture)));
        }

        [Test]
        public void AGoodDescriptionGivesItsFramesAndMeta()
        {
            LoadTexture();
            using (LogRecorder log = new LogRecorder()) {
                SheetAtlas atlas = SheetAtlasCache.GetAtlas("sheets/test");
                Assert.IsNotNull(atlas);
                Assert.AreEqual(0, log.errors.Count);
                Assert.IsTrue(object.ReferenceEquals(atlas, SheetAtlasCache.GetAtlas("sheets/test")), "kept");
                Assert.AreEqual(5, atlas.FrameCount);
                Assert.AreEqual(64f, atlas.GetWidth());
                Assert.AreEqual(64f, atlas.GetHeight());
                Assert.AreEqual(3, atlas.GetInfo().version);
                Assert.AreEqual(2f, atlas.GetInfo().scale);
                Assert.AreEqual("sheets/test", atlas.name);

                // At the texture's top-left corner, 16 x 32 pixels.
                SheetFrame walk = atlas.GetFrame("walk_01.png");
                IsRect(new Rect(0f, 0.5f, 0.25f, 0.5f), walk.GetUvRect(), "top-left frame");
                Assert.AreEqual("walk_01", walk.baseName);
                IsNear(8f, walk.GetUnitWidth(), "unit width");
                IsNear(16f, walk.GetUnitHeight(), "unit height");
                Assert.IsFalse(walk.IsRotated() || walk.IsTrimmed());

                // Turned: its 8 x 16 pixels lie in the texture as 16 wide and 8 high.
                SheetFrame turned = atlas.GetFrame("walk_02");
                Assert.IsTrue(turned.IsRotated());
                Assert.IsTrue(turned.IsTrimmed(), "a flag given as text");
                IsRect(new Rect(0.25f, 0.375f, 0.25f, 0.125f), turned.GetUvRect(), "rotated frame");
                Assert.AreEqual(30, turned.GetSpriteSourceRect().width);
                Assert.AreEqual(64, turned.GetSourceSize().height);

                // 3.0 and "4" read as whole numbers.
                SheetFrame three = atlas.GetFrame("three");
                Assert.AreEqual(3, three.GetFrameRect().x);
                Assert.AreEqual(4, three.GetFrameRect().y);
                Assert.IsNull(three.GetSpriteSourceRect());
                Assert.IsNull(atlas.GetFrame("walk_01").GetSpriteSourceRect());
                Assert.AreEqual(0, log.warnings.Count);
            }
        }

        [Test]
        public void TheExactNameWinsAndOnlyGetFrameWarnsOnAMiss()
        {
            SheetAtlas atlas = SheetAtlasCache.GetAtlas("sheets/test");
            using (LogRecorder log = new LogRecorder()) {
                Assert.AreEqual("walk_01", atlas.FindFrame("walk_01").name);
                Assert.AreEqual("walk_01.png", atlas.FindFrame("walk_01.png").name);
                Assert.AreEqual("walk_02.png", atlas.FindFrame("walk_02").name);
                Assert.IsNull(atlas.FindFrame("Walk_02"), "names are case-sensitive");
                Assert.IsFalse(atlas.HasFrame("missing"));
                Assert.IsNull(atlas.FindFrame(null));
                Assert.AreEqual(0, log.warnings.Count);
                Assert.IsNull(atlas.GetFrame("missing"));
                Assert.AreEqual(1, log.warnings.Count);
                Assert.IsTrue(log.warnings[0].Contains("missing") && log.warnings[0].Contains("sheets/test"), log.warnings[0]);
            }
        }

        [Test]
        public void ABadDescriptionIsReportedCachedNeverAndTriedAgain()
        {
            string[] names = {
                "sheets/colon", "sheets/noscale", "sheets/noversion", "sheets/half", "sheets/unterminated",
                "sheets/badescape",
            };
            LoadTexture();
            foreach (string name in names) {
                using (LogRecorder log = new LogRecorder()) {
                    Assert.IsNull(SheetAtlasCache.GetAtlas(name), name);
                    Assert.AreEqual(2, log.errors.Count, name + " reports");
                    Assert.IsTrue(log.errors[0].EndsWith(name), log.errors[0]);
                    Assert.IsNull(SheetAtlasCache.GetAtlas(name), name + " again");
                    Assert.AreEqual(4, log.errors.Count, name + " reports again");
                }
            }
        }

        [Test]
        public void AMissingResourceGivesNoAtlasSilently()
        {
            LoadTexture();
            using (LogRecorder log = new LogRecorder()) {
                Assert.IsNull(SheetAtlasCache.GetAtlas("sheets/notexture"), "no texture");
                Assert.IsNull(SheetAtlasCache.GetAtlas("sheets/none"), "no description");
                Assert.IsNull(SheetAtlasCache.GetAtlas(""));
                Assert.IsNull(SheetAtlasCache.GetAtlas(null));
                Assert.AreEqual(0, log.errors.Count);
            }
        }
    }
}
