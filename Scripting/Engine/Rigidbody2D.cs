// A simulated 2D body: colliders on its game object and below it move with it.
namespace OrvelEngine
{
    public class Rigidbody2D : Component
    {
    }
}
