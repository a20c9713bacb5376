// Names up to three component types a script class needs on its game object; adding the script
// adds the missing ones first.
using System;

namespace OrvelEngine
{
    [AttributeUsage(AttributeTargets.Class, AllowMultiple = true)]
    public sealed class RequiresComponentAttribute : Attribute
    {
        public Type m_RequiredType0;
        public Type m_RequiredType1;
        public Type m_RequiredType2;

        public RequiresComponentAttribute(Type requiredComponent)
        {
            m_RequiredType0 = requiredComponent;
        }

        public RequiresComponentAttribute(Type requiredComponent, Type requiredComponent2)
        {
            m_RequiredType0 = requiredComponent;
            m_RequiredType1 = requiredComponent2;
        }
    }
}
