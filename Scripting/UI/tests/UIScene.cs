// Scenes of the toolkit's tests: materials of the toolkit's shader, a panel and solid quads under
// it and the draw calls' meshes.
using System.Collections.Generic;
using OrvelEngine;
using OrvelTesting;

namespace OrvelUITests
{
    static class UIScene
    {
        public const string ShaderName = "UI/Colored";

        public static Material NewMaterial(string name)
        {
            Shader shader = Shader.Find(ShaderName);
            Assert.IsNotNull(shader, "the toolkit's shader is found by name");
            Material material = new Material(shader);
            material.name = name;
            return material;
        }

        /// An orthographic camera showing one unit per screen pixel around the origin.
        public static Camera NewCamera()
        {
            GameObject go = new GameObject("ui camera");
            Camera camera = go.AddComponent<Camera>();
            camera.orthographic = true;
            camera.orthographicSize = Screen.height * 0.5f;
            go.transform.position = new Vector3(0f, 0f, -10f);
            return camera;
        }

        public static UIBatchPanel NewPanel(string name)
        {
            return new GameObject(name).AddComponent<UIBatchPanel>();
        }

        /// A quad of `size` units with its top-left corner at (x, y) in its parent's space.
        public static SolidQuadWidget Quad(Component parent, Material material, int depth, float x, float y, Vector2 size,
                                           Color color)
        {
            GameObject go = UIUtility.CreateChild(parent.gameObject);
            go.name = "quad " + depth;
            SolidQuadWidget quad = go.AddComponent<SolidQuadWidget>();
            quad.quadMaterial = material;
            quad.pivot = WidgetPivot.TopLeft;
            go.transform.localPosition = new Vector3(x, y, 0f);
            go.transform.localScale = new Vector3(size.x, size.y, 1f);
            quad.depth = depth;
            quad.color = color;
            return quad;
        }

        public static UIMeshBatch DrawCallOf(UIBatchPanel panel, Material material)
        {
            return panel.DrawCallFor(material, false);
        }

        /// The x of each quad's first vertex in the draw call's current mesh, in mesh order.
        public static string QuadXs(UIMeshBatch drawCall)
        {
            Vector3[] vertices = drawCall.currentMesh.vertices;
            List<string> xs = new List<string>();
            for (int i = 0; i < vertices.Length; i += 4)
                xs.Add(vertices[i].x.ToString());
            return string.Join(",", xs.ToArray());
        }
    }
}
