// Behaviours the animator tests put beside their animators: each records what it heard in the
// trace, and some deactivate or destroy their own object from an animation event or from the root
// motion.
using System.Text;
using OrvelEngine;

namespace AnimatorTestFixtures
{
    public static class AnimatorTrace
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

    /// Takes the root motion over and moves nothing.
    public class MoveListener : MonoBehaviour
    {
        void OnAnimatorMove() { AnimatorTrace.Add("move"); }
    }

    /// Tries to destroy its object when it takes the root motion.
    public class MoveDestroyer : MonoBehaviour
    {
        void OnAnimatorMove()
        {
            AnimatorTrace.Add("move");
            DestroyImmediate(gameObject);
            AnimatorTrace.Add("still there " + (gameObject != null));
        }
    }

    public class IKListener : MonoBehaviour
    {
        void OnAnimatorIK(int layer) { AnimatorTrace.Add("ik " + layer); }
    }

    public class EventListener : MonoBehaviour
    {
        public void Mark(string data) { AnimatorTrace.Add(data); }

        public void Deactivate(string data)
        {
            AnimatorTrace.Add("deactivate " + data);
            gameObject.SetActive(false);
        }

        public void DestroyNow(string data)
        {
            AnimatorTrace.Add("destroy " + data);
            DestroyImmediate(gameObject);
            AnimatorTrace.Add("still there " + (gameObject != null));
        }
    }
}
