// A script component that writes every 2D collision and trigger message it receives into the
// shared trace, with what the message says about the other side.
using System;
using OrvelEngine;

namespace Physics2DTestScripts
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

        void Collision(string message, Collision2D collision)
        {
            string body = collision.rigidbody != null ? collision.rigidbody.name : "none";
            string detail = "";
            if (collision.contacts.Length > 0)
            {
                ContactPoint2D contact = collision.contacts[0];
                bool own = object.ReferenceEquals(contact.otherCollider, GetComponent(typeof(Collider2D)));
                detail = ",n" + Sign(contact.normal.x) + Sign(contact.normal.y) + ",v" +
                         Sign(collision.relativeVelocity.x) + Sign(collision.relativeVelocity.y) +
                         (own ? "" : ",other collider is not mine");
            }
            ContactTrace.Add(name + ":" + message + "(" + collision.collider.name + "," + body + detail + ")");
        }

        void OnCollisionEnter2D(Collision2D collision) { Collision("CollisionEnter", collision); }
        void OnCollisionStay2D(Collision2D collision) { Collision("CollisionStay", collision); }
        void OnCollisionExit2D(Collision2D collision) { Collision("CollisionExit", collision); }
        void OnTriggerEnter2D(Collider2D other) { ContactTrace.Add(name + ":TriggerEnter(" + other.name + ")"); }
        void OnTriggerStay2D(Collider2D other) { ContactTrace.Add(name + ":TriggerStay(" + other.name + ")"); }
        void OnTriggerExit2D(Collider2D other) { ContactTrace.Add(name + ":TriggerExit(" + other.name + ")"); }
    }

    /// Disables the collider it first touches, from inside the enter message.
    public class DisableOtherOnEnter : MonoBehaviour
    {
        void OnCollisionEnter2D(Collision2D collision)
        {
            ContactTrace.Add(name + ":CollisionEnter(" + collision.collider.name + ")");
            collision.collider.enabled = false;
        }
    }
}
