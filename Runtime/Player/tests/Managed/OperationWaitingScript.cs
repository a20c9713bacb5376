// A script component whose coroutine waits for a background operation the test hands it, and
// records what it did for the test to read back.
using System.Collections;
using System.Reflection;
using System.Text;
using OrvelEngine;

namespace PlayerTestScripts
{
    public class OperationWaitingScript : MonoBehaviour
    {
        static readonly StringBuilder s_Trace = new StringBuilder();

        public static string TakeTrace()
        {
            string text = s_Trace.ToString();
            s_Trace.Length = 0;
            return text;
        }

        // Runs the wrapper's finalizer now instead of at some later collection.
        public static void FinalizeNow(AsyncOperation operation)
        {
            MethodInfo finalizer = typeof(AsyncOperation).GetMethod("Finalize", BindingFlags.Instance | BindingFlags.NonPublic);
            finalizer.Invoke(operation, null);
            System.GC.SuppressFinalize(operation);
        }

        public void Begin(AsyncOperation operation)
        {
            StartCoroutine(Wait(operation));
        }

        IEnumerator Wait(AsyncOperation operation)
        {
            s_Trace.Append("before;");
            yield return operation;
            s_Trace.Append("after;");
        }
    }
}
