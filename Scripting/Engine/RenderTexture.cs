// A texture that cameras render into; its members arrive with the texture bindings.
namespace OrvelEngine
{
    public sealed class RenderTexture : Object
    {
    }
}
