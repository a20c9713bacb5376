// Behaviours whose methods animation events call in the event tests: each records what it got in
// the trace, and some act on the state that fires them through the tests' own internal calls.
using System;
using System.Globalization;
using System.Runtime.CompilerServices;
using System.Text;
using OrvelEngine;

namespace AnimationTestFixtures
{
    public static class EventTrace
    {
        static StringBuilder s_Trace = new StringBuilder();

        public static void Add(string entry)
        {
            s_Trace.Append(entry).Append(';');
        }

        /// Everything recorded since the last call.
        public static string Take()
        {
            string trace = s_Trace.ToString();
            s_Trace.Length = 0;
            return trace;
        }
    }

    /// The state the test fires events from.
    public static class FiringState
    {
        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetTime(float time);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public static extern void SetSpeed(float speed);
    }

    public enum Side { Left = 1, Right = 2, Both = 3 }

    public class EventReceiver : MonoBehaviour
    {
        public void Mark(string data) { EventTrace.Add(data); }
        public void Nothing() { EventTrace.Add("nothing"); }
        public void TakeFloat(float value) { EventTrace.Add("float " + value.ToString(CultureInfo.InvariantCulture)); }
        public void TakeInt(int value) { EventTrace.Add("int " + value); }
        public void TakeSide(Side value) { EventTrace.Add("enum " + value); }
        public void TakeString(string value) { EventTrace.Add("string " + value); }
        public void TakeTransform(Transform value) { EventTrace.Add("transform " + (value == null ? "null" : value.name)); }
        public void TakeEvent(AnimationEvent value) { EventTrace.Add("event " + (value != null)); }
        public void TakeTwo(int a, int b) { EventTrace.Add("two"); }
        public void TakeDouble(double value) { EventTrace.Add("double"); }

        public void Fail(string data)
        {
            EventTrace.Add("fail " + data);
            throw new InvalidOperationException("the handler failed");
        }

        public void JumpTo(float time)
        {
            EventTrace.Add("jump " + time.ToString(CultureInfo.InvariantCulture));
            FiringState.SetTime(time);
        }

        public void Reverse(string data)
        {
            EventTrace.Add("reverse " + data);
            FiringState.SetSpeed(-1.0f);
        }

        public void Halt(string data)
        {
            EventTrace.Add("halt " + data);
            FiringState.SetSpeed(0.0f);
        }

        public void DestroyOwnObject()
        {
            Destroy(gameObject);
            EventTrace.Add("destroy asked " + (gameObject != null));
        }

        public void DestroyOwnObjectNow()
        {
            DestroyImmediate(gameObject);
            EventTrace.Add("still there " + (gameObject != null));
        }
    }

    /// A second behaviour on the same object.
    public class SecondReceiver : MonoBehaviour
    {
        public void Mark(string data) { EventTrace.Add("second " + data); }
        public void Fail(string data) { EventTrace.Add("second after fail " + data); }
    }
}
