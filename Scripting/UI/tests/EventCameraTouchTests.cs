// The event camera on the device's own input: touches of the shell's touch script, read by the
// front camera, run through the press, drag and release state machine. The screen is 640 x 1136
// pixels; the script's points are half pixels, counted from the top left.
using System;
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class EventCameraTouchTests
    {
        /// Pixel row 568 (the screen's middle) in the script's points.
        const int MiddleRow = 284;

        static string Lines(string[] lines)
        {
            return string.Join(" | ", lines);
        }

        static void Play(string script, int frames)
        {
            EngineHost.PlayTouchScript(script);
            EngineHost.StepFrames(frames);
        }

        /// The tap comes a few frames after start-up, well within the double-click time of a
        /// click at time 0: a pointer's first click is still a single one.
        [Test]
        public void ATapPressesSelectsAndClicksInOrderAfterDeselectingTheOldSelection()
        {
            EventScene.MakeCamera("camera", 0);
            Assert.IsTrue(Time.realtimeSinceStartup < 0.35f);
            GameObject button = EventScene.MakeBox("Button", 300, 568, 10, 40, 40);
            GameObject previous = EventScene.MakeBox("Previous", 100, 100, 10, 40, 40);
            EngineHost.StepFrames(1);
            UICamera.SetSelected(previous);
            Assert.AreEqual("Previous OnUISelect True", Lines(EventLog.Take()));

            EngineHost.PlayTouchScript("1 0 began 150 " + MiddleRow + "\n");
            EngineHost.StepFrames(1);
            Assert.AreEqual("Button OnUIPress True | Previous OnUISelect False", Lines(EventLog.Take()));
            Assert.AreEqual(1, UICamera.PressedPointerCount());
            Play("1 0 ended 150 " + MiddleRow + "\n", 2);
            Assert.AreEqual("Button OnUIPress False | Button OnUISelect True | Button OnUIClick",
                            Lines(EventLog.Take()));
            Assert.IsTrue(UICamera.GetSelected() == button);
            Assert.AreEqual(0, UICamera.PressedPointerCount(), "the released touch is forgotten");
        }

        [Test]
        public void TouchMovesBelowTheDragDistanceClickAndLongerOnesDragAndDrop()
        {
            EventScene.MakeCamera("camera", 0);
            EventScene.MakeBox("Button", 300, 568, 10, 40, 40);
            EventScene.MakeBox("Other", 360, 568, 10, 80, 40);
            EngineHost.StepFrames(1);

            // 30 pixels onto the other object: not above the touch drag distance of 40.
            Play("1 0 began 150 284\n2 0 moved 165 284\n3 0 ended 165 284\n", 4);
            Assert.AreEqual("Button OnUIPress True | Button OnUIPress False | Button OnUISelect True | Button OnUIClick",
                            Lines(EventLog.Take()));

            // 10, then 40 more (the first drag carries all 50), 20 more, and the release over Other.
            Play("1 0 began 150 284\n2 0 moved 155 284\n3 0 moved 175 284\n4 0 moved 185 284\n5 0 ended 185 284\n", 6);
            Assert.AreEqual("Button OnUIPress True | Button OnUIDrag (50, 0) | Button OnUIDrag (20, 0) | " +
                            "Button OnUIPress False | Other OnUIDrop Button",
                            Lines(EventLog.Take()));
        }

        [Test]
        public void ASecondTapOfTheFingerDoubleClicks()
        {
            EventScene.MakeCamera("camera", 0);
            EventScene.MakeBox("Button", 300, 568, 10, 40, 40);
            EngineHost.StepFrames(1);
            Play("1 0 began 150 284\n2 0 ended 150 284\n4 0 began 150 284\n5 0 ended 150 284\n", 6);
            string[] lines = EventLog.Take();
            Assert.AreEqual("Button OnUIClick", lines[lines.Length - 2]);
            Assert.AreEqual("Button OnUIDoubleClick", lines[lines.Length - 1]);
            Assert.AreEqual(1, Array.FindAll(lines, l => l.EndsWith("OnUIDoubleClick")).Length);
        }

        [Test]
        public void WithoutMultiTouchOnlyTheFirstTouchCountsAsPointerOne()
        {
            UICamera camera = EventScene.MakeCamera("camera", 0);
            camera.multiTouch = false;
            EventScene.MakeBox("Left", 100, 568, 10, 40, 40);
            EventScene.MakeBox("Right", 500, 568, 10, 40, 40);
            EngineHost.StepFrames(1);
            Play("1 0 began 50 284\n1 1 began 250 284\n", 1);
            Assert.AreEqual("Left OnUIPress True", Lines(EventLog.Take()));
            Assert.AreEqual(1, UICamera.PressedPointerCount());
        }

        [Test]
        public void OnlyTheFrontCameraProcessesTouches()
        {
            UICamera back = EventScene.MakeCamera("back", 0);
            UICamera front = EventScene.MakeCamera("front", 2);
            EventScene.MakeBox("Button", 300, 568, 10, 40, 40);
            EngineHost.StepFrames(1);
            Assert.IsTrue(UICamera.FrontCamera() == front, "the greater depth sorts first");
            Assert.IsTrue(front.IsFrontCamera());
            Assert.IsFalse(back.IsFrontCamera());
            Play("1 0 began 150 284\n2 0 ended 150 284\n", 3);
            Assert.AreEqual(1, Array.FindAll(EventLog.Take(), l => l == "Button OnUIClick").Length,
                            "one camera handles the tap");
            front.enabled = false;
            Assert.IsTrue(UICamera.FrontCamera() == back);
        }
    }
}
