// The components of one type on an object and all its descendants, the object first and then
// its children depth first in child order (inactive ones included).
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelVectorShapes
{
    static class ShapeHierarchy
    {
        public static T[] InChildren<T>(GameObject root) where T : Component
        {
            var found = new List<T>();
            Collect(root.transform, found);
            return found.ToArray();
        }

        static void Collect<T>(Transform node, List<T> found) where T : Component
        {
            T component = node.GetComponent<T>();
            if (component != null)
                found.Add(component);
            for (int i = 0; i < node.childCount; ++i)
                Collect(node.GetChild(i), found);
        }
    }
}
