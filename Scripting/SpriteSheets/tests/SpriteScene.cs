// Scenes of the sprite tests: a unit quad (UVs over the unit square) on a mesh holder, sprite
// components added to an inactive object so that they wake once their fields are set.
using OrvelEngine;
using OrvelTesting;

namespace OrvelSpriteSheetsTests
{
    static class SpriteScene
    {
        public const string TestAtlas = "sheets/test";
        public const string StripAtlas = "sheets/strip";

        /// A quad of one unit with its origin at its bottom-left corner: vertices (0,0), (1,0),
        /// (0,1), (1,1) with the same UVs, white vertex colours.
        public static Mesh NewQuad(string name)
        {
            Mesh mesh = new Mesh();
            mesh.name = name;
            mesh.vertices = new Vector3[] {
                new Vector3(0f, 0f, 0f), new Vector3(1f, 0f, 0f), new Vector3(0f, 1f, 0f), new Vector3(1f, 1f, 0f),
            };
            mesh.uv = new Vector2[] { new Vector2(0f, 0f), new Vector2(1f, 0f), new Vector2(0f, 1f), new Vector2(1f, 1f) };
            mesh.colors = new Color[] { Color.white, Color.white, Color.white, Color.white };
            mesh.triangles = new int[] { 0, 2, 1, 2, 3, 1 };
            return mesh;
        }

        /// An inactive object holding the mesh, with a renderer.
        public static GameObject NewHolder(string name, Mesh mesh)
        {
            GameObject go = new GameObject(name);
            go.SetActive(false);
            go.AddComponent<MeshFilter>().sharedMesh = mesh;
            go.AddComponent<MeshRenderer>();
            return go;
        }

        public static T Wake<T>(T component) where T : Component
        {
            component.gameObject.SetActive(true);
            return component;
        }

        public static Mesh MeshOf(Component component)
        {
            return component.GetComponent<MeshFilter>().sharedMesh;
        }

        /// The UVs written compactly, "(u,v) (u,v) ...", to three decimals.
        public static string Uvs(Mesh mesh)
        {
            System.Text.StringBuilder text = new System.Text.StringBuilder();
            foreach (Vector2 uv in mesh.uv) {
                if (text.Length > 0)
                    text.Append(' ');
                text.Append("(" + Format(uv.x) + "," + Format(uv.y) + ")");
            }
            return text.ToString();
        }

        static string Format(float value)
        {
            float rounded = (float)System.Math.Round(value, 3);
            if (rounded == 0f)
                rounded = 0f;
            return rounded.ToString(System.Globalization.CultureInfo.InvariantCulture);
        }

        /// Loads the bundle's texture, which the engine reports once (it has no pixels).
        public static void LoadTexture()
        {
            Assert.IsNotNull(Resources.Load("sheets/strip", typeof(Texture)));
        }
    }
}
