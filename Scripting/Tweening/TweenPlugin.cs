// How one property of a target changes over a tween: the value type it tweens, the value it was
// given and whether that value is an offset from the property's own value. A plugin belongs to
// one tween; the tween hands it the property's value when the change begins.
using System;

namespace OrvelTweening
{
    public abstract class TweenPlugin
    {
        readonly object m_Value;
        readonly bool m_Relative;

        protected TweenPlugin(object value, bool relative)
        {
            m_Value = value;
            m_Relative = relative;
        }

        /// The value given at creation, converted to the plugin's value type.
        public object value
        {
            get { return m_Value; }
        }

        /// The value is added to the property's own value instead of replacing it.
        public bool relative
        {
            get { return m_Relative; }
        }

        /// The type of the properties the plugin tweens.
        public abstract Type valueType { get; }

        /// Sets up the change from the property's current value: a "to" tween runs from it to the
        /// given value, a "from" tween from the given value to it.
        internal abstract void Begin(object current, bool from);

        /// The value at a progress of the change: 0 at the start, 1 at the end; beyond 1 it goes on
        /// by the same change, as incremental loops ask.
        internal abstract object ValueAt(float progress);

        /// The value a "from" tween shows before it runs.
        internal object StartValue
        {
            get { return ValueAt(0f); }
        }
    }

    /// The common part of the plugins of one value type.
    public abstract class TweenPlugin<T> : TweenPlugin
    {
        T m_Start;
        T m_End;

        protected TweenPlugin(T value, bool relative)
            : base(value, relative)
        {
        }

        public override Type valueType
        {
            get { return typeof(T); }
        }

        protected abstract T Add(T a, T b);

        /// a + (b - a) t, not clamped.
        protected abstract T Lerp(T a, T b, float t);

        internal override void Begin(object current, bool from)
        {
            T own = (T)current;
            T given = relative ? Add(own, (T)value) : (T)value;
            m_Start = from ? given : own;
            m_End = from ? own : given;
        }

        internal override object ValueAt(float progress)
        {
            return Lerp(m_Start, m_End, progress);
        }

        /// The value given to a plugin's constructor, checked against the plugin's type.
        protected static T Expect(object given)
        {
            if (!(given is T))
                throw new ArgumentException("a " + typeof(T).Name + " tween needs a " + typeof(T).Name + " value, not " +
                                            (given == null ? "null" : given.GetType().Name));
            return (T)given;
        }
    }
}
