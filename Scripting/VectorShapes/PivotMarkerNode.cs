// One marker object of a hierarchy whose pivots are built from markers; children are processed
// outer first.
using System;
using System.Collections.Generic;
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class PivotMarkerNode : IComparable<PivotMarkerNode>
    {
        public Transform nodeTransform;
        public PivotMarkerNode parentNode;
        public List<PivotMarkerNode> children = new List<PivotMarkerNode>();
        public int depth;

        public PivotMarkerNode(Transform transform, PivotMarkerNode parent)
        {
            parentNode = parent;
            depth = DepthOf(transform);
            nodeTransform = transform;
        }

        public static int DepthOf(Transform transform)
        {
            int count = 0;
            for (Transform up = transform.parent; up != null; up = up.parent)
                ++count;
            return count;
        }

        public int CompareTo(PivotMarkerNode other)
        {
            return depth.CompareTo(other.depth);
        }

        /// Gives each marker's object, and the object above it, their pivots, outer markers
        /// first; after a node's whole subtree, its marker object is destroyed when asked. The
        /// walk keeps its own stack, so a tree of any depth is processed.
        public static void Process(PivotMarkerNode node, bool destroy)
        {
            // Each node twice: first to give its children their pivots and walk them, then, once
            // they are done, to destroy its marker.
            var pending = new Stack<KeyValuePair<PivotMarkerNode, bool>>();
            pending.Push(new KeyValuePair<PivotMarkerNode, bool>(node, false));
            while (pending.Count > 0)
            {
                KeyValuePair<PivotMarkerNode, bool> at = pending.Pop();
                PivotMarkerNode current = at.Key;
                if (at.Value)
                {
                    if (destroy && GroupPivot.IsMarker(current.nodeTransform))
                        SceneUtility.DestroyObjectWithMeshes(current.nodeTransform.gameObject);
                    continue;
                }
                current.children.Sort();
                foreach (PivotMarkerNode child in current.children)
                {
                    GroupPivot.EnsurePivotComponents(child.nodeTransform.gameObject, null);
                    Transform parent = child.nodeTransform.parent;
                    if (parent != null)
                        GroupPivot.EnsurePivotComponents(parent.gameObject, child.nodeTransform);
                }
                pending.Push(new KeyValuePair<PivotMarkerNode, bool>(current, true));
                for (int i = current.children.Count - 1; i >= 0; --i)
                    pending.Push(new KeyValuePair<PivotMarkerNode, bool>(current.children[i], false));
            }
        }
    }
}
