// Frame-list animations: the indices playback shows on the fixed clock, going to an index, and
// the two-object form that places trimmed frames, keeps a box collider and names its object.
using OrvelEngine;
using OrvelSpriteSheets;
using OrvelTesting;

namespace OrvelSpriteSheetsTests
{
    public class SheetFrameAnimationTests
    {
        static RecordingAnimation NewRecording(bool loop)
        {
            GameObject go = new GameObject("recording");
            go.SetActive(false);
            RecordingAnimation animation = go.AddComponent<RecordingAnimation>();
            animation.loop = loop;
            return SpriteScene.Wake(animation);
        }

        static string Shown(RecordingAnimation animation)
        {
            return string.Join(" ", animation.shown.ToArray());
        }

        [Test]
        public void PlaybackShowsEachIndexInTurnOnTheFixedClock()
        {
            RecordingAnimation looping = NewRecording(true);
            int start = RecordingAnimation.Tick() + 1;
            EngineHost.StepFrames(15);
            // One index per 1/25 s: every third frame of 1/60 s, from the first frame on.
            string expected = "";
            int[] indices = { 0, 1, 2, 0, 1 };
            for (int i = 0; i < indices.Length; i++)
                expected += (i > 0 ? " " : "") + indices[i] + "@" + (start + 3 * i);
            Assert.AreEqual(expected, Shown(looping));
            Assert.IsTrue(looping.IsPlaying());
        }

        [Test]
        public void WithoutLoopPlaybackEndsOnTheLastIndex()
        {
            RecordingAnimation once = NewRecording(false);
            EngineHost.StepFrames(20);
            Assert.AreEqual(3, once.shown.Count, Shown(once));
            Assert.IsTrue(Shown(once).StartsWith("0@") && Shown(once).Contains(" 1@") && Shown(once).Contains(" 2@"));
            Assert.IsFalse(once.IsPlaying());
            Assert.AreEqual(2, once.current);
        }

        [Test]
        public void GoingToAnIndexLeavesThePlaybackPositionAlone()
        {
            RecordingAnimation animation = NewRecording(true);
            animation.playOnStart = false;
            EngineHost.StepFrames(1);
            animation.current = 1;
            animation.GotoAndStop(2);
            Assert.IsFalse(animation.IsPlaying());
            Assert.AreEqual(1, animation.current);
            Assert.AreEqual("2@" + RecordingAnimation.Tick(), Shown(animation));
            // Playing on shows the index first, then playback goes on from current.
            animation.GotoAndPlay(2);
            Assert.IsTrue(animation.IsPlaying());
            Assert.IsTrue(Shown(animation).EndsWith("2@" + RecordingAnimation.Tick() + " 1@" + RecordingAnimation.Tick()),
                          Shown(animation));
            animation.Stop();
            Assert.IsFalse(animation.IsPlaying());
        }

        static SheetFrameAnimation NewTwoObjectAnimation(string meshName, params string[] frameNames)
        {
            GameObject parent = new GameObject("animation");
            parent.SetActive(false);
            SheetFrameAnimation animation = parent.AddComponent<SheetFrameAnimation>();
            animation.playOnStart = false;
            animation.pivotX = 0.5f;
            animation.pivotY = 0.5f;
            GameObject child = SpriteScene.NewHolder("player", SpriteScene.NewQuad(meshName));
            child.transform.parent = parent.transform;
            child.SetActive(true);
            SheetFramePlayer player = child.AddComponent<SheetFramePlayer>();
            foreach (string name in frameNames)
                player.AddFrame(new SheetFrameRef(name, SpriteScene.StripAtlas));
            animation.player = player;
            return SpriteScene.Wake(animation);
        }

        static void IsVector(Vector3 expected, Vector3 actual, string what)
        {
            Assert.IsTrue((expected - actual).magnitude < 1e-4f, what + ": expected " + expected + " but was " + actual);
        }

        [Test]
        public void ATrimmedFrameKeepsItsPlaceInTheUntrimmedImage()
        {
            SpriteScene.LoadTexture();
            // Trimmed to (10, 20, 30, 40) of a 64 x 64 source at scale 1, pivot at the centre.
            SheetFrameAnimation corner = NewTwoObjectAnimation("tile", "trim", "red");
            corner.Refresh();
            Transform placed = corner.player.transform;
            IsVector(new Vector3(30f, 40f, 30f), placed.localScale, "scale");
            IsVector(new Vector3(-22f, 12f, 0f), placed.localPosition, "position");
            Assert.AreEqual("trim", corner.gameObject.name);

            // A quad whose origin is its centre moves by half the frame.
            SheetFrameAnimation centred = NewTwoObjectAnimation("Quad", "trim");
            centred.Refresh();
            IsVector(new Vector3(-7f, -8f, 0f), centred.player.transform.localPosition, "centred position");

            corner.ShowFrame(1);
            Assert.AreEqual(1, corner.current);
            IsVector(new Vector3(2f, 2f, 2f), placed.localScale, "untrimmed frame scale");
        }

        [Test]
        public void TheBoxColliderCoversTheShownFrameWhileAsked()
        {
            SpriteScene.LoadTexture();
            SheetFrameAnimation animation = NewTwoObjectAnimation("tile", "trim");
            animation.addCollider = true;
            animation.Refresh();
            BoxCollider box = animation.GetComponent<BoxCollider>();
            Assert.IsNotNull(box);
            IsVector(new Vector3(30f, 40f, 1f), box.size, "size");
            IsVector(new Vector3(-7f, -8f, 0f), box.center, "centre");
            animation.addCollider = false;
            animation.Refresh();
            Assert.IsTrue(animation.GetComponent<BoxCollider>() == null, "removed");
        }

        [Test]
        public void AMissingFrameIsWarnedAboutAndNotPlaced()
        {
            SpriteScene.LoadTexture();
            SheetFrameAnimation animation = NewTwoObjectAnimation("tile", "missing");
            Vector3 before = animation.player.transform.localPosition;
            using (LogRecorder log = new LogRecorder()) {
                animation.Refresh();
                Assert.AreEqual(0, log.errors.Count);
                Assert.AreEqual(1, log.warnings.Count);
            }
            IsVector(before, animation.player.transform.localPosition, "not moved");
            Assert.AreEqual("(0,0) (1,0) (0,1) (1,1)", SpriteScene.Uvs(SpriteScene.MeshOf(animation.player)));

            animation.ClearFrames();
            Assert.AreEqual(-1, animation.LastIndex());
            animation.Refresh();
            Assert.IsTrue(animation.player.GetComponent<Renderer>().sharedMaterial == null);
        }
    }
}
