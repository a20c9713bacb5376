// The position, rotation and scale of a game object in its hierarchy.
namespace OrvelEngine
{
    public class Transform : Component
    {
    }
}
