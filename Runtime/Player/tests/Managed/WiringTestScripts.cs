// Script components of the player's end-to-end tests of messages from native code and of the
// passes coroutines resume in. Each prints "trace <label> <message>" lines, read by the tests.
using System;
using System.Collections;
using System.Runtime.InteropServices;
using OrvelEngine;

namespace PlayerTestScripts
{
    // Queues messages through the player's native entry point, as a native plugin does.
    public class PluginSender : MonoBehaviour
    {
        [DllImport("__Internal")]
        static extern void QueueSendMessage(string gameObjectName, string methodName, string message);

        int m_Frame;

        void Update()
        {
            ++m_Frame;
            if (m_Frame != 2)
                return;
            Console.WriteLine("trace sender queued in frame " + m_Frame);
            QueueSendMessage("Receiver", "OnPluginMessage", "caf\u00e9 from native");
            QueueSendMessage("Missing", "OnPluginMessage", "lost");
            QueueSendMessage("Receiver", "NoSuchMethod", "unheard");
        }
    }

    public class PluginReceiver : MonoBehaviour
    {
        int m_Frame;

        void Update() { ++m_Frame; }

        void OnPluginMessage(string text)
        {
            // Character codes: the console need not print every character.
            Console.WriteLine("trace receiver " + text.Length + " characters, the fourth " + (int)text[3] + ", in frame " + m_Frame);
        }
    }

    // A wait for the fixed step, started from Update, resumes after the next FixedUpdate; the
    // passes of frames 2 to 6 are traced.
    public class FixedStepWaitScript : MonoBehaviour
    {
        int m_Frame;

        static void Trace(string message) { Console.WriteLine("trace fixedwait " + message); }

        void FixedUpdate()
        {
            if (m_Frame >= 2 && m_Frame < 6)
                Trace("FixedUpdate");
        }

        void Update()
        {
            ++m_Frame;
            if (m_Frame >= 2 && m_Frame <= 6)
                Trace("Update " + m_Frame);
            if (m_Frame == 2)
                StartCoroutine(WaitForFixedStep());
        }

        IEnumerator WaitForFixedStep()
        {
            yield return new WaitForFixedUpdate();
            Trace("resumed");
        }
    }

    // A coroutine stopped while it waits gives up its wait: one that waits for it goes on at once.
    public class StoppedWaitScript : MonoBehaviour
    {
        int m_Frame;
        Coroutine m_Long;

        static void Trace(string message) { Console.WriteLine("trace stopped " + message); }

        void Start()
        {
            m_Long = StartCoroutine("LongWait");
            StartCoroutine(StopAndWait());
        }

        void Update() { ++m_Frame; }

        IEnumerator LongWait()
        {
            yield return new WaitForSeconds(1000.0f);
            Trace("long wait ended");
        }

        IEnumerator StopAndWait()
        {
            yield return null;
            yield return null;
            StopCoroutine("LongWait");
            Trace("stopped in frame " + m_Frame);
            yield return m_Long;
            Trace("went on in frame " + m_Frame);
        }
    }
}
