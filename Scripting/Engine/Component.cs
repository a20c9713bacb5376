// The managed side of every component attached to a game object.
namespace OrvelEngine
{
    public class Component : Object
    {
    }
}
