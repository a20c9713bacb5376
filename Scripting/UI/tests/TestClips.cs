// Animations of the toolkit's tests, with clips made at run time: a slide whose x reads the clip's
// time, and a growth of the local scale from nothing.
using OrvelEngine;

namespace OrvelUITests
{
    static class TestClips
    {
        public const string Slide = "slide";
        public const string Grow = "grow";

        /// The object's Animation with, as its default clip, "slide": localPosition.x goes from 0
        /// to `seconds` over `seconds`, so x reads the clip's time.
        public static Animation AddSlide(GameObject go, float seconds)
        {
            AnimationClip clip = new AnimationClip();
            clip.SetCurve("", typeof(Transform), "localPosition.x", AnimationCurve.Linear(0f, 0f, seconds, seconds));
            return AddAnimation(go, clip, Slide);
        }

        /// The object's Animation with, as its default clip, "grow": the local scale goes from
        /// (0, 0, 1) to (size, size, 1) over `seconds`.
        public static Animation AddGrow(GameObject go, float seconds, float size)
        {
            AnimationClip clip = new AnimationClip();
            clip.SetCurve("", typeof(Transform), "localScale.x", AnimationCurve.Linear(0f, 0f, seconds, size));
            clip.SetCurve("", typeof(Transform), "localScale.y", AnimationCurve.Linear(0f, 0f, seconds, size));
            clip.SetCurve("", typeof(Transform), "localScale.z", AnimationCurve.Linear(0f, 1f, seconds, 1f));
            return AddAnimation(go, clip, Grow);
        }

        static Animation AddAnimation(GameObject go, AnimationClip clip, string name)
        {
            clip.name = name;
            clip.wrapMode = WrapMode.ClampForever;
            Animation animation = go.GetComponent<Animation>();
            if (animation == null)
                animation = go.AddComponent<Animation>();
            animation.AddClip(clip, name);
            animation.clip = clip;
            return animation;
        }
    }
}
