// One public property or field of a tween's target, read and written by name.
using System;
using System.Reflection;

namespace OrvelTweening
{
    sealed class TweenedMember
    {
        const BindingFlags kPublicInstance = BindingFlags.Public | BindingFlags.Instance;

        readonly PropertyInfo m_Property;
        readonly FieldInfo m_Field;

        TweenedMember(PropertyInfo property, FieldInfo field)
        {
            m_Property = property;
            m_Field = field;
        }

        public Type type
        {
            get { return m_Property != null ? m_Property.PropertyType : m_Field.FieldType; }
        }

        /// The readable and writable property, or the field, of that name; null when the target has
        /// neither.
        public static TweenedMember Find(object target, string name)
        {
            if (target == null || string.IsNullOrEmpty(name))
                return null;
            Type owner = target.GetType();
            PropertyInfo property = null;
            try
            {
                property = owner.GetProperty(name, kPublicInstance);
            }
            catch (AmbiguousMatchException)
            {
            }
            if (property != null && property.CanRead && property.CanWrite && property.GetIndexParameters().Length == 0)
                return new TweenedMember(property, null);
            FieldInfo field = owner.GetField(name, kPublicInstance);
            if (field != null && !field.IsInitOnly && !field.IsLiteral)
                return new TweenedMember(null, field);
            return null;
        }

        public object Get(object target)
        {
            return m_Property != null ? m_Property.GetValue(target, null) : m_Field.GetValue(target);
        }

        public void Set(object target, object value)
        {
            if (m_Property != null)
                m_Property.SetValue(target, value, null);
            else
                m_Field.SetValue(target, value);
        }
    }
}
