// Script components that write every 3D collision and trigger message they receive into a shared
// trace, with what the message says about the other side.
using System;
using OrvelEngine;

namespace PhysicsTestScripts
{
    public static class ContactTrace
    {
        static string s_Trace = "";

        public static void Add(string entry) { s_Trace += entry + ";"; }

        /// Everything written since the last call.
        public static string Take()
        {
            string trace = s_Trace;
            s_Trace = "";
            return trace;
        }
    }

    public class ContactCounter : MonoBehaviour
    {
        static string Sign(float value) { return value > 1e-4f ? "+" : value < -1e-4f ? "-" : "0"; }

        protected void Collision(string message, Collision collision)
        {
            string body = collision.rigidbody != null ? collision.rigidbody.name : "none";
            string detail = "";
            if (collision.contacts.Length > 0)
            {
                ContactPoint contact = collision.contacts[0];
                bool own = contact.thisCollider != null && contact.thisCollider.gameObject.transform.root == transform.root;
                detail = ",n" + Sign(contact.normal.x) + Sign(contact.normal.y) + ",v" + Sign(collision.relativeVelocity.x) +
                         (own ? "" : ",this collider is not mine");
            }
            ContactTrace.Add(name + ":" + message + "(" + collision.collider.name + "," + body + detail + ")");
        }

        void OnCollisionEnter(Collision collision) { Collision("CollisionEnter", collision); }
        void OnCollisionStay(Collision collision) { Collision("CollisionStay", collision); }
        void OnCollisionExit(Collision collision) { Collision("CollisionExit", collision); }
        void OnTriggerEnter(Collider other) { ContactTrace.Add(name + ":TriggerEnter(" + other.name + ")"); }
        void OnTriggerStay(Collider other) { ContactTrace.Add(name + ":TriggerStay(" + other.name + ")"); }
        void OnTriggerExit(Collider other) { ContactTrace.Add(name + ":TriggerExit(" + other.name + ")"); }
    }

    /// Handles only the stay message.
    public class StayCounter : MonoBehaviour
    {
        void OnCollisionStay(Collision collision) { ContactTrace.Add(name + ":CollisionStay(" + collision.collider.name + ")"); }
    }

    /// Destroys the other side's game object from inside the enter message.
    public class DestroyOtherOnEnter : MonoBehaviour
    {
        void OnCollisionEnter(Collision collision)
        {
            ContactTrace.Add(name + ":CollisionEnter(" + collision.collider.name + ")");
            Destroy(collision.gameObject);
        }
    }
}
