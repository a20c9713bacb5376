// Script components of the player's ground tests (controllers, bodies and cloth on terrains and
// meshes): a walker prints its foot position after every frame and every ground it touched in
// that frame with the touch normal ("trace walk <name> ..."); a tracker prints its object's
// position after every fixed step ("trace track <name> ...").
using System;
using OrvelEngine;

namespace PlayerTestScripts
{
    public class WalkerTraceScript : MonoBehaviour
    {
        static string Format(Vector3 v) { return v.x.ToString("F4") + " " + v.y.ToString("F4") + " " + v.z.ToString("F4"); }

        void LateUpdate() { Console.WriteLine("trace walk " + name + " at " + Format(transform.position)); }

        void OnControllerColliderHit(ControllerColliderHit hit)
        {
            Console.WriteLine("trace walk " + name + " hit " + hit.collider.gameObject.name + " " + Format(hit.normal));
        }
    }

    public class PositionTrackerScript : MonoBehaviour
    {
        void FixedUpdate()
        {
            Vector3 p = transform.position;
            Console.WriteLine("trace track " + name + " " + p.x.ToString("F5") + " " + p.y.ToString("F5") + " " +
                              p.z.ToString("F5"));
        }
    }
}
