// The legacy animation classes from script: the kits' road (a clip built at run time on a
// script's field with a stepped curve, added, played, enumerated, moved by time and speed and
// sampled), an animation driven only by Sample, events received with the firing event, the
// state wrappers, the curves' key operations, and the errors scripts get.
using System;
using System.Collections;
using OrvelEngine;
using OrvelTesting;

namespace OrvelEngineAnimationTests
{
    public class AnimationScriptTests
    {
        static AnimationCurve SteppedCurve(int frames)
        {
            AnimationCurve curve = new AnimationCurve();
            for (int i = 0; i < frames; ++i)
                curve.AddKey(new Keyframe(i * 0.25f, i, float.PositiveInfinity, float.PositiveInfinity));
            return curve;
        }

        static Animation NewAnimated(string name, out FrameStepper stepper, out AnimationClip clip)
        {
            GameObject widget = new GameObject(name);
            stepper = (FrameStepper)widget.AddComponent(typeof(FrameStepper));
            Animation animation = (Animation)widget.AddComponent(typeof(Animation));
            clip = new AnimationClip();
            clip.SetCurve("", typeof(FrameStepper), "frameValue", SteppedCurve(5));
            clip.wrapMode = WrapMode.Loop;
            clip.name = "frames";
            animation.AddClip(clip, clip.name);
            animation.clip = clip;
            return animation;
        }

        [Test]
        public void AClipBuiltAtRunTimeStepsAScriptField()
        {
            FrameStepper stepper;
            AnimationClip clip;
            Animation animation = NewAnimated("Stepped", out stepper, out clip);
            Assert.AreEqual(1, animation.GetClipCount());
            Assert.AreEqual(clip, animation.clip);
            Assert.AreNear(1.0, clip.length, 1e-6, "the last key's time");
            Assert.IsTrue(animation.Play());
            Assert.IsTrue(animation.isPlaying);
            Assert.IsTrue(animation.IsPlaying("frames"));

            int states = 0;
            foreach (AnimationState state in animation)
            {
                ++states;
                Assert.AreEqual("frames", state.name);
                Assert.AreEqual(clip, state.clip);
                state.time = 0.6f;
                state.speed = 0f;
            }
            Assert.AreEqual(1, states);
            animation.Sample();
            Assert.AreEqual(2f, stepper.frameValue, "the step at 0.5 holds until 0.75");

            AnimationState frames = animation["frames"];
            frames.time = 0.74f;
            animation.Sample();
            Assert.AreEqual(2f, stepper.frameValue);
            frames.time = 0.76f;
            animation.Sample();
            Assert.AreEqual(3f, stepper.frameValue);
            frames.speed = 1f;
            frames.time = 0f;
            float start = Time.time;
            EngineHost.StepFrames(6);
            Assert.AreNear(Time.time - start, frames.time, 1e-4, "played on with the clock");
            Assert.IsTrue(frames.time > 0f);
        }

        [Test]
        public void ADisabledAnimationMovesOnlyWhenSampled()
        {
            FrameStepper stepper;
            AnimationClip clip;
            Animation animation = NewAnimated("Driven", out stepper, out clip);
            animation.enabled = false;
            animation.Play("frames");
            AnimationState state = animation["frames"];
            state.time = 0.3f;
            EngineHost.StepFrames(30);
            Assert.AreEqual(0f, stepper.frameValue, "a disabled animation is not updated");
            Assert.AreNear(0.3, state.time, 1e-6);
            animation.Sample();
            Assert.AreEqual(1f, stepper.frameValue);
            state.time = 0.5f;
            EngineHost.StepFrames(10);
            Assert.AreEqual(1f, stepper.frameValue, "until sampled again");
            animation.Sample();
            Assert.AreEqual(2f, stepper.frameValue);
        }

        [Test]
        public void AnEventHandlerReceivesTheFiringEvent()
        {
            FrameStepper stepper;
            AnimationClip clip;
            Animation animation = NewAnimated("Events", out stepper, out clip);
            animation.gameObject.AddComponent(typeof(EventListener));
            AnimationEvent evt = new AnimationEvent();
            evt.time = 0.05f;
            evt.functionName = "OnStep";
            evt.stringParameter = "first";
            evt.intParameter = 7;
            clip.AddEvent(evt);
            EventListener.heard.Clear();
            animation.Play("frames");
            EngineHost.StepFrames(5);
            Assert.AreEqual(1, EventListener.heard.Count, string.Join("|", EventListener.heard.ToArray()));
            Assert.AreEqual("OnStep 0.05 first 7 frames", EventListener.heard[0]);
            // After the call the managed event holds no native event any more.
            Assert.Throws<NullReferenceException>(() => { float unused = EventListener.lastEvent.time; });
            Assert.AreEqual("first", evt.stringParameter, "the script's own event is the script's");
        }

        [Test]
        public void StateWrappersAreOnePerStateAndReportADeletedState()
        {
            FrameStepper stepper;
            AnimationClip clip;
            Animation animation = NewAnimated("Wrappers", out stepper, out clip);
            AnimationState state = animation["frames"];
            Assert.IsTrue(ReferenceEquals(state, animation["frames"]), "asked twice, one wrapper");
            Assert.IsNull(animation["nothing"]);
            Assert.IsNull(animation.GetClip("nothing"));
            Assert.AreEqual(clip, animation.GetClip("frames"));

            animation.RemoveClip("frames");
            Assert.IsTrue(state == null, "a deleted state compares equal to null");
            NullReferenceException error = Assert.Throws<NullReferenceException>(() => { float unused = state.time; });
            Assert.AreEqual("GetRef", error.Message);
        }

        [Test]
        public void ScriptErrors()
        {
            FrameStepper stepper;
            AnimationClip clip;
            Animation animation = NewAnimated("Errors", out stepper, out clip);
            // The enumerator asks for state -1 before its first step and for the state count after its last.
            IEnumerator states = animation.GetEnumerator();
            OrvelException outOfBounds = Assert.Throws<OrvelException>(() => { object unused = states.Current; });
            Assert.AreEqual("Animation State out of bounds!", outOfBounds.Message);
            while (states.MoveNext())
            {
            }
            outOfBounds = Assert.Throws<OrvelException>(() => { object unused = states.Current; });
            Assert.AreEqual("Animation State out of bounds!", outOfBounds.Message);
            states.Reset();
            Assert.IsTrue(states.MoveNext(), "after Reset the states come again");

            AnimationCurve two = new AnimationCurve(new Keyframe(0, 0), new Keyframe(1, 1));
            IndexOutOfRangeException badKey = Assert.Throws<IndexOutOfRangeException>(() => two.RemoveKey(5));
            Assert.AreEqual("RemoveKey", badKey.Message);
            badKey = Assert.Throws<IndexOutOfRangeException>(() => { Keyframe unused = two[-1]; });
            Assert.AreEqual("GetKey", badKey.Message);

            NullReferenceException nullType =
                Assert.Throws<NullReferenceException>(() => clip.SetCurve("", null, "frameValue", two));
            Assert.AreEqual("(null)", nullType.Message);
            NullReferenceException nullEvent = Assert.Throws<NullReferenceException>(() => clip.AddEvent(null));
            Assert.AreEqual("(null)", nullEvent.Message);
            Assert.Throws<NullReferenceException>(() => animation.AddClip(null, "none"));

            using (LogRecorder log = new LogRecorder())
            {
                Assert.IsFalse(animation.Play("missing"));
                Assert.AreEqual(1, log.errorCount);
                Assert.AreEqual("The animation state missing could not be played because it couldn't be found!\n" +
                                    "Please attach an animation clip with the name 'missing' or call this function only " +
                                    "for existing animations.",
                                log.lastError);
            }
            using (LogRecorder log = new LogRecorder())
            {
                animation.clip = new AnimationClip();
                Assert.IsFalse(animation.Play());
                Assert.AreEqual(1, log.Count(LogType.Log, "Default clip could not be found in attached animations list."));
            }
        }

        [Test]
        public void CurvesFromScript()
        {
            AnimationCurve curve = new AnimationCurve();
            Assert.AreEqual(0, curve.AddKey(1f, 2f));
            Assert.AreEqual(-1, curve.AddKey(1f, 5f), "a key at that time exists");
            Assert.AreEqual(0, curve.AddKey(new Keyframe(0f, 0f)));
            Assert.AreEqual(2, curve.length);
            curve.keys = new[] {new Keyframe(2, 2), new Keyframe(0, 0), new Keyframe(1, 1)};
            Assert.AreEqual(1f, curve.keys[1].time, "set keys come back sorted");
            Assert.AreEqual(2, curve.MoveKey(0, new Keyframe(3, 3)));
            curve.preWrapMode = (WrapMode)1;
            Assert.AreEqual(WrapMode.ClampForever, curve.preWrapMode);
            curve.postWrapMode = WrapMode.Loop;
            Assert.AreEqual(WrapMode.Loop, curve.postWrapMode);

            AnimationCurve linear = AnimationCurve.Linear(0, 0, 2, 1);
            Assert.AreEqual(0.5f, linear[0].outTangent);
            Assert.AreEqual(0.5f, linear[1].inTangent);

            FrameStepper stepper;
            AnimationClip clip;
            Animation animation = NewAnimated("Bounds", out stepper, out clip);
            animation.localBounds = new Bounds(Vector3.one, Vector3.one);
            Assert.AreEqual(Vector3.zero, animation.localBounds.extents, "an animation keeps no bounds");
            clip.localBounds = new Bounds(Vector3.one, Vector3.one * 2);
            Assert.AreEqual(Vector3.one, clip.localBounds.extents);
            clip.frameRate = 30f;
            Assert.AreEqual(30f, clip.frameRate);
        }

        [Test]
        public void GameObjectSampleAnimationPosesItOnce()
        {
            GameObject target = new GameObject("Sampled");
            AnimationClip clip = new AnimationClip();
            clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0, 0, 1, 10));
            clip.wrapMode = WrapMode.Loop;
            target.SampleAnimation(clip, 2.5f);
            Assert.AreNear(5.0, target.transform.localPosition.x, 1e-4, "2.5 s on a one-second loop is 0.5 s");
        }
    }
}
