// The value slider and its companions: stepping and announcements, the fill and the keys, touch
// against confirm-key presses, the colour ramp, the effects volume, and companions without a
// slider.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class SliderTests
    {
        const float Near = 0.0001f;
        /// The touch script's points are two screen pixels.
        const float PixelsPerPoint = 2f;

        /// A 200 × 40 pixel slider centred on the screen pixel (320, 568), its track its collider.
        static UIValueSlider MakeSlider(int stepCount)
        {
            GameObject go = EventScene.MakeBox("Slider", 320, 568, 10, 200, 40);
            UIValueSlider slider = go.AddComponent<UIValueSlider>();
            slider.stepCount = stepCount;
            return slider;
        }

        [Test]
        public void StepsSnapTheAmountAndAnnounceOnlyRealChanges()
        {
            UIValueSlider slider = MakeSlider(5);
            int announced = 0;
            bool notifying = false;
            slider.valueChanged = delegate(float amount)
            {
                ++announced;
                notifying = UIValueSlider.notifyingSlider == slider;
            };
            // set -> read
            float[,] cases = { { 0.3f, 0.25f }, { 0.37f, 0.25f }, { 0.9f, 1f }, { -2f, 0f }, { 0.5f, 0.5f } };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                slider.amount = cases[i, 0];
                Assert.AreNear(cases[i, 1], slider.amount, Near, "set " + cases[i, 0]);
            }
            Assert.IsTrue(notifying);
            Assert.IsNull(UIValueSlider.notifyingSlider);
            slider.amount = 0.26f;
            announced = 0;
            slider.amount = 0.3f;
            Assert.AreEqual(0, announced, "0.26 and 0.3 are the same step");
        }

        [Test]
        public void ATinyAmountIsZeroAndHidesTheFillAndKeysStepByTheSteps()
        {
            UIBatchPanel panel = UIScene.NewPanel("panel");
            SolidQuadWidget fill = UIScene.Quad(panel, UIScene.NewMaterial("fill"), 1, 0f, 0f, new Vector2(100f, 10f),
                                                Color.white);
            UIValueSlider slider = MakeSlider(0);
            slider.fillTransform = fill.transform;
            EngineHost.StepFrames(1);
            Assert.AreEqual(new Vector3(100f, 10f, 0f), fill.transform.localScale, "the full amount at start");
            slider.amount = 0.0005f;
            Assert.AreEqual(0f, slider.rawAmount);
            Assert.IsFalse(fill.enabled);
            slider.amount = 0.5f;
            Assert.IsTrue(fill.enabled);
            Assert.AreNear(50f, fill.transform.localScale.x, Near);

            slider.gameObject.SendMessage("OnUIKey", (KeyCode)275);
            Assert.AreNear(0.625f, slider.amount, Near, "continuous: an eighth");
            slider.stepCount = 3;
            slider.gameObject.SendMessage("OnUIKey", (KeyCode)276);
            Assert.AreNear(0f, slider.amount, Near, "three steps: a half");
        }

        [Test]
        public void APartialImageIsFilledToTheAmountAndTheKnobRidesOnItsBar()
        {
            UIBatchPanel panel = UIScene.NewPanel("panel");
            GameObject fillObject = UIUtility.CreateChild(panel.gameObject);
            UIImageWidget fill = fillObject.AddComponent<UIImageWidget>();
            fill.imageAtlas = TestAtlas.Create(false);
            fill.imageKind = UIImageKind.Partial;
            fill.partialMode = UIPartialMode.HorizontalBar;
            fill.transform.localScale = new Vector3(100f, 10f, 1f);
            GameObject knob = new GameObject("Knob");
            UIValueSlider slider = MakeSlider(0);
            slider.fillTransform = fill.transform;
            slider.knob = knob.transform;
            EngineHost.StepFrames(1);
            // mode (a vertical bar on a slider along y), reversed, amount -> knob x, knob y
            object[,] cases = {
                { UIPartialMode.HorizontalBar, false, 0.25f, 25f, 0f },
                { UIPartialMode.HorizontalBar, true, 0.3f, 70f, 0f },
                { UIPartialMode.VerticalBar, false, 0.5f, 70f, 5f },
                { UIPartialMode.VerticalBar, true, 0.2f, 70f, 8f },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                string label = cases[i, 0] + (((bool)cases[i, 1]) ? " reversed " : " ") + cases[i, 2];
                fill.partialMode = (UIPartialMode)cases[i, 0];
                fill.reversePartial = (bool)cases[i, 1];
                slider.axis = fill.partialMode == UIPartialMode.VerticalBar ? UISliderAxis.AlongY : UISliderAxis.AlongX;
                slider.amount = (float)cases[i, 2];
                Assert.AreNear((float)cases[i, 2], fill.partialAmount, Near, label + ": the fill");
                Assert.AreEqual(new Vector3(100f, 10f, 1f), fill.transform.localScale, label + ": not scaled");
                Assert.AreNear((float)cases[i, 3], knob.transform.localPosition.x, Near, label + ": knob x");
                Assert.AreNear((float)cases[i, 4], knob.transform.localPosition.y, Near, label + ": knob y");
                Assert.IsTrue(fill.enabled, label);
            }
            // A sweep fills too, but the knob has no bar to ride on and stays.
            fill.partialMode = UIPartialMode.Sweep360;
            using (LogRecorder log = new LogRecorder())
            {
                slider.amount = 0.9f;
                Assert.AreEqual(1, log.warningCount);
            }
            Assert.AreNear(0.9f, fill.partialAmount, Near);
            Assert.AreNear(8f, knob.transform.localPosition.y, Near, "the knob stays");
        }

        [Test]
        public void TheChangeTargetHearsEveryChangeUnderItsMessageName()
        {
            UIValueSlider slider = MakeSlider(0);
            SliderChangeProbe probe = new GameObject("Listener").AddComponent<SliderChangeProbe>();
            slider.changeTarget = probe.gameObject;
            EngineHost.StepFrames(1);
            Assert.AreEqual(1, probe.amounts.Count, "the start announces the stored amount");
            Assert.AreNear(1f, probe.amounts[0], Near);
            Assert.IsTrue(probe.announcer == slider, "the slider announces itself while the message runs");
            Assert.IsNull(UIValueSlider.notifyingSlider);

            slider.amount = 0.4f;
            slider.amount = 0.4f;
            Assert.AreEqual(2, probe.amounts.Count, "an unchanged amount is not announced");
            Assert.AreNear(0.4f, probe.amounts[1], Near);

            slider.changeMessage = "Heard";
            slider.amount = 0.7f;
            Assert.AreEqual(3, probe.amounts.Count);
            Assert.AreNear(-0.7f, probe.amounts[2], Near, "under its own name");

            slider.changeMessage = "";
            slider.amount = 0.2f;
            slider.changeMessage = "NoSuchMethod";
            using (LogRecorder log = new LogRecorder())
            {
                slider.amount = 0.3f;
                Assert.AreEqual(0, log.errorCount + log.warningCount, "no receiver is required");
            }
            Assert.AreEqual(3, probe.amounts.Count, "an empty name sends nothing");
        }

        [Test]
        public void ATouchDragMovesTheSliderAndAConfirmKeyDoesNot()
        {
            UICamera camera = EventScene.MakeCamera("camera", 0);
            UIValueSlider slider = MakeSlider(0);
            slider.amount = 0.5f;
            EngineHost.StepFrames(1);
            float row = (EventScene.ScreenHeight - 568f) / PixelsPerPoint;
            EngineHost.PlayTouchScript("1 0 began " + 250f / PixelsPerPoint + " " + row + "\n" +
                                       "2 0 moved " + 400f / PixelsPerPoint + " " + row + "\n" +
                                       "3 0 ended " + 400f / PixelsPerPoint + " " + row + "\n");
            EngineHost.StepFrames(1);
            Assert.AreNear(0.15f, slider.amount, 0.01f, "the press");
            EngineHost.StepFrames(3);
            Assert.AreNear(0.9f, slider.amount, 0.01f, "the drag");

            camera.keyboardInput = true;
            UICamera.SetSelected(slider.gameObject);
            slider.amount = 0.2f;
            EngineHost.SetKeyState((int)KeyCode.Return, true);
            EngineHost.StepFrames(1);
            EngineHost.SetKeyState((int)KeyCode.Return, false);
            EngineHost.StepFrames(1);
            Assert.AreNear(0.2f, slider.amount, Near, "a confirm key presses without a position");
        }

        [Test]
        public void TheRampGoesRedYellowGreenAndKeepsAlpha()
        {
            UIBatchPanel panel = UIScene.NewPanel("panel");
            SolidQuadWidget widget = UIScene.Quad(panel, UIScene.NewMaterial("ramp"), 1, 0f, 0f, new Vector2(10f, 10f),
                                                  new Color(1f, 1f, 1f, 0.4f));
            UIValueSlider slider = MakeSlider(0);
            UISliderColorRamp ramp = slider.gameObject.AddComponent<UISliderColorRamp>();
            ramp.rampWidget = widget;
            EngineHost.StepFrames(1);
            object[,] cases = { { 0f, Color.red }, { 0.5f, Color.yellow }, { 1f, Color.green },
                                { 0.25f, Color.Lerp(Color.red, Color.yellow, 0.5f) } };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                slider.amount = (float)cases[i, 0];
                EngineHost.StepFrames(1);
                Color expected = (Color)cases[i, 1];
                expected.a = 0.4f;
                Assert.AreEqual(expected, widget.color, "amount " + cases[i, 0]);
            }
        }

        [Test]
        public void TheVolumeSliderStartsAtTheStoredVolumeAndStoresItsChanges()
        {
            PlayerPrefs.SetFloat(UIUtility.EffectsVolumeKey, 0.3f);
            UIUtility.ForgetRunStateForTests();
            GameObject go = EventScene.MakeBox("Volume", 320, 568, 10, 200, 40);
            UIValueSlider slider = go.AddComponent<UIValueSlider>();
            go.AddComponent<UIEffectsVolumeSlider>();
            EngineHost.StepFrames(1);
            Assert.AreNear(0.3f, slider.amount, Near);
            slider.amount = 0.8f;
            Assert.AreNear(0.8f, PlayerPrefs.GetFloat(UIUtility.EffectsVolumeKey, 0f), Near);
            UIUtility.ForgetRunStateForTests();
        }

        [Test]
        public void CompanionsWithoutASliderWarnOnceAndStop()
        {
            using (LogRecorder log = new LogRecorder())
            {
                GameObject go = new GameObject("Lonely");
                UISliderColorRamp ramp = go.AddComponent<UISliderColorRamp>();
                UIEffectsVolumeSlider volume = go.AddComponent<UIEffectsVolumeSlider>();
                EngineHost.StepFrames(3);
                Assert.AreEqual(0, log.errorCount);
                Assert.AreEqual(2, log.warningCount);
                Assert.IsFalse(ramp.enabled);
                Assert.IsFalse(volume.enabled);
            }
        }
    }
}
