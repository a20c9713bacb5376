// Marks a script class that also runs while the scene is edited.
using System;

namespace OrvelEngine
{
    [AttributeUsage(AttributeTargets.Class, Inherited = false)]
    public sealed class EditModeAttribute : Attribute
    {
    }
}
