// The tween base on the test clock: rate and delay, the end of a single pass, repeat styles,
// direction changes, easing and the shaping curve.
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    /// Records what the tween base hands to its subclass.
    public class ProbeTween : UITweener
    {
        public readonly List<float> applied = new List<float>();
        public readonly List<bool> finishes = new List<bool>();

        protected override void ApplyValue(float value, bool finished)
        {
            applied.Add(value);
            finishes.Add(finished);
        }

        public float LastApplied
        {
            get { return applied[applied.Count - 1]; }
        }
    }

    public class TweenTests
    {
        const double Start = 10.0;
        double now;

        ProbeTween NewTween(float duration)
        {
            now = Start;
            EngineHost.SetRealtime(now);
            ProbeTween tween = new GameObject("tween").AddComponent<ProbeTween>();
            tween.durationSeconds = duration;
            return tween;
        }

        void StepBy(UITweener tween, double seconds)
        {
            now += seconds;
            EngineHost.SetRealtime(now);
            tween.Update();
        }

        [Test]
        public void DurationTwoIsHalfWayAfterOneSecondOfRealTimeWhateverTheTimeScale()
        {
            Time.timeScale = 0f;
            ProbeTween tween = NewTween(2f);
            tween.easing = TweenEasing.SineOut;
            StepBy(tween, 0.4);
            StepBy(tween, 0.6);
            Assert.AreNear(0.5, tween.Progress, 1e-6);
            Assert.AreNear(System.Math.Sin(System.Math.PI / 4), tween.LastApplied, 1e-5, "eased, then shaped by the line");
            Assert.IsFalse(tween.finishes[tween.finishes.Count - 1]);

            ProbeTween framed = NewTween(2f);
            EngineHost.StepFrames(60);
            Assert.AreNear(0.5, framed.Progress, 0.02, "sixty frames of a stopped game clock");
            Time.timeScale = 1f;
        }

        [Test]
        public void NothingIsAppliedWhileTheDelayRuns()
        {
            ProbeTween tween = NewTween(1f);
            tween.startDelay = 0.5f;
            StepBy(tween, 0.0);
            StepBy(tween, 0.4);
            Assert.AreEqual(0, tween.applied.Count);
            Assert.AreEqual(0f, tween.Progress);
            StepBy(tween, 0.2);
            Assert.AreNear(0.2, tween.Progress, 1e-6, "the first moving step counts whole");
            Assert.AreEqual(1, tween.applied.Count);
        }

        [Test]
        public void APassPlayedOnceEndsOnTheEndValueCallsBackSendsItsMessageAndStops()
        {
            ProbeTween tween = NewTween(1f);
            MessageProbe receiver = new GameObject("receiver").AddComponent<MessageProbe>();
            int callbacks = 0;
            tween.finishedCallback = t => ++callbacks;
            tween.finishReceiver = receiver.gameObject;
            tween.finishMessage = "OnPingWith";
            StepBy(tween, 0.6);
            StepBy(tween, 0.6);
            Assert.AreEqual(1f, tween.Progress);
            Assert.AreEqual(1f, tween.LastApplied);
            Assert.IsTrue(tween.finishes[tween.finishes.Count - 1], "the last value says finished");
            Assert.AreEqual(1, callbacks);
            Assert.AreEqual(1, receiver.pings);
            Assert.IsTrue(ReferenceEquals(tween, receiver.lastArgument), "the message carries the tween");
            Assert.IsFalse(tween.enabled);

            ProbeTween bouncing = NewTween(1f);
            bouncing.finishedCallback = t => t.Play(false);
            StepBy(bouncing, 0.6);
            StepBy(bouncing, 0.6);
            Assert.IsTrue(bouncing.enabled, "played backwards from its callback");
            Assert.AreEqual(PlayDirection.Backward, bouncing.Direction);
            StepBy(bouncing, 0.25);
            Assert.AreNear(0.75, bouncing.Progress, 1e-5);
        }

        [Test]
        public void RepeatStylesAtTheEnds()
        {
            // repeat, duration, play forwards, steps, progress, direction
            object[][] cases =
            {
                new object[] { TweenRepeat.Alternate, 1f, true, new[] { 0.6, 0.6 }, 0.8, PlayDirection.Backward },
                new object[] { TweenRepeat.Alternate, 1f, false, new[] { 0.1 }, 0.1, PlayDirection.Forward },
                new object[] { TweenRepeat.Repeat, 0.4f, true, new[] { 0.9 }, 0.25, PlayDirection.Forward },
            };
            foreach (object[] c in cases)
            {
                ProbeTween tween = NewTween((float)c[1]);
                tween.repeat = (TweenRepeat)c[0];
                tween.Play((bool)c[2]);
                foreach (double step in (double[])c[3])
                    StepBy(tween, step);
                string name = c[0] + " over " + c[1];
                Assert.AreNear((double)c[4], tween.Progress, 1e-5, name);
                Assert.AreEqual(c[5], tween.Direction, name);
                Assert.IsTrue(tween.enabled, name + " keeps running");
            }
        }

        [Test]
        public void DirectionChangesRewindAndANewDuration()
        {
            ProbeTween tween = NewTween(1f);
            tween.ToggleDirection();
            Assert.AreEqual(PlayDirection.Forward, tween.Direction, "at the start a toggle plays forwards");
            StepBy(tween, 0.4);
            tween.ToggleDirection();
            Assert.AreEqual(PlayDirection.Backward, tween.Direction);

            tween.Rewind();
            Assert.AreEqual(1f, tween.Progress, "backwards rewinds to the end");
            Assert.AreEqual(1f, tween.LastApplied);

            tween.durationSeconds = 2f;
            Assert.AreNear(0.5, tween.StepPerSecond(), 1e-6, "a new duration gives a forward rate");
            Assert.AreEqual(PlayDirection.Forward, tween.Direction);
        }

        [Test]
        public void ANewDurationTurnsATweenPlayedBackwardsRound()
        {
            ProbeTween tween = NewTween(1f);
            tween.Play(true);
            EngineHost.AdvanceClock(0.6);
            EngineHost.StepFrames(1);
            tween.Play(false);
            EngineHost.AdvanceClock(0.2);
            EngineHost.StepFrames(1);
            float backwards = tween.Progress;
            Assert.IsTrue(backwards > 0.3f && backwards < 0.5f, "played backwards from 0.6: " + backwards);

            tween.durationSeconds = 2f;
            EngineHost.AdvanceClock(0.2);
            EngineHost.StepFrames(1);
            Assert.AreEqual(PlayDirection.Forward, tween.Direction);
            Assert.IsTrue(tween.Progress > backwards + 0.09f, "then forwards at the new rate: " + tween.Progress);
            Assert.IsTrue(tween.enabled);
        }

        [Test]
        public void AZeroDurationFinishesInTheFirstStep()
        {
            ProbeTween tween = NewTween(0f);
            StepBy(tween, 0.002);
            Assert.AreEqual(1f, tween.Progress);
            Assert.IsFalse(tween.enabled);
        }

        [Test]
        public void EasingsAndTheShapingCurve()
        {
            Assert.AreEqual(0f, UITweener.BounceEase(0f));
            Assert.AreNear(1.0, UITweener.BounceEase(1f), 1e-5);
            Assert.IsTrue(UITweener.BounceEase(0.3636f) > 1f, "the first arc ends above 1");

            // easing, steeper, progress, value
            object[][] cases =
            {
                new object[] { TweenEasing.Linear, false, 0.3f, 0.3 },
                new object[] { TweenEasing.SineIn, false, 0.5f, 1.0 - System.Math.Sin(System.Math.PI / 4) },
                new object[] { TweenEasing.SineIn, true, 0.5f, System.Math.Pow(1.0 - System.Math.Sin(System.Math.PI / 4), 2) },
                new object[] { TweenEasing.SineOut, true, 0.5f, 1.0 - System.Math.Pow(1.0 - System.Math.Sin(System.Math.PI / 4), 2) },
                new object[] { TweenEasing.SineInOut, false, 0.25f, 0.25 - 1.0 / (2 * System.Math.PI) },
                new object[] { TweenEasing.SineInOut, true, 0.5f, 0.5 },
                new object[] { TweenEasing.BounceAtStart, false, 0f, 1.0 - UITweener.BounceEase(1f) },
            };
            ProbeTween tween = NewTween(1f);
            foreach (object[] c in cases)
            {
                tween.easing = (TweenEasing)c[0];
                tween.steeperEasing = (bool)c[1];
                tween.SampleAt((float)c[2], false);
                Assert.AreNear((double)c[3], tween.LastApplied, 1e-5, c[0] + " steeper " + c[1] + " at " + c[2]);
            }

            tween.easing = TweenEasing.Linear;
            tween.shapeCurve = new AnimationCurve(new Keyframe(0f, 0f), new Keyframe(1f, 1.2f));
            tween.SampleAt(1.5f, true);
            Assert.AreNear(1.2, tween.LastApplied, 1e-5, "clamped progress, unclamped shape");
            tween.shapeCurve = null;
            tween.SampleAt(0.3f, false);
            Assert.AreNear(0.3, tween.LastApplied, 1e-6);
            Assert.AreNear(0.25, UITweener.NewDefaultShapeCurve().Evaluate(0.25f), 1e-5, "the default curve is the line");
        }
    }
}
