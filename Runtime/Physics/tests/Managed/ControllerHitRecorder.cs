// Script components that hear a character controller's hits: one writes each hit into the shared
// trace, the others take the controller away (switched off, deactivated, or destroyed at once,
// which the engine refuses during a move) at the first hit.
using System;
using System.Globalization;
using OrvelEngine;

namespace PhysicsTestScripts
{
    public class ControllerHitRecorder : MonoBehaviour
    {
        static string F(float value)
        {
            float rounded = (float)Math.Round(value, 2);
            if (rounded == 0f)
                rounded = 0f;
            return rounded.ToString("0.00", CultureInfo.InvariantCulture);
        }

        void OnControllerColliderHit(ControllerColliderHit hit)
        {
            bool own = hit.controller != null && hit.controller.gameObject == gameObject;
            ContactTrace.Add(name + ":Hit(" + hit.collider.name + ",n=" + F(hit.normal.x) + "," + F(hit.normal.y) +
                             "," + F(hit.normal.z) + ",d=" + F(hit.moveDirection.x) + "," + F(hit.moveDirection.y) +
                             "," + F(hit.moveDirection.z) + ",len=" + F(hit.moveLength) + ",p=" + F(hit.point.x) +
                             "," + F(hit.point.z) + (own ? "" : ",not my controller") + ")");
        }
    }

    public class DisableControllerOnHit : MonoBehaviour
    {
        void OnControllerColliderHit(ControllerColliderHit hit)
        {
            ContactTrace.Add(name + ":Hit(" + hit.collider.name + ")");
            hit.controller.enabled = false;
        }
    }

    public class DeactivateOnHit : MonoBehaviour
    {
        void OnControllerColliderHit(ControllerColliderHit hit)
        {
            ContactTrace.Add(name + ":Hit(" + hit.collider.name + ")");
            gameObject.SetActive(false);
        }
    }

    public class DestroyControllerOnHit : MonoBehaviour
    {
        void OnControllerColliderHit(ControllerColliderHit hit)
        {
            ContactTrace.Add(name + ":Hit(" + hit.collider.name + ")");
            DestroyImmediate(hit.controller);
        }
    }
}
