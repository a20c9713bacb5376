// Marks an object with a named icon in the scene view.
using OrvelEngine;

namespace OrvelVectorShapes
{
    public class GizmoIcon : MonoBehaviour
    {
        public string iconName = "";
        public bool showIcon = true;

        void OnDrawGizmos()
        {
            if (showIcon && !string.IsNullOrEmpty(iconName))
                Gizmos.DrawIcon(transform.position, iconName);
        }
    }
}
