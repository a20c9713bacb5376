// A camera component; its members arrive with the rendering bindings.
namespace OrvelEngine
{
    public sealed class Camera : Behaviour
    {
    }
}
