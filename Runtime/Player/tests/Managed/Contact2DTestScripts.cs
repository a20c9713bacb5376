// Script components of the player's 2D contact test: each prints a "trace c2d <name> ..." line
// for every fixed step it sees and every 2D collision or trigger message it receives; one of
// them leaves its partner by moving itself far aside after a number of fixed steps.
using System;
using OrvelEngine;

namespace PlayerTestScripts
{
    public class Contact2DCounterScript : MonoBehaviour
    {
        public int leaveAfterSteps;
        int m_Steps;

        void Trace(string message) { Console.WriteLine("trace c2d " + name + " " + message); }

        void FixedUpdate()
        {
            ++m_Steps;
            Trace("step");
            if (m_Steps == leaveAfterSteps)
                transform.position = new Vector3(100f, 0f, 0f);
        }

        void OnCollisionEnter2D(Collision2D collision) { Trace("CollisionEnter " + collision.collider.name); }
        void OnCollisionStay2D(Collision2D collision) { Trace("CollisionStay " + collision.collider.name); }
        void OnCollisionExit2D(Collision2D collision) { Trace("CollisionExit " + collision.collider.name); }
        void OnTriggerEnter2D(Collider2D other) { Trace("TriggerEnter " + other.name); }
        void OnTriggerStay2D(Collider2D other) { Trace("TriggerStay " + other.name); }
        void OnTriggerExit2D(Collider2D other) { Trace("TriggerExit " + other.name); }
    }
}
