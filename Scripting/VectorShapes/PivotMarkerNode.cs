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

        public static void Process(PivotMarkerNode node, bool destroy)
        {
            node.children.Sort();
            foreach (PivotMarkerNode child in node.children)
            {
                GroupPivot.EnsurePivotComponents(child.nodeTransform.gameObject, null);
                Transform parent = child.nodeTransform.parent;
                if (parent != null)
                    GroupPivot.EnsurePivotComponents(parent.gameObject, child.nodeTransform);
            }
            foreach (PivotMarkerNode child in node.children)
                Process(child, destroy);
            if (destroy && GroupPivot.IsMarker(node.nodeTransform))
                SceneUtility.DestroyObjectWithMeshes(node.nodeTransform.gameObject);
        }
    }
}
