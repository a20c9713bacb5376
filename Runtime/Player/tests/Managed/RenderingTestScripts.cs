// Script components of the player's tests of the rendering bindings: meshes, renderers and their
// materials, textures, materials and shaders, particle systems and gizmos. Each section prints
// "trace <section> <message>" lines, the log entries it causes among them, for the tests to read.
using System;
using System.Globalization;
using System.IO;
using OrvelEngine;

namespace PlayerTestScripts
{
    public class RenderingProbeScript : MonoBehaviour
    {
        static string s_Section = "none";

        static void Trace(string message) { Console.WriteLine("trace " + s_Section + " " + message); }

        static string F(float value) { return value.ToString("0.###", CultureInfo.InvariantCulture); }

        static string Text(Color c) { return "(" + F(c.r) + " " + F(c.g) + " " + F(c.b) + " " + F(c.a) + ")"; }

        static void OnLog(string condition, string stackTrace, LogType type)
        {
            Trace("log " + type + ": " + condition);
        }

        static void Expect(string what, Action action)
        {
            try
            {
                action();
                Trace(what + ": no exception");
            }
            catch (Exception e)
            {
                Trace(what + ": " + e.GetType().Name + " " + e.Message);
            }
        }

        void Start()
        {
            Application.RegisterLogCallback(OnLog);
            s_Section = "mesh";
            Meshes();
            s_Section = "unreadable";
            UnreadableMesh();
            s_Section = "renderer";
            Renderers();
            s_Section = "textmesh";
            TextMeshes();
            s_Section = "material";
            Materials();
            s_Section = "texture";
            Textures();
            s_Section = "particles";
            Particles();
            s_Section = "other";
            Others();
            s_Section = "none";
        }

        static Mesh Triangle()
        {
            Mesh mesh = new Mesh();
            mesh.name = "M";
            mesh.vertices = new Vector3[] { new Vector3(0, 0, 0), new Vector3(1, 0, 0), new Vector3(0, 1, 0) };
            mesh.triangles = new int[] { 0, 1, 2 };
            return mesh;
        }

        static void Meshes()
        {
            Mesh empty = new Mesh();
            Trace("empty vertices " + (empty.vertices != null) + " " + empty.vertices.Length + " readable " +
                  empty.isReadable);

            Mesh mesh = Triangle();
            mesh.colors32 = new Color32[] { new Color32(255, 128, 0, 255), new Color32(0, 0, 0, 0),
                                            new Color32(1, 2, 3, 4) };
            Color[] colors = mesh.colors;
            Trace("colors " + colors.Length + " " + Text(colors[0]) + " exact " +
                  (colors[0].r == 1f && colors[0].g == 128f / 255f && colors[0].b == 0f && colors[0].a == 1f));
            Color32 c32 = mesh.colors32[2];
            Trace("colors32 " + c32.r + " " + c32.g + " " + c32.b + " " + c32.a);
            mesh.colors = new Color[] { new Color(2, 0.5f, -1, 1), Color.white, Color.white };
            c32 = mesh.colors32[0];
            Trace("clamped " + c32.r + " " + c32.g + " " + c32.b + " " + c32.a);
            mesh.uv2 = new Vector2[] { new Vector2(1, 2), new Vector2(3, 4), new Vector2(5, 6) };
            mesh.normals = new Vector3[] { Vector3.up, Vector3.up, Vector3.forward };
            mesh.tangents = new Vector4[] { new Vector4(1, 0, 0, -1), new Vector4(1, 0, 0, 1), new Vector4(0, 1, 0, 1) };
            Trace("channels uv1 " + F(mesh.uv1[2].y) + " uv " + mesh.uv.Length + " normal " + F(mesh.normals[2].z) +
                  " tangent " + F(mesh.tangents[0].w) + " vertex " + F(mesh.vertices[1].x));
            mesh.normals = new Vector3[2];
            Trace("short normals kept " + mesh.normals.Length);

            mesh.triangles = new int[] { 0, 1, 2, 0 };
            Trace("4 indices: triangles " + mesh.triangles.Length);
            mesh.vertices = new Vector3[65536];
            Trace("65536 vertices: count " + mesh.vertexCount);
            mesh.subMeshCount = -1;
            Trace("subMeshCount -1: " + mesh.subMeshCount);
            mesh.subMeshCount = 3;
            mesh.SetTriangles(new int[] { 2, 1, 0 }, 2);
            Trace("sub-meshes " + mesh.subMeshCount + " sub 2 " + mesh.GetTriangles(2).Length + " all " +
                  mesh.triangles.Length);
            mesh.triangles = new int[] { 0, 2, 1 };
            Trace("set triangles: sub-meshes " + mesh.subMeshCount + " first " + mesh.triangles[1]);
            Trace("topology " + mesh.GetTopology(0) + " " + mesh.GetTopology(99));
            mesh.SetIndices(new int[] { 0, 1, 1, 2 }, MeshTopology.Lines, 0);
            Trace("lines " + mesh.GetTopology(0) + " indices " + mesh.GetIndices(0).Length);
            mesh.SetTriangleStrip(new int[] { 0, 1, 2 }, 0);
            Trace("strip " + mesh.GetTriangleStrip(0).Length + " triangles " + mesh.GetTriangles(0).Length);

            Trace("blend shapes " + mesh.blendShapeCount + " index " + mesh.GetBlendShapeIndex("none"));
            Expect("GetBlendShapeName(-1)", () => mesh.GetBlendShapeName(-1));
            Expect("GetBlendShapeName(count)", () => mesh.GetBlendShapeName(mesh.blendShapeCount));

            mesh.bounds = new Bounds(new Vector3(1, 2, 3), new Vector3(2, 2, 2));
            Trace("bounds " + F(mesh.bounds.center.z) + " " + F(mesh.bounds.extents.x));
            mesh.RecalculateBounds();
            Trace("recalculated " + F(mesh.bounds.center.x) + " " + F(mesh.bounds.extents.x));
            mesh.boneWeights = new BoneWeight[1];
            Trace("bone weights " + mesh.boneWeights.Length);

            Mesh combined = new Mesh();
            CombineInstance[] combine = new CombineInstance[2];
            combine[0].mesh = Triangle();
            combine[0].transform = Matrix4x4.identity;
            combine[1].mesh = Triangle();
            combine[1].transform = Matrix4x4.identity;
            combined.CombineMeshes(combine);
            Trace("combined " + combined.vertexCount + " " + combined.triangles.Length + " mesh back " +
                  (combine[0].mesh != null));
            mesh.Clear();
            Trace("cleared " + mesh.vertexCount + " " + mesh.triangles.Length);
            Expect("destroyed mesh", () => { Mesh gone = Triangle(); DestroyImmediate(gone); int n = gone.vertexCount; });
        }

        static void UnreadableMesh()
        {
            Mesh mesh = Triangle();
            mesh.UploadMeshData(true);
            Trace("readable " + mesh.isReadable);
            Trace("vertices " + mesh.vertices.Length);
            int count = mesh.vertexCount;
            mesh.vertices = new Vector3[4];
            Trace("vertex count kept " + (mesh.vertexCount == count));
            Trace("triangles " + mesh.triangles.Length);
            Trace("strip answers " + (mesh.GetTriangleStrip(0) != null));
            mesh.MarkDynamic();
            mesh.UploadMeshData(false);
            Trace("done");
        }

        static void Renderers()
        {
            GameObject holder = new GameObject("R");
            MeshFilter filter = holder.AddComponent<MeshFilter>();
            MeshRenderer renderer = holder.AddComponent<MeshRenderer>();
            Mesh shared = Triangle();
            filter.sharedMesh = shared;
            Mesh own = filter.mesh;
            Trace("filter mesh copy " + (own != shared) + " '" + own.name + "' shared now own " + (filter.sharedMesh == own) +
                  " vertices " + own.vertexCount);
            Trace("renderer shortcut " + (holder.renderer == renderer) + " enabled " + renderer.enabled);
            renderer.enabled = false;
            Trace("disabled " + renderer.enabled);

            Trace("slots " + renderer.sharedMaterials.Length);
            renderer.sharedMaterials = new Material[0];
            Trace("emptied slots " + renderer.sharedMaterials.Length + " shared null " + (renderer.sharedMaterial == null));
            renderer.material = null;
            Trace("after material = null: slots " + renderer.sharedMaterials.Length + " shared null " +
                  (renderer.sharedMaterial == null));
            Expect("sharedMaterials = null", () => renderer.sharedMaterials = null);

            Shader shader = Shader.Find("Diffuse");
            Material first = new Material(shader);
            first.name = "First";
            Material third = new Material(shader);
            renderer.sharedMaterials = new Material[] { first, null, third };
            Material[] slots = renderer.sharedMaterials;
            Trace("three slots " + slots.Length + " " + (slots[0] == first) + " " + (slots[1] == null) + " " +
                  (slots[2] == third));

            Material own0 = renderer.material;
            Trace("material copy " + (own0 != first) + " '" + own0.name + "' installed " + (renderer.sharedMaterial == own0) +
                  " again same " + (renderer.material == own0));
            Material[] owns = renderer.materials;
            Trace("materials " + owns.Length + " " + (owns[0] == own0) + " " + (owns[2] != third));
        }

        static void TextMeshes()
        {
            TextMesh text = new GameObject("Text").AddComponent<TextMesh>();
            text.text = "Hello";
            Trace("text set");
        }

        static void Materials()
        {
            Shader shader = Shader.Find("Diffuse");
            Trace("find " + (shader != null) + " unknown null " + (Shader.Find("No/Such Shader") == null) + " null name " +
                  (Shader.Find(null) == null));
            int id = Shader.PropertyToID("_Color");
            Trace("ids same " + (id == Shader.PropertyToID("_Color")) + " null " + Shader.PropertyToID(null));

            Material material = new Material(shader);
            Trace("name '" + material.name + "' shader " + (material.shader == shader));
            int shaderQueue = material.renderQueue;
            material.renderQueue = 3100;
            Trace("queue " + material.renderQueue);
            material.renderQueue = -1;
            Trace("queue back " + (material.renderQueue == shaderQueue) + " " + shaderQueue);

            material.SetVector("_Color", new Vector4(1, 2, 3, 4));
            Trace("vector as colour " + Text(material.GetColor("_Color")) + " by id " + Text(material.GetColor(id)) +
                  " main " + Text(material.color));
            Trace("has _Color " + material.HasProperty("_Color") + " " + material.HasProperty(id) + " has _Nope " +
                  material.HasProperty("_Nope"));

            Texture2D texture = new Texture2D(4, 4);
            material.mainTexture = texture;
            Trace("texture " + (material.GetTexture("_MainTex") == texture));
            material.SetTexture("_MainTex", null);
            Trace("texture cleared " + (material.mainTexture == null));
            material.mainTextureOffset = new Vector2(0.5f, 0);
            material.mainTextureScale = new Vector2(2, 2);

            material.color = new Color(0.25f, 0.5f, 0.75f, 1);
            Material copy = new Material(material);
            Trace("copy " + Text(copy.color) + " distinct " + (copy != material));
            Material other = new Material(shader);
            other.CopyPropertiesFromMaterial(material);
            Trace("copied " + Text(other.color));
            other.CopyPropertiesFromMaterial(null);
            Trace("after null copy " + Text(other.color));
            Expect("new Material(null shader)", () => new Material((Shader)null));
        }

        static int TextureCount() { return Resources.FindObjectsOfTypeAll(typeof(Texture2D)).Length; }

        static void Textures()
        {
            int before = TextureCount();
            Expect("new Texture2D(10001, 4)", () => new Texture2D(10001, 4));
            Trace("objects left " + (TextureCount() - before));
            Texture2D large = new Texture2D(10000, 4);
            Trace("10000: " + large.width + "x" + large.height);
            DestroyImmediate(large);

            Texture2D texture = new Texture2D(64, 64);
            texture.name = "T";
            Trace("size " + texture.width + " " + texture.height);
            byte[] png = texture.EncodeToPNG();
            string path = Environment.GetEnvironmentVariable("ORVEL_TEST_PNG_PATH");
            if (png != null && !string.IsNullOrEmpty(path))
                File.WriteAllBytes(path, png);
            Trace("png " + (png != null) + " signature " + (png != null && png.Length > 8 && png[1] == (byte)'P'));
            Texture2D compressed = new Texture2D(4, 4, TextureFormat.DXT1, false);
            Trace("compressed png null " + (compressed.EncodeToPNG() == null));
            texture.Apply();
            texture.Apply(false, true);
            Expect("EncodeToPNG after Apply(false, true)", () => texture.EncodeToPNG());
            Expect("ReadPixels after Apply(false, true)", () => texture.ReadPixels(new Rect(0, 0, 4, 4), 0, 0));
            Expect("Apply after Apply(false, true)", () => texture.Apply());
        }

        static ParticleSystem s_Root, s_Sibling, s_Grandchild;
        static int s_ParticleUpdates;

        // Systems made at run time play on awake; stopped, each plays on until the end of a frame
        // in which it has no particle left.
        static void Particles()
        {
            s_Root = new GameObject("Root").AddComponent<ParticleSystem>();
            GameObject child = new GameObject("Child");
            child.transform.parent = s_Root.transform;
            GameObject grandchildObject = new GameObject("Grandchild");
            grandchildObject.transform.parent = child.transform;
            s_Grandchild = grandchildObject.AddComponent<ParticleSystem>();
            s_Sibling = new GameObject("Sibling").AddComponent<ParticleSystem>();
            s_Sibling.transform.parent = s_Root.transform;

            Trace("systems " + ParticleSystem.GetParticleSystems(s_Root).Length + " of null " +
                  (ParticleSystem.GetParticleSystems(null) == null) + " shortcut " +
                  (s_Root.gameObject.particleSystem == s_Root));
            Trace("awake root " + s_Root.isPlaying + " grandchild " + s_Grandchild.isPlaying);
            s_Root.Stop(false);
            s_Sibling.Stop(false);
            s_Grandchild.Stop();
            Trace("stopping root " + s_Root.isPlaying + " sibling " + s_Sibling.isPlaying);

            ParticleSystem hidden = new GameObject("Hidden").AddComponent<ParticleSystem>();
            hidden.gameObject.SetActive(false);
            hidden.Play();
            Trace("inactive " + hidden.isPlaying);
        }

        // The frames after Start: playing with children reaches the sibling, not the grandchild.
        void Update()
        {
            if (s_Root == null || ++s_ParticleUpdates == 1)
                return;
            s_Section = "particles";
            if (s_ParticleUpdates == 2)
            {
                Trace("stopped root " + s_Root.isPlaying + " sibling " + s_Sibling.isPlaying + " grandchild " +
                      s_Grandchild.isPlaying);
                s_Root.Play();
                Trace("played root " + s_Root.isPlaying + " sibling " + s_Sibling.isPlaying + " grandchild " +
                      s_Grandchild.isPlaying);
                s_Root.Stop();
            }
            else if (s_ParticleUpdates == 3)
            {
                Trace("stopped root " + s_Root.isPlaying + " sibling " + s_Sibling.isPlaying);
                s_Root.Play(false);
                Trace("without children root " + s_Root.isPlaying + " sibling " + s_Sibling.isPlaying);
            }
            s_Section = "none";
        }

        static void Others()
        {
            Gizmos.color = Color.red;
            Gizmos.matrix = Matrix4x4.identity;
            Gizmos.DrawLine(Vector3.zero, Vector3.one);
            Gizmos.DrawWireSphere(Vector3.zero, 1);
            Gizmos.DrawSphere(Vector3.zero, 1);
            Gizmos.DrawWireCube(Vector3.zero, Vector3.one);
            Gizmos.DrawIcon(Vector3.zero, "icon");
            Trace("gizmos done");
            Trace("screen positive " + (Screen.width > 0 && Screen.height > 0));
        }
    }
}

namespace PlayerTestScripts
{
    // Builds a red quad left of the view's centre and a text mesh in the built-in font right of it.
    public class SceneBuildingScript : MonoBehaviour
    {
        /// The built-in font's material, set by the level.
        public Material fontMaterial;

        static void Trace(string message) { Console.WriteLine("trace scene " + message); }

        void Start()
        {
            Mesh quad = new Mesh();
            quad.name = "Quad";
            quad.vertices = new Vector3[] { new Vector3(-3, -1, 5), new Vector3(-1, -1, 5), new Vector3(-1, 1, 5),
                                            new Vector3(-3, 1, 5) };
            Color32 red = new Color32(255, 0, 0, 255);
            quad.colors32 = new Color32[] { red, red, red, red };
            quad.uv = new Vector2[] { new Vector2(0, 0), new Vector2(1, 0), new Vector2(1, 1), new Vector2(0, 1) };
            quad.triangles = new int[] { 0, 2, 1, 0, 3, 2 };

            GameObject holder = new GameObject("Quad");
            holder.AddComponent<MeshFilter>().sharedMesh = quad;
            MeshRenderer renderer = holder.AddComponent<MeshRenderer>();
            renderer.sharedMaterial = new Material(Shader.Find("Sprites/Default"));

            TextMesh label = new GameObject("Label").AddComponent<TextMesh>();
            label.transform.position = new Vector3(0.2f, 0.5f, 5);
            label.transform.localScale = new Vector3(0.05f, 0.05f, 0.05f);
            label.renderer.sharedMaterial = fontMaterial;
            label.text = "HH";
            Trace("built " + (renderer.sharedMaterial.shader != null) + " " + quad.vertexCount);
        }
    }
}

namespace PlayerTestScripts
{
    // On a camera: after the camera's first frame, reads the whole frame into a texture and
    // writes its PNG where ORVEL_TEST_FRAME_PNG_PATH says.
    public class FrameReadbackScript : MonoBehaviour
    {
        bool m_Done;

        static void Trace(string message) { Console.WriteLine("trace readback " + message); }

        void OnPostRender()
        {
            if (m_Done)
                return;
            m_Done = true;
            Texture2D texture = new Texture2D(Screen.width, Screen.height, TextureFormat.ARGB32, false);
            texture.ReadPixels(new Rect(0, 0, Screen.width, Screen.height), 0, 0);
            byte[] png = texture.EncodeToPNG();
            string path = Environment.GetEnvironmentVariable("ORVEL_TEST_FRAME_PNG_PATH");
            if (png != null && !string.IsNullOrEmpty(path))
                File.WriteAllBytes(path, png);
            Trace("read " + (png != null));
        }
    }
}

namespace PlayerTestScripts
{
    // Asks for a screenshot of twice the screen's size in its second frame and traces where it
    // is written.
    public class SuperSizeShotScript : MonoBehaviour
    {
        int m_Frame;

        void Update()
        {
            if (++m_Frame != 2)
                return;
            Application.CaptureScreenshot("super.png", 2);
            Console.WriteLine("trace supershot " + Path.Combine(Application.persistentDataPath, "super.png"));
        }
    }
}
