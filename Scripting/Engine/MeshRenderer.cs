// The renderer that draws the mesh of its game object's mesh filter.
namespace OrvelEngine
{
    public sealed class MeshRenderer : Renderer
    {
    }
}
