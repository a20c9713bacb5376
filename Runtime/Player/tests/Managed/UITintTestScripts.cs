// A white square drawn by a mesh renderer on its own object, for the end-to-end tint run: built
// at awake, so that a tint on the same object finds the renderer's colour when it starts.
using OrvelEngine;

namespace PlayerTestScripts
{
    public class TintedSquareScript : MonoBehaviour
    {
        /// Half the square's side, in the object's units.
        public float halfSide = 40f;

        void Awake()
        {
            Mesh square = new Mesh();
            square.name = "Square";
            square.vertices = new Vector3[] { new Vector3(-halfSide, -halfSide, 0), new Vector3(halfSide, -halfSide, 0),
                                              new Vector3(halfSide, halfSide, 0), new Vector3(-halfSide, halfSide, 0) };
            Color32 white = new Color32(255, 255, 255, 255);
            square.colors32 = new Color32[] { white, white, white, white };
            square.uv = new Vector2[] { new Vector2(0, 0), new Vector2(1, 0), new Vector2(1, 1), new Vector2(0, 1) };
            square.triangles = new int[] { 0, 2, 1, 0, 3, 2 };
            gameObject.AddComponent<MeshFilter>().sharedMesh = square;
            MeshRenderer squareRenderer = gameObject.AddComponent<MeshRenderer>();
            squareRenderer.sharedMaterial = new Material(Shader.Find("Sprites/Default"));
        }
    }
}
