// Script components of the player's 3D contact test: each prints a "trace c3d <name> ..." line
// for every fixed step it sees and every collision or trigger message it receives; one of them
// leaves its partner by moving itself far aside after a number of fixed steps.
using System;
using OrvelEngine;

namespace PlayerTestScripts
{
    public class ContactCounterScript : MonoBehaviour
    {
        public int leaveAfterSteps;
        int m_Steps;

        void Trace(string message) { Console.WriteLine("trace c3d " + name + " " + message); }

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
}
