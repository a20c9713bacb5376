// Atlas frames in the immediate-mode GUI: the GUI matrix turned about a pivot, the GUI
// animation's frame numbers on the fixed clock, and a headless screenshot of GUI frames over
// the colour-block texture (red, green, blue, white): the frame the clock has reached, a turned
// frame turned back or left as stored, and a trimmed frame at its place in the untrimmed image.
using System.Collections.Generic;
using OrvelEngine;
using OrvelSpriteSheets;
using OrvelTesting;

namespace OrvelSpriteSheetsTests
{
    public class GuiSpriteTests
    {
        // The four blocks as frames, a frame of two blocks stored turned (2 wide and 4 high
        // upright, so 4 wide and 2 high in the texture) and a trimmed frame whose kept pixels (the
        // red block) lie at (1, 1, 2, 2) in an untrimmed image of 4 x 4.
        const string kDescription =
            "{\"frames\": {" +
            "\"red.png\": {\"frame\": {\"x\": 0, \"y\": 0, \"w\": 2, \"h\": 2}, \"sourceSize\": {\"w\": 2, \"h\": 2}}, " +
            "\"green.png\": {\"frame\": {\"x\": 2, \"y\": 0, \"w\": 2, \"h\": 2}, \"sourceSize\": {\"w\": 2, \"h\": 2}}, " +
            "\"blue.png\": {\"frame\": {\"x\": 4, \"y\": 0, \"w\": 2, \"h\": 2}, \"sourceSize\": {\"w\": 2, \"h\": 2}}, " +
            "\"white.png\": {\"frame\": {\"x\": 6, \"y\": 0, \"w\": 2, \"h\": 2}, \"sourceSize\": {\"w\": 2, \"h\": 2}}, " +
            "\"turned.png\": {\"frame\": {\"x\": 0, \"y\": 0, \"w\": 2, \"h\": 4}, \"rotated\": true, " +
            "\"sourceSize\": {\"w\": 2, \"h\": 4}}, " +
            "\"trim.png\": {\"frame\": {\"x\": 0, \"y\": 0, \"w\": 2, \"h\": 2}, \"trimmed\": true, " +
            "\"spriteSourceSize\": {\"x\": 1, \"y\": 1, \"w\": 2, \"h\": 2}, \"sourceSize\": {\"w\": 4, \"h\": 4}}}, " +
            "\"meta\": {\"size\": {\"w\": 8, \"h\": 2}, \"scale\": 1, \"version\": 1}}";

        static readonly string[] kBlocks = { "red", "green", "blue", "white" };

        static SheetAtlas NewAtlas(Texture texture)
        {
            return new SheetAtlas(kDescription, texture, "gui blocks");
        }

        static SheetGuiAnimation NewAnimation(SheetAtlas atlas, bool loop)
        {
            SheetGuiAnimation animation = SheetGuiAnimation.Create();
            foreach (string name in kBlocks)
                animation.AddFrame(atlas.GetFrame(name));
            animation.loop = loop;
            return animation;
        }

        // The frame numbers the animation drew, one sample per frame, repeats left out.
        static string NumbersOver(SheetGuiAnimation animation, int frames)
        {
            List<string> numbers = new List<string>();
            numbers.Add(animation.current.ToString());
            for (int i = 0; i < frames; i++) {
                EngineHost.StepFrames(1);
                string number = animation.current.ToString();
                if (number != numbers[numbers.Count - 1])
                    numbers.Add(number);
            }
            return string.Join(" ", numbers.ToArray());
        }

        [Test]
        public void TheGuiMatrixTurnsAboutAPivotAndRefusesASingularMatrixAndColoursStartWhite()
        {
            GameObject go = new GameObject("probe");
            go.SetActive(false);
            GuiMatrixProbe probe = go.AddComponent<GuiMatrixProbe>();
            probe.angle = 90f;
            probe.pivot = new Vector2(100f, 50f);
            probe.probe = new Vector3(110f, 50f, 0f);
            go.SetActive(true);
            using (LogRecorder log = new LogRecorder()) {
                EngineHost.StepFrames(1);
                Assert.IsTrue(probe.calls > 0, "the GUI call ran");
                Assert.IsTrue(log.errors.Count > 0 && log.errors[0].Contains("invertible"), "the singular matrix is reported");
            }
            Assert.IsTrue(probe.identityAtStart, "every GUI call starts with the identity");
            // A quarter turn with y running down takes a point right of the pivot below it.
            Assert.AreNear(100f, probe.turned.x, 1e-3);
            Assert.AreNear(60f, probe.turned.y, 1e-3);
            Assert.IsTrue(probe.singularRefused, "a matrix without an inverse leaves the one in force");
            Assert.IsTrue(probe.restored, "a matrix set back reads back");
            Assert.AreEqual(new Color(1f, 0f, 0f, 0.5f), probe.colourSet);
            Assert.AreEqual(Color.white, probe.colourAtStart, "a colour set in one GUI call is gone in the next");
        }

        [Test]
        public void TheGuiAnimationStepsItsFrameNumbersOnTheFixedClock()
        {
            SheetAtlas atlas = NewAtlas(new Texture2D(8, 2));
            // 30 frames a second: a step every second frame of 1/60 s. With loop every frame
            // comes in turn, the last one too.
            SheetGuiAnimation looping = NewAnimation(atlas, true);
            looping.Play();
            looping.Play();
            Assert.AreEqual("1 2 3 4 1 2 3", NumbersOver(looping, 13));
            Assert.IsTrue(looping.IsPlaying());
            looping.Stop();
            string stopped = NumbersOver(looping, 6);
            Assert.AreEqual(1, stopped.Split(' ').Length, "a stopped animation stays on its frame: " + stopped);
            Assert.IsFalse(looping.IsPlaying());

            SheetGuiAnimation once = NewAnimation(atlas, false);
            once.Play();
            Assert.AreEqual("1 2 3 4", NumbersOver(once, 12));
            Assert.IsFalse(once.IsPlaying());
            Assert.AreEqual(4, once.current);
        }

        [Test]
        public void TheGuiAnimationsSizeFollowsItsScale()
        {
            SheetGuiAnimation animation = NewAnimation(NewAtlas(new Texture2D(8, 2)), false);
            animation.AddFrame(NewAtlas(new Texture2D(8, 2)).GetFrame("turned"));
            Assert.AreEqual(2f, animation.GetWidth());
            animation.SetScale(2f);
            animation.current = 5;
            Assert.AreEqual(4f, animation.GetWidth());
            Assert.AreEqual(8f, animation.GetHeight());
        }

        static GuiFrameDrawer NewDrawer(SheetFrame frame, Rect target, bool keepUpright)
        {
            GameObject go = new GameObject("drawer " + frame.name);
            GuiFrameDrawer drawer = go.AddComponent<GuiFrameDrawer>();
            drawer.frame = frame;
            drawer.target = target;
            drawer.keepUpright = keepUpright;
            return drawer;
        }

        // A point given in GUI coordinates (y down) in the screenshot.
        static Color32 AtGui(PngImage image, float x, float y)
        {
            return SpriteRenderTests.At(image, x, Screen.height - y);
        }

        [Test]
        public void TheSavedFrameShowsTheGuiFrames()
        {
            SpriteScene.LoadTexture();
            Camera camera = SpriteRenderTests.PixelCamera();
            Texture2D texture = SpriteRenderTests.BlockTexture(camera);
            SheetAtlas atlas = NewAtlas(texture);

            const float kScale = 50f;
            SheetGuiAnimation animation = NewAnimation(atlas, false);
            animation.framesPerSecond = 10;
            animation.SetScale(kScale);
            animation.SetPosition(new Vector2(50f, 50f));
            // Points stay off the blocks' edges, where filtering mixes in the neighbouring block.
            // Upright the turned frame is 100 x 200; turned back its left half (red in the
            // texture) comes to lie below its right half (green).
            Rect upright = new Rect(250f, 50f, 100f, 200f);
            NewDrawer(atlas.GetFrame("turned"), upright, false);
            Rect asStored = new Rect(450f, 50f, 100f, 200f);
            NewDrawer(atlas.GetFrame("turned"), asStored, true);
            // The untrimmed image fills 200 x 200; the kept quarter at (50, 50, 100, 100).
            Rect untrimmed = new Rect(50f, 350f, 200f, 200f);
            NewDrawer(atlas.GetFrame("trim"), untrimmed, false);

            // A step every sixth frame: after nine frames the second (green) frame shows.
            EngineHost.StepFrames(1);
            animation.Play();
            EngineHost.StepFrames(8);
            string path = EngineHost.CaptureFrame("gui-sprites.png");
            Assert.IsNotNull(path);
            PngImage image = PngImage.Read(path);
            Assert.AreEqual(2, animation.current);
            SpriteRenderTests.IsColour(Color.green, AtGui(image, 100f, 100f), "the animation's middle");
            SpriteRenderTests.IsColour(Color.green, AtGui(image, 80f, 120f), "the animation off its middle");
            Color32 background = AtGui(image, 600f, 700f);
            SpriteRenderTests.IsColour(background, AtGui(image, 160f, 100f), "right of the animation");

            SpriteRenderTests.IsColour(Color.green, AtGui(image, 300f, 110f), "the turned frame's top");
            SpriteRenderTests.IsColour(Color.red, AtGui(image, 300f, 190f), "the turned frame's bottom");
            SpriteRenderTests.IsColour(background, AtGui(image, 190f, 150f), "left of the turned frame");

            // Left as stored: 200 x 100 about the same centre, red left of green.
            SpriteRenderTests.IsColour(Color.red, AtGui(image, 440f, 150f), "the stored frame's left");
            SpriteRenderTests.IsColour(Color.green, AtGui(image, 560f, 150f), "the stored frame's right");
            SpriteRenderTests.IsColour(background, AtGui(image, 500f, 70f), "above the stored frame");

            SpriteRenderTests.IsColour(Color.red, AtGui(image, 150f, 450f), "the trimmed frame's kept pixels");
            SpriteRenderTests.IsColour(background, AtGui(image, 70f, 370f), "the untrimmed image's corner");
        }
    }
}
