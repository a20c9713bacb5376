// The image flipbook: frames by prefix in name order, one frame per period, a stop at the end.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class FlipbookTests
    {
        static UIImageFlipbook NewFlipbook(string prefix, int frameRate, bool loops, out UIImageWidget image)
        {
            UIBatchPanel panel = UIScene.NewPanel("panel");
            GameObject go = UIUtility.CreateChild(panel.gameObject);
            image = go.AddComponent<UIImageWidget>();
            image.imageAtlas = TestAtlas.Create(false);
            UIImageFlipbook flipbook = go.AddComponent<UIImageFlipbook>();
            flipbook.frameRate = frameRate;
            flipbook.loops = loops;
            flipbook.frameNameStart = prefix;
            return flipbook;
        }

        [Test]
        public void ANonLoopingFlipbookStopsOnItsLastFrame()
        {
            UIImageWidget image;
            UIImageFlipbook flipbook = NewFlipbook("Frame", 20, false, out image);
            Assert.AreEqual(3, flipbook.frameCount);
            flipbook.Restart();
            Assert.AreEqual("Frame0", image.imageName);
            Assert.IsTrue(image.transform.localScale.Equals(new Vector3(16f, 16f, 1f)));
            EngineHost.StepFrames(4);
            Assert.AreEqual("Frame1", image.imageName);
            Assert.IsTrue(image.transform.localScale.Equals(new Vector3(20f, 16f, 1f)));
            EngineHost.StepFrames(20);
            Assert.IsFalse(flipbook.running);
            Assert.AreEqual("Frame2", image.imageName);
            Assert.IsTrue(image.transform.localScale.Equals(new Vector3(24f, 16f, 1f)));
            flipbook.Restart();
            Assert.IsTrue(flipbook.running);
            Assert.AreEqual("Frame0", image.imageName);
        }

        [Test]
        public void ALoopingFlipbookStartsAgain()
        {
            UIImageWidget image;
            UIImageFlipbook flipbook = NewFlipbook("Frame", 20, true, out image);
            EngineHost.StepFrames(40);
            Assert.IsTrue(flipbook.running);
            Assert.IsTrue(image.imageName.StartsWith("Frame"));
        }

        [Test]
        public void OneFrameOrNoRateChangesNothing()
        {
            UIImageWidget image;
            UIImageFlipbook single = NewFlipbook("Frame1", 20, true, out image);
            Assert.AreEqual(1, single.frameCount);
            image.imageName = "Bar";
            EngineHost.StepFrames(10);
            Assert.AreEqual("Bar", image.imageName);

            UIImageFlipbook still = NewFlipbook("Frame", 0, true, out image);
            image.imageName = "Bar";
            EngineHost.StepFrames(10);
            Assert.AreEqual("Bar", image.imageName);
            Assert.AreEqual(3, still.frameCount);

            GameObject bare = new GameObject("bare");
            bare.AddComponent<UIImageWidget>();
            UIImageFlipbook none = bare.AddComponent<UIImageFlipbook>();
            none.CollectFrames();
            Assert.AreEqual(0, none.frameCount);
        }
    }
}
