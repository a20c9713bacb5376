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

        // Runs a wrapper's finalizer now instead of at some later collection.
        public static void FinalizeNow(object wrapper)
        {
            MethodInfo finalizer = wrapper.GetType().GetMethod("Finalize", BindingFlags.Instance | BindingFlags.NonPublic);
            finalizer.Invoke(wrapper, null);
            System.GC.SuppressFinalize(wrapper);
        }

        // Calls the wrapper's InternalDestroy, as its finalizer does; what it threw, "" when nothing.
        public static string Destroy(AsyncOperation operation)
        {
            MethodInfo destroy = typeof(AsyncOperation).GetMethod("InternalDestroy", BindingFlags.Instance | BindingFlags.NonPublic);
            try
            {
                destroy.Invoke(operation, null);
                return "";
            }
            catch (TargetInvocationException e)
            {
                return e.InnerException.GetType().FullName + "|" + e.InnerException.Message;
            }
        }

        // A wrapper made by a script, which holds no operation.
        public static AsyncOperation WithoutOperation()
        {
            return (AsyncOperation)System.Activator.CreateInstance(typeof(AsyncOperation), true);
        }

        public Coroutine Begin(AsyncOperation operation)
        {
            return StartCoroutine(Wait(operation));
        }

        IEnumerator Wait(AsyncOperation operation)
        {
            s_Trace.Append("before;");
            yield return operation;
            s_Trace.Append("after;");
        }
    }
}
