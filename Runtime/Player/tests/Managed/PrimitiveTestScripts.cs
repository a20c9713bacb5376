// A script that makes the six primitives as a game does and traces what each one got: its
// components, its built-in mesh, its material and, for the capsules, the collider's height.
// The cube and the quad stay in front of the camera, one above the other; the others are put
// away. Prints "trace primitive ...".
using System;
using OrvelEngine;

namespace PlayerTestScripts
{
    public class PrimitiveScript : MonoBehaviour
    {
        void Start()
        {
            for (int kind = 0; kind <= 6; ++kind)
            {
                GameObject made = GameObject.CreatePrimitive(kind);
                if (made == null)
                {
                    Console.WriteLine("trace primitive " + kind + " none");
                    continue;
                }
                MeshFilter filter = made.GetComponent<MeshFilter>();
                Renderer shown = made.GetComponent<Renderer>();
                CapsuleCollider capsule = made.GetComponent<CapsuleCollider>();
                string mesh = filter != null && filter.sharedMesh != null ? filter.sharedMesh.name : "no mesh";
                string material = shown != null && shown.sharedMaterial != null ? "material" : "no material";
                string height = capsule != null ? " height " + capsule.height.ToString("0.0") : "";
                Console.WriteLine("trace primitive " + made.name + " " + mesh + " " + material + height);
                if (made.name == "Cube")
                    made.transform.position = new Vector3(0, 1, 0);
                else if (made.name == "Quad")
                    made.transform.position = new Vector3(0, -1, 0);
                else
                    made.transform.position = new Vector3(0, 100, 0);
            }
        }
    }
}
