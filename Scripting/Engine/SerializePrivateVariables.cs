// Marks a script class whose private fields are all serialized.
using System;

namespace OrvelEngine
{
    [AttributeUsage(AttributeTargets.Class)]
    public sealed class SerializePrivateVariables : Attribute
    {
    }
}
