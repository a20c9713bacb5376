// The tweens of each property: their targets, the start from the current value, an instant start
// without a duration, the clamped and unclamped kinds, and the spring mover.
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    public class TweenFamilyTests
    {
        double now = 10.0;

        void StepBy(UITweener tween, double seconds)
        {
            now += seconds;
            EngineHost.SetRealtime(now);
            tween.Update();
        }

        static SolidQuadWidget NewWidget(string name)
        {
            return new GameObject(name).AddComponent<SolidQuadWidget>();
        }

        [Test]
        public void AnAlphaTweenFadesAWidgetOutAndStops()
        {
            EngineHost.SetRealtime(now);
            SolidQuadWidget widget = NewWidget("fading");
            widget.alpha = 1f;
            UIAlphaTween tween = UIAlphaTween.BeginOn(widget.gameObject, 0.5f, 0f);
            Assert.AreEqual(1f, tween.startValue, "starts from the widget's alpha");
            StepBy(tween, 0.25);
            Assert.AreNear(0.5, widget.color.a, 1e-5);
            StepBy(tween, 0.3);
            Assert.AreEqual(0f, widget.color.a);
            Assert.IsFalse(tween.enabled);

            UIAlphaTween instant = UIAlphaTween.BeginOn(widget.gameObject, 0f, 0.3f);
            Assert.AreNear(0.3, widget.color.a, 1e-6, "no duration applies at once");
            Assert.IsFalse(instant.enabled);

            UIBatchPanel panel = UIScene.NewPanel("panel");
            UIAlphaTween.BeginOn(panel.gameObject, 0f, 0.4f);
            Assert.AreNear(0.4, panel.alpha, 1e-6, "a panel's alpha before a widget's");
            Assert.AreEqual(0f, UIAlphaTween.BeginOn(new GameObject("bare"), 0f, 1f).CurrentValue, "no target reads 0");
        }

        [Test]
        public void AColourTweenTintsTheWidgetAndTheLightAndDarknessSwitchesTheLightOff()
        {
            SolidQuadWidget widget = NewWidget("lit");
            Light light = widget.gameObject.AddComponent<Light>();
            Color nearlyBlack = new Color(0f, 0f, 0.005f, 1f);
            UIColorTween tween = UIColorTween.BeginOn(widget.gameObject, 0f, nearlyBlack);
            Assert.AreEqual(nearlyBlack, widget.color);
            Assert.AreEqual(nearlyBlack, light.color);
            Assert.IsFalse(light.enabled, "a black light is off");
            Assert.IsFalse(tween.enabled);
            UIColorTween.BeginOn(widget.gameObject, 0f, Color.red);
            Assert.IsTrue(light.enabled);
            Assert.AreEqual(Color.black, UIColorTween.BeginOn(new GameObject("bare"), 0f, Color.red).CurrentValue);
        }

        [Test]
        public void AShapingCurveOvershootsAPositionButNotAnAlpha()
        {
            AnimationCurve overshoot = new AnimationCurve(new Keyframe(0f, 0f), new Keyframe(1f, 1.2f));
            GameObject mover = new GameObject("mover");
            mover.transform.localPosition = new Vector3(10f, 0f, 0f);
            UIPositionTween position = UIPositionTween.BeginOn(mover, 1f, new Vector3(20f, 0f, 0f));
            position.shapeCurve = overshoot;
            position.SampleAt(1f, true);
            Assert.AreNear(22.0, mover.transform.localPosition.x, 1e-4, "a fifth of the distance beyond");

            SolidQuadWidget widget = NewWidget("fading");
            UIAlphaTween alpha = UIAlphaTween.BeginOn(widget.gameObject, 1f, 0.5f);
            alpha.shapeCurve = overshoot;
            alpha.SampleAt(1f, true);
            Assert.AreNear(0.5, widget.color.a, 1e-6, "alpha stops at its end");

            UIScaleTween unscaled = new GameObject("unscaled").AddComponent<UIScaleTween>();
            Assert.AreEqual(Vector3.one, unscaled.startValue, "a new scale tween keeps the scale");
            Assert.AreEqual(Vector3.one, unscaled.endValue, "a new scale tween keeps the scale");
            UIScaleTween.BeginOn(mover, 0f, new Vector3(2f, 3f, 1f));
            Assert.AreEqual(new Vector3(2f, 3f, 1f), mover.transform.localScale);
            UIRotationTween.BeginOn(mover, 0f, Quaternion.Euler(0f, 0f, 90f));
            Assert.AreNear(90.0, mover.transform.localRotation.eulerAngles.z, 1e-3);
        }

        [Test]
        public void AScaleTweenAsksTheTableAboveItToLayOutAgainAndStopsAskingWithoutOne()
        {
            GameObject table = new GameObject("table");
            UITableLayout layout = table.AddComponent<UITableLayout>();
            GameObject cell = new GameObject("cell");
            cell.transform.parent = table.transform;
            UIScaleTween grow = UIScaleTween.BeginOn(cell, 1f, new Vector3(2f, 2f, 1f));
            grow.repositionTable = true;
            layout.relayoutRequested = false;
            grow.SampleAt(0.5f, false);
            Assert.AreNear(1.5, cell.transform.localScale.x, 1e-5);
            Assert.IsTrue(layout.relayoutRequested, "the table lays its cells out again");

            UIScaleTween alone = UIScaleTween.BeginOn(new GameObject("alone"), 1f, new Vector3(3f, 3f, 1f));
            alone.repositionTable = true;
            alone.SampleAt(0.5f, false);
            Assert.IsFalse(alone.repositionTable, "no table above it: it stops looking");
            Assert.AreNear(2.0, alone.transform.localScale.x, 1e-5);
        }

        [Test]
        public void ACameraTweenMovesItsOwnNumberAndReadsZeroWithoutACamera()
        {
            Camera camera = new GameObject("lens").AddComponent<Camera>();
            camera.fieldOfView = 40f;
            camera.orthographicSize = 3f;
            UIFieldOfViewTween view = UIFieldOfViewTween.BeginOn(camera.gameObject, 1f, 80f);
            UIOrthoSizeTween size = UIOrthoSizeTween.BeginOn(camera.gameObject, 1f, 5f);
            Assert.AreEqual(40f, view.startValue, "starts from the camera's field of view");
            Assert.AreEqual(3f, size.startValue, "starts from the camera's size");
            view.SampleAt(0.5f, false);
            size.SampleAt(0.5f, false);
            Assert.AreNear(60.0, camera.fieldOfView, 1e-4);
            Assert.AreNear(4.0, camera.orthographicSize, 1e-4);

            GameObject bare = new GameObject("bare");
            Assert.AreEqual(0f, UIFieldOfViewTween.BeginOn(bare, 0f, 50f).CurrentValue, "no camera reads 0");
            Assert.AreEqual(0f, UIOrthoSizeTween.BeginOn(bare, 0f, 2f).CurrentValue, "no camera reads 0");
        }

        [Test]
        public void AVolumeTweenWithoutAnAudioSourceLogsAnErrorAndStops()
        {
            using (LogRecorder log = new LogRecorder())
            {
                UIVolumeTween tween = UIVolumeTween.BeginOn(new GameObject("mute"), 0.5f, 1f);
                Assert.IsFalse(tween.enabled);
                Assert.IsTrue(log.errorCount >= 1, "an error names the missing source");
                Assert.IsTrue(log.lastError.Contains("audio source"), log.lastError);
            }
            GameObject speaker = new GameObject("speaker");
            GameObject child = UIUtility.CreateChild(speaker);
            AudioSource source = child.AddComponent<AudioSource>();
            source.volume = 0.5f;
            UIVolumeTween quiet = UIVolumeTween.BeginOn(speaker, 0f, 0f);
            Assert.AreEqual(0.5f, quiet.startValue, "the source below the object");
            Assert.AreEqual(0f, source.volume);
            Assert.IsFalse(source.enabled, "a silent source is off");
        }

        [Test]
        public void ATransformTweenWithoutAStartStartsEveryPassFromTheFirstPose()
        {
            GameObject mover = new GameObject("mover");
            GameObject end = new GameObject("end");
            end.transform.position = new Vector3(0f, 10f, 0f);
            UITransformTween tween = UITransformTween.BeginOn(mover, 1f, end.transform);
            tween.parentToEndWhenFinished = true;
            tween.SampleAt(0.5f, false);
            Assert.AreNear(5.0, mover.transform.position.y, 1e-5);
            tween.SampleAt(1f, true);
            Assert.IsTrue(mover.transform.parent == end.transform, "moved under the end");
            UITransformTween.BeginOn(mover, 1f, end.transform).SampleAt(0.5f, false);
            Assert.AreNear(5.0, mover.transform.position.y, 1e-5, "again from the first pass's pose");
        }

        [Test]
        public void ASpringSnapsOntoItsTargetOnceWithinAThousandthOfTheDistance()
        {
            GameObject go = new GameObject("sprung");
            int arrivals = 0;
            SpringPosition spring = SpringPosition.BeginOn(go, new Vector3(100f, 0f, 0f), 10f);
            spring.finishedCallback = s => ++arrivals;
            EngineHost.StepFrames(1);
            Assert.AreNear(0.1, spring.ArriveDistance, 1e-5);
            Assert.IsTrue(go.transform.localPosition.x < 100f, "moving, not there yet");
            for (int frame = 0; frame < 600 && spring.enabled; ++frame)
                EngineHost.StepFrames(1);
            Assert.IsFalse(spring.enabled);
            Assert.AreEqual(new Vector3(100f, 0f, 0f), go.transform.localPosition, "snapped exactly");
            EngineHost.StepFrames(3);
            Assert.AreEqual(1, arrivals);
        }

        [Test]
        public void ARetargetedSpringKeepsItsSnapDistanceAndReceiverButNotItsCallback()
        {
            GameObject parent = new GameObject("parent");
            parent.transform.position = new Vector3(0f, 50f, 0f);
            GameObject go = UIUtility.CreateChild(parent);
            MessageProbe receiver = new GameObject("receiver").AddComponent<MessageProbe>();
            SpringPosition spring = SpringPosition.BeginOn(go, new Vector3(100f, 0f, 0f), 10f);
            spring.finishReceiver = receiver.gameObject;
            spring.finishMessage = "OnPingWith";
            spring.finishedCallback = s => Assert.Fail("the callback was cleared");
            EngineHost.StepFrames(2);
            SpringPosition.BeginOn(go, new Vector3(10f, 0f, 0f), 10f);
            Assert.AreNear(0.1, spring.ArriveDistance, 1e-5, "not measured again while running");
            for (int frame = 0; frame < 600 && spring.enabled; ++frame)
                EngineHost.StepFrames(1);
            Assert.AreEqual(1, receiver.pings);
            Assert.AreEqual(new Vector3(10f, 0f, 0f), go.transform.localPosition);

            spring.useWorldSpace = true;
            SpringPosition.BeginOn(go, new Vector3(0f, 0f, 0f), 10f);
            for (int frame = 0; frame < 600 && spring.enabled; ++frame)
                EngineHost.StepFrames(1);
            Assert.AreEqual(Vector3.zero, go.transform.position, "the world position");
            Assert.AreEqual(new Vector3(0f, -50f, 0f), go.transform.localPosition);
        }
    }
}
