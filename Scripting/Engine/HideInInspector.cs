// Marks a serialized field that is not shown for editing.
using System;

namespace OrvelEngine
{
    [AttributeUsage(AttributeTargets.Field)]
    public sealed class HideInInspector : Attribute
    {
    }
}
