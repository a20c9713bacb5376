// A 2D physics material asset: friction and bounciness, handed to 2D colliders.
namespace OrvelEngine
{
    public class PhysicsMaterial2D : Object
    {
    }
}
