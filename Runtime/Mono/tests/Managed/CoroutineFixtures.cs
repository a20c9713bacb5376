// Script components for the coroutine tests: each coroutine records its steps in the shared
// trace, so the native tests read back in which frame each step ran.
using System;
using System.Collections;
using System.Reflection;
using OrvelEngine;

namespace MonoTestFixtures
{
    public class CoroutineScript : MonoBehaviour
    {
        Coroutine m_Kept;

        static void T(string entry) { ScriptTrace.Add(entry); }

        // Entry points the native tests call.
        public void Begin(string methodName) { StartCoroutine(methodName); }
        public void BeginTagged(string methodName, string tag) { StartCoroutine(methodName, tag); }
        public void BeginLoopEnumerator(string tag) { StartCoroutine(Loop(tag)); }
        public void StopByName(string methodName) { StopCoroutine(methodName); }
        public void StopAll() { StopAllCoroutines(); }

        public Coroutine BeginKept(string methodName)
        {
            m_Kept = StartCoroutine(methodName);
            return m_Kept;
        }

        public void ReportImmediateStart()
        {
            T(StartCoroutine("Immediate") == null ? "null" : "coroutine");
            T(StartCoroutine(Immediate()) == null ? "null" : "coroutine");
        }

        public void StartWithNullEnumerator()
        {
            try { StartCoroutine((IEnumerator)null); }
            catch (NullReferenceException e) { T("NullReferenceException:" + e.Message); }
        }

        public void StartWithNullName()
        {
            try { StartCoroutine((string)null, null); }
            catch (NullReferenceException e) { T("NullReferenceException:" + e.Message); }
        }

        // A behaviour made by new has no engine object behind it.
        public static void StartOnUnboundBehaviour()
        {
            CoroutineScript unbound = new CoroutineScript();
            try { unbound.StartCoroutine(unbound.YieldNullTwice()); }
            catch (ArgumentException e) { T("ArgumentException:" + e.Message); }
        }

        // Stopping on it raises the null reference without a message.
        public static void StopOnUnboundBehaviour()
        {
            CoroutineScript unbound = new CoroutineScript();
            try { unbound.StopCoroutine("YieldNullTwice"); }
            catch (NullReferenceException e) { T("NullReferenceException:" + e.Message); }
            try { unbound.StopAllCoroutines(); }
            catch (NullReferenceException e) { T("NullReferenceException:" + e.Message); }
        }

        // Runs the managed object's finalizer now, once.
        public static void FinalizeNow(Coroutine coroutine)
        {
            MethodInfo finalizer = typeof(Coroutine).GetMethod("Finalize", BindingFlags.Instance | BindingFlags.NonPublic);
            finalizer.Invoke(coroutine, null);
            GC.SuppressFinalize(coroutine);
        }

        // Coroutines.
        IEnumerator Immediate() { T("imm"); yield break; }

        IEnumerator YieldNullTwice() { T("n0"); yield return null; T("n1"); yield return null; T("n2"); }

        IEnumerator WaitZeroSeconds() { T("z0"); yield return new WaitForSeconds(0.0f); T("z1"); }

        IEnumerator WaitSeconds() { T("s0"); yield return new WaitForSeconds(0.3f); T("s1"); }

        IEnumerator WaitNaNSeconds() { T("nan0"); yield return new WaitForSeconds(float.NaN); T("nan1"); }

        IEnumerator FixedStep() { T("f0"); yield return null; T("f1"); yield return new WaitForFixedUpdate(); T("f2"); }

        IEnumerator EndOfFrame() { T("e0"); yield return null; T("e1"); yield return new WaitForEndOfFrame(); T("e2"); }

        IEnumerator YieldOther() { T("o0"); yield return "not a wait"; T("o1"); }

        IEnumerator Nested() { T("outer0"); yield return StartCoroutine("Inner"); T("outer1"); }

        IEnumerator Inner() { T("inner0"); yield return null; T("inner1"); yield return null; T("inner2"); }

        IEnumerator OneFrame() { T("one0"); yield return null; T("one1"); }

        // Yields a coroutine that ended two frames before.
        IEnumerator YieldFinished()
        {
            Coroutine finished = StartCoroutine("OneFrame");
            yield return null;
            yield return null;
            T("before");
            yield return finished;
            T("after");
        }

        Coroutine m_Shared;

        IEnumerator TwoWaiters()
        {
            m_Shared = StartCoroutine("Inner");
            StartCoroutine("FirstWaiter");
            T("second0");
            yield return m_Shared;
            T("second1");
        }

        IEnumerator FirstWaiter() { T("first0"); yield return m_Shared; T("first1"); }

        IEnumerator Throws() { T("t0"); yield return null; throw new InvalidOperationException("step failed"); }

        IEnumerator WaitsForThrowing() { T("w0"); yield return StartCoroutine("Throws"); T("w1"); }

        IEnumerator CurrentThrows() { T("c0"); return new ThrowingCurrent(); }

        IEnumerator Loop(string tag) { while (true) { T(tag); yield return null; } }

        IEnumerator LoopSeconds(string tag) { while (true) { T(tag); yield return new WaitForSeconds(0.1f); } }

        IEnumerator WaitsForInner(string tag) { T(tag + "0"); yield return StartCoroutine("Inner"); T(tag + "1"); }

        IEnumerator StopsItself() { T("self0"); yield return null; StopAllCoroutines(); T("self1"); yield return null; T("self2"); }

        IEnumerator WaitOperation(AsyncOperation operation) { T("op0"); yield return operation; T("op1"); }

        public void BeginOperation(AsyncOperation operation) { StartCoroutine(WaitOperation(operation)); }

        // Started by name with an int for a long parameter: the engine calls it by reflection.
        public void BeginCountdown() { StartCoroutine("Countdown", 2); }

        IEnumerator Countdown(long from) { for (long i = from; i >= 0; --i) { T("count" + i); yield return null; } }
    }

    // Engine messages and messages by name that return IEnumerator run as coroutines.
    public class CoroutineMessageScript : MonoBehaviour
    {
        IEnumerator OnLevelWasLoaded(int level)
        {
            ScriptTrace.Add("level" + level);
            yield return null;
            ScriptTrace.Add("level" + level + " later");
        }

        IEnumerator Greet() { ScriptTrace.Add("greet"); yield return null; ScriptTrace.Add("greet later"); }
    }

    // An enumerator whose Current throws after the first MoveNext.
    public class ThrowingCurrent : IEnumerator
    {
        public bool MoveNext() { ScriptTrace.Add("moved"); return true; }
        public void Reset() { }
        public object Current { get { throw new InvalidOperationException("current failed"); } }
    }

    // Makes managed AsyncOperation objects around a native pointer for the tests.
    public static class OperationFixtures
    {
        public static AsyncOperation Wrap(IntPtr operation)
        {
            ConstructorInfo constructor = typeof(AsyncOperation).GetConstructor(
                BindingFlags.Instance | BindingFlags.NonPublic, null, Type.EmptyTypes, null);
            AsyncOperation wrapper = (AsyncOperation)constructor.Invoke(null);
            typeof(AsyncOperation).GetField("m_OperationHandle", BindingFlags.Instance | BindingFlags.NonPublic).SetValue(wrapper, operation);
            // The test owns the operation; the wrapper's finalizer must not release it.
            GC.SuppressFinalize(wrapper);
            return wrapper;
        }
    }
}
