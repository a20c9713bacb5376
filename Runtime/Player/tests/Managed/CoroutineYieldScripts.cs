// Script components of the player's coroutine test: every row of the yield table it exercises
// prints "trace yield ..." lines, frames counted by the script's LateUpdate, which comes after
// the frame's coroutine steps; it quits a few frames after every row has had its turn.
using System;
using System.Collections;
using OrvelEngine;

namespace PlayerTestScripts
{
    // A script with nothing of its own, added to an object that is then switched off.
    public class IdleScript : MonoBehaviour
    {
    }

    public class CoroutineYieldScript : MonoBehaviour
    {
        const int kFramesAfterTheTable = 3;
        static bool s_LevelReloaded;
        static bool s_WaitZeroResumed;
        static bool s_FirstWaiterResumed;
        static int s_Frame;
        bool m_NoYieldRan;

        static void Trace(string message) { Console.WriteLine("trace yield " + message); }

        void Awake() { Trace("awake " + (s_LevelReloaded ? "reloaded" : "first")); }

        void LateUpdate() { ++s_Frame; }

        void Start()
        {
            if (s_LevelReloaded)
                return;
            s_LevelReloaded = true;
            DontDestroyOnLoad(gameObject);

            Coroutine none = StartCoroutine(NoYield());
            Trace("no yield: ran " + m_NoYieldRan + ", result null " + (none == null));

            StartCoroutine(WaitZero());

            Coroutine awaited = StartCoroutine(TwoFrames());
            StartCoroutine(Waiter("first", awaited));
            StartCoroutine(Waiter("second", awaited));

            try
            {
                StartCoroutine((IEnumerator)null);
                Trace("null enumerator: nothing raised");
            }
            catch (NullReferenceException exception)
            {
                Trace("null enumerator: " + exception.Message);
            }

            GameObject inactive = new GameObject("Switched Off");
            IdleScript idle = inactive.AddComponent<IdleScript>();
            inactive.SetActive(false);
            Trace("inactive: result null " + (idle.StartCoroutine(NoYield()) == null));

            StartCoroutine(LoadAndWait());
        }

        IEnumerator NoYield()
        {
            m_NoYieldRan = true;
            yield break;
        }

        IEnumerator WaitZero()
        {
            int before = s_Frame;
            yield return new WaitForSeconds(0f);
            Trace("WaitForSeconds(0) resumed " + (s_Frame - before) + " frame(s) later");
            s_WaitZeroResumed = true;
        }

        IEnumerator TwoFrames()
        {
            yield return null;
            yield return null;
            Trace("awaited ends");
        }

        IEnumerator Waiter(string name, Coroutine awaited)
        {
            yield return awaited;
            Trace(name + " waiter resumed");
            if (name == "first")
                s_FirstWaiterResumed = true;
        }

        IEnumerator LoadAndWait()
        {
            AsyncOperation load = Application.LoadLevelAsync(0);
            Trace("level load started");
            yield return load;
            Trace("level load resumed its waiter");
            // The run ends once every row has had its turn, however long the load took, and a few
            // frames later, in which a second waiter that wrongly resumed would show.
            while (!s_WaitZeroResumed || !s_FirstWaiterResumed)
                yield return null;
            for (int frame = 0; frame < kFramesAfterTheTable; ++frame)
                yield return null;
            Application.Quit();
        }
    }
}
