// An object of a scene: a named holder of components.
namespace OrvelEngine
{
    public sealed class GameObject : Object
    {
    }
}
