// Pushes its game object's rigidbody with fixed forces and torques every fixed step.
namespace OrvelEngine
{
    public class ConstantForce : Behaviour
    {
    }
}
