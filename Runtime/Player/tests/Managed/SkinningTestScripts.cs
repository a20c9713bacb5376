// Scripts of the skinning player test: a red strip of two quads skinned to two bones, the upper
// bone turned a quarter to the right, and the pose baked into a mesh.
using System;
using System.Globalization;
using OrvelEngine;

namespace PlayerTestScripts
{
    // Builds, at (0, 0, 5), a strip 0.4 wide from y -1 to 1: the lower quad and the middle row
    // follow bone 0 at the strip's centre, the top row bone 1 at the same place, which is then
    // turned by -90 degrees about z so that the upper quad bends to the right.
    public class SkinBendingScript : MonoBehaviour
    {
        static void Trace(string message) { Console.WriteLine("trace skin " + message); }

        static string Text(Vector3 v)
        {
            return string.Format(CultureInfo.InvariantCulture, "({0:0.00} {1:0.00} {2:0.00})", v.x, v.y, v.z);
        }

        void Start()
        {
            Mesh strip = new Mesh();
            strip.name = "Strip";
            strip.vertices = new Vector3[] { new Vector3(-0.2f, -1, 0), new Vector3(0.2f, -1, 0), new Vector3(-0.2f, 0, 0),
                                             new Vector3(0.2f, 0, 0), new Vector3(-0.2f, 1, 0), new Vector3(0.2f, 1, 0) };
            Color32 red = new Color32(255, 0, 0, 255);
            strip.colors32 = new Color32[] { red, red, red, red, red, red };
            strip.uv = new Vector2[] { new Vector2(0, 0), new Vector2(1, 0), new Vector2(0, 0.5f), new Vector2(1, 0.5f),
                                       new Vector2(0, 1), new Vector2(1, 1) };
            strip.triangles = new int[] { 0, 2, 1, 1, 2, 3, 2, 4, 3, 3, 4, 5 };
            BoneWeight[] weights = new BoneWeight[6];
            for (int i = 0; i < 6; ++i) {
                weights[i].boneIndex0 = i >= 4 ? 1 : 0;
                weights[i].weight0 = 1;
            }
            strip.boneWeights = weights;

            GameObject holder = new GameObject("Strip");
            holder.transform.position = new Vector3(0, 0, 5);
            Transform lower = new GameObject("Lower").transform;
            Transform upper = new GameObject("Upper").transform;
            lower.position = new Vector3(0, 0, 5);
            upper.position = new Vector3(0, 0, 5);
            strip.bindposes = new Matrix4x4[] { lower.worldToLocalMatrix * holder.transform.localToWorldMatrix,
                                                upper.worldToLocalMatrix * holder.transform.localToWorldMatrix };

            SkinnedMeshRenderer skinned = holder.AddComponent<SkinnedMeshRenderer>();
            skinned.quality = 1;
            skinned.bones = new Transform[] { lower, upper };
            skinned.sharedMesh = strip;
            skinned.sharedMaterial = new Material(Shader.Find("Sprites/Default"));
            upper.rotation = Quaternion.Euler(0, 0, -90);

            Mesh baked = new Mesh();
            skinned.BakeMesh(baked);
            Vector3[] bent = baked.vertices;
            Trace("baked " + bent.Length + " " + Text(bent[2]) + " " + Text(bent[4]) + " " + Text(bent[5]));
        }
    }
}
