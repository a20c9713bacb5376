// Marks an "OnRenderImage" method whose image effect runs after the opaque geometry, before the
// transparent geometry is drawn.
using System;

namespace OrvelEngine
{
    [AttributeUsage(AttributeTargets.Method)]
    public sealed class ImageEffectOpaque : Attribute
    {
    }
}
