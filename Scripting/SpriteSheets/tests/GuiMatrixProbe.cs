// Records what the GUI matrix does inside a GUI call (where a point goes after a turn about a
// pivot, whether a singular matrix is refused) and the colour every call starts with.
using OrvelEngine;

namespace OrvelSpriteSheetsTests
{
    public class GuiMatrixProbe : MonoBehaviour
    {
        public float angle;
        public Vector2 pivot;
        public Vector3 probe;
        public Vector3 turned;
        public bool identityAtStart;
        public bool singularRefused;
        public bool restored;
        public int calls;
        public Color colourAtStart;
        public Color colourSet;

        void OnGUI()
        {
            calls++;
            colourAtStart = GUI.color;
            GUI.color = new Color(1f, 0f, 0f, 0.5f);
            colourSet = GUI.color;
            identityAtStart = GUI.matrix.Equals(Matrix4x4.identity);
            Matrix4x4 before = GUI.matrix;
            GUIUtility.RotateAroundPivot(angle, pivot);
            turned = GUI.matrix.MultiplyPointAffine(probe);
            Matrix4x4 afterTurn = GUI.matrix;
            GUI.matrix = Matrix4x4.TRS(Vector3.zero, Quaternion.identity, new Vector3(1f, 1f, 0f));
            singularRefused = GUI.matrix.Equals(afterTurn);
            GUI.matrix = before;
            restored = GUI.matrix.Equals(before);
        }
    }
}
