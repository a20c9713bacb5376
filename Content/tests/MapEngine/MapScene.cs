// The map level on the engine test host, for the map's tests and benchmarks: loading a level
// and waiting for its first frame, the whole map in view, full detail for comparison, and the
// frame's map draws written as a draw list (view size, clear colour, and per shown shape its
// model-view-projection matrix, tint, positions, colours and triangles) that a program without
// the engine can replay.
using System;
using System.IO;
using OrvelEngine;
using OrvelTesting;
using OrvelVectorShapes;

namespace MapLevelEngineTests
{
    public static class MapScene
    {
        public const int EmptyLevel = 0;
        public const int PlainLevel = 1;
        public const int MapLevel = 3;
        // The whole map's centre on the map plane and the map root's distance that shows it all.
        const float kMapCentreX = -4500f;
        const float kMapCentreY = 2679f;
        const float kWholeMapDistance = 320f;
        const int kLongestWait = 600;
        const uint kDrawListMagic = 0x4c44524f;

        /// Loads the level and runs frames until it is in and has run its first frame.
        public static void Load(int index)
        {
            Application.LoadLevel(index);
            for (int frame = 0; Application.loadedLevel != index || Application.isLoadingLevel; ++frame)
            {
                if (frame > kLongestWait)
                    throw new InvalidOperationException("level " + index + " did not load");
                EngineHost.StepFrames(1);
            }
            EngineHost.StepFrames(1);
        }

        public static Transform MapRoot()
        {
            GameObject root = GameObject.Find(GameSceneNames.MapRoot);
            return root != null ? root.transform : null;
        }

        /// Moves the map back until all of it is in view, then runs frames until its detail is
        /// that of the new size on screen.
        public static void ShowWholeMap()
        {
            Transform map = MapRoot();
            float s = map.localScale.x;
            map.localPosition = new Vector3(-kMapCentreX * s, kMapCentreY * s, -kWholeMapDistance);
            Settle();
        }

        public static void Settle()
        {
            MapDetail detail = MapRoot().GetComponent<MapDetail>();
            for (int frame = 0; frame < kLongestWait && detail != null && detail.enabled; ++frame)
            {
                EngineHost.StepFrames(1);
                if (detail.Settled)
                    break;
            }
            EngineHost.StepFrames(1);
        }

        /// Every shown map shape rebuilt from its whole outline with its own fringe, and the
        /// detail component stopped, as the map was drawn before its detail followed its size.
        public static void UseFullDetail()
        {
            Transform map = MapRoot();
            map.GetComponent<MapDetail>().enabled = false;
            foreach (VectorShape shape in map.GetComponentsInSubtree<VectorShape>(true))
            {
                if (shape.MeshBuildCount == 0 || !shape.GetRendererEnabled() || !shape.gameObject.activeInHierarchy)
                    continue;
                shape.antialiasingWidth = 0.5f;
                shape.RefreshMesh();
            }
            EngineHost.StepFrames(1);
        }

        /// The triangles of the shown map shapes' first sub-meshes.
        public static int ShownTriangles()
        {
            int count = 0;
            foreach (VectorShape shape in MapRoot().GetComponentsInSubtree<VectorShape>(true))
            {
                MeshFilter filter = shape.GetComponent<MeshFilter>();
                if (filter == null || filter.sharedMesh == null || !shape.GetRendererEnabled() ||
                    !shape.gameObject.activeInHierarchy)
                    continue;
                count += filter.sharedMesh.GetTriangles(0).Length / 3;
            }
            return count;
        }

        static void Write(BinaryWriter writer, Matrix4x4 m)
        {
            for (int column = 0; column < 4; ++column)
                for (int row = 0; row < 4; ++row)
                    writer.Write(m[row, column]);
        }

        // The camera's view and projection as the engine's OpenGL ES device uses them.
        static Matrix4x4 ViewProjection(Camera camera)
        {
            float near = camera.nearClipPlane, far = camera.farClipPlane;
            float f = 1f / (float)Math.Tan(camera.fieldOfView * 0.5f * Mathf.Deg2Rad);
            var projection = new Matrix4x4();
            projection[0, 0] = f * camera.pixelHeight / camera.pixelWidth;
            projection[1, 1] = f;
            projection[2, 2] = (far + near) / (near - far);
            projection[2, 3] = 2f * far * near / (near - far);
            projection[3, 2] = -1f;
            Matrix4x4 flip = Matrix4x4.identity;
            flip[2, 2] = -1f;
            return projection * flip * camera.transform.worldToLocalMatrix;
        }

        /// Writes the draw list of the map's shown shapes, layer by layer in child order; the
        /// number of draws.
        public static int WriteDrawList(string path)
        {
            Camera camera = Camera.main;
            Matrix4x4 viewProjection = ViewProjection(camera);
            Transform map = MapRoot();
            int draws = 0;
            using (var writer = new BinaryWriter(File.Create(path)))
            {
                writer.Write(kDrawListMagic);
                writer.Write((int)camera.pixelWidth);
                writer.Write((int)camera.pixelHeight);
                // The map camera clears depth only; the sea shape covers the view.
                for (int channel = 0; channel < 3; ++channel)
                    writer.Write(0f);
                writer.Write(1f);
                foreach (string layerName in GameSceneNames.MapLayers)
                {
                    Transform layer = map.Find(layerName);
                    if (layer == null || !layer.gameObject.activeInHierarchy)
                        continue;
                    foreach (VectorShape shape in layer.gameObject.GetComponentsInSubtree<VectorShape>(false))
                    {
                        MeshFilter filter = shape.GetComponent<MeshFilter>();
                        Renderer renderer = shape.GetComponent<Renderer>();
                        if (filter == null || filter.sharedMesh == null || renderer == null || !renderer.enabled)
                            continue;
                        Mesh mesh = filter.sharedMesh;
                        int[] triangles = mesh.GetTriangles(0);
                        if (triangles.Length == 0)
                            continue;
                        writer.Write(1);
                        Write(writer, viewProjection * shape.transform.localToWorldMatrix);
                        Color tint = renderer.sharedMaterial.GetColor(GameController.MainColourProperty);
                        writer.Write(tint.r);
                        writer.Write(tint.g);
                        writer.Write(tint.b);
                        writer.Write(tint.a);
                        Vector3[] positions = mesh.vertices;
                        Color32[] colours = mesh.colors32;
                        writer.Write(positions.Length);
                        foreach (Vector3 p in positions)
                        {
                            writer.Write(p.x);
                            writer.Write(p.y);
                            writer.Write(p.z);
                        }
                        foreach (Color32 c in colours)
                        {
                            writer.Write(c.r);
                            writer.Write(c.g);
                            writer.Write(c.b);
                            writer.Write(c.a);
                        }
                        writer.Write(triangles.Length);
                        foreach (int index in triangles)
                            writer.Write((ushort)index);
                        ++draws;
                    }
                }
                writer.Write(0);
            }
            return draws;
        }
    }
}
