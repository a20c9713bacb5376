// A physic material asset: friction and bounciness of a surface, handed to colliders.
namespace OrvelEngine
{
    public class PhysicMaterial : Object
    {
    }
}
