// Script components that write the joint breaks their game object hears into the contact trace,
// one of them destroying its hinge from inside the message.
using OrvelEngine;

namespace PhysicsTestScripts
{
    public class JointBreakCounter : MonoBehaviour
    {
        void OnJointBreak(float impulse)
        {
            ContactTrace.Add(name + ":JointBreak(" + (impulse > 0.0f ? "+" : "0") + "," +
                             (gameObject.hingeJoint != null ? "joint" : "no joint") + ")");
        }
    }

    public class DestroyJointOnBreak : MonoBehaviour
    {
        void OnJointBreak(float impulse)
        {
            Component joint = gameObject.hingeJoint;
            ContactTrace.Add(name + ":JointBreak(" + (joint != null ? "joint" : "no joint") + ")");
            Destroy(joint);
            Destroy(joint);
        }
    }
}
