// The components of one type on an object and all its descendants, the object first and then
// its children depth first in child order (inactive ones included). The walk keeps its own
// stack, so a hierarchy of any depth is walked.
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelVectorShapes
{
    static class ShapeHierarchy
    {
        public static T[] InChildren<T>(GameObject root) where T : Component
        {
            var found = new List<T>();
            var pending = new Stack<Transform>();
            pending.Push(root.transform);
            while (pending.Count > 0)
            {
                Transform node = pending.Pop();
                T component = node.GetComponent<T>();
                if (component != null)
                    found.Add(component);
                // Pushed last child first, so that the first child is walked next.
                for (int i = node.childCount - 1; i >= 0; --i)
                    pending.Push(node.GetChild(i));
            }
            return found.ToArray();
        }
    }
}
