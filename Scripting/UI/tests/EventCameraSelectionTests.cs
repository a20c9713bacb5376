// The event camera's selection, hover records and the keys pass: the selection's messages go
// through the camera of its layer, hover counts two sources, and keys reach the selection.
using System;
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class EventCameraSelectionTests
    {
        static string Lines()
        {
            return string.Join(" | ", EventLog.Take());
        }

        static void Press(KeyCode key, bool down)
        {
            EngineHost.SetKeyState((int)key, down);
        }

        [Test]
        public void SelectingTheSelectionOrAnObjectNoCameraDrawsSendsNothing()
        {
            UICamera camera = EventScene.MakeCamera("camera", 0);
            camera.GetComponent<Camera>().cullingMask = 1;
            GameObject a = EventScene.MakeBox("A", 100, 100, 10, 40, 40);
            GameObject unseen = EventScene.MakeBox("Unseen", 300, 100, 10, 40, 40);
            unseen.layer = 12;
            UICamera.SetSelected(a);
            UICamera.SetSelected(a);
            Assert.AreEqual("A OnUISelect True", Lines());
            UICamera.SetSelected(unseen);
            Assert.AreEqual("A OnUISelect False", Lines());
            Assert.IsTrue(UICamera.GetSelected() == unseen);
            UICamera.SetSelected(null);
            Assert.AreEqual("", Lines());
            Assert.IsNull(UICamera.GetSelected());
        }

        [Test]
        public void HoverCountsEverySourceAndDropsDestroyedObjects()
        {
            GameObject a = EventScene.MakeBox("A", 100, 100, 10, 40, 40);
            UICamera.AdjustHover(a, true);
            UICamera.AdjustHover(a, true);
            UICamera.AdjustHover(a, false);
            Assert.IsTrue(UICamera.IsHovered(a));
            Assert.AreEqual("A OnUIHover True", Lines());
            UICamera.AdjustHover(a, false);
            Assert.IsFalse(UICamera.IsHovered(a));
            Assert.AreEqual("A OnUIHover False", Lines());
            UICamera.AdjustHover(a, false);
            UICamera.AdjustHover(null, true);
            Assert.AreEqual("", Lines());

            GameObject gone = EventScene.MakeBox("Gone", 100, 100, 10, 40, 40);
            UICamera.AdjustHover(gone, true);
            OrvelEngine.Object.DestroyImmediate(gone);
            UICamera.AdjustHover(a, true);
            Assert.IsTrue(UICamera.IsHovered(a));
        }

        [Test]
        public void KeyboardSelectionAlsoHoversAndKeysReachTheSelection()
        {
            UICamera camera = EventScene.MakeCamera("camera", 0);
            Assert.IsFalse(camera.keyboardInput, "the device turns the keyboard off");
            Assert.IsFalse(camera.controllerInput);
            camera.keyboardInput = true;
            GameObject a = EventScene.MakeBox("A", 100, 100, 10, 40, 40);
            EngineHost.StepFrames(1);
            UICamera.SetSelected(a);
            Assert.AreEqual("A OnUIHover True | A OnUISelect True", Lines());

            Press(KeyCode.Escape, true);
            Press(KeyCode.JoystickButton1, true);
            EngineHost.StepFrames(1);
            Assert.AreEqual("A OnUIKey 27 | A OnUIKey 27", Lines(), "both back keys in one frame");
            Press(KeyCode.Escape, false);
            Press(KeyCode.JoystickButton1, false);

            Press(KeyCode.W, true);
            Press(KeyCode.LeftArrow, true);
            Press(KeyCode.Tab, true);
            Press(KeyCode.Delete, true);
            EngineHost.StepFrames(1);
            Assert.AreEqual("A OnUIInput \b | A OnUIKey 273 | A OnUIKey 276 | A OnUIKey 9", Lines());
            Press(KeyCode.W, false);
            Press(KeyCode.LeftArrow, false);
            Press(KeyCode.Tab, false);
            Press(KeyCode.Delete, false);
            EngineHost.StepFrames(1);
            Lines();

            // Return presses and releases the selection like a tap.
            Press(KeyCode.Return, true);
            EngineHost.StepFrames(1);
            Press(KeyCode.Return, false);
            EngineHost.StepFrames(1);
            Assert.AreEqual("A OnUIPress True | A OnUIPress False | A OnUIClick", Lines());
            Assert.IsTrue(UICamera.GetSelected() == a);
        }

        [Test]
        public void AHeldStickStepsTheSelectionAtMostEveryQuarterSecond()
        {
            UICamera camera = EventScene.MakeCamera("camera", 0);
            camera.controllerInput = true;
            GameObject a = EventScene.MakeBox("A", 100, 100, 10, 40, 40);
            EngineHost.StepFrames(1);
            UICamera.SetSelected(a);
            EventLog.Take();
            EngineHost.SetJoystickAxis(1, 1, -1f);
            EngineHost.StepFrames(60);
            string[] steps = EventLog.Take();
            Assert.AreEqual(4, steps.Length, string.Join(" | ", steps));
            Assert.AreEqual("A OnUIKey 273", steps[0], "the vertical axis is inverted: down the stick's axis is up");

            camera.upDownAxis = "";
            EngineHost.StepFrames(60);
            Assert.AreEqual(0, EventLog.Take().Length, "an empty axis name is not read");
        }
    }
}
