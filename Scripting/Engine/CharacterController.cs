// A character controller: an upright capsule collider the engine moves by collide-and-slide; its
// hits reach scripts as ControllerColliderHit.
namespace OrvelEngine
{
    public class CharacterController : Collider
    {
    }
}
