// Script components of the player's legacy-animation run, playing as the kits do: a clip built at
// run time on a script's float field with a stepped curve, added under its name, made the default
// clip and played; its states enumerated and moved by time and speed; an animation left disabled
// and moved only by Sample; an event handler taking the firing event. Each prints "trace anim ..."
// lines.
using System;
using System.Globalization;
using OrvelEngine;

namespace PlayerTestScripts
{
    public class AnimationRoadScript : MonoBehaviour
    {
        /// Driven by the clip: the index of the frame to show.
        public float frameValue = -1f;
        Animation m_Animation;
        int m_Frame;

        static void Trace(string message) { Console.WriteLine("trace anim " + message); }

        static string Text(float value) { return value.ToString("0.###", CultureInfo.InvariantCulture); }

        void Start()
        {
            // Four frames a tenth of a second each, stepped, looping.
            AnimationCurve curve = new AnimationCurve();
            for (int i = 0; i < 4; ++i)
            {
                curve.AddKey(new Keyframe(i * 0.1f, i));
                curve.AddKey(new Keyframe(i * 0.1f + 0.0999f, i));
            }
            curve.AddKey(new Keyframe(0.4f, 3));
            AnimationClip clip = new AnimationClip();
            clip.name = "flip";
            clip.wrapMode = WrapMode.Loop;
            clip.SetCurve("", typeof(AnimationRoadScript), "frameValue", curve);
            AnimationEvent evt = new AnimationEvent();
            evt.time = 0.25f;
            evt.functionName = "OnFlip";
            evt.stringParameter = "half";
            clip.AddEvent(evt);

            m_Animation = (Animation)gameObject.AddComponent(typeof(Animation));
            m_Animation.AddClip(clip, clip.name);
            m_Animation.clip = clip;
            Trace("played " + m_Animation.Play());
            foreach (AnimationState state in m_Animation)
                Trace("state " + state.name + " length " + Text(state.length));
        }

        void Update()
        {
            ++m_Frame;
            AnimationState state = m_Animation["flip"];
            Trace("frame " + m_Frame + " time " + Text(state.time) + " value " + Text(frameValue));
            if (m_Frame == 30)
            {
                state.speed = 0f;
                state.time = 0.35f;
            }
        }

        void OnFlip(AnimationEvent evt)
        {
            Trace("event " + evt.functionName + " " + evt.stringParameter + " at " + Text(evt.time) + " by " +
                  evt.animationState.name);
        }
    }

    // An animation the script drives itself: disabled, moved only by Sample.
    public class SampledAnimationScript : MonoBehaviour
    {
        public float level;
        int m_Frame;

        void Start()
        {
            AnimationClip clip = new AnimationClip();
            clip.name = "fill";
            clip.SetCurve("", typeof(SampledAnimationScript), "level", AnimationCurve.Linear(0, 0, 1, 10));
            Animation animation = (Animation)gameObject.AddComponent(typeof(Animation));
            animation.AddClip(clip, clip.name);
            animation.enabled = false;
            animation.Play("fill");
        }

        void Update()
        {
            ++m_Frame;
            Animation animation = (Animation)GetComponent(typeof(Animation));
            if (m_Frame == 5)
            {
                animation["fill"].time = 0.5f;
                animation.Sample();
            }
            Console.WriteLine("trace sampled frame " + m_Frame + " level " +
                              level.ToString("0.###", CultureInfo.InvariantCulture));
        }
    }
}
