// The settings of a tween before it starts, set one after another (each setter returns the
// builder), and the properties it changes.
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelTweening
{
    public sealed class TweenParams
    {
        internal float delay;
        internal string id = string.Empty;
        internal int loops = 1;
        internal OrvelTweening.LoopType loopType = OrvelTweening.LoopType.Restart;
        internal OrvelTweening.UpdateType updateType = OrvelTweening.UpdateType.Update;
        internal OrvelTweening.EaseType ease = OrvelTweening.EaseType.Linear;
        internal float timeScale = 1f;
        internal bool? autoKill;
        internal bool autoPlay = true;
        internal TweenCallback onComplete;
        internal GameObject messageTarget;
        internal string messageName;
        internal object messageValue;
        internal SendMessageOptions messageOptions;
        internal readonly List<KeyValuePair<string, TweenPlugin>> properties = new List<KeyValuePair<string, TweenPlugin>>();

        /// Seconds before the tween begins.
        public TweenParams Delay(float seconds)
        {
            delay = seconds;
            return this;
        }

        public TweenParams Id(string value)
        {
            id = value ?? string.Empty;
            return this;
        }

        /// count loops of the tween's duration; -1 loops for ever.
        public TweenParams Loops(int count, OrvelTweening.LoopType type)
        {
            loops = count;
            loopType = type;
            return this;
        }

        public TweenParams UpdateType(OrvelTweening.UpdateType type)
        {
            updateType = type;
            return this;
        }

        public TweenParams Ease(OrvelTweening.EaseType type)
        {
            ease = type;
            return this;
        }

        /// How much faster than its clock the tween runs.
        public TweenParams TimeScale(float scale)
        {
            timeScale = scale;
            return this;
        }

        /// Whether the tween is removed once it completes (otherwise it stays at its end and can be
        /// played again); the library's start-up setting when not given.
        public TweenParams AutoKill(bool kill)
        {
            autoKill = kill;
            return this;
        }

        /// Whether the tween runs as soon as it is made; otherwise it waits at its start until it
        /// is played.
        public TweenParams AutoPlay(bool play)
        {
            autoPlay = play;
            return this;
        }

        public TweenParams OnComplete(TweenCallback callback)
        {
            onComplete = callback;
            return this;
        }

        /// The message sent to the object's scripts when the tween completes.
        public TweenParams OnComplete(GameObject target, string methodName, object value, SendMessageOptions options)
        {
            messageTarget = target;
            messageName = methodName;
            messageValue = value;
            messageOptions = options;
            return this;
        }

        /// Tweens the target's property or field of that name as the plugin says.
        public TweenParams Prop(string propertyName, TweenPlugin plugin)
        {
            properties.Add(new KeyValuePair<string, TweenPlugin>(propertyName, plugin));
            return this;
        }

        public int propertyCount
        {
            get { return properties.Count; }
        }
    }
}
