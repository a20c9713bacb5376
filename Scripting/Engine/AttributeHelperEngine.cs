// What the engine asks about a script class's attributes, walking its ancestry up to (never
// including) MonoBehaviour: the single-instance ancestor, the required components and whether
// it runs in edit mode.
using System;
using System.Collections.Generic;

namespace OrvelEngine
{
    public static class AttributeHelperEngine
    {
        /// The class nearest MonoBehaviour in the type's ancestry that carries
        /// SingleComponentAttribute itself, or null.
        public static Type GetParentTypeDisallowingMultipleInclusion(Type type)
        {
            Stack<Type> ancestry = new Stack<Type>();
            for (Type current = type; current != null && current != typeof(MonoBehaviour); current = current.BaseType)
                ancestry.Push(current);
            while (ancestry.Count > 0)
            {
                Type candidate = ancestry.Pop();
                if (candidate.IsDefined(typeof(SingleComponentAttribute), false))
                    return candidate;
            }
            return null;
        }

        /// The types the class and its ancestors require, or null when none declares any. A
        /// class right below MonoBehaviour with a single attribute answers its three slots as
        /// they are, nulls included.
        public static Type[] GetRequiredComponents(Type klass)
        {
            List<Type> required = null;
            for (Type current = klass; current != null && current != typeof(MonoBehaviour); current = current.BaseType)
            {
                object[] attributes = current.GetCustomAttributes(typeof(RequiresComponentAttribute), false);
                if (required == null && attributes.Length == 1 && current.BaseType == typeof(MonoBehaviour))
                {
                    RequiresComponentAttribute only = (RequiresComponentAttribute)attributes[0];
                    return new Type[] { only.m_RequiredType0, only.m_RequiredType1, only.m_RequiredType2 };
                }
                foreach (RequiresComponentAttribute attribute in attributes)
                {
                    if (required == null)
                        required = new List<Type>();
                    if (attribute.m_RequiredType0 != null)
                        required.Add(attribute.m_RequiredType0);
                    if (attribute.m_RequiredType1 != null)
                        required.Add(attribute.m_RequiredType1);
                    if (attribute.m_RequiredType2 != null)
                        required.Add(attribute.m_RequiredType2);
                }
            }
            return required == null ? null : required.ToArray();
        }

        /// Whether the class or one of its ancestors below MonoBehaviour carries EditModeAttribute.
        public static bool CheckIsEditorScript(Type klass)
        {
            for (Type current = klass; current != null && current != typeof(MonoBehaviour); current = current.BaseType)
            {
                if (current.IsDefined(typeof(EditModeAttribute), false))
                    return true;
            }
            return false;
        }
    }
}
