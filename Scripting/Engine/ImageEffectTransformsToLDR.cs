// Marks an "OnRenderImage" method whose image effect turns a high dynamic range picture into a
// low dynamic range one: the effects after it work on low dynamic range textures.
using System;

namespace OrvelEngine
{
    [AttributeUsage(AttributeTargets.Method)]
    public sealed class ImageEffectTransformsToLDR : Attribute
    {
    }
}
