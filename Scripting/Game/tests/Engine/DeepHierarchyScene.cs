// One chain of game objects, each the child of the last, taken through what a script does to a
// hierarchy: built, moved under another object keeping its world pose, sent messages, switched
// off and destroyed. The deep-hierarchy tests and the benchmark of its cost by depth run it.
using OrvelEngine;

namespace GameEngineTests
{
    /// Counts the messages that reach its game object.
    public class DeepHierarchyReceiver : MonoBehaviour
    {
        public int pings;

        void Ping()
        {
            ++pings;
        }
    }

    /// Marks the one object a search should find.
    public class DeepHierarchyMarker : MonoBehaviour
    {
    }

    public static class DeepHierarchyScene
    {
        /// The chain's root; its deepest object ends in `leaf`, which carries a receiver as the
        /// root does.
        public static GameObject Build(int depth, out Transform leaf)
        {
            GameObject root = new GameObject("deep root");
            root.AddComponent<DeepHierarchyReceiver>();
            leaf = root.transform;
            for (int i = 1; i < depth; ++i)
            {
                GameObject link = new GameObject("deep link");
                link.transform.SetParent(leaf, false);
                link.transform.localPosition = new Vector3(1f, 0f, 0f);
                leaf = link.transform;
            }
            leaf.gameObject.AddComponent<DeepHierarchyReceiver>();
            return root;
        }

        /// Everything the test checks one by one, for the benchmark.
        public static void Run(int depth)
        {
            Transform leaf;
            GameObject root = Build(depth, out leaf);
            GameObject holder = new GameObject("deep holder");
            holder.transform.position = new Vector3(0f, 5f, 0f);
            root.transform.parent = holder.transform;
            root.BroadcastMessage("Ping");
            leaf.gameObject.SendMessageUpwards("Ping");
            root.SetActive(false);
            Object.DestroyImmediate(holder);
        }
    }
}
