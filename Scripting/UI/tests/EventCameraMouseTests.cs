// The event camera's mouse path (switched on after the device's Awake turned it off), fed by the
// shell's touch-to-mouse emulation: drag and click distances, double clicks on the test clock and
// a drag receiver cancelling the click.
using System;
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class EventCameraMouseTests
    {
        static UICamera MouseCamera()
        {
            UICamera camera = EventScene.MakeCamera("camera", 0);
            camera.mouseInput = true;
            camera.touchInput = false;
            return camera;
        }

        /// The log without hover lines.
        static string PointerLines()
        {
            return string.Join(" | ", Array.FindAll(EventLog.Take(), l => !l.Contains("OnUIHover")));
        }

        /// Down at pixel x 300 of the middle row, moved in the given pixel steps, up where it ends.
        static void Drag(params int[] steps)
        {
            string script = "1 0 began 150 284\n";
            float x = 150f;
            int frame = 2;
            foreach (int step in steps)
            {
                x += step / 2f;
                script += frame++ + " 0 moved " + x + " 284\n";
            }
            script += frame + " 0 ended " + x + " 284\n";
            EngineHost.PlayTouchScript(script);
            EngineHost.StepFrames(frame + 1);
        }

        [Test]
        public void DragsWithinTheClickDistanceStillClickAndLongerOnesDoNot()
        {
            MouseCamera();
            EventScene.MakeBox("Button", 300, 568, 10, 60, 40);
            EventScene.MakeBox("Other", 400, 568, 10, 140, 40);
            EngineHost.StepFrames(2);

            Drag(4, 4);
            Assert.AreEqual("Button OnUIPress True | Button OnUIDrag (8, 0) | Button OnUIPress False | " +
                            "Button OnUISelect True | Button OnUIClick", PointerLines(), "8 pixels");

            EngineHost.AdvanceClock(1.0);
            Drag(6, 6);
            Assert.AreEqual("Button OnUIPress True | Button OnUIDrag (6, 0) | Button OnUIDrag (6, 0) | " +
                            "Button OnUIPress False", PointerLines(), "12 pixels: selected already, no click");

            EngineHost.AdvanceClock(1.0);
            Drag(20, 20, 20);
            Assert.AreEqual("Button OnUIPress True | Button OnUIDrag (20, 0) | Button OnUIDrag (20, 0) | " +
                            "Button OnUIDrag (20, 0) | Button OnUIPress False | Other OnUIDrop Button",
                            PointerLines(), "released over the other object");
        }

        [Test]
        public void ReleasesCloserThanTheDoubleClickTimeDoubleClick()
        {
            MouseCamera();
            EventScene.MakeBox("Button", 300, 568, 10, 60, 40);
            EngineHost.StepFrames(2);
            string[] gaps = { "0.3", "0.35" };
            bool[] doubles = { true, false };
            for (int i = 0; i < gaps.Length; ++i)
            {
                EngineHost.AdvanceClock(1.0);
                EngineHost.PlayTouchScript("1 0 began 150 284\n2 0 ended 150 284\n");
                EngineHost.StepFrames(2);
                double firstRelease = Time.realtimeSinceStartup;
                EventLog.Take();
                EngineHost.SetRealtime(firstRelease + double.Parse(gaps[i]) - 2.0 / 60.0);
                EngineHost.PlayTouchScript("1 0 began 150 284\n2 0 ended 150 284\n");
                EngineHost.StepFrames(2);
                Assert.AreNear(firstRelease + double.Parse(gaps[i]), Time.realtimeSinceStartup, 1e-4);
                Assert.AreEqual(doubles[i] ? "Button OnUIPress True | Button OnUIPress False | Button OnUIClick | " +
                                             "Button OnUIDoubleClick"
                                           : "Button OnUIPress True | Button OnUIPress False | Button OnUIClick",
                                PointerLines(), "releases " + gaps[i] + " s apart");
            }
        }

        [Test]
        public void ADragReceiverSuppressingTheClickBlocksIt()
        {
            MouseCamera();
            GameObject button = EventScene.MakeBox("Button", 300, 568, 10, 60, 40);
            button.AddComponent<ClickSuppressor>();
            EngineHost.StepFrames(2);
            Drag(4, 4);
            Assert.AreEqual("Button OnUIPress True | Button OnUIDrag (8, 0) | Button OnUIPress False | " +
                            "Button OnUISelect True", PointerLines());
        }

        [Test]
        public void TheMouseHoversWhatItIsOverAndLeavesIt()
        {
            MouseCamera();
            GameObject button = EventScene.MakeBox("Button", 300, 568, 10, 60, 40);
            EngineHost.StepFrames(2);
            EngineHost.PlayTouchScript("1 0 began 150 284\n2 0 ended 150 284\n3 0 began 10 10\n4 0 ended 10 10\n");
            EngineHost.StepFrames(3);
            Assert.IsTrue(UICamera.IsHovered(button));
            EngineHost.StepFrames(3);
            Assert.IsFalse(UICamera.IsHovered(button));
            string[] hover = Array.FindAll(EventLog.Take(), l => l.Contains("OnUIHover"));
            Assert.AreEqual("Button OnUIHover True | Button OnUIHover False", string.Join(" | ", hover));
        }

        [Test]
        public void TheHoveredObjectsTooltipIsDueAfterTheWaitAndAPressHidesIt()
        {
            MouseCamera();
            EventScene.MakeBox("Button", 300, 568, 10, 60, 40);
            EngineHost.StepFrames(2);
            EngineHost.PlayTouchScript("1 0 began 150 284\n2 0 ended 150 284\n");
            EngineHost.StepFrames(2);
            EventLog.Take();
            EngineHost.StepFrames(50);
            Assert.AreEqual(0, EventLog.Take().Length, "not yet due");
            EngineHost.StepFrames(12);
            Assert.AreEqual("Button OnUITooltip True", string.Join(" | ", EventLog.Take()));
            EngineHost.PlayTouchScript("1 0 began 150 284\n");
            EngineHost.StepFrames(1);
            Assert.AreEqual("Button OnUITooltip False | Button OnUIPress True", string.Join(" | ", EventLog.Take()));
        }
    }
}
