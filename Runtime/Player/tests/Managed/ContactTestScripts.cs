// Script components of the player's contact tests: each prints a "trace <prefix> <name> ..." line
// for every fixed step it sees and every collision or trigger message it receives (c3d for the
// 3D messages, c2d for the 2D ones); one of them leaves its partner by moving itself far aside
// after a number of fixed steps.
using System;
using OrvelEngine;

namespace PlayerTestScripts
{
    public class ContactCounterScript : MonoBehaviour
    {
        public int leaveAfterSteps;
        int m_Steps;

        protected virtual string Prefix { get { return "c3d"; } }

        protected void Trace(string message) { Console.WriteLine("trace " + Prefix + " " + name + " " + message); }

        void FixedUpdate()
        {
            ++m_Steps;
            Trace("step");
            if (m_Steps == leaveAfterSteps)
                transform.position = new Vector3(100f, 0f, 0f);
        }

        void OnCollisionEnter(Collision collision) { Trace("CollisionEnter " + collision.collider.name); }
        void OnCollisionStay(Collision collision) { Trace("CollisionStay " + collision.collider.name); }
        void OnCollisionExit(Collision collision) { Trace("CollisionExit " + collision.collider.name); }
        void OnTriggerEnter(Collider other) { Trace("TriggerEnter " + other.name); }
        void OnTriggerStay(Collider other) { Trace("TriggerStay " + other.name); }
        void OnTriggerExit(Collider other) { Trace("TriggerExit " + other.name); }
    }

    public class Contact2DCounterScript : ContactCounterScript
    {
        protected override string Prefix { get { return "c2d"; } }

        void OnCollisionEnter2D(Collision2D collision) { Trace("CollisionEnter " + collision.collider.name); }
        void OnCollisionStay2D(Collision2D collision) { Trace("CollisionStay " + collision.collider.name); }
        void OnCollisionExit2D(Collision2D collision) { Trace("CollisionExit " + collision.collider.name); }
        void OnTriggerEnter2D(Collider2D other) { Trace("TriggerEnter " + other.name); }
        void OnTriggerStay2D(Collider2D other) { Trace("TriggerStay " + other.name); }
        void OnTriggerExit2D(Collider2D other) { Trace("TriggerExit " + other.name); }
    }
}
