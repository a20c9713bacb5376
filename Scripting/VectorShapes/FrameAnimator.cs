// Flip-book animation: one child object shown at a time. A sequence plays as a looping clip of
// the legacy animation component, whose stepped curve drives frameValue (the animator shows the
// frame its floor names), or by its own timer (FrameSequence.Tick, called here each frame). Both
// run in the late update, after the frame's animation, so a frame shows the value of its own time.
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class FrameAnimator : MonoBehaviour
    {
        /// The field the built clips animate.
        public const string kFrameValueField = "frameValue";
        /// The shortest spacing a clip is built with.
        public const float kSmallestSpacing = 0.01f;
        // A frame's value changes this long before the next frame's interval starts.
        const float kStepLead = 0.0001f;

        public List<FrameSequence> sequences = new List<FrameSequence>();
        public List<AnimationFrame> frames = new List<AnimationFrame>();
        /// The value a clip drives; its floor is the index of the frame to show.
        public float frameValue;
        public bool showGizmos = true;
        public float appliedValue;

        void LateUpdate()
        {
            ApplyFrameValue();
            foreach (FrameSequence sequence in sequences)
            {
                if (sequence != null)
                    sequence.Tick();
            }
        }

        /// Builds the sequence's looping clip and makes it the default clip of the object's legacy
        /// animation component; null (and no clip) for a sequence without frames.
        public AnimationClip BuildClip(FrameSequence sequence)
        {
            if (sequence == null || sequence.frames.Count == 0)
                return null;
            var curve = new AnimationCurve();
            curve.keys = BuildKeys(sequence);
            var clip = new AnimationClip();
            clip.wrapMode = WrapMode.Loop;
            clip.name = sequence.name;
            clip.SetCurve("", typeof(FrameAnimator), kFrameValueField, curve);
            Animation animation = GetComponent<Animation>();
            if (animation == null)
                return clip;
            animation.AddClip(clip, clip.name);
            animation.clip = clip;
            return clip;
        }

        /// The step curve of the sequence: each frame's index from its start until just before the
        /// next frame's, and the last index at the total length. A spacing below the smallest is
        /// raised to it (and stored).
        public static Keyframe[] BuildKeys(FrameSequence sequence)
        {
            if (sequence.spacing < kSmallestSpacing)
                sequence.spacing = kSmallestSpacing;
            var keys = new List<Keyframe>();
            float t = 0f;
            foreach (AnimationFrame frame in sequence.frames)
            {
                keys.Add(new Keyframe(t, frame.index));
                t += sequence.spacing + frame.hold;
                keys.Add(new Keyframe(t - kStepLead, frame.index));
            }
            if (sequence.frames.Count > 0)
                keys.Add(new Keyframe(t, sequence.frames[sequence.frames.Count - 1].index));
            return keys.ToArray();
        }

        public void MarkAllFramesDirty()
        {
            foreach (AnimationFrame frame in frames)
                frame.dirty = true;
        }

        public void ApplyFrameValue()
        {
            if (Mathf.Approximately(frameValue, appliedValue))
                return;
            appliedValue = frameValue;
            ShowIndex();
        }

        /// Shows the frame at the floor of frameValue and hides every other; a value outside the
        /// list hides them all.
        public void ShowIndex()
        {
            int shown = Mathf.FloorToInt(frameValue);
            for (int i = 0; i < frames.Count; ++i)
                frames[i].SetVisible(i == shown);
        }

        /// Shows the frames of the given frame's object and hides every other.
        public void ShowFrame(AnimationFrame frame)
        {
            foreach (AnimationFrame entry in frames)
                entry.SetVisible(entry.gameObject == frame.gameObject);
        }

        public void ResetFrames()
        {
            frames = new List<AnimationFrame>();
        }
    }
}
