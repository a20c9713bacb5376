// Marks a private field of a script class as serialized.
using System;

namespace OrvelEngine
{
    [AttributeUsage(AttributeTargets.Field)]
    public sealed class SerializeField : Attribute
    {
    }
}
