// Marks a script class of which a game object may carry only one instance (subclasses included).
using System;

namespace OrvelEngine
{
    [AttributeUsage(AttributeTargets.Class, Inherited = false)]
    public sealed class SingleComponentAttribute : Attribute
    {
    }
}
