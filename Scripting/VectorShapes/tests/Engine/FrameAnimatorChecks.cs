// Flip-book frame animation on the engine: the step curve of a sequence and its looping clip on
// the legacy animation component, the frame the value shows, one frame per object across
// sequences, and timer playback on the device clock.
using System.Collections;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace OrvelVectorShapesTests
{
    public class FrameAnimatorChecks : EngineChecks
    {
        const int kFrameLimit = 300;

        // An animator (with a legacy animation component when asked) and its children "a", "b"
        // and "c", made as frames of its first sequence (added in name order: "c" first in the
        // hierarchy).
        FrameAnimator MakeAnimator(bool withAnimation, out FrameSequence sequence)
        {
            GameObject holder = Make("Animator");
            if (withAnimation)
                holder.AddComponent<Animation>();
            FrameAnimator animator = holder.AddComponent<FrameAnimator>();
            foreach (string name in new[] { "c", "a", "b" })
                new GameObject(name).transform.parent = holder.transform;
            sequence = new FrameSequence();
            sequence.owner = animator;
            animator.sequences.Add(sequence);
            sequence.AddChildFrames(holder);
            return animator;
        }

        [EngineCheck]
        public void TheClipStepsThroughTheFramesAndLoops()
        {
            FrameSequence sequence;
            FrameAnimator animator = MakeAnimator(true, out sequence);
            Assert.AreEqual("a|b|c", sequence.frames[0].gameObject.name + "|" + sequence.frames[1].gameObject.name + "|" +
                                         sequence.frames[2].gameObject.name, "frames in name order");
            Keyframe[] keys = FrameAnimator.BuildKeys(sequence);
            float[] times = { 0f, 0.0999f, 0.1f, 0.1999f, 0.2f, 0.2999f, 0.3f };
            float[] values = { 0f, 0f, 1f, 1f, 2f, 2f, 2f };
            Assert.AreEqual(times.Length, keys.Length, "two keys a frame and one at the end");
            for (int i = 0; i < keys.Length; ++i)
            {
                Near(times[i], keys[i].time, 1e-6f, "key " + i + " time");
                Near(values[i], keys[i].value, 0f, "key " + i + " value");
            }

            AnimationClip clip = animator.BuildClip(sequence);
            Animation animation = animator.GetComponent<Animation>();
            Assert.IsTrue(clip != null && animation.clip == clip, "the default clip");
            Assert.AreEqual(WrapMode.Loop, clip.wrapMode, "looping");
            Assert.AreEqual(FrameSequence.kDefaultName, clip.name, "named after the sequence");
            Near(0.3f, clip.length, 1e-4f, "the clip's length");
            // Sampled in its range and past its end, the clip drives the frame value.
            animation.Play(clip.name);
            AnimationState state = animation[clip.name];
            float[] sampled = { 0.05f, 0.15f, 0.25f, 0.35f };
            float[] expected = { 0f, 1f, 2f, 0f };
            for (int i = 0; i < sampled.Length; ++i)
            {
                state.time = sampled[i];
                animation.Sample();
                Near(expected[i], animator.frameValue, 1e-4f, "the value at " + sampled[i] + " s");
            }
        }

        [EngineCheck]
        public void SpacingsBelowTheSmallestAreStoredRaisedAndEmptySequencesBuildNoClip()
        {
            foreach (float spacing in new[] { 0f, 0.005f })
            {
                FrameSequence sequence;
                FrameAnimator animator = MakeAnimator(true, out sequence);
                sequence.spacing = spacing;
                animator.BuildClip(sequence);
                Near(FrameAnimator.kSmallestSpacing, sequence.spacing, 0f, "spacing " + spacing);
            }
            FrameSequence full;
            FrameAnimator withClip = MakeAnimator(true, out full);
            var empty = new FrameSequence();
            empty.owner = withClip;
            Assert.IsNull(withClip.BuildClip(empty), "no clip of no frames");
            Assert.AreEqual(0, withClip.GetComponent<Animation>().GetClipCount(), "nothing attached");
            FrameSequence bare;
            FrameAnimator withoutAnimation = MakeAnimator(false, out bare);
            Assert.IsTrue(withoutAnimation.BuildClip(bare) != null, "a clip without an animation component to take it");
        }

        [EngineCheck]
        public void TheValuesFloorShowsOneFrameAndAValueOutsideShowsNone()
        {
            FrameSequence sequence;
            FrameAnimator animator = MakeAnimator(false, out sequence);
            // New frames keep their activation until the value changes or they are made dirty.
            animator.frameValue = 1f;
            animator.ApplyFrameValue();
            Assert.IsTrue(sequence.frames[0].gameObject.activeSelf, "a new frame keeps its activation");
            animator.MarkAllFramesDirty();
            float[] values = { 2.9f, -0.5f, 3f, 0f };
            int[] shown = { 2, -1, -1, 0 };
            for (int v = 0; v < values.Length; ++v)
            {
                animator.frameValue = values[v];
                animator.ApplyFrameValue();
                for (int i = 0; i < 3; ++i)
                    Assert.AreEqual(i == shown[v], animator.frames[i].gameObject.activeSelf, "value " + values[v] + ": frame " + i);
            }
            animator.frames[1].gameObject.SetActive(true);
            animator.ApplyFrameValue();
            Assert.IsTrue(animator.frames[1].gameObject.activeSelf, "an unchanged value applies nothing");
        }

        [EngineCheck]
        public void AnObjectIsOneFrameOfTheAnimatorHoweverOftenItIsAdded()
        {
            FrameSequence first;
            FrameAnimator animator = MakeAnimator(false, out first);
            GameObject b = animator.frames[1].gameObject;
            first.AddFrame(b);
            Assert.AreEqual(4, first.frames.Count, "the sequence holds it twice");
            Assert.AreEqual(3, animator.frames.Count, "the animator once");
            Assert.IsTrue(first.frames[3] == first.frames[1], "as the same frame");

            var second = new FrameSequence();
            second.owner = animator;
            animator.sequences.Add(second);
            second.AddFrame(b);
            first.RemoveFrameAt(3);
            first.RemoveFrameAt(1);
            Assert.AreEqual(3, animator.frames.Count, "kept while another sequence uses it");
            second.RemoveFrameAt(0);
            Assert.AreEqual(2, animator.frames.Count, "released with its last use");
            first.RemoveFrameAt(5);
            first.MoveUp(0);
            first.MoveToBottom(first.frames.Count - 1);
            Assert.AreEqual("a|c", first.frames[0].gameObject.name + "|" + first.frames[1].gameObject.name, "moves past the ends do nothing");
            first.MoveDown(0);
            Assert.AreEqual("c|a", first.frames[0].gameObject.name + "|" + first.frames[1].gameObject.name, "moved down");
        }

        [EngineCheck]
        public IEnumerator TimerPlaybackHoldsEachFrameForItsHoldAndTheSpacing()
        {
            FrameSequence sequence;
            FrameAnimator animator = MakeAnimator(false, out sequence);
            sequence.frames[0].hold = 1.5f;
            animator.MarkAllFramesDirty();
            sequence.SetPlaying(true);
            float shown = Time.realtimeSinceStartup;
            float advanced = -1f;
            for (int frame = 0; frame < kFrameLimit && advanced < 0f; ++frame)
            {
                yield return null;
                if (sequence.current != 0)
                    advanced = Time.realtimeSinceStartup - shown;
            }
            Assert.IsTrue(advanced >= 1.6f, "not before the hold and the spacing: " + advanced);
            Assert.IsTrue(advanced < 1.6f + 2f * Time.deltaTime + 1e-3f, "in the frame they have passed: " + advanced);
            Assert.AreEqual(1, sequence.current, "the next frame");
            Assert.IsTrue(sequence.frames[1].gameObject.activeSelf && !sequence.frames[0].gameObject.activeSelf, "shown alone");
            sequence.SetPlaying(false);
            animator.enabled = false;
        }
    }
}
