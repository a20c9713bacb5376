// A script that makes three meshes, holds one in a field and one in a local of its running
// coroutine, drops the third, and unloads unused assets from that coroutine. Prints "trace
// unused-assets ..." with the meshes left afterwards and whether the coroutine's mesh survived.
using System;
using System.Collections;
using System.Collections.Generic;
using OrvelEngine;

namespace PlayerTestScripts
{
    public class UnusedAssetScript : MonoBehaviour
    {
        Mesh m_Field;

        IEnumerator Start()
        {
            m_Field = new Mesh();
            m_Field.name = "field";
            Mesh held = new Mesh();
            held.name = "coroutine local";
            Mesh dropped = new Mesh();
            dropped.name = "dropped";
            dropped = null;
            yield return Resources.UnloadUnusedAssets();

            List<string> left = new List<string>();
            foreach (OrvelEngine.Object found in Resources.FindObjectsOfTypeAll(typeof(Mesh)))
            {
                string name = found.name;
                if (name == "field" || name == "coroutine local" || name == "dropped")
                    left.Add(name);
            }
            left.Sort(String.CompareOrdinal);
            Console.WriteLine("trace unused-assets left " + String.Join(", ", left.ToArray()));
            Console.WriteLine("trace unused-assets local " + (held != null ? held.name : "unloaded"));
        }
    }
}
