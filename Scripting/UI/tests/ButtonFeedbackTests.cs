// Button tints and press movers driven by the hover and press messages: the resting colour and
// pose, interactivity through the collider, and a target that cannot be tinted.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class ButtonFeedbackTests
    {
        static readonly Color Grey = new Color(0.5f, 0.5f, 0.5f, 1f);

        static UIActionButton NewButton(Color resting)
        {
            SolidQuadWidget widget = new GameObject("button").AddComponent<SolidQuadWidget>();
            widget.color = resting;
            widget.gameObject.AddComponent<BoxCollider>();
            return widget.gameObject.AddComponent<UIActionButton>();
        }

        [Test]
        public void SwitchingAButtonOffFadesToTheDisabledTintOnceAndIgnoresTheMessages()
        {
            UIActionButton button = NewButton(Color.white);
            SolidQuadWidget widget = button.GetComponent<SolidQuadWidget>();
            EngineHost.StepFrames(1);
            Assert.IsTrue(button.IsInteractive());

            button.SetInteractive(false);
            Assert.IsFalse(button.GetComponent<Collider>().enabled);
            UIColorTween fade = widget.GetComponent<UIColorTween>();
            Assert.AreEqual(UIActionButton.InteractiveFadeSeconds, fade.durationSeconds);
            EngineHost.StepFrames(4);
            Assert.IsTrue(widget.color.r < 1f && widget.color.r > 0.5f, "fading");
            EngineHost.StepFrames(10);
            Assert.AreEqual(Grey, widget.color);
            Assert.IsFalse(fade.enabled);

            widget.color = Color.red;
            button.SetInteractive(false);
            button.SendMessage("OnUIHover", true);
            button.SendMessage("OnUIPress", true);
            EngineHost.StepFrames(15);
            Assert.AreEqual(Color.red, widget.color, "a second switch, hover and press change nothing");

            button.SetInteractive(true);
            EngineHost.StepFrames(15);
            Assert.AreEqual(Color.white, widget.color, "back to the captured resting colour");
            Assert.IsTrue(button.IsInteractive());
        }

        [Test]
        public void HoverAndPressTintAndTheReleaseWithoutHoverRestsAgain()
        {
            UIActionButton button = NewButton(Color.white);
            button.tintDuration = 0f;
            SolidQuadWidget widget = button.GetComponent<SolidQuadWidget>();
            button.SendMessage("OnUIHover", true);
            Assert.AreEqual(button.hoverTint, widget.color, "the first message captures the resting colour first");
            button.SendMessage("OnUIPress", true);
            Assert.AreEqual(Grey, widget.color);
            button.SendMessage("OnUIPress", false);
            Assert.AreEqual(Color.white, widget.color, "released while nothing is hovered");
            Assert.AreEqual(Color.white, button.restingTint);

            button.SendMessage("OnUIPress", true);
            button.enabled = false;
            Assert.AreEqual(Color.white, widget.color, "disabling rests at once");
        }

        [Test]
        public void AReleaseUnderTheMouseTintsForHoverAndTheLightsColourIsTheRestingOne()
        {
            UICamera camera = EventScene.MakeCamera("camera", 0);
            camera.mouseInput = true;
            camera.touchInput = false;
            GameObject box = EventScene.MakeBox("Button", 300, 568, 10, 60, 40);
            Light light = box.AddComponent<Light>();
            light.color = Color.blue;
            UIButtonTint tint = box.AddComponent<UIButtonTint>();
            tint.tintDuration = 0f;
            EngineHost.StepFrames(2);
            Assert.AreEqual(Color.blue, tint.restingTint);

            EngineHost.PlayTouchScript("1 0 began 150 284\n");
            EngineHost.StepFrames(2);
            Assert.AreEqual(Grey, light.color, "pressed");
            EngineHost.PlayTouchScript("1 0 ended 150 284\n");
            EngineHost.StepFrames(2);
            Assert.IsTrue(UICamera.IsHovered(box), "the mouse stays over the button");
            Assert.AreEqual(tint.hoverTint, light.color, "released under the pointer");
        }

        [Test]
        public void ATargetWithNothingToTintWarnsOnceAndSwitchesTheTintOff()
        {
            using (LogRecorder log = new LogRecorder())
            {
                GameObject parent = new GameObject("menu");
                GameObject go = UIUtility.CreateChild(parent);
                go.name = "plain";
                UIButtonTint tint = go.AddComponent<UIButtonTint>();
                EngineHost.StepFrames(2);
                Assert.IsFalse(tint.enabled);
                Assert.AreEqual(1, log.warningCount);
                Assert.IsTrue(log.lastWarning.StartsWith(UIUtility.HierarchyPath(go)), log.lastWarning);
                tint.SendMessage("OnUIHover", true);
                Assert.IsNull(go.GetComponent<UIColorTween>(), "never tints");
            }
        }

        [Test]
        public void AGrowingButtonIsLargerHoveredThanPressedAndRestsAfterTheRelease()
        {
            GameObject go = new GameObject("grow");
            UIPressGrow grow = go.AddComponent<UIPressGrow>();
            // state, frames, scale
            object[][] steps =
            {
                new object[] { "OnUIHover", true, 1.1f },
                new object[] { "OnUIPress", true, 1.05f },
                new object[] { "OnUIPress", false, 1f },
            };
            foreach (object[] step in steps)
            {
                go.SendMessage((string)step[0], (bool)step[1]);
                EngineHost.StepFrames(20);
                Assert.AreNear((float)step[2], go.transform.localScale.x, 1e-5, step[0] + " " + step[1]);
            }
            Assert.AreEqual(TweenEasing.SineInOut, go.GetComponent<UIScaleTween>().easing);

            go.SendMessage("OnUIHover", true);
            EngineHost.StepFrames(3);
            grow.enabled = false;
            Assert.AreEqual(Vector3.one, go.transform.localScale, "disabling snaps to the resting pose");
        }

        [Test]
        public void AShiftingButtonMovesOnlyWhilePressedAndATurnWithoutAmountsStays()
        {
            GameObject go = new GameObject("shift");
            go.transform.localPosition = new Vector3(10f, 10f, 0f);
            go.AddComponent<UIPressShift>();
            go.SendMessage("OnUIPress", true);
            EngineHost.StepFrames(20);
            Assert.AreEqual(new Vector3(12f, 8f, 0f), go.transform.localPosition, "relative to the pose before the first press");
            go.SendMessage("OnUIHover", true);
            go.SendMessage("OnUIPress", false);
            EngineHost.StepFrames(20);
            Assert.AreEqual(new Vector3(10f, 10f, 0f), go.transform.localPosition, "hover does not move it");

            GameObject turned = new GameObject("turn");
            turned.AddComponent<UIPressTurn>();
            turned.SendMessage("OnUIPress", true);
            EngineHost.StepFrames(20);
            Assert.AreNear(0.0, Quaternion.Angle(Quaternion.identity, turned.transform.localRotation), 1e-3);
        }
    }
}
