// The library's front: starts "to" and "from" tweens of a target's properties, keeps every live
// tween, finds them by id and plays them. A driver object's update passes advance the tweens on
// the engine's clock; it is made with the first tween. Main thread only.
using System;
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelTweening
{
    public static class Tweens
    {
        const string kDriverName = "Tweens";
        const string kNoTarget = "Tween: no target to tween";
        const string kStepFailed = "Tween: a tween failed while it ran: ";

        static readonly List<Tweener> s_Tweens = new List<Tweener>();
        static bool s_Initialized;
        static bool s_PermanentDriver;
        static bool s_CountInDriverName;
        static bool s_DefaultAutoKill = true;
        static GameObject s_DriverObject;

        /// The start-up settings, taken from the first call only: whether the driver object
        /// survives level loads, whether its name shows the number of live tweens, and whether
        /// tweens are removed when they complete unless their parameters say otherwise. A tween
        /// started before any call starts the library with all three off but the removal.
        public static void Init(bool permanentDriver, bool countInDriverName, bool autoKillOnComplete)
        {
            if (s_Initialized)
                return;
            s_Initialized = true;
            s_PermanentDriver = permanentDriver;
            s_CountInDriverName = countInDriverName;
            s_DefaultAutoKill = autoKillOnComplete;
        }

        public static bool initialized
        {
            get { return s_Initialized; }
        }

        /// The live tweens.
        public static int count
        {
            get { return s_Tweens.Count; }
        }

        /// Tweens the target's properties from their values to the parameters' values.
        public static Tweener To(object target, float duration, TweenParams settings)
        {
            return Start(target, duration, settings, false);
        }

        /// Tweens the target's properties from the parameters' values back to their own values.
        public static Tweener From(object target, float duration, TweenParams settings)
        {
            return Start(target, duration, settings, true);
        }

        static Tweener Start(object target, float duration, TweenParams settings, bool from)
        {
            var engineObject = target as OrvelEngine.Object;
            if (target == null || (engineObject != null && engineObject == null))
            {
                Debug.LogError(kNoTarget);
                return null;
            }
            Init(false, false, true);
            var tween = new Tweener(target, duration, from, settings ?? new TweenParams(), s_DefaultAutoKill);
            if (tween.propertyCount == 0)
                return null;
            s_Tweens.Add(tween);
            EnsureDriver();
            return tween;
        }

        /// Plays every live tween on in its direction; how many there are.
        public static int Play()
        {
            RemoveOrphans();
            foreach (Tweener tween in s_Tweens.ToArray())
                tween.Play();
            return s_Tweens.Count;
        }

        /// Plays the live tweens of the id; how many there are.
        public static int Play(string id)
        {
            List<Tweener> found = GetTweensById(id, true);
            foreach (Tweener tween in found)
                tween.Play();
            return found.Count;
        }

        /// The live tweens whose id is the text (ordinal). The library makes no nested tweens, so
        /// includeNested changes nothing.
        public static List<Tweener> GetTweensById(string id, bool includeNested)
        {
            RemoveOrphans();
            var found = new List<Tweener>();
            foreach (Tweener tween in s_Tweens)
            {
                if (string.Equals(tween.id, id, StringComparison.Ordinal))
                    found.Add(tween);
            }
            return found;
        }

        /// Removes the tweens whose target was destroyed (a paused one would otherwise stay).
        static void RemoveOrphans()
        {
            foreach (Tweener tween in s_Tweens.ToArray())
            {
                if (tween.TargetGone())
                    tween.Kill();
            }
        }

        public static bool IsTweening(object target)
        {
            foreach (Tweener tween in s_Tweens)
            {
                if (ReferenceEquals(tween.target, target) && !tween.isPaused)
                    return true;
            }
            return false;
        }

        /// Removes every tween.
        public static void KillAll()
        {
            foreach (Tweener tween in s_Tweens.ToArray())
                tween.Kill();
        }

        internal static void Forget(Tweener tween)
        {
            s_Tweens.Remove(tween);
        }

        /// Advances the tweens of one update pass by the seconds of its clock.
        internal static void Step(UpdateType pass, float seconds)
        {
            foreach (Tweener tween in s_Tweens.ToArray())
            {
                if (tween.updateType != pass)
                    continue;
                try
                {
                    tween.Advance(seconds);
                }
                catch (Exception e)
                {
                    Debug.LogError(kStepFailed + e);
                }
            }
            if (s_CountInDriverName && s_DriverObject != null && pass == UpdateType.Update)
                s_DriverObject.name = kDriverName + " (" + s_Tweens.Count + ")";
        }

        static void EnsureDriver()
        {
            if (s_DriverObject != null)
                return;
            s_DriverObject = new GameObject(kDriverName);
            s_DriverObject.AddComponent<TweenDriver>();
            if (s_PermanentDriver)
                OrvelEngine.Object.DontDestroyOnLoad(s_DriverObject);
        }
    }
}
