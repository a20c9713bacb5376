// One tween: the properties of one target run from their start values to their end values over
// a duration, once or in loops, forwards or backwards, driven by the library's clock. A tween
// completes when it reaches its end going forwards; it then stops there, and is removed unless
// it was told to stay.
using System;
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelTweening
{
    public sealed class Tweener
    {
        const string kNoMember = "Tween: the target has no writable property or field named ";
        const string kWrongType = "Tween: the plugin does not tween the type of ";
        const string kValueFailed = "Tween: the value of a property could not be written: ";

        struct Tweened
        {
            public TweenedMember member;
            public TweenPlugin plugin;
        }

        readonly object m_Target;
        readonly float m_Duration;
        readonly bool m_From;
        readonly List<Tweened> m_Properties = new List<Tweened>();
        readonly string m_Id;
        readonly int m_Loops;
        readonly LoopType m_LoopType;
        readonly UpdateType m_UpdateType;
        readonly EaseType m_Ease;
        readonly float m_TimeScale;
        readonly TweenCallback m_OnComplete;
        readonly GameObject m_MessageTarget;
        readonly string m_MessageName;
        readonly object m_MessageValue;
        readonly SendMessageOptions m_MessageOptions;
        float m_DelayLeft;
        float m_Position;
        bool m_Begun;
        bool m_Backwards;
        bool m_Paused;
        bool m_Killed;

        /// Whether the tween is removed once it completes.
        public bool autoKillOnComplete;

        internal Tweener(object target, float duration, bool from, TweenParams settings, bool defaultAutoKill)
        {
            m_Target = target;
            m_Duration = duration > 0f ? duration : 0f;
            m_From = from;
            m_Id = settings.id;
            m_Loops = settings.loops == 0 ? 1 : settings.loops;
            m_LoopType = settings.loopType;
            m_UpdateType = settings.updateType;
            m_Ease = settings.ease;
            m_TimeScale = settings.timeScale;
            m_DelayLeft = settings.delay;
            m_OnComplete = settings.onComplete;
            m_MessageTarget = settings.messageTarget;
            m_MessageName = settings.messageName;
            m_MessageValue = settings.messageValue;
            m_MessageOptions = settings.messageOptions;
            m_Paused = !settings.autoPlay;
            autoKillOnComplete = settings.autoKill ?? defaultAutoKill;
            foreach (KeyValuePair<string, TweenPlugin> property in settings.properties)
            {
                if (property.Value == null)
                    continue;
                TweenedMember member = TweenedMember.Find(target, property.Key);
                if (member == null)
                    Debug.LogError(kNoMember + property.Key);
                else if (member.type != property.Value.valueType)
                    Debug.LogError(kWrongType + property.Key);
                else
                    m_Properties.Add(new Tweened { member = member, plugin = property.Value });
            }
            // A "from" tween shows its given values at once.
            if (m_From)
                Begin();
        }

        public object target
        {
            get { return m_Target; }
        }

        public string id
        {
            get { return m_Id; }
        }

        /// The duration of one loop.
        public float duration
        {
            get { return m_Duration; }
        }

        /// The duration of every loop; infinite for a tween that loops for ever.
        public float fullDuration
        {
            get { return m_Loops < 0 ? float.PositiveInfinity : m_Duration * m_Loops; }
        }

        /// The time reached, from 0 to the full duration.
        public float position
        {
            get { return m_Position; }
        }

        public bool isFrom
        {
            get { return m_From; }
        }

        public bool isBackwards
        {
            get { return m_Backwards; }
        }

        public bool isPaused
        {
            get { return m_Paused; }
        }

        /// At its end.
        public bool isComplete
        {
            get { return m_Begun && m_Position >= fullDuration; }
        }

        /// Removed from the library; it changes nothing any more.
        public bool destroyed
        {
            get { return m_Killed; }
        }

        public UpdateType updateType
        {
            get { return m_UpdateType; }
        }

        internal int propertyCount
        {
            get { return m_Properties.Count; }
        }

        /// Runs on in its current direction.
        public void Play()
        {
            if (!m_Killed)
                m_Paused = false;
        }

        public void PlayForward()
        {
            m_Backwards = false;
            Play();
        }

        public void PlayBackwards()
        {
            m_Backwards = true;
            Play();
        }

        public void Pause()
        {
            m_Paused = true;
        }

        /// Shows the values at the time (clamped to the full duration) without completing; a time
        /// that is not finite (the end of a tween that loops for ever) changes nothing.
        public void GoTo(float time)
        {
            if (m_Killed || float.IsNaN(time) || float.IsInfinity(time))
                return;
            Begin();
            m_Position = Clamp(time);
            Apply();
        }

        /// Back to the start values, paused.
        public void Rewind()
        {
            if (m_Killed)
                return;
            Begin();
            m_Position = 0f;
            m_Paused = true;
            Apply();
        }

        public void Kill()
        {
            if (m_Killed)
                return;
            m_Killed = true;
            Tweens.Forget(this);
        }

        /// Advances the tween by the time of its clock.
        internal void Advance(float seconds)
        {
            if (m_Killed || m_Paused)
                return;
            if (TargetGone())
            {
                Kill();
                return;
            }
            float step = seconds * m_TimeScale;
            if (m_DelayLeft > 0f)
            {
                m_DelayLeft -= step;
                if (m_DelayLeft > 0f)
                    return;
                step = -m_DelayLeft;
                m_DelayLeft = 0f;
            }
            Begin();
            float full = fullDuration;
            bool wasComplete = m_Position >= full;
            m_Position = Clamp(m_Backwards ? m_Position - step : m_Position + step);
            Apply();
            if (m_Backwards && m_Position <= 0f)
            {
                m_Paused = true;
            }
            else if (!m_Backwards && m_Position >= full)
            {
                m_Paused = true;
                if (!wasComplete)
                    Complete();
            }
        }

        internal bool TargetGone()
        {
            var engineObject = m_Target as OrvelEngine.Object;
            return m_Target == null || (engineObject != null && engineObject == null);
        }

        float Clamp(float time)
        {
            float full = fullDuration;
            return time < 0f ? 0f : time > full ? full : time;
        }

        void Begin()
        {
            if (m_Begun)
                return;
            m_Begun = true;
            foreach (Tweened tweened in m_Properties)
                tweened.plugin.Begin(tweened.member.Get(m_Target), m_From);
            if (m_From)
                Apply();
        }

        /// The progress of the change at the current time, through the loops and the easing.
        float Progress()
        {
            if (m_Duration <= 0f)
                return m_Position > 0f || m_Loops == 1 ? 1f : 0f;
            float loopsRun = m_Position / m_Duration;
            int loop = (int)Math.Floor(loopsRun);
            float fraction = loopsRun - loop;
            if (m_Loops > 0 && loop >= m_Loops)
            {
                loop = m_Loops - 1;
                fraction = 1f;
            }
            switch (m_LoopType)
            {
                case LoopType.Yoyo:
                    return loop % 2 == 0 ? Easing.Evaluate(m_Ease, fraction) : Easing.Evaluate(m_Ease, 1f - fraction);
                case LoopType.Incremental:
                    return loop + Easing.Evaluate(m_Ease, fraction);
                default:
                    return Easing.Evaluate(m_Ease, fraction);
            }
        }

        void Apply()
        {
            float progress = Progress();
            foreach (Tweened tweened in m_Properties)
            {
                try
                {
                    tweened.member.Set(m_Target, tweened.plugin.ValueAt(progress));
                }
                catch (Exception e)
                {
                    Debug.LogError(kValueFailed + e.Message);
                }
            }
        }

        void Complete()
        {
            if (m_OnComplete != null)
                m_OnComplete();
            if (m_MessageTarget != null && !string.IsNullOrEmpty(m_MessageName))
                m_MessageTarget.SendMessage(m_MessageName, m_MessageValue, m_MessageOptions);
            if (autoKillOnComplete)
                Kill();
        }
    }
}
